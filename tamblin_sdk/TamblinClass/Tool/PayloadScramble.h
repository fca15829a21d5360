#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The keyless scramble that request payloads and a few stored values travel
// in, shared by its two owners (TamblinTool and GameToolNet), which differ
// only in the alphabet of the filler characters; and the compact form.
namespace PayloadScramble {

// The longest text that unscramble and uncompact inflate to; a longer one reads as damaged.
constexpr size_t kMaxPlainBytes = 4u * 1024u * 1024u;

// Draws one filler character.
using Filler = std::function<char()>;

// gzip of the bytes up to the first zero byte, standard base64, neighbours
// swapped in pairs, '+' and '/' made '-' and '_', a filler character put in
// front of every tenth character. "" when compression fails.
std::string scramble(const std::string& text, const Filler& filler);
// The inverse, whatever the filler's alphabet; "" for an empty text or any
// text that does not decode and inflate.
std::string unscramble(const std::string& text);

// URL-safe base64 of a zlib stream of all the bytes; "" when compression fails.
std::string compact(const std::string& text);
// The inverse; "" for an empty or damaged text.
std::string uncompact(const std::string& text);

} // namespace PayloadScramble
