// The generated lite classes read hand-encoded bytes: field numbers, int32 (not
// zigzag) varints, the oneofs and the children at field 101 match the format.

#include "ScenovaInfo.pb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns hand-written hex into bytes, parses them as a message and compares the fields, which pins
// the schema to the wire format without any help from the compiler. Every test goes through parse,
// which calls fromHex for the bytes and names the hex text if parsing fails. Spaces in the hex
// only separate groups for the reader. One test also goes the other way and serialises a message
// to the same bytes.
std::string fromHex(const std::string& hex)
{
    std::string bytes;
    std::string digits;
    for (char c : hex) {
        if (c == ' ') continue;
        digits += c;
        if (digits.size() == 2) {
            // Two digits make one byte: "2A" becomes 42. The cast keeps the bit pattern for values
            // above 127, such as FF.
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    return bytes;
}

// The message type can't be deduced from the argument, so callers name it. A failed parse is
// reported but doesn't stop the test, and the message is returned as it is.
template <typename Message> Message parse(const std::string& hex)
{
    const std::string bytes = fromHex(hex);
    Message message;
    EXPECT_TRUE(message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) << hex;
    return message;
}

// Version 2, table {"CCNode"}, no auto-play (-1 in ten bytes), an empty root of class entry 0.
const char* const kSmallestFile = "08 02 12 06 43 43 4E 6F 64 65 20 FF FF FF FF FF FF FF FF FF 01 2A 00";

TEST(ScenefmtSchema, SmallestFileParsesAndSerialisesToTheSameBytes)
{
    auto file = parse<ScenovaInfo::OrvFile>(kSmallestFile);
    EXPECT_EQ(file.version(), 2);
    ASSERT_EQ(file.stringcache_size(), 1);
    EXPECT_EQ(file.stringcache(0), "CCNode");
    EXPECT_EQ(file.autoplaysequenceid(), -1);
    // The last two bytes, 2A 00, are field 5 with length zero. A submessage without content still
    // counts as present, which a missing one would not.
    EXPECT_TRUE(file.has_root());
    EXPECT_EQ(file.root().classname(), 0);
    EXPECT_EQ(file.root().children_size(), 0);

    ScenovaInfo::OrvFile built;
    built.set_version(2);
    built.add_stringcache("CCNode");
    built.set_autoplaysequenceid(-1);
    // The call is needed for its effect alone: it marks the root as present, and without it the
    // closing 2A 00 would be missing from the output.
    built.mutable_root();
    EXPECT_EQ(built.SerializeAsString(), fromHex(kSmallestFile));
}

TEST(ScenefmtSchema, EmptyBytesAndUnknownFields)
{
    // No bytes at all is a valid message in which every field has its default.
    EXPECT_EQ(parse<ScenovaInfo::OrvFile>("").version(), 0);
    // Field 9 (varint) is not in the schema and is skipped.
    auto file = parse<ScenovaInfo::OrvFile>("48 07 08 02");
    EXPECT_EQ(file.version(), 2);
}

TEST(ScenefmtSchema, NodeFields)
{
    // assign 1, member 2, one track map, one colour property (r = 300), one extra property, one child.
    auto node = parse<ScenovaInfo::Node>("10 01 18 02 22 0A 08 01 12 06 08 05 10 03 1A 00"
                                         " 2A 0B 08 01 10 0D 1A 05 42 03 08 AC 02 32 00 AA 06 00");
    EXPECT_EQ(node.memberassigntype(), 1);
    EXPECT_EQ(node.membername(), 2);
    ASSERT_EQ(node.sequencepropertymaps_size(), 1);
    EXPECT_EQ(node.sequencepropertymaps(0).sequenceid(), 1);
    ASSERT_EQ(node.sequencepropertymaps(0).properties_size(), 1);
    EXPECT_EQ(node.sequencepropertymaps(0).properties(0).type(), 5);
    EXPECT_EQ(node.sequencepropertymaps(0).properties(0).name(), 3);
    // The keyframe is 1A 00, an entry of length zero, and it still counts as one element of the
    // list.
    EXPECT_EQ(node.sequencepropertymaps(0).properties(0).keyframes_size(), 1);
    ASSERT_EQ(node.properties_size(), 1);
    EXPECT_EQ(node.properties(0).type(), 13);
    EXPECT_EQ(node.properties(0).value().attri_case(), ScenovaInfo::Value::kColor3);
    // AC 02 decodes to 44 + 2 * 128 = 300. The message keeps the full number, and masking to a
    // byte leaves 300 - 256 = 44.
    EXPECT_EQ(node.properties(0).value().color3().r() & 0xFF, 44);
    EXPECT_EQ(node.extraproperties_size(), 1);
    // The child's tag is AA 06, which decodes to 42 + 6 * 128 = 810. That is 101 * 8 + 2: field
    // 101 with a length-prefixed value.
    EXPECT_EQ(node.children_size(), 1);
}

TEST(ScenefmtSchema, SequenceFields)
{
    auto sequence =
        parse<ScenovaInfo::Sequences>("0D 00 00 80 3F 10 01 18 02 20 FF FF FF FF FF FF FF FF FF 01"
                                      " 2A 09 0D 00 00 00 3F 10 03 18 03"
                                      " 32 07 10 04 2D 00 00 80 3F");
    // Floats are four bytes, lowest first, so 00 00 80 3F is 0x3F800000, which is 1.0.
    EXPECT_FLOAT_EQ(sequence.duration(), 1.0f);
    EXPECT_EQ(sequence.name(), 1);
    EXPECT_EQ(sequence.sequenceid(), 2);
    // A negative int32 is extended to 64 bits and takes ten bytes. Zigzag coding would have put -1
    // in a single byte.
    EXPECT_EQ(sequence.chainedsequenceid(), -1);
    ASSERT_EQ(sequence.callbackkeyframes_size(), 1);
    EXPECT_FLOAT_EQ(sequence.callbackkeyframes(0).time(), 0.5f);
    EXPECT_EQ(sequence.callbackkeyframes(0).name(), 3);
    EXPECT_EQ(sequence.callbackkeyframes(0).targettype(), 3);
    ASSERT_EQ(sequence.soundkeyframes_size(), 1);
    EXPECT_EQ(sequence.soundkeyframes(0).file(), 4);
    EXPECT_FLOAT_EQ(sequence.soundkeyframes(0).gain(), 1.0f);
}

TEST(ScenefmtSchema, KeyframeWithCurveEasingAndSkeletonFrame)
{
    auto keyframe = parse<ScenovaInfo::Keyframe>("0D 00 00 00 3F 12 0B 08 23 12 07 12 05 25 00 00 80 3F"
                                                 " 1A 0B 7A 09 08 02 15 00 00 00 3F 18 01");
    EXPECT_FLOAT_EQ(keyframe.time(), 0.5f);
    // The type is written as 23 in hex, which is 35.
    EXPECT_EQ(keyframe.easing().type(), 35);
    EXPECT_EQ(keyframe.easing().opt().attri_case(), ScenovaInfo::EasingOpt::kEasing4Fopt);
    // Only y2 is in the bytes, as field 4 (tag 25); the other three numbers of the curve are left
    // out and read as zero.
    EXPECT_FLOAT_EQ(keyframe.easing().opt().easing4fopt().y2(), 1.0f);
    // The one-float option reads as zero when the curve option is the one set.
    EXPECT_FLOAT_EQ(keyframe.easing().opt().easing1fopt().param(), 0.0f);
    // Tag 7A is 15 * 8 + 2, so the skeleton frame is field 15 of the oneof.
    ASSERT_EQ(keyframe.value().attri_case(), ScenovaInfo::Value::kSkelframe);
    EXPECT_EQ(keyframe.value().skelframe().animation(), 2);
    EXPECT_FLOAT_EQ(keyframe.value().skelframe().progress(), 0.5f);
    EXPECT_TRUE(keyframe.value().skelframe().loop());
}

TEST(ScenefmtSchema, ValueOneofKeepsTheLastMember)
{
    // intValue 5, then vec2 (1, 0): only the vec2 counts.
    auto value = parse<ScenovaInfo::Value>("08 05 72 05 0D 00 00 80 3F");
    EXPECT_EQ(value.attri_case(), ScenovaInfo::Value::kVec2);
    // Setting vec2 clears the earlier member, so the 5 is gone and the getter returns its default.
    EXPECT_EQ(value.intvalue(), 0);
    EXPECT_FLOAT_EQ(value.vec2().x(), 1.0f);
}

} // namespace
