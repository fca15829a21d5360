// What the reader hands to a file's timeline store: sequences with their
// channels, per-node tracks with keyframe values and easing options, and the
// base values of animated properties.

#include "reader_support.h"

#include "2d/SpriteFrame.h"

using namespace reader_test;
using fenmo2d::Node;
using fenmo2d::Value;
using fenmo2d::ValueMap;
using fenmo2d::ValueVector;
using scenova::SNVAnimationManager;
using scenova::SNVKeyframe;
using scenova::SNVSequence;
using scenova::SNVSequenceProperty;

namespace {

// Loads one fixture file and checks what the reader stored in its animation manager, without
// playing anything. SetUp reads the file, takes the manager from the root node and picks the
// root's first child as the node under test. The tests then query the manager by sequence id, by
// property name or by node. GoogleTest builds a new fixture object and runs SetUp for every test,
// so the test that moves animations to another node can't disturb the others.
class ReaderTimelinesTest : public ReaderTest
{
  protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // The sprite folder joins the search path before the read, because the tests expect sprite
        // frames to exist as objects as soon as the file is loaded.
        fenmo2d::FileUtils::getInstance()->addSearchPath(std::string(PLUMORA_TEST_DATA) + "/sprites", true);
        root = readFile("reader_timelines");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use root
        // and manager without checking them again.
        ASSERT_NE(root, nullptr);
        manager = SNVAnimationManager::fromNode(root);
        ASSERT_NE(manager, nullptr);
        node = root->getChildren().at(0);
    }
    // Looks up in two steps, sequence id first and property name second. Null means that the node
    // has no tracks, that the sequence has none for it, or that the name is missing: track(4,
    // "position") gives null although sequence 4 does have a rotation track.
    SNVSequenceProperty* track(int sequenceId, const std::string& name)
    {
        const scenova::SNVSequenceTracks* tracks = manager->getNodeTracks(node);
        const scenova::SNVTrackMap* byName = tracks ? tracks->find(sequenceId) : nullptr;
        return byName ? byName->at(name) : nullptr;
    }
    // The casts select the byte form of Value, where plain int arguments would build int Values.
    // The expected colours are therefore made of three byte entries keyed r, g and b.
    static ValueMap rgb(int r, int g, int b)
    {
        return ValueMap{{"r", Value(static_cast<unsigned char>(r))},
                        {"g", Value(static_cast<unsigned char>(g))},
                        {"b", Value(static_cast<unsigned char>(b))}};
    }

    Node* root = nullptr;
    Node* node = nullptr;
    SNVAnimationManager* manager = nullptr;
};

TEST_F(ReaderTimelinesTest, SequencesAndTheirChannels)
{
    ASSERT_EQ(manager->getSequences().size(), 2u);
    // Zero can't mean "none" here, since the sequence "in" has id 0.
    EXPECT_EQ(manager->getAutoPlaySequenceId(), -1);
    EXPECT_EQ(manager->getSNVFileName(), "reader_timelines.scenova");

    SNVSequence* in = manager->getSequences().at(0);
    EXPECT_STREQ(in->getName(), "in");
    EXPECT_EQ(in->getSequenceId(), 0);
    // Chaining goes by id, not by position: 4 is the id of "loop", the second of only two
    // sequences. "loop" in turn chains to 4, which is itself.
    EXPECT_EQ(in->getChainedSequenceId(), 4);
    EXPECT_FLOAT_EQ(in->getDuration(), 0.5f);
    ASSERT_NE(in->getCallbackChannel(), nullptr);
    const auto& callbacks = in->getCallbackChannel()->getKeyframes();
    ASSERT_EQ(callbacks.size(), 2u);
    EXPECT_FLOAT_EQ(callbacks.at(0).getTime(), 0.25f);
    // A callback keyframe is a vector of the name followed by an integer, in that order.
    EXPECT_EQ(callbacks.at(0).getValue().toValue(), Value(ValueVector{Value("onHalf"), Value(1)}));
    EXPECT_EQ(callbacks.at(1).getValue().toValue(), Value(ValueVector{Value("EVENT_SHOWN"), Value(3)}));
    ASSERT_NE(in->getSoundChannel(), nullptr);
    ASSERT_EQ(in->getSoundChannel()->getKeyframes().size(), 1u);
    EXPECT_EQ(in->getSoundChannel()->getKeyframes().at(0).getValue().toValue(),
              Value(ValueVector{Value("sfx/pop.ogg"), Value(1.f), Value(-0.5f), Value(0.8f)}));

    SNVSequence* loop = manager->getSequence(4);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getChainedSequenceId(), 4);
    EXPECT_EQ(loop->getCallbackChannel(), nullptr) << "no keyframes, no channel";
    EXPECT_EQ(loop->getSoundChannel(), nullptr);

    EXPECT_EQ(manager->getSequenceId("loop"), 4);
    // Names are matched with case, and a miss gives -1 rather than the id of a similar name.
    EXPECT_EQ(manager->getSequenceId("Loop"), -1);
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("loop"), 2.f);
    // An unknown name yields a duration of zero, so the duration alone doesn't tell whether a
    // sequence exists.
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("none"), 0.f);
}

