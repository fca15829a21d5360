// The fixtures compiled at build time hold what their sources say, read back
// with the game's lite classes.

#include "ScenovaInfo.pb.h"
#include "scenefmt_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace scenefmt_test;

// Reads scenes compiled at build time back into one protobuf message and compares them with
// literal values. Each test first calls load, which fills _file, and then walks sequences, nodes,
// tracks and properties from there. Names and other texts are stored as indexes into a single
// string table, so the tests pass them through text() before comparing. Numeric ids, units and
// types are compared as they stand.
class CompiledScene : public ::testing::Test
{
  protected:
    void load(const std::string& fixture)
    {
        const std::string bytes = readBytes(compiledPath(fixture));
        // Zero bytes are a valid protobuf message with every field at its default, so an empty
        // file would get past the parse below.
        ASSERT_FALSE(bytes.empty()) << compiledPath(fixture);
        ASSERT_TRUE(_file.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    }

    // The table entry of an index, or a marker that fails the comparison.
    std::string text(int index) const
    {
        // The generated accessor expects a valid index, so the range is tested first. With a table
        // of 13 entries, 12 is the last index that gives a text, and 13 or -1 gives the marker,
        // which shows the bad number in the failure output.
        if (index < 0 || index >= _file.stringcache_size())
            return "<index " + std::to_string(index) + " out of range>";
        return _file.stringcache(index);
    }

    ScenovaInfo::OrvFile _file;
};

TEST_F(CompiledScene, StringTableStartsEmptyThenFirstUseOrderWithoutDuplicates)
{
    load("menu_panel");
    // The order shows how the compiler walks the scene. Sequences come first, each with its
    // callback names and sound file before the next one: "in" is entry 1, its callbacks are 2 and
    // 3, its sound is 4, and "breath" follows at 5. The node tree starts at entry 7 with the
    // root's class, then goes on to the root's properties and the first child.
    const std::vector<std::string> head = {
        "",         "in",  "onInHalf", "EVENT_PANEL_SHOWN", "sfx/whoosh.ogg",
        "breath",   "out", "LyPanel",  "contentSize",       "isTouchEnabled",
        "CCSprite", "_bg", "position"};
    // Guards the loop below, which reads one entry for each expected text.
    ASSERT_GE(_file.stringcache_size(), static_cast<int>(head.size()));
    for (size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(_file.stringcache(static_cast<int>(i)), head[i]) << i;
    // A set drops repeated texts, so the sizes agree only when every table entry is different.
    std::set<std::string> unique(_file.stringcache().begin(), _file.stringcache().end());
    EXPECT_EQ(unique.size(), static_cast<size_t>(_file.stringcache_size()));
}

TEST_F(CompiledScene, SequencesIdsAndChannels)
{
    load("menu_panel");
    EXPECT_EQ(_file.version(), 2);
    EXPECT_EQ(_file.autoplaysequenceid(), 0);
    struct Case
    {
        const char* name;
        int id;
        int chained;
        float duration;
    };
    // Ids are independent of position: "out" is the third sequence but has id 5. "in" chains to 1,
    // which is "breath"; "breath" chains to itself; and "out" has -1, for no successor.
    const Case cases[] = {{"in", 0, 1, 0.5f}, {"breath", 1, 1, 2.0f}, {"out", 5, -1, 0.3f}};
    // Fatal, because the loop indexes exactly three sequences.
    ASSERT_EQ(_file.sequences_size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& s = _file.sequences(i);
        EXPECT_EQ(text(s.name()), cases[i].name);
        EXPECT_EQ(s.sequenceid(), cases[i].id) << cases[i].name;
        EXPECT_EQ(s.chainedsequenceid(), cases[i].chained) << cases[i].name;
        EXPECT_FLOAT_EQ(s.duration(), cases[i].duration) << cases[i].name;
    }
    const auto& in = _file.sequences(0);
    ASSERT_EQ(in.callbackkeyframes_size(), 2);
    EXPECT_FLOAT_EQ(in.callbackkeyframes(0).time(), 0.25f);
    EXPECT_EQ(text(in.callbackkeyframes(0).name()), "onInHalf");
    EXPECT_EQ(in.callbackkeyframes(0).targettype(), 1);
    EXPECT_EQ(text(in.callbackkeyframes(1).name()), "EVENT_PANEL_SHOWN");
    EXPECT_EQ(in.callbackkeyframes(1).targettype(), 3);
    ASSERT_EQ(in.soundkeyframes_size(), 1);
    EXPECT_EQ(text(in.soundkeyframes(0).file()), "sfx/whoosh.ogg");
    EXPECT_FLOAT_EQ(in.soundkeyframes(0).time(), 0.0f);
    EXPECT_FLOAT_EQ(in.soundkeyframes(0).pitch(), 1.0f);
    EXPECT_FLOAT_EQ(in.soundkeyframes(0).gain(), 0.8f);
    // A sequence without callbacks has an empty list.
    EXPECT_EQ(_file.sequences(1).callbackkeyframes_size(), 0);
}

TEST_F(CompiledScene, SpriteTracksAndProperties)
{
    load("menu_panel");
    const auto& root = _file.root();
    EXPECT_EQ(text(root.classname()), "LyPanel");
    ASSERT_EQ(root.children_size(), 5);
    const auto& sprite = root.children(0);
    EXPECT_EQ(text(sprite.classname()), "CCSprite");
    EXPECT_EQ(sprite.memberassigntype(), 1);
    EXPECT_EQ(text(sprite.membername()), "_bg");

    // There is one map for each sequence that animates the sprite, here "in" (0) and "breath" (1).
    // A sequence that doesn't touch the node, such as "out", has no map.
    ASSERT_EQ(sprite.sequencepropertymaps_size(), 2);
    const auto& in = sprite.sequencepropertymaps(0);
    EXPECT_EQ(in.sequenceid(), 0);
    ASSERT_EQ(in.properties_size(), 4);
    const auto& position = in.properties(0);
    EXPECT_EQ(position.type(), 0);
    EXPECT_EQ(text(position.name()), "position");
    ASSERT_EQ(position.keyframes_size(), 2);
    const auto& first = position.keyframes(0);
    // Reading a oneof member that isn't set returns its default instead of failing. The case is
    // therefore asserted first, so that a value of the wrong kind shows up as such and not as a
    // puzzling zero.
    ASSERT_EQ(first.value().attri_case(), ScenovaInfo::Value::kVec2);
    EXPECT_FLOAT_EQ(first.value().vec2().x(), 320.0f);
    EXPECT_FLOAT_EQ(first.value().vec2().y(), -200.0f);
    // Type 5 takes the one-float option, while type 35 below takes the option with four floats.
    // The type and the member of the option have to agree.
    EXPECT_EQ(first.easing().type(), 5);
    EXPECT_FLOAT_EQ(first.easing().opt().easing1fopt().param(), 0.3f);
    EXPECT_FLOAT_EQ(position.keyframes(1).time(), 0.5f);

    const auto& scale = in.properties(1).keyframes(0).easing();
    EXPECT_EQ(scale.type(), 35);
    ASSERT_EQ(scale.opt().attri_case(), ScenovaInfo::EasingOpt::kEasing4Fopt);
    EXPECT_FLOAT_EQ(scale.opt().easing4fopt().x1(), 0.25f);
    EXPECT_FLOAT_EQ(scale.opt().easing4fopt().y2(), 1.0f);

    // A byte keyframe of 0 still carries its member.
    const auto& opacity = in.properties(2).keyframes(0).value();
    EXPECT_EQ(opacity.attri_case(), ScenovaInfo::Value::kIntValue);
    EXPECT_EQ(in.properties(2).keyframes(1).value().intvalue(), 255);

    const auto& frame = in.properties(3).keyframes(0).value();
    // A sprite frame is stored as two string-table indexes, one for the sheet and one for the
    // frame in it.
    ASSERT_EQ(frame.attri_case(), ScenovaInfo::Value::kSpriteframe);
    EXPECT_EQ(text(frame.spriteframe().sheet()), "ui/panel.plist");
    EXPECT_EQ(text(frame.spriteframe().frame()), "panel_bg_0.png");

    const auto& breath = sprite.sequencepropertymaps(1);
    EXPECT_EQ(breath.sequenceid(), 1);
    const auto& rotation = breath.properties(0).keyframes(1).value();
    ASSERT_EQ(rotation.attri_case(), ScenovaInfo::Value::kFloatValue);
    EXPECT_FLOAT_EQ(rotation.floatvalue(), 2.5f);

    ASSERT_EQ(sprite.properties_size(), 7);
    // The node's own position uses the member with units, unlike the position keyframes above,
    // which hold a bare vec2. Code that handles positions has to cope with both forms.
    const auto& place = sprite.properties(0).value();
    ASSERT_EQ(place.attri_case(), ScenovaInfo::Value::kPosition);
    EXPECT_FLOAT_EQ(place.position().x(), 50.0f);
    EXPECT_EQ(place.position().xunit(), 2);
    EXPECT_EQ(place.position().yunit(), 2);
    EXPECT_EQ(sprite.properties(6).value().mode().src(), 770);
    EXPECT_EQ(sprite.properties(6).value().mode().dst(), 771);
}

TEST_F(CompiledScene, LabelButtonsAndSubFile)
{
    load("menu_panel");
    const auto& label = _file.root().children(1);
    EXPECT_EQ(label.memberassigntype(), 2);
    EXPECT_EQ(text(label.membername()), "_title");
    // This is the sequence id of "out", not its place in the list, which would be 2.
    EXPECT_EQ(label.sequencepropertymaps(0).sequenceid(), 5);
    EXPECT_EQ(label.properties(0).value().position().corner(), 2);
    // Texts are stored in intvalue as an index into the string table, while property 5 keeps a
    // plain 7 in the same member. The value alone doesn't tell the two apart, so the reader has to
    // know the property's type.
    EXPECT_EQ(text(label.properties(1).value().intvalue()), "fonts/title.fnt");
    EXPECT_EQ(text(label.properties(2).value().intvalue()), "Level 12");
    EXPECT_EQ(label.properties(3).value().color3().g(), 200);
    EXPECT_EQ(label.properties(5).value().intvalue(), 7);

    const auto& block = _file.root().children(2).properties(1).value().block();
    EXPECT_EQ(text(block.selector()), "onClose");
    EXPECT_EQ(block.targettype(), 2);
    // A frame without a sheet stores index 0, the empty string.
    EXPECT_EQ(_file.root().children(2).properties(0).value().spriteframe().sheet(), 0);

    // A control's callback has its own member of the oneof, because it carries an event number
    // besides the selector and target that a plain block has.
    const auto& control = _file.root().children(3).properties(0).value().block_control();
    EXPECT_EQ(text(control.selector()), "onPlay");
    EXPECT_EQ(control.targettype(), 1);
    EXPECT_EQ(control.controlevents(), 32);

    const auto& sub = _file.root().children(4);
    EXPECT_EQ(text(sub.classname()), "SNVFile");
    EXPECT_EQ(sub.properties(1).type(), 23);
    // The nested scene appears as a path in the string table.
    EXPECT_EQ(text(sub.properties(1).value().intvalue()), "effects/star_burst.scenova");
    // Extra properties are a list of their own, so they don't shift the indexes of the ordinary
    // properties.
    ASSERT_EQ(sub.extraproperties_size(), 1);
    EXPECT_EQ(text(sub.extraproperties(0).name()), "starCount");
    EXPECT_EQ(sub.extraproperties(0).value().intvalue(), 3);
}

TEST_F(CompiledScene, SubFolderFixtureWithoutAutoPlay)
{
    load("effects/star_burst");
    // No auto-play has to be written as -1: a default of 0 would name whichever sequence has id 0.
    EXPECT_EQ(_file.autoplaysequenceid(), -1);
    ASSERT_EQ(_file.sequences_size(), 1);
    EXPECT_EQ(_file.sequences(0).chainedsequenceid(), -1);
    EXPECT_FLOAT_EQ(_file.sequences(0).soundkeyframes(0).pan(), -0.5f);

    const auto& particles = _file.root().children(0);
    const auto& colour = particles.properties(0).value().color4fvar();
    EXPECT_FLOAT_EQ(colour.g(), 0.8f);
    EXPECT_FLOAT_EQ(colour.avar(), 0.25f);
    EXPECT_EQ(text(particles.properties(2).value().intvalue()), "particles/star.png");

    const auto& skeleton = _file.root().children(1);
    // Picks the second keyframe of the first track. The animation name is again a table index,
    // while progress and the loop flag are stored directly.
    const auto& frame = skeleton.sequencepropertymaps(0).properties(0).keyframes(1).value().skelframe();
    EXPECT_EQ(text(frame.animation()), "fade");
    EXPECT_FLOAT_EQ(frame.progress(), 0.75f);
    EXPECT_FALSE(frame.loop());
    EXPECT_TRUE(skeleton.properties(3).value().flip().flipx());
    EXPECT_EQ(text(skeleton.properties(1).value().intvalue()), "spine/star.atlas");
}

// Covers sequence ids that don't follow the order of the list, and values whose oneof member has
// to be checked one by one.
TEST_F(CompiledScene, WrappedValuesAndRawSequenceIds)
{
    load("raw_forms");
    EXPECT_EQ(_file.version(), 3);
    EXPECT_EQ(_file.autoplaysequenceid(), 7);
    // The first sequence has id 4, so neither this id nor the chained 9 can be taken for an index
    // into the sequence list.
    EXPECT_EQ(_file.sequences(0).sequenceid(), 4);
    EXPECT_EQ(_file.sequences(0).chainedsequenceid(), 9);
    const auto& root = _file.root();
    EXPECT_EQ(root.sequencepropertymaps(0).sequenceid(), 2);
    EXPECT_EQ(root.sequencepropertymaps(1).sequenceid(), 4);
    EXPECT_EQ(root.sequencepropertymaps(0).properties(0).keyframes(0).easing().opt().attri_case(),
              ScenovaInfo::EasingOpt::kEasing4Fopt);
    EXPECT_EQ(root.sequencepropertymaps(1).properties(0).keyframes(0).value().intvalue(), 90);

    struct Case
    {
        const char* name;
        ScenovaInfo::Value::AttriCase member;
    };
    // Listed in the order of the root's properties, since the loop pairs the two by index.
    const Case cases[] = {{"visible", ScenovaInfo::Value::kIntValue},
                          {"custom", ScenovaInfo::Value::kFloatValue},
                          {"label", ScenovaInfo::Value::kIntValue},
                          {"position", ScenovaInfo::Value::kVec2},
                          {"blob", ScenovaInfo::Value::kBytesValue}};
    ASSERT_EQ(root.properties_size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(root.properties(i).name()), cases[i].name);
        EXPECT_EQ(root.properties(i).value().attri_case(), cases[i].member) << cases[i].name;
    }
    EXPECT_EQ(root.properties(0).value().intvalue(), 1);
    EXPECT_EQ(root.properties(1).type(), 31);
    // Together with the kIntValue case checked above, this shows that a value of 0 is still
    // written: the member is set, not merely read as its default.
    EXPECT_EQ(root.properties(2).value().intvalue(), 0);
}

} // namespace
