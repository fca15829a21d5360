/*
 * Turns the JSON description into FontStyle records and stops at the first fault.
 * parseFontStyles() checks the outer list and hands its entries to parseFont(), which wraps an
 * entry in a Reader; the Reader's typed getters check presence, type and range and word the error.
 * Failures travel back as false with *error set. Later steps rely on what is enforced here, such
 * as at least one fill stop and a file name ending in .fnt.
 */
#include "FontStyle.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::json;

namespace {

// Every failure names the font and the field: `fonts[1] ("x.fnt"): "size" ...`.
class Reader
{
  public:
    // Keeps a reference to the JSON, so the document must outlive the Reader.
    Reader(const json& obj, std::string where) : _obj(obj), _where(std::move(where)) {}

    // The result is false in every case, so a check can report and leave in one statement.
    bool fail(const std::string& field, const std::string& what, std::string* error) const
    {
        *error = _where + ": \"" + field + "\" " + what;
        return false;
    }
    bool has(const char* key) const { return _obj.contains(key); }
    // Throws when the key is absent, so callers test for the key first.
    const json& at(const char* key) const { return _obj.at(key); }

    bool string(const char* key, std::string* out, std::string* error) const
    {
        // An empty string is refused just like a wrong type.
        if (!has(key) || !at(key).is_string() || at(key).get<std::string>().empty())
            return fail(key, "must be a text", error);
        *out = at(key).get<std::string>();
        return true;
    }
    // A whole number in [lo, hi].
    bool integer(const json& value, const std::string& field, int lo, int hi, int* out,
                 std::string* error) const
    {
        // The range is tested in 64 bits before the cast, so 4294967300 is refused rather than cut
        // down to 4. A value written as 12.0 is a float to the parser and is refused as well.
        if (!value.is_number_integer() || value.get<int64_t>() < lo || value.get<int64_t>() > hi)
            return fail(field,
                        "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
                        error);
        *out = static_cast<int>(value.get<int64_t>());
        return true;
    }
    // The field as a whole number in [lo, hi]; the fallback when it is absent and one is given.
    bool integer(const char* key, int lo, int hi, int* out, std::string* error,
                 const int* fallback = nullptr) const
    {
        // Only an absent field takes the fallback; one that is present as null or with a wrong
        // type still fails below.
        if (!has(key) && fallback) {
            *out = *fallback;
            return true;
        }
        if (!has(key)) return fail(key, "is missing", error);
        return integer(at(key), key, lo, hi, out, error);
    }
    // [r, g, b] or [r, g, b, a], each 0 to 255.
    bool colour(const json& value, const std::string& field, FontStyle::Colour* out, std::string* error) const
    {
        if (!value.is_array() || value.size() < 3 || value.size() > 4)
            return fail(field, "must be [r, g, b] or [r, g, b, a]", error);
        // Alpha starts at 255, so [255, 0, 0] is read as opaque red. The result goes to *out only
        // once the components have passed.
        FontStyle::Colour c{0, 0, 0, 255};
        for (size_t i = 0; i < value.size(); ++i) {
            int v = 0;
            if (!integer(value[i], field, 0, 255, &v, error)) return false;
            c[i] = static_cast<uint8_t>(v);
        }
        *out = c;
        return true;
    }

