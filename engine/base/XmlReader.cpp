/*
 * Parses XML text into a tree by recursive descent. XmlReader::parse() checks the size and hands
 * the text to a Parser, whose methods share one cursor, _pos, and each leave it just past what
 * they consumed. parseDocument() handles what surrounds the root, and parseElement() calls itself
 * for each child while parseAttributes() and appendDecoded() fill in the current element. A
 * failing step records its message through fail() and returns false, which every caller passes
 * straight up, so parsing stops at the first error.
 */
#include "base/XmlReader.h"

#include <cstdint>

namespace fenmo2d {

// Matching is exact and case-sensitive, with any prefix such as "a:" as part of the name. The
// first match wins when a name is repeated. The returned pointer lasts only until the attributes
// vector is changed or destroyed.
const std::string* XmlElement::attribute(std::string_view attrName) const
{
    for (const auto& a : attributes) {
        if (a.first == attrName) return &a.second;
    }
    return nullptr;
}

// Looks at direct children only, not deeper descendants. Adding to children may reallocate the
// vector and invalidate the returned pointer.
const XmlElement* XmlElement::child(std::string_view childName) const
{
    for (const auto& c : children) {
        if (c.name == childName) return &c;
    }
    return nullptr;
}

namespace {

// Longest entity reference looked at, "&#x10FFFF;" plus some slack.
constexpr size_t kMaxEntityLength = 12;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The cast matters because char may be signed, which would make bytes from 0x80 up negative. Those
// bytes are accepted without decoding, so names in UTF-8 pass through unchanged.
bool isNameStart(char c)
{
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Expects a code point of at most 0x10FFFF that is not a surrogate, which appendDecoded() has
// checked. 0x20AC takes the three-byte branch and yields E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Parser
{
  public:
    explicit Parser(std::string_view text) : _s(text) {}

    bool parseDocument(XmlElement& root)
    {
        // A UTF-8 byte order mark would otherwise hit the check for '<' and be reported as a
        // missing root. Error offsets still count its three bytes.
        if (_s.substr(0, 3) == "\xEF\xBB\xBF") _pos = 3;
        if (!skipMisc(true)) return false;
        if (atEnd() || _s[_pos] != '<') return fail("no root element");
        if (!parseElement(root, 1)) return false;
        // A doctype is allowed only before the root. With prolog false it is left unread here and
        // reported by the next check.
        if (!skipMisc(false)) return false;
        if (!atEnd()) return fail("content after the root element");
        return true;
    }

    const std::string& error() const { return _error; }

  private:
    bool atEnd() const { return _pos >= _s.size(); }
    // substr() throws when its start passes the end, so _pos must not exceed _s.size(). At exactly
    // the end it gives an empty view and the answer is false.
    bool startsWith(std::string_view p) const { return _s.substr(_pos, p.size()) == p; }

    // Keeps the first message only and returns false so that callers can write return fail(...).
    // The offset is the current _pos, so a caller that wants to point elsewhere moves _pos first.
    bool fail(const std::string& msg)
    {
        if (_error.empty()) _error = msg + " at byte " + std::to_string(_pos);
        return false;
    }

    void skipSpace()
    {
        while (!atEnd() && isSpace(_s[_pos]))
            ++_pos;
    }

    // Moves past the next occurrence of terminator; fails when there is none.
    bool skipPast(std::string_view terminator, const char* what)
    {
        size_t at = _s.find(terminator, _pos);
        if (at == std::string_view::npos) return fail(std::string("unterminated ") + what);
        _pos = at + terminator.size();
        return true;
    }

    // Finds the closing '>' without interpreting declarations. A '>' inside the [...] subset does
    // not count, and quoted strings are jumped over whole, so in <!DOCTYPE a [<!ENTITY b "]>">]>
    // only the last '>' ends it. Entities declared there are not stored, and a reference to one
    // fails later as unknown.
    bool skipDoctype()
    {
        _pos += 9; // "<!DOCTYPE"
        int bracket = 0;
        while (!atEnd()) {
            char c = _s[_pos++];
            if (c == '[') {
                ++bracket;
            } else if (c == ']') {
                --bracket;
            } else if (c == '>' && bracket <= 0) {
                return true;
            } else if (c == '"' || c == '\'') {
                size_t close = _s.find(c, _pos);
                if (close == std::string_view::npos) break;
                _pos = close + 1;
            }
        }
        return fail("unterminated <!DOCTYPE");
    }

    // Skips whitespace, comments and processing instructions (and a doctype in the prolog).
    bool skipMisc(bool prolog)
    {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                if (!skipPast("?>", "processing instruction")) return false;
            } else if (startsWith("<!--")) {
                // Steps over the opening first, so its own dashes cannot serve as part of the
                // closing "-->".
                _pos += 4;
                if (!skipPast("-->", "comment")) return false;
            } else if (prolog && startsWith("<!DOCTYPE")) {
                if (!skipDoctype()) return false;
            } else {
                // Success means only that nothing skippable is left here; the caller must check
                // what the cursor has reached.
                return true;
            }
        }
    }

