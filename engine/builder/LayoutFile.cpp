/*
 * Turns the bytes of a layout file into a LayoutDocument and back, and holds the rules a document
 * must keep. Reading goes through parse: a Parser pulls primitives from a ByteReader, and the
 * finished document must then pass checkDocument before the caller sees it. Writing walks the
 * document twice, first to gather its strings into a table, then to emit a body that names them by
 * index; the table goes in front. Reader and writer mirror each other field by field, so a change
 * of order or width in one needs the same change in the other. The writer checks nothing itself
 * and relies on a document that already keeps the rules.
 */
#include "builder/LayoutFile.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace fenmobuilder {

namespace {

// Reads the file's primitives. Any read past the end, or of a value out of
// its range, sets the sticky failure: later reads yield zeros and the parse fails.
class ByteReader
{
  public:
    // Borrows the buffer without copying it, so the bytes must outlive the reader.
    ByteReader(const unsigned char* bytes, size_t size) : _bytes(bytes), _size(size) {}

    // A non-empty reason is the failure flag itself, so fail() must be given a text that is not
    // empty.
    bool failed() const { return !_why.empty(); }
    const std::string& why() const { return _why; }
    bool atEnd() const { return _at == _size; }
    size_t remaining() const { return _size - _at; }

    // Keeps the first reason, since later failures merely follow from it. Moving to the end leaves
    // remaining() at 0, so no further byte is consumed.
    void fail(const std::string& why)
    {
        if (_why.empty()) _why = why;
        _at = _size;
    }

    uint8_t u8()
    {
        if (failed() || _at >= _size) {
            fail("the file ends early");
            return 0;
        }
        return _bytes[_at++];
    }

    // Seven bits per byte, lowest group first; a set top bit means another byte follows. The bytes
    // AC 02 give 0x2c + (2 << 7) = 44 + 256 = 300.
    uint32_t varuint()
    {
        uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t byte = u8();
            if (failed()) return 0;
            // The fifth byte lands at bit 28, where only four bits are left. Bits 4 to 6 would be
            // shifted out silently and yield a wrong number, so they must be clear.
            if (shift == 28 && (byte & 0x70)) {
                fail("a number does not fit 32 bits");
                return 0;
            }
            value |= static_cast<uint32_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return value;
        }
        // Reached only when the fifth byte still has its continuation bit set.
        fail("a number is longer than 5 bytes");
        return 0;
    }

    // Undoes the zigzag mapping, in which the lowest bit carries the sign: raw 0, 1, 2, 3 become
    // 0, -1, 1, -2. For raw 3 that is 1 ^ 0xffffffff = 0xfffffffe, which is -2.
    int32_t varint()
    {
        const uint32_t raw = varuint();
        return static_cast<int32_t>((raw >> 1) ^ (0u - (raw & 1u)));
    }

    // Builds the bit pattern from the lowest byte up, so the result does not depend on the host's
    // byte order. Only NaN and infinity are refused here; the magnitude limit is left to
    // checkDocument.
    float f32()
    {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(u8()) << (8 * i);
        float value = 0.f;
        std::memcpy(&value, &bits, sizeof value);
        if (!failed() && !std::isfinite(value)) fail("a number is not finite");
        return failed() ? 0.f : value;
    }

    // A count of items each at least `minBytes` long: never more than the bytes left can hold.
    size_t count(size_t limit, size_t minBytes, const char* what)
    {
        const uint32_t n = varuint();
        if (failed()) return 0;
        if (n > limit) {
            fail(std::string("too many ") + what);
            return 0;
        }
        // Callers reserve, resize or loop by this count, so it is held against the real bytes
        // first. Dividing avoids the overflow a multiplication could have: with 100 bytes left and
        // 8 per item, at most 12 items pass. `minBytes` may be lower than an item's true least
        // size but never higher, or valid files would be refused.
        if (minBytes && n > remaining() / minBytes) {
            fail(std::string("more ") + what + " than the file holds");
            return 0;
        }
        return n;
    }