// Compares the first keyframe of each listed track in sequence 0, since the form of the value
// depends on the kind of track.
TEST_F(ReaderTimelinesTest, KeyframeValuesByTrackType)
{
    struct Case
    {
        const char* name;
        Value value;
    };
    // Opacity stays the int 300, more than a byte can hold, so the track doesn't narrow it. The
    // two null Values belong to tracks that exist and have keyframes: displayFrame carries an
    // object instead, which is checked after the loop.
    const Case cases[] = {
        {"position", Value(ValueVector{Value(1.f), Value(2.f)})},
        {"scale", Value(ValueVector{Value(0.5f), Value(0.25f)})},
        {"rotation", Value(90.f)},
        {"opacity", Value(300)},
        {"color", Value(rgb(44, 20, 30))},
        {"visible", Value(true)},
        {"startColor", Value()},
        {"frame", spine::SkeletonFrame{"spin", 0.5f, true}.toValue()},
        {"animation", Value(4)},
        {"displayFrame", Value()},
    };
    for (const Case& c : cases) {
        SNVSequenceProperty* t = track(0, c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_STREQ(t->getName(), c.name);
        ASSERT_FALSE(t->getKeyframes().empty()) << c.name;
        EXPECT_EQ(t->getKeyframes().at(0).getValue().toValue(), c.value) << c.name;
    }
    // The cast gives null for an object of another class, so the assertion below covers both a
    // missing frame and one of the wrong kind.
    auto* frame =
        dynamic_cast<fenmo2d::SpriteFrame*>(track(0, "displayFrame")->getKeyframes().at(0).getObject());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect().size, fenmo2d::Size(8.f, 4.f));
    // Tracks are kept apart by sequence: sequence 4 has its own rotation keyframes and doesn't
    // inherit the position track of sequence 0.
    EXPECT_EQ(track(4, "rotation")->getKeyframes().size(), 2u);
    EXPECT_EQ(track(4, "position"), nullptr);
}

TEST_F(ReaderTimelinesTest, EasingOptionsByEasingType)
{
    const auto& position = track(0, "position")->getKeyframes();
    ASSERT_EQ(position.size(), 2u);
    EXPECT_EQ(position.at(0).getEasingType(), SNVKeyframe::EasingType::ELASTIC_IN);
    // A one-float easing option sits in slot 0 of the same array that holds all four numbers of a
    // bezier curve.
    EXPECT_FLOAT_EQ(position.at(0).getEasingOpt()[0], 0.3f);
    EXPECT_FLOAT_EQ(position.at(1).getTime(), 0.5f);
    EXPECT_EQ(position.at(1).getEasingType(), SNVKeyframe::EasingType::BEZIER);
    const float* bezier = position.at(1).getEasingOpt();
    EXPECT_FLOAT_EQ(bezier[0], 0.25f);
    EXPECT_FLOAT_EQ(bezier[1], 0.1f);
    EXPECT_FLOAT_EQ(bezier[2], 0.25f);
    EXPECT_FLOAT_EQ(bezier[3], 1.f);
    // Type 5 reads only the one-float option: a four-float option leaves its period 0.
    const SNVKeyframe& scale = track(0, "scale")->getKeyframes().at(0);
    EXPECT_EQ(scale.getEasingType(), SNVKeyframe::EasingType::ELASTIC_IN);
    EXPECT_FLOAT_EQ(scale.getEasingOpt()[0], 0.f);
    EXPECT_EQ(track(0, "rotation")->getKeyframes().at(0).getEasingType(), SNVKeyframe::EasingType::LINEAR);
}

// Base values are the node's own property values, stored beside the tracks and in partly different
// forms. A position keyframe has two floats, while the base position adds three ints; opacity is
// an int in a keyframe but a byte here. A property without a base value, such as skew, gives a
// null Value.
TEST_F(ReaderTimelinesTest, BaseValuesOfAnimatedProperties)
{
    struct Case
    {
        const char* name;
        Value base;
    };
    const Case cases[] = {
        {"position", Value(ValueVector{Value(10.f), Value(20.f), Value(2), Value(2), Value(0)})},
        {"scale", Value(ValueVector{Value(2.f), Value(3.f), Value(0)})},
        {"rotation", Value(45.f)},
        {"opacity", Value(static_cast<unsigned char>(128))},
        {"color", Value(rgb(1, 2, 3))},
        {"visible", Value(false)},
        {"frame", spine::SkeletonFrame{"idle", 0.25f, false}.toValue()},
        {"skew", Value()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->getBaseValue(node, c.name), c.base) << c.name;
    // Sprite frames live in a separate object store, so getObject finds displayFrame but returns
    // null for position, whose base is a plain Value.
    auto* frame = dynamic_cast<fenmo2d::SpriteFrame*>(manager->getObject(node, "displayFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(manager->getObject(node, "position"), nullptr);
    // The scale-lock parser sets the scale at once, whatever the handler does.
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.f);
}

TEST_F(ReaderTimelinesTest, StoreMovesAllOfOneNodeToAnother)
{
    // This node is never added to the scene tree, so the move can't depend on a parent or on a
    // place among the children.
    Node* other = Node::create();
    manager->moveAnimationsFromNode(node, other);
    EXPECT_EQ(manager->getNodeTracks(node), nullptr);
    EXPECT_NE(manager->getNodeTracks(other), nullptr);
    EXPECT_EQ(manager->getBaseValue(other, "rotation"), Value(45.f));
    // The old node must lose its entries as well as the new one gaining them; a copy would pass
    // the checks on the new node and fail here.
    EXPECT_TRUE(manager->getBaseValue(node, "rotation").isNull());
    EXPECT_NE(manager->getObject(other, "displayFrame"), nullptr);
    EXPECT_EQ(manager->getObject(node, "displayFrame"), nullptr);
    // A null node stands for the container of the root, so it gives the root container's size.
    EXPECT_EQ(manager->getContainerSize(nullptr), manager->getRootContainerSize());
    EXPECT_EQ(manager->getContainerSize(root), fenmo2d::Size(200.f, 100.f));
}

} // namespace