    // Stops at the first byte that cannot belong to a name and leaves it for the caller to judge.
    // On failure the cursor has not moved.
    bool parseName(std::string& out)
    {
        if (atEnd() || !isNameStart(_s[_pos])) return fail("expected a name");
        size_t start = _pos;
        while (!atEnd() && isNameChar(_s[_pos]))
            ++_pos;
        out.assign(_s.substr(start, _pos - start));
        return true;
    }

    // Appends raw character data, resolving entity references.
    bool appendDecoded(std::string_view raw, size_t rawOffset, std::string& out)
    {
        // rawOffset is where raw starts in the document, so errors can point at the '&' itself. On
        // success _pos is untouched and the caller advances it. Decoded output is not scanned
        // again: "&amp;lt;" gives the text "&lt;", not "<".
        size_t i = 0;
        while (i < raw.size()) {
            size_t amp = raw.find('&', i);
            if (amp == std::string_view::npos) {
                out.append(raw.substr(i));
                return true;
            }
            out.append(raw.substr(i, amp - i));
            size_t semi = raw.find(';', amp);
            // The length limit catches a bare '&' whose next ';' is far away. The longest usual
            // form, "&#x10FFFF;", has 9 bytes from '&' to ';' and fits.
            if (semi == std::string_view::npos || semi - amp > kMaxEntityLength) {
                _pos = rawOffset + amp;
                return fail("malformed entity reference");
            }
            std::string_view ent = raw.substr(amp + 1, semi - amp - 1);
            if (ent == "lt") {
                out += '<';
            } else if (ent == "gt") {
                out += '>';
            } else if (ent == "amp") {
                out += '&';
            } else if (ent == "quot") {
                out += '"';
            } else if (ent == "apos") {
                out += '\'';
            } else if (ent.size() >= 2 && ent[0] == '#') {
                // Only a lowercase x marks hexadecimal, so "&#X41;" fails on the X as a bad digit.
                // "&#x41;" runs cp through 4 to 65 and appends 'A'.
                bool hex = ent[1] == 'x';
                std::string_view digits = ent.substr(hex ? 2 : 1);
                uint32_t cp = 0;
                bool ok = !digits.empty();
                for (char c : digits) {
                    uint32_t d;
                    if (c >= '0' && c <= '9') {
                        d = static_cast<uint32_t>(c - '0');
                    } else if (hex && c >= 'a' && c <= 'f') {
                        d = static_cast<uint32_t>(c - 'a' + 10);
                    } else if (hex && c >= 'A' && c <= 'F') {
                        d = static_cast<uint32_t>(c - 'A' + 10);
                    } else {
                        ok = false;
                        break;
                    }
                    cp = cp * (hex ? 16 : 10) + d;
                    // Checked after each digit, so cp stays small enough that the next
                    // multiplication cannot overflow 32 bits, however many leading zeros or digits
                    // there are.
                    if (cp > 0x10FFFF) {
                        ok = false;
                        break;
                    }
                }
                // Zero and the surrogate range D800 to DFFF are not characters XML allows, and
                // surrogates have no valid UTF-8 form. "&#x;" lands here too, through its empty
                // digits.
                if (!ok || cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    _pos = rawOffset + amp;
                    return fail("invalid character reference");
                }
                appendUtf8(out, cp);
            } else {
                _pos = rawOffset + amp;
                return fail("unknown entity");
            }
            i = semi + 1;
        }
        return true;
    }