    std::string bytes(size_t n)
    {
        // Compares with the bytes left instead of computing `_at + n`, which could wrap for a huge
        // n.
        if (failed() || n > remaining()) {
            fail("the file ends early");
            return {};
        }
        // The explicit length keeps zero bytes inside the string.
        std::string out(reinterpret_cast<const char*>(_bytes + _at), n);
        _at += n;
        return out;
    }

  private:
    const unsigned char* _bytes;
    size_t _size;
    size_t _at = 0;
    std::string _why;
};

// Counterpart of ByteReader: each method emits exactly what the reader's method of the same name
// accepts. It has no failure state; values must already be in range.
class ByteWriter
{
  public:
    void u8(uint8_t v) { out.push_back(v); }
    // The cast drops everything above the low eight bits. 300 first gives 0x1ac, stored as AC, and
    // then 300 >> 7 = 2, stored as 02. Zero still takes one byte.
    void varuint(uint32_t v)
    {
        while (v >= 0x80) {
            u8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<uint8_t>(v));
    }
    // Zigzag keeps small negative numbers short. The left shift is done unsigned so that no signed
    // overflow can occur, and `v >> 31` is all ones for a negative v: -2 gives 0xfffffffc ^
    // 0xffffffff = 3.
    void varint(int32_t v) { varuint((static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31)); }
    void f32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i)
            u8(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void bytes(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

    std::vector<unsigned char> out;
};

// ---- reading ----

class Parser
{
  public:
    Parser(const unsigned char* bytes, size_t size) : _in(bytes, size) {}

    // Reads the parts in file order: magic, version, string table, sequences, auto-play id, node
    // tree. On failure `doc` may be partly filled, so the caller must discard it.
    bool run(LayoutDocument& doc, std::string& why)
    {
        // The loop runs on after a mismatch, which is harmless because the first reason stays. A
        // file that stops inside a correct magic therefore reports an early end, not a wrong kind
        // of file.
        for (char c : LayoutFile::kMagic)
            if (_in.u8() != static_cast<uint8_t>(c)) _in.fail("not a layout file");
        if (!_in.failed() && _in.u8() != LayoutFile::kVersion) _in.fail("unknown version");
        readStrings();
        const size_t sequences = _in.count(LayoutFile::kMaxSequences, 8, "sequences");
        for (size_t i = 0; i < sequences && !_in.failed(); ++i)
            doc.sequences.push_back(readSequence());
        doc.autoPlaySequenceId = _in.varint();
        readNode(doc.root, 1);
        // The layout must use up the file exactly; leftover bytes count as damage.
        if (!_in.failed() && !_in.atEnd()) _in.fail("bytes follow the layout");
        why = _in.why();
        return !_in.failed();
    }

  private:
    // Must run before anything that calls str(), which resolves indexes against this table.
    void readStrings()
    {
        const size_t n = _in.count(LayoutFile::kMaxStrings, 1, "strings");
        // n has already been held against the limit and the bytes left, so a damaged count cannot
        // demand a huge allocation.
        _strings.reserve(n);
        for (size_t i = 0; i < n && !_in.failed(); ++i) {
            const size_t length = _in.count(LayoutFile::kMaxStringLength, 1, "string bytes");
            _strings.push_back(_in.bytes(length));
        }
    }

    // Strings appear in the body as table indexes. Valid indexes run from 0 to size - 1, so in a
    // table of three strings index 3 already fails.
    std::string str()
    {
        const uint32_t index = _in.varuint();
        if (_in.failed()) return {};
        if (index >= _strings.size()) {
            _in.fail("a string index lies outside the table");
            return {};
        }
        return _strings[index];
    }

    // Reads a one-byte enum. `count` is the number of enumerators, which must run from 0 without
    // gaps for this single comparison to suffice. A failure returns the enumerator 0, so callers
    // never hold a value outside the enum.
    template <class E> E code(int count, const char* what)
    {
        const uint8_t raw = _in.u8();
        if (!_in.failed() && raw >= count) _in.fail(std::string("unknown ") + what);
        return static_cast<E>(_in.failed() ? 0 : raw);
    }

    LayoutSequence readSequence()
    {
        LayoutSequence s;
        s.id = _in.varint();
        s.name = str();
        s.duration = _in.f32();
        s.chainedId = _in.varint();
        // Six bytes is the least a callback can take: 4 for the time, 1 for the string index, 1
        // for the target.
        const size_t callbacks = _in.count(LayoutFile::kMaxChannelKeyframes, 6, "callback keyframes");
        for (size_t i = 0; i < callbacks && !_in.failed(); ++i) {
            LayoutCallback c;
            c.time = _in.f32();
            c.selector = str();
            c.target = code<Target>(kTargetCount, "callback target");
            s.callbacks.push_back(std::move(c));
        }
        // Four floats and a string index of at least one byte make 17.
        const size_t sounds = _in.count(LayoutFile::kMaxChannelKeyframes, 17, "sound keyframes");
        for (size_t i = 0; i < sounds && !_in.failed(); ++i) {
            LayoutSound k;
            k.time = _in.f32();
            k.file = str();
            k.pitch = _in.f32();
            k.pan = _in.f32();
            k.gain = _in.f32();
            s.sounds.push_back(std::move(k));
        }
        return s;
    }

    // Fills only the fields the type uses; the others keep their defaults. The switch names every
    // ValueType and has no default, so a new type needs a case here, one in writeValue, and one in
    // collectValue if it carries text.
    LayoutValue readValue(ValueType type)
    {
        LayoutValue v;
        v.type = type;
        switch (type) {
        case ValueType::Position:
        case ValueType::Size:
            v.x = _in.f32();
            v.y = _in.f32();
            v.unit = code<Unit>(kUnitCount, "unit");
            break;
        case ValueType::Point:
        case ValueType::Scale:
        case ValueType::FloatVar:
            v.x = _in.f32();
            v.y = _in.f32();
            break;
        case ValueType::Float:
            v.x = _in.f32();
            break;
        case ValueType::Integer:
            v.integer = _in.varint();
            break;
        case ValueType::Check:
            v.integer = _in.u8();
            if (v.integer > 1) _in.fail("a check value is neither 0 nor 1");
            break;
        case ValueType::Byte:
            v.integer = _in.u8();
            break;
        case ValueType::Color:
            v.r = _in.u8();
            v.g = _in.u8();
            v.b = _in.u8();
            break;
        case ValueType::SpriteFrame:
            v.sheet = str();
            v.text = str();
            break;
        case ValueType::Text:
        case ValueType::Layout:
            v.text = str();
            break;
        case ValueType::Color4Var:
            for (float& c : v.color4)
                c = _in.f32();
            break;
        case ValueType::BlendFunc:
            v.integer = _in.varint();
            v.integer2 = _in.varint();
            break;
        // The target goes into integer2 and the event mask into integer. The mask is unsigned and
        // may use all 32 bits, which the 64-bit field holds without turning negative.
        case ValueType::Control:
            v.text = str();
            v.integer2 = static_cast<int>(code<Target>(kTargetCount, "control target"));
            v.integer = _in.varuint();
            break;
        }
        return v;
    }

    // Reads a node and then its children, depth first. The root has depth 1, so 32 levels pass and
    // the 33rd fails.
    void readNode(LayoutNode& node, size_t depth)
    {
        // Tested before anything is read, because this recursion is driven by the file and would
        // otherwise be bounded only by its size.
        if (depth > LayoutFile::kMaxDepth) {
            _in.fail("nodes are nested too deep");
            return;
        }
        // Counts nodes over the whole tree, the root included. The limit on the children count
        // further down bounds just one list.
        if (++_nodes > LayoutFile::kMaxNodes) {
            _in.fail("too many nodes");
            return;
        }
        node.type = str();
        node.memberName = str();
        node.memberTarget = code<Target>(kTargetCount, "member target");
        const size_t properties = _in.count(LayoutFile::kMaxPropertiesPerNode, 2, "properties");
        for (size_t i = 0; i < properties && !_in.failed(); ++i) {
            LayoutProperty p;
            p.name = str();
            // The argument is evaluated before the call, so the type byte is read ahead of the
            // value it describes.
            p.value = readValue(code<ValueType>(kValueTypeCount, "value type"));
            node.properties.push_back(std::move(p));
        }
        const size_t custom = _in.count(LayoutFile::kMaxPropertiesPerNode, 2, "custom properties");
        for (size_t i = 0; i < custom && !_in.failed(); ++i) {
            LayoutProperty p;
            p.name = str();
            p.value = readValue(code<ValueType>(kValueTypeCount, "value type"));
            node.customProperties.push_back(std::move(p));
        }
        const size_t tracks = _in.count(LayoutFile::kMaxTracksPerNode, 4, "tracks");
        for (size_t i = 0; i < tracks && !_in.failed(); ++i) {
            LayoutTrack t;
            t.sequenceId = _in.varint();
            t.property = str();
            // The type is stored once per track and not per keyframe, so all the keyframes read
            // below share it.
            t.type = code<ValueType>(kValueTypeCount, "value type");
            const size_t keyframes = _in.count(LayoutFile::kMaxKeyframesPerTrack, 9, "keyframes");
            for (size_t k = 0; k < keyframes && !_in.failed(); ++k) {
                LayoutKeyframe key;
                key.time = _in.f32();
                key.easing = code<Easing>(kEasingCount, "easing");
                key.easingOption = _in.f32();
                key.value = readValue(t.type);
                t.keyframes.push_back(std::move(key));
            }
            node.tracks.push_back(std::move(t));
        }
        const size_t children = _in.count(LayoutFile::kMaxNodes, 4, "children");
        // Creates all the children first and fills them in place. The list does not grow
        // afterwards, so the reference passed down stays valid during the recursion.
        node.children.resize(children);
        for (size_t i = 0; i < children && !_in.failed(); ++i)
            readNode(node.children[i], depth + 1);
    }

    ByteReader _in;
    std::vector<std::string> _strings;
    size_t _nodes = 0;
};

// ---- writing ----

class Writer
{
  public:
    // Serves one document per Writer: the body, table and index are never cleared, so a second run
    // would append to the first.
    std::vector<unsigned char> run(const LayoutDocument& doc)
    {
        // The table first: every string in the order of first use.
        collect(doc);
        // Header and body use separate buffers and are joined at the end, so the table comes first
        // in the file as the parser needs.
        ByteWriter head;
        for (char c : LayoutFile::kMagic)
            head.u8(static_cast<uint8_t>(c));
        head.u8(LayoutFile::kVersion);
        head.varuint(static_cast<uint32_t>(_table.size()));
        for (const std::string& s : _table) {
            head.varuint(static_cast<uint32_t>(s.size()));
            head.bytes(s);
        }
        _out.varuint(static_cast<uint32_t>(doc.sequences.size()));
        for (const LayoutSequence& s : doc.sequences)
            writeSequence(s);
        _out.varint(doc.autoPlaySequenceId);
        writeNode(doc.root);
        head.out.insert(head.out.end(), _out.out.begin(), _out.out.end());
        return head.out;
    }

  private:
    // The index is the table's size before the insert. Adding "a", "b", "a" yields a table of two
    // with indexes 0 and 1; the third call finds its key and changes nothing.
    void add(const std::string& s)
    {
        if (_index.emplace(s, static_cast<uint32_t>(_table.size())).second) _table.push_back(s);
    }
    // Must cover each text field that writeValue passes to str() for the same type.
    void collectValue(const LayoutValue& v)
    {
        if (v.type == ValueType::SpriteFrame) add(v.sheet);
        if (v.type == ValueType::SpriteFrame || v.type == ValueType::Text || v.type == ValueType::Layout ||
            v.type == ValueType::Control)
            add(v.text);
    }
    void collectNode(const LayoutNode& n)
    {
        add(n.type);
        add(n.memberName);
        for (const auto* list : {&n.properties, &n.customProperties}) {
            for (const LayoutProperty& p : *list) {
                add(p.name);
                collectValue(p.value);
            }
        }
        for (const LayoutTrack& t : n.tracks) {
            add(t.property);
            for (const LayoutKeyframe& k : t.keyframes)
                collectValue(k.value);
        }
        for (const LayoutNode& c : n.children)
            collectNode(c);
    }
    // Visits every string that writing will later look up. A new string field must be added here
    // as well as in the matching write method.
    void collect(const LayoutDocument& doc)
    {
        add("");
        for (const LayoutSequence& s : doc.sequences) {
            add(s.name);
            for (const LayoutCallback& c : s.callbacks)
                add(c.selector);
            for (const LayoutSound& k : s.sounds)
                add(k.file);
        }
        collectNode(doc.root);
    }

    // at() throws for a string that collect() missed, so a gap between the two passes shows up at
    // once and not as a wrong index in the file.
    void str(const std::string& s) { _out.varuint(_index.at(s)); }

    void writeSequence(const LayoutSequence& s)
    {
        _out.varint(s.id);
        str(s.name);
        _out.f32(s.duration);
        _out.varint(s.chainedId);
        _out.varuint(static_cast<uint32_t>(s.callbacks.size()));
        for (const LayoutCallback& c : s.callbacks) {
            _out.f32(c.time);
            str(c.selector);
            _out.u8(static_cast<uint8_t>(c.target));
        }
        _out.varuint(static_cast<uint32_t>(s.sounds.size()));
        for (const LayoutSound& k : s.sounds) {
            _out.f32(k.time);
            str(k.file);
            _out.f32(k.pitch);
            _out.f32(k.pan);
            _out.f32(k.gain);
        }
    }

    void writeValue(const LayoutValue& v)
    {
        switch (v.type) {
        case ValueType::Position:
        case ValueType::Size:
            _out.f32(v.x);
            _out.f32(v.y);
            _out.u8(static_cast<uint8_t>(v.unit));
            break;
        case ValueType::Point:
        case ValueType::Scale:
        case ValueType::FloatVar:
            _out.f32(v.x);
            _out.f32(v.y);
            break;
        case ValueType::Float:
            _out.f32(v.x);
            break;
        case ValueType::Integer:
            // The field is 64 bits wide and the cast would cut a larger number; checkValue holds
            // it to the 32-bit range.
            _out.varint(static_cast<int32_t>(v.integer));
            break;
        case ValueType::Check:
        case ValueType::Byte:
            // Only the low eight bits survive, so 256 would be stored as 0. The ranges in
            // checkValue rule that out.
            _out.u8(static_cast<uint8_t>(v.integer));
            break;
        case ValueType::Color:
            _out.u8(v.r);
            _out.u8(v.g);
            _out.u8(v.b);
            break;
        case ValueType::SpriteFrame:
            str(v.sheet);
            str(v.text);
            break;
        case ValueType::Text:
        case ValueType::Layout:
            str(v.text);
            break;
        case ValueType::Color4Var:
            for (float c : v.color4)
                _out.f32(c);
            break;
        case ValueType::BlendFunc:
            _out.varint(static_cast<int32_t>(v.integer));
            _out.varint(v.integer2);
            break;
        case ValueType::Control:
            str(v.text);
            _out.u8(static_cast<uint8_t>(v.integer2));
            _out.varuint(static_cast<uint32_t>(v.integer));
            break;
        }
    }

    void writeNode(const LayoutNode& n)
    {
        str(n.type);
        str(n.memberName);
        _out.u8(static_cast<uint8_t>(n.memberTarget));
        // The two lists follow one another, each with its own count, in the order in which
        // readNode reads them.
        for (const auto* list : {&n.properties, &n.customProperties}) {
            _out.varuint(static_cast<uint32_t>(list->size()));
            for (const LayoutProperty& p : *list) {
                str(p.name);
                _out.u8(static_cast<uint8_t>(p.value.type));
                writeValue(p.value);
            }
        }
        _out.varuint(static_cast<uint32_t>(n.tracks.size()));
        for (const LayoutTrack& t : n.tracks) {
            _out.varint(t.sequenceId);
            str(t.property);
            _out.u8(static_cast<uint8_t>(t.type));
            _out.varuint(static_cast<uint32_t>(t.keyframes.size()));
            for (const LayoutKeyframe& k : t.keyframes) {
                _out.f32(k.time);
                _out.u8(static_cast<uint8_t>(k.easing));
                _out.f32(k.easingOption);
                // The value is laid out by its own type, while the file records only the track's.
                // A keyframe of another type could change the number of bytes and shift everything
                // after it, which is why Checker refuses such a track.
                writeValue(k.value);
            }
        }
        _out.varuint(static_cast<uint32_t>(n.children.size()));
        for (const LayoutNode& c : n.children)
            writeNode(c);
    }

    ByteWriter _out;
    std::vector<std::string> _table;
    std::map<std::string, uint32_t> _index;
};

// ---- rules ----

bool finite(float v)
{
    // Stricter than the library test: 2.0e7 is a finite float but fails here, while the limit
    // itself passes.
    return std::isfinite(v) && std::fabs(v) <= LayoutFile::kMaxMagnitude;
}

// Returns the first broken rule, or an empty text. Numbers, unit and texts are tested whatever the
// type, so a bad value in a field the type does not use is refused too.
std::string checkValue(const LayoutValue& v)
{
    if (static_cast<int>(v.type) >= kValueTypeCount) return "unknown value type";
    if (!finite(v.x) || !finite(v.y)) return "a number is not finite or too large";
    for (float c : v.color4)
        if (!finite(c)) return "a colour is not finite";
    if (static_cast<int>(v.unit) >= kUnitCount) return "unknown unit";
    if (v.type == ValueType::Check && v.integer != 0 && v.integer != 1) return "a check value is neither 0 nor 1";
    if (v.type == ValueType::Byte && (v.integer < 0 || v.integer > 255)) return "a byte value is out of range";
    // The field is 64 bits wide but is written as a signed 32-bit number. integer2 of a blend
    // function is an int and needs no such test.
    if ((v.type == ValueType::Integer || v.type == ValueType::BlendFunc) &&
        (v.integer < INT32_MIN || v.integer > INT32_MAX))
        return "an integer does not fit 32 bits";
    if (v.type == ValueType::Control && (v.integer2 < 0 || v.integer2 >= kTargetCount || v.integer < 0 ||
                                         v.integer > UINT32_MAX))
        return "a control value is out of range";
    for (const std::string* s : {&v.sheet, &v.text})
        if (s->size() > LayoutFile::kMaxStringLength) return "a text is too long";
    return "";
}

// Walks the node tree with one running node count, so a single instance must serve exactly one
// document.
struct Checker
{
    // Held by reference; the set must outlive the checker.
    const std::set<int>& sequenceIds;
    size_t nodes = 0;

    std::string node(const LayoutNode& n, size_t depth)
    {
        if (depth > LayoutFile::kMaxDepth) return "nodes are nested too deep";
        if (++nodes > LayoutFile::kMaxNodes) return "too many nodes";
        if (n.type.empty()) return "a node has no type";
        if (static_cast<int>(n.memberTarget) >= kTargetCount) return "unknown member target";
        if (n.properties.size() > LayoutFile::kMaxPropertiesPerNode) return "too many properties";
        if (n.tracks.size() > LayoutFile::kMaxTracksPerNode) return "too many tracks";
        for (const LayoutProperty& p : n.properties)
            if (std::string why = checkValue(p.value); !why.empty()) return "property " + p.name + ": " + why;
        if (n.customProperties.size() > LayoutFile::kMaxPropertiesPerNode) return "too many custom properties";
        for (const LayoutProperty& p : n.customProperties) {
            // Custom properties allow four value types, although the byte format could store any
            // of them.
            const ValueType t = p.value.type;
            if (t != ValueType::Integer && t != ValueType::Float && t != ValueType::Check && t != ValueType::Text)
                return "custom property " + p.name + ": only integer, float, check or text values";
            if (std::string why = checkValue(p.value); !why.empty()) return "custom property " + p.name + ": " + why;
        }
        // Keyed by sequence and property together: a property may have tracks in several
        // sequences, but just one in each.
        std::set<std::pair<int, std::string>> seen;
        for (const LayoutTrack& t : n.tracks) {
            const std::string where = "track " + t.property + ": ";
            if (!sequenceIds.count(t.sequenceId)) return where + "names no sequence";
            if (!seen.emplace(t.sequenceId, t.property).second) return where + "given twice in one sequence";
            if (t.keyframes.size() > LayoutFile::kMaxKeyframesPerTrack) return where + "too many keyframes";
            // Starting at 0 also refuses a negative first time. Equal times are allowed: 0, 1, 1
            // passes, while 0, 1, 0.5 fails.
            float last = 0.f;
            for (const LayoutKeyframe& k : t.keyframes) {
                if (k.value.type != t.type) return where + "a keyframe of another type";
                if (!finite(k.time) || k.time < last) return where + "keyframe times go back";
                if (!finite(k.easingOption)) return where + "an easing option is not finite";
                if (static_cast<int>(k.easing) >= kEasingCount) return where + "unknown easing";
                if (std::string why = checkValue(k.value); !why.empty()) return where + why;
                last = k.time;
            }
        }
        for (const LayoutNode& c : n.children)
            if (std::string why = node(c, depth + 1); !why.empty()) return why;
        return "";
    }
};

} // namespace

