#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fenmo2d {

// One element of a parsed document. Text is every character-data piece
// directly inside the element (CDATA included), concatenated in order and
// with entities resolved; whitespace is kept as written.
struct XmlElement
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<XmlElement> children;

    // The attribute's value, or null when the element has none of that name.
    const std::string* attribute(std::string_view attrName) const;
    // The first child of that name, or null.
    const XmlElement* child(std::string_view childName) const;
};

// A small non-validating XML reader that builds the whole tree in memory.
// Comments, processing instructions (<?xml ...?>) and <!DOCTYPE> are skipped;
// the five predefined entities and numeric character references are resolved.
class XmlReader
{
  public:
    // Deepest element nesting accepted; keeps recursion bounded on hostile input.
    static constexpr int kMaxDepth = 128;
    // Largest document accepted, in bytes.
    static constexpr size_t kMaxDocumentSize = 64u * 1024u * 1024u;
    // Most elements one document may hold.
    static constexpr size_t kMaxElements = 1024u * 1024u;

    // Parses text into root. On failure returns false, leaves root empty and
    // sets error to a one-line description with the byte offset.
    [[nodiscard]] static bool parse(std::string_view text, XmlElement& root, std::string& error);
};

} // namespace fenmo2d
