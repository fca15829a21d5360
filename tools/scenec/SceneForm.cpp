#include "SceneForm.h"

#include "ScenovaInfo.pb.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

namespace scenec {

bool isStringIndexField(const google::protobuf::FieldDescriptor* field)
{
    static const std::set<std::string> names = {
        "ScenovaInfo.Node.className",        "ScenovaInfo.Node.memberName",
        "ScenovaInfo.Property.name",         "ScenovaInfo.Sequences.name",
        "ScenovaInfo.SequenceProperty.name", "ScenovaInfo.CallbackKeyframe.name",
        "ScenovaInfo.SoundKeyframe.file",    "ScenovaInfo.Block.selector",
        "ScenovaInfo.BlockControl.selector", "ScenovaInfo.SpriteFrame.sheet",
        "ScenovaInfo.SpriteFrame.frame",     "ScenovaInfo.SkelFrame.animation",
    };
    return names.count(field->full_name()) != 0;
}

bool isStringProperty(int propertyType)
{
    switch (propertyType) {
    case 11: // texture
    case 17: // bitmap-font file
    case 18: // text
    case 19: // TTF font
    case 23: // embedded scene file
    case 24: // string
    case 29: // skeleton data file
    case 30: // skeleton atlas file
        return true;
    default:
        return false;
    }
}

const google::protobuf::FieldDescriptor* naturalMember(int propertyType, bool keyframe)
{
    // Indexed by property type: the Value member that carries a property of that type.
    // clang-format off
    static const char* const members[kPropertyTypeCount] = {
        "position", "size", "vec2", "vec2", "vec2",             // 0 position .. 4 scale lock
        "floatValue", "intValue", "floatValue", "vec2",         // 5 degrees .. 8 float var
        "boolValue", "spriteframe", "intValue", "intValue",     // 9 check .. 12 byte
        "color3", "color4fvar", "flip", "mode",                 // 13 color3 .. 16 blend mode
        "intValue", "intValue", "intValue", "intValue",         // 17 font file .. 20 integer labelled
        "block", "intValue", "intValue", "intValue",            // 21 block .. 24 string
        "block_control", "floatValue", "vec2", "skelframe",     // 25 block control .. 28 skeleton frame
        "intValue", "intValue",                                 // 29 skeleton file, 30 atlas file
    };
    // clang-format on
    if (propertyType < 0 || propertyType >= kPropertyTypeCount) return nullptr;
    // A position keyframe holds only x and y.
    const char* name = (keyframe && propertyType == 0) ? "vec2" : members[propertyType];
    return ScenovaInfo::Value::descriptor()->FindFieldByName(name);
}

const char* nonFiniteName(float value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0.f ? "inf" : "-inf";
    return nullptr;
}

bool readNonFiniteName(const std::string& text, float& value)
{
    if (text == "nan")
        value = std::numeric_limits<float>::quiet_NaN();
    else if (text == "inf")
        value = std::numeric_limits<float>::infinity();
    else if (text == "-inf")
        value = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

double readableFloat(float value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

} // namespace scenec