// Stops at the first broken rule. parse applies it to each document it has read, so files and
// documents built in memory meet the same rules.
std::string LayoutFile::checkDocument(const LayoutDocument& doc)
{
    if (doc.sequences.size() > kMaxSequences) return "too many sequences";
    std::set<int> ids;
    std::set<std::string> names;
    for (const LayoutSequence& s : doc.sequences) {
        if (!ids.insert(s.id).second) return "sequence id " + std::to_string(s.id) + " given twice";
        if (!names.insert(s.name).second) return "sequence name " + s.name + " given twice";
        if (!finite(s.duration) || s.duration < 0.f) return "sequence " + s.name + ": bad duration";
        if (s.callbacks.size() > kMaxChannelKeyframes || s.sounds.size() > kMaxChannelKeyframes)
            return "sequence " + s.name + ": too many channel keyframes";
        for (const LayoutCallback& c : s.callbacks)
            if (!finite(c.time) || c.time < 0.f || static_cast<int>(c.target) >= kTargetCount)
                return "sequence " + s.name + ": bad callback keyframe";
        for (const LayoutSound& k : s.sounds)
            if (!finite(k.time) || k.time < 0.f || !finite(k.pitch) || !finite(k.pan) || !finite(k.gain))
                return "sequence " + s.name + ": bad sound keyframe";
    }
    // Needs a second pass, because a sequence may chain to one listed after it and the id set is
    // complete only now.
    for (const LayoutSequence& s : doc.sequences)
        if (s.chainedId != -1 && !ids.count(s.chainedId)) return "sequence " + s.name + " chains to no sequence";
    if (doc.autoPlaySequenceId != -1 && !ids.count(doc.autoPlaySequenceId)) return "auto-play names no sequence";
    Checker checker{ids};
    return checker.node(doc.root, 1);
}

// `out` is reset before anything else, so after a failure it holds a default document and not its
// former content.
bool LayoutFile::parse(const unsigned char* bytes, size_t size, LayoutDocument& out, std::string& why)
{
    out = LayoutDocument();
    if (!bytes || size == 0) {
        why = "the file is empty";
        return false;
    }
    if (size > kMaxFileSize) {
        why = "the file is larger than " + std::to_string(kMaxFileSize) + " bytes";
        return false;
    }
    // Parsed into a local, so that a half-read document never reaches the caller.
    LayoutDocument doc;
    Parser parser(bytes, size);
    if (!parser.run(doc, why)) return false;
    // Catches what the byte reading lets through, such as repeated ids, oversized numbers and
    // keyframe times that go back. It also leaves `why` empty on success.
    why = checkDocument(doc);
    if (!why.empty()) return false;
    out = std::move(doc);
    return true;
}

// A fresh Writer per call, since its buffers and index carry over from one run to the next.
std::vector<unsigned char> LayoutFile::write(const LayoutDocument& document)
{
    return Writer().run(document);
}

} // namespace fenmobuilder
