#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fenmo2d {

// Standard base64 (alphabet A-Z a-z 0-9 + /, '=' padding, no line breaks).
std::string base64Encode(const unsigned char* bytes, size_t size);
inline std::string base64Encode(std::string_view text)
{
    return base64Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Decodes standard base64 into out. ASCII whitespace is skipped and padding may
// be left off; any other character outside the alphabet, data after padding or
// a dangling 6-bit group fails (out is then empty).
[[nodiscard]] bool base64Decode(std::string_view text, std::vector<unsigned char>& out);

} // namespace fenmo2d