  private:
    const json& _obj;
    std::string _where;
};

// A font file or face name: letters, digits, '_', '-' and '.', not starting with '.'.
bool isPlainName(const std::string& name)
{
    if (name.empty() || name[0] == '.') return false;
    // No slash or backslash passes, so a name cannot carry a folder.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

bool endsWith(const std::string& s, const std::string& tail)
{
    // The length test comes first because the subtraction would wrap round for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Decodes UTF-8; false on a malformed or overlong sequence or a surrogate.
bool decodeUtf8(const std::string& text, std::vector<uint32_t>* out)
{
    for (size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<uint8_t>(text[i]);
        int extra = b0 < 0x80             ? 0
                    : (b0 & 0xe0) == 0xc0 ? 1
                    : (b0 & 0xf0) == 0xe0 ? 2
                    : (b0 & 0xf8) == 0xf0 ? 3
                                          : -1;
        // Refuses a stray continuation byte and a sequence cut off by the end of the text, so the
        // loop below cannot read past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
        // The mask keeps the lead byte's payload bits: 0x1f, 0x0f or 0x07 for 1, 2 or 3 extra
        // bytes. For the bytes C3 97, C3 gives 3, and 3 << 6 joined with 0x17 is U+00D7.
        uint32_t cp = extra == 0 ? b0 : b0 & (0x3fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(text[i + k]);
            if ((b >> 6) != 0x2) return false;
            cp = (cp << 6) | (b & 0x3fu);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that a two-byte form must reach, so it is refused as
        // overlong.
        if (cp < kSmallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        out->push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool parseFont(const json& obj, const std::string& where, FontStyle* font, std::string* error)
{
    if (!obj.is_object()) {
        *error = where + ": must be an object";
        return false;
    }
    Reader r(obj, where);
    if (!r.string("file", &font->file, error)) return false;
    if (!isPlainName(font->file) || !endsWith(font->file, ".fnt"))
        return r.fail("file", "must be a plain file name ending in .fnt", error);
    if (!r.string("face", &font->face, error)) return false;
    if (!isPlainName(font->face)) return r.fail("face", "must be a plain font file name", error);
    if (!r.integer("size", FontStyle::kMinSize, FontStyle::kMaxSize, &font->size, error)) return false;

    std::string chars;
    if (!r.string("chars", &chars, error)) return false;
    if (!decodeUtf8(chars, &font->chars)) return r.fail("chars", "is not valid UTF-8", error);
    if (font->chars.size() > FontStyle::kMaxChars)
        return r.fail("chars", "holds more than " + std::to_string(FontStyle::kMaxChars) + " characters",
                      error);
    std::set<uint32_t> seen;
    for (uint32_t cp : font->chars) {
        // 0x20 itself passes, so a space may be listed; a tab or a line break may not.
        if (cp < 0x20 || cp == 0x7f) return r.fail("chars", "holds a control character", error);
        // insert() reports false for a code point already in the set, so "ABA" fails at its second
        // A.
        if (!seen.insert(cp).second)
            return r.fail("chars", "repeats the character " + describeChar(cp), error);
    }

    // fillAt() in GlyphArt.cpp indexes the stops without a check for an empty list, so the lower
    // limit of 1 matters beyond this parser.
    if (!r.has("fill") || !r.at("fill").is_array() || r.at("fill").empty() ||
        r.at("fill").size() > FontStyle::kMaxFillStops)
        return r.fail(
            "fill", "must be a list of 1 to " + std::to_string(FontStyle::kMaxFillStops) + " colours", error);
    font->fill.clear();
    for (const json& stop : r.at("fill")) {
        FontStyle::Colour c;
        if (!r.colour(stop, "fill", &c, error)) return false;
        font->fill.push_back(c);
    }

    const int zero = 0;
    const int maxPx = FontStyle::kMaxEffectPixels;
    if (r.has("outline")) {
        const json& o = r.at("outline");
        if (!o.is_object()) return r.fail("outline", "must be {\"width\": ..., \"color\": [...]}", error);
        // The nested Reader looks keys up in the outline object but keeps the font's label for its
        // messages.
        Reader ro(o, where);
        if (!ro.integer("width", 0, maxPx, &font->outlineWidth, error)) return false;
        // The colour is required whenever an outline is given, even at width 0.
        if (!o.contains("color")) return r.fail("outline.color", "is missing", error);
        if (!ro.colour(o.at("color"), "outline.color", &font->outlineColour, error)) return false;
    }
    if (r.has("shadow")) {
        const json& s = r.at("shadow");
        if (!s.is_object() || !s.contains("offset") || !s.at("offset").is_array() ||
            s.at("offset").size() != 2)
            return r.fail("shadow", "must be {\"offset\": [x, y], \"color\": [...]}", error);
        // The offsets are array elements, not keyed fields, so they go through the overload that
        // takes a value. Negative ones move the shadow left or up.
        Reader rs(s, where);
        if (!rs.integer(s.at("offset")[0], "shadow.offset", -maxPx, maxPx, &font->shadowX, error) ||
            !rs.integer(s.at("offset")[1], "shadow.offset", -maxPx, maxPx, &font->shadowY, error))
            return false;
        if (!s.contains("color")) return r.fail("shadow.color", "is missing", error);
        if (!rs.colour(s.at("color"), "shadow.color", &font->shadowColour, error)) return false;
    }
    // An absent outline or shadow keeps the defaults of FontStyle, and absent tracking becomes 0.
    // Negative tracking draws the characters closer together.
    return r.integer("tracking", -maxPx, maxPx, &font->tracking, error, &zero);
}

} // namespace

std::string describeChar(uint32_t cp)
{
    // A space counts as printable and shows as ' '; other codes are padded to at least four hex
    // digits, as in U+00D7 or U+1F600.
    if (cp >= 0x20 && cp < 0x7f) return std::string("'") + static_cast<char>(cp) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string FontStyle::pageName() const
{
    // Cuts the four characters of ".fnt", so title.fnt gives title.png. This relies on the ending
    // that parseFont() has checked.
    return file.substr(0, file.size() - 4) + ".png";
}

bool parseFontStyles(const std::string& text, std::vector<FontStyle>* fonts, std::string* error)
{
    // With exceptions turned off, bad syntax comes back as a discarded value, which the next test
    // catches.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        *error = "not a JSON object";
        return false;
    }
    if (!doc.contains("fonts") || !doc.at("fonts").is_array() || doc.at("fonts").empty()) {
        *error = "\"fonts\" must be a list of fonts";
        return false;
    }
    // From here on a failure leaves the fonts read so far in *fonts, so the list is complete only
    // when the result is true.
    fonts->clear();
    std::set<std::string> files;
    for (size_t i = 0; i < doc.at("fonts").size(); ++i) {
        const json& obj = doc.at("fonts")[i];
        std::string where = "fonts[" + std::to_string(i) + "]";
        // The file name joins the label before it has been checked, so that even an error about
        // that name shows it.
        if (obj.is_object() && obj.contains("file") && obj.at("file").is_string())
            where += " (\"" + obj.at("file").get<std::string>() + "\")";
        FontStyle font;
        if (!parseFont(obj, where, &font, error)) return false;
        // Two entries with one name would claim the same .fnt and the same page picture.
        if (!files.insert(font.file).second) {
            *error = where + ": \"file\" repeats an earlier font";
            return false;
        }
        fonts->push_back(std::move(font));
    }
    return true;
}
