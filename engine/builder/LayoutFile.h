#pragma once

// The legacy layout format (".ccbi"): a node tree with typed properties,
// named timelines with their keyframe tracks, callback and sound keyframes.
// This is the file form only; BuilderReader turns a document into nodes. The
// byte layout is described in FORMAT.md beside this file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fenmobuilder {

// Property and keyframe value types, as stored.
enum class ValueType : uint8_t
{
    Position = 0,    // x, y, unit
    Size = 1,        // width, height, unit
    Point = 2,       // x, y
    Scale = 3,       // x, y
    Float = 4,       // x
    Integer = 5,     // integer
    Check = 6,       // integer 0 or 1
    Byte = 7,        // integer 0 to 255
    Color = 8,       // r, g, b
    SpriteFrame = 9, // sheet, text (frame name)
    Text = 10,       // text (texts, file names)
    FloatVar = 11,   // x value, y variance
    Color4Var = 12,  // color4: r, g, b, a and their variances, 0 to 1
    BlendFunc = 13,  // integer source, integer2 destination
    Control = 14,    // text selector, integer2 target, integer event mask
    Layout = 15,     // text: the embedded layout's file name
};
constexpr int kValueTypeCount = 16;

// Units of positions and sizes.
enum class Unit : uint8_t
{
    Points = 0,
    PercentOfParent = 1,
};
constexpr int kUnitCount = 2;

// Who receives a member or a callback.
enum class Target : uint8_t
{
    None = 0,
    Root = 1,  // the layout's root node
    Owner = 2, // the object handed to the reader
};
constexpr int kTargetCount = 3;

// Easings of a keyframe (applied from it to the next one).
enum class Easing : uint8_t
{
    Instant = 0, // the next value at once
    Linear = 1,
    In = 2, // rate (the option, 2 when 0)
    Out = 3,
    InOut = 4,
    ElasticIn = 5, // period (the option, 0.3 when 0)
    ElasticOut = 6,
    ElasticInOut = 7,
    BounceIn = 8,
    BounceOut = 9,
    BounceInOut = 10,
    BackIn = 11,
    BackOut = 12,
    BackInOut = 13,
};
constexpr int kEasingCount = 14;

struct LayoutValue
{
    ValueType type = ValueType::Integer;
    float x = 0.f;
    float y = 0.f;
    Unit unit = Unit::Points;
    int64_t integer = 0;
    int integer2 = 0;
    uint8_t r = 0, g = 0, b = 0;
    std::array<float, 8> color4{};
    std::string sheet;
    std::string text;

    bool operator==(const LayoutValue&) const = default;
};

struct LayoutProperty
{
    std::string name;
    LayoutValue value;
    bool operator==(const LayoutProperty&) const = default;
};

struct LayoutKeyframe
{
    float time = 0.f;
    Easing easing = Easing::Linear;
    float easingOption = 0.f;
    LayoutValue value;
    bool operator==(const LayoutKeyframe&) const = default;
};

// One property's keyframes in one sequence; every value has the track's type.
struct LayoutTrack
{
    int sequenceId = 0;
    std::string property;
    ValueType type = ValueType::Float;
    std::vector<LayoutKeyframe> keyframes;
    bool operator==(const LayoutTrack&) const = default;
};

struct LayoutCallback
{
    float time = 0.f;
    std::string selector;
    Target target = Target::Root;
    bool operator==(const LayoutCallback&) const = default;
};

struct LayoutSound
{
    float time = 0.f;
    std::string file;
    float pitch = 1.f;
    float pan = 0.f;
    float gain = 1.f;
    bool operator==(const LayoutSound&) const = default;
};

struct LayoutSequence
{
    int id = 0;
    std::string name;
    float duration = 0.f;
    int chainedId = -1; // -1: none
    std::vector<LayoutCallback> callbacks;
    std::vector<LayoutSound> sounds;
    bool operator==(const LayoutSequence&) const = default;
};

struct LayoutNode
{
    // The loader key ("CCNode", "CCSprite", a registered class name).
    std::string type;
    std::string memberName;
    Target memberTarget = Target::None;
    std::vector<LayoutProperty> properties;
    // Offered to the node (when it assigns members) and the reader's assigner;
    // integer, float, check or text values only.
    std::vector<LayoutProperty> customProperties;
    std::vector<LayoutTrack> tracks;
    std::vector<LayoutNode> children;
    bool operator==(const LayoutNode&) const = default;
};

struct LayoutDocument
{
    std::vector<LayoutSequence> sequences;
    int autoPlaySequenceId = -1; // -1: none
    LayoutNode root;
    bool operator==(const LayoutDocument&) const = default;
};

class LayoutFile
{
  public:
    static constexpr char kMagic[4] = {'F', 'B', 'L', 'Y'};
    static constexpr uint8_t kVersion = 1;

    // Limits of a file; anything past them is refused as damaged.
    static constexpr size_t kMaxFileSize = 4u * 1024u * 1024u;
    static constexpr size_t kMaxStrings = 16384;
    static constexpr size_t kMaxStringLength = 4096;
    static constexpr size_t kMaxDepth = 32;
    static constexpr size_t kMaxNodes = 4096;
    static constexpr size_t kMaxPropertiesPerNode = 256;
    static constexpr size_t kMaxTracksPerNode = 256;
    static constexpr size_t kMaxKeyframesPerTrack = 4096;
    static constexpr size_t kMaxSequences = 256;
    static constexpr size_t kMaxChannelKeyframes = 1024;
    // Largest magnitude of a time, position or size (seconds or points).
    static constexpr float kMaxMagnitude = 1.0e7f;

    // Reads a whole file into `out`; false with the reason in `why` on any
    // damage (the file is checked whole before anything is kept).
    [[nodiscard]] static bool parse(const unsigned char* bytes, size_t size, LayoutDocument& out, std::string& why);
    // The file of a document; the document must be within the limits (checkDocument).
    static std::vector<unsigned char> write(const LayoutDocument& document);
    // The first rule a document breaks, or "" when it can be written and read back.
    static std::string checkDocument(const LayoutDocument& document);
};

} // namespace fenmobuilder
