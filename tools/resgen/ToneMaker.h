#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Short sound effects from a JSON description:
//   {"sounds": [{"file": "x.mp3", "volume": 0.4, "notes": [[hz, seconds], ...]}, ...]}
// Each sound is its notes played one after another (a sine with a quick
// attack and an exponential decay), written as 16-bit mono PCM WAV data
// whatever the file's extension: the mixer recognises WAV by its content.
class ToneMaker
{
  public:
    static constexpr int kSampleRate = 22050;
    static constexpr double kMaxSeconds = 10.0; // per sound
    static constexpr double kMaxHz = 10000.0;
    static constexpr double kAttackSeconds = 0.004;

    struct Note
    {
        double hz = 0.0; // 0 is a rest
        double seconds = 0.0;
    };
    struct Sound
    {
        std::string file;
        double volume = 0.4; // peak, 0 to 1
        std::vector<Note> notes;
    };

    // Reads the description; false with *error on any bad field or repeated file.
    static bool parse(const std::string& text, std::vector<Sound>* sounds, std::string* error);
    static std::vector<int16_t> render(const Sound& sound);
    // A RIFF/WAVE file of the samples at kSampleRate.
    static std::string wav(const std::vector<int16_t>& samples);
    // Reads the description at descPath and writes every sound into outDir.
    static bool make(const std::string& descPath, const std::string& outDir, std::string* error);
};