    bool parseAttributes(XmlElement& el, bool& selfClosing)
    {
        for (;;) {
            // Remembers the position so that a missing separator is noticed: a="1"b="2" fails at
            // the b. The tag endings are tested before that check because they need no space in
            // front.
            size_t before = _pos;
            skipSpace();
            if (atEnd()) return fail("unterminated start tag <" + el.name + ">");
            if (startsWith("/>")) {
                _pos += 2;
                selfClosing = true;
                return true;
            }
            if (_s[_pos] == '>') {
                ++_pos;
                selfClosing = false;
                return true;
            }
            if (_pos == before) return fail("expected whitespace before an attribute");
            std::string name;
            if (!parseName(name)) return false;
            skipSpace();
            if (atEnd() || _s[_pos] != '=') return fail("expected '=' after attribute " + name);
            ++_pos;
            skipSpace();
            if (atEnd() || (_s[_pos] != '"' && _s[_pos] != '\''))
                return fail("expected a quoted attribute value");
            char quote = _s[_pos++];
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside.
            size_t close = _s.find(quote, _pos);
            if (close == std::string_view::npos) return fail("unterminated attribute value");
            std::string_view raw = _s.substr(_pos, close - _pos);
            // Tested on the raw text before decoding, so a literal '<' is refused while "&lt;" is
            // accepted.
            if (raw.find('<') != std::string_view::npos) return fail("'<' in an attribute value");
            std::string value;
            if (!appendDecoded(raw, _pos, value)) return false;
            _pos = close + 1;
            el.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    // Expects the cursor on the element's '<'. The root has depth 1, so 128 nested levels are
    // accepted and the next one fails. The element count covers the whole document, not one
    // branch.
    bool parseElement(XmlElement& el, int depth)
    {
        if (depth > XmlReader::kMaxDepth) return fail("elements nested too deeply");
        if (++_elements > XmlReader::kMaxElements) return fail("too many elements");
        ++_pos; // '<'
        if (!parseName(el.name)) return false;
        bool selfClosing = false;
        if (!parseAttributes(el, selfClosing)) return false;
        if (selfClosing) return true;

        // Each round takes the text up to the next '<' and then the markup there. Text on both
        // sides of a child joins up: <a>x<b/>y</a> gives a the text "xy".
        for (;;) {
            size_t lt = _s.find('<', _pos);
            if (lt == std::string_view::npos) {
                _pos = _s.size();
                return fail("unclosed element <" + el.name + ">");
            }
            if (lt > _pos) {
                if (!appendDecoded(_s.substr(_pos, lt - _pos), _pos, el.text)) return false;
                _pos = lt;
            }
            if (startsWith("</")) {
                _pos += 2;
                std::string name;
                if (!parseName(name)) return false;
                if (name != el.name) return fail("</" + name + "> closes <" + el.name + ">");
                skipSpace();
                if (atEnd() || _s[_pos] != '>') return fail("unterminated end tag");
                ++_pos;
                return true;
            }
            if (startsWith("<!--")) {
                _pos += 4;
                if (!skipPast("-->", "comment")) return false;
            } else if (startsWith("<![CDATA[")) {
                _pos += 9;
                size_t end = _s.find("]]>", _pos);
                if (end == std::string_view::npos) return fail("unterminated CDATA section");
                // CDATA is appended as written, without appendDecoded(), so "&amp;" inside it
                // stays five characters.
                el.text.append(_s.substr(_pos, end - _pos));
                _pos = end + 3;
            } else if (startsWith("<?")) {
                // Comments and CDATA also begin with "<!", so the general "<!" refusal has to stay
                // after both of those tests.
                if (!skipPast("?>", "processing instruction")) return false;
            } else if (startsWith("<!")) {
                return fail("unexpected markup declaration");
            } else {
                // The child is parsed in place. The reference from back() stays valid because the
                // recursive call grows only the child's own vectors, not this one.
                el.children.emplace_back();
                if (!parseElement(el.children.back(), depth + 1)) return false;
            }
        }
    }

    // A view, not a copy: the caller's text must outlive the Parser. The finished tree owns its
    // strings and does not depend on it.
    std::string_view _s;
    size_t _pos = 0;
    size_t _elements = 0;
    std::string _error;
};

} // namespace

// Both outputs are reset first, so text must not point into memory owned by root or error.
bool XmlReader::parse(std::string_view text, XmlElement& root, std::string& error)
{
    root = XmlElement();
    error.clear();
    if (text.size() > kMaxDocumentSize) {
        error = "document of " + std::to_string(text.size()) + " bytes passes the limit";
        return false;
    }
    Parser parser(text);
    if (!parser.parseDocument(root)) {
        error = parser.error();
        // Drops the partly built tree so that a caller cannot mistake it for a complete one.
        root = XmlElement();
        return false;
    }
    return true;
}

} // namespace fenmo2d
