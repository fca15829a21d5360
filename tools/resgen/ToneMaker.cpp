/*
 * Turns a JSON description of sound effects into WAV files on disk. The make method reads the text
 * and has parse check the whole of it before the first file is written, then sends each sound
 * through render for samples and wav for bytes. The methods share no state besides the limits in
 * the header, and render and wav check nothing themselves: they rely on the ranges parse enforces.
 */
#include "ToneMaker.h"

#include <cmath>
#include <numbers>
#include <set>

#include "Fields.h"
#include "SheetMaker.h"

bool ToneMaker::parse(const std::string& text, std::vector<Sound>* sounds, std::string* error)
{
    nlohmann::json doc;
    if (!fields::parseObject(text, &doc, error)) return false;
    auto list = doc.find("sounds");
    // An empty list is accepted and yields no files, whereas an empty "notes" list further down is
    // an error.
    if (list == doc.end() || !list->is_array()) {
        *error = "\"sounds\" must be a list";
        return false;
    }
    std::set<std::string> files;
    sounds->clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const std::string where = "sound " + std::to_string(i) + ": ";
        Sound s;
        std::string why;
        // Taken before readNumber writes to s.volume, so the struct's initial 0.4 is also the
        // default handed to the reader.
        const double defaultVolume = s.volume;
        if (!entry.is_object()) {
            *error = where + "not an object";
            return false;
        }
        if (!fields::readString(entry, "file", &s.file, &why) ||
            !fields::readNumber(entry, "volume", 0.0, 1.0, &s.volume, &why, &defaultVolume)) {
            *error = where + why;
            return false;
        }
        // The slash is tested on its own because make joins outDir and this name, and each sound
        // has to land directly in outDir.
        if (!fields::isSafeName(s.file) || s.file.find('/') != std::string::npos) {
            *error = where + "file \"" + s.file + "\" is not a plain file name";
            return false;
        }
        if (!files.insert(s.file).second) {
            *error = where + "file \"" + s.file + "\" repeats";
            return false;
        }
        auto notes = entry.find("notes");
        if (notes == entry.end() || !notes->is_array() || notes->empty()) {
            *error = where + "\"notes\" must be a list of [hz, seconds] pairs";
            return false;
        }
        double total = 0.0;
        for (const auto& n : *notes) {
            const bool pair = n.is_array() && n.size() == 2 && n[0].is_number() && n[1].is_number();
            Note note;
            if (pair) note = {n[0].get<double>(), n[1].get<double>()};
            // The ranges are written as negated positives, so a NaN would fail them too. A
            // frequency of 0 passes as a rest; a duration of 0 does not, since render divides by
            // it.
            if (!pair || !(note.hz >= 0.0 && note.hz <= kMaxHz) || !(note.seconds > 0.0)) {
                *error =
                    where + "a note must be [hz 0 to " + std::to_string(int(kMaxHz)) + ", seconds above 0]";
                return false;
            }
            total += note.seconds;
            s.notes.push_back(note);
        }
        // This bounds what render allocates: 10 seconds at 22050 Hz is about 220500 samples.
        if (total > kMaxSeconds) {
            *error = where + "longer than " + std::to_string(int(kMaxSeconds)) + " seconds";
            return false;
        }
        sounds->push_back(std::move(s));
    }
    return true;
}

std::vector<int16_t> ToneMaker::render(const Sound& sound)
{
    std::vector<int16_t> samples;
    for (const Note& note : sound.notes) {
        // Rounded to whole samples: 0.1 s gives 2205, and a note under half a sample long gives
        // none.
        const auto count = static_cast<size_t>(std::lround(note.seconds * kSampleRate));
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double attack = std::min(1.0, t / kAttackSeconds);
            // Decays to about 2% by the note's end, so consecutive notes do not click.
            const double decay = std::exp(-4.0 * t / note.seconds);
            // A rest still appends its zeros, which keeps the following notes on time. Since t
            // restarts at 0, each note begins at phase zero.
            const double v = note.hz > 0.0 ? std::sin(2.0 * std::numbers::pi * note.hz * t) : 0.0;
            // No factor exceeds 1 in magnitude, so the product stays within 16 bits; volume 0.4
            // peaks at 13107 or less.
            samples.push_back(static_cast<int16_t>(std::lround(32767.0 * sound.volume * attack * decay * v)));
        }
    }
    return samples;
}

std::string ToneMaker::wav(const std::vector<int16_t>& samples)
{
    std::string out;
    // Bytes go out lowest first whatever the host's order: 22050 is 0x5622 and becomes 22 56 00
    // 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header, then the samples.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return out;
}

// Parse errors get the description's path put in front, as parse knows only the text. If a write
// fails, the sounds written before it stay in outDir.
bool ToneMaker::make(const std::string& descPath, const std::string& outDir, std::string* error)
{
    std::string text, why;
    std::vector<Sound> sounds;
    if (!readTextFile(descPath, &text, error)) return false;
    if (!parse(text, &sounds, &why)) {
        *error = descPath + ": " + why;
        return false;
    }
    for (const Sound& s : sounds) {
        if (!writeFile(outDir + "/" + s.file, wav(render(s)), error)) return false;
    }
    return true;
}
