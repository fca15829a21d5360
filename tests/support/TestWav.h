#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace fenmo2d::test {

// Writes a 16-bit mono PCM WAV of `seconds` at `rate` frames per second, frame
// i being sample(i). Test processes run in parallel, so the file is written
// beside its place and renamed over it.
inline void writeWav(const std::string& path, double seconds, uint32_t rate,
                     const std::function<int16_t(uint32_t)>& sample)
{
    auto frames = static_cast<uint32_t>(seconds * rate);
    uint32_t dataBytes = frames * 2;
    std::string temp = path + "." + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + dataBytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(dataBytes);
        for (uint32_t i = 0; i < frames; ++i)
            u16(static_cast<uint16_t>(sample(i)));
    }
    std::filesystem::rename(temp, path);
}

} // namespace fenmo2d::test
