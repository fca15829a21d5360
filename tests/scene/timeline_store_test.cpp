// What a timeline store keeps of many nodes: tracks, base values and objects
// stay with their node while nodes are added and moved away, kept nodes are
// retained while the store lives, and copies of one node share no track. And
// the small vector it keeps them in, checked against std::vector.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "SNVAnimationManager.h"
#include "SNVSequence.h"
#include "SNVSmallVector.h"
#include "base/Ref.h"

using fenmo2d::Node;
using fenmo2d::Value;
using scenova::SNVAnimationManager;
using scenova::SNVSequenceProperty;
using scenova::SNVSequenceTracks;
using scenova::SNVTrackMap;

namespace {

class TimelineStoreTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        manager = SNVAnimationManager::create();
        manager->retain();
    }
    void TearDown() override
    {
        if (manager) manager->release();
        for (Node* node : held)
            node->release();
        fenmo2d::AutoreleasePool::getInstance()->clear();
    }
    Node* newNode()
    {
        Node* node = Node::create();
        node->retain();
        held.push_back(node);
        // Only the test holds it now.
        fenmo2d::AutoreleasePool::getInstance()->clear();
        return node;
    }
    static SNVSequenceTracks tracksNamed(int sequenceId, const std::vector<std::string>& names)
    {
        SNVTrackMap byName;
        for (const std::string& name : names) {
            SNVSequenceProperty* track = SNVSequenceProperty::create();
            track->setName(name.c_str());
            byName.insert(track);
        }
        SNVSequenceTracks tracks;
        tracks.set(sequenceId, std::move(byName));
        return tracks;
    }
    // The names of the node's tracks in a sequence, in the store's order; "-" for none.
    std::string trackNames(Node* node, int sequenceId) const
    {
        const SNVSequenceTracks* tracks = manager->getNodeTracks(node);
        const SNVTrackMap* byName = tracks ? tracks->find(sequenceId) : nullptr;
        if (!byName) return "-";
        std::string names;
        for (const SNVSequenceProperty* track : *byName)
            names += std::string(names.empty() ? "" : ",") + track->getName();
        return names;
    }

    SNVAnimationManager* manager = nullptr;
    std::vector<Node*> held;
};

TEST_F(TimelineStoreTest, ManyNodesKeepTheirOwnThroughGrowthAndMoves)
{
    // Enough nodes to grow the store several times; every third one's animations
    // then move to a fresh node, which empties places in the middle of it.
    struct Expected
    {
        std::string tracks;
        float rotation;
        bool hasObject;
    };
    std::map<Node*, Expected> expected;
    std::vector<Node*> nodes;
    Node* frame = newNode();
    for (int i = 0; i < 150; ++i) {
        Node* node = newNode();
        nodes.push_back(node);
        const std::string name = "t" + std::to_string(i);
        manager->addNode(node, tracksNamed(0, {name, "a" + name}));
        manager->setBaseValue(Value(float(i)), node, "rotation");
        if (i % 5 == 0) manager->setObject(frame, node, "displayFrame");
        expected[node] = {"a" + name + "," + name, float(i), i % 5 == 0};
    }
    for (size_t i = 0; i < nodes.size(); i += 3) {
        Node* target = newNode();
        manager->moveAnimationsFromNode(nodes[i], target);
        expected[target] = expected[nodes[i]];
        expected[nodes[i]] = {"-", 0.f, false};
        nodes.push_back(target);
    }
    for (const auto& [node, want] : expected) {
        EXPECT_EQ(trackNames(node, 0), want.tracks);
        EXPECT_EQ(trackNames(node, 1), "-");
        if (want.tracks == "-") {
            EXPECT_TRUE(manager->getBaseValue(node, "rotation").isNull());
            EXPECT_EQ(node->getReferenceCount(), 1u) << "a node moved away is no longer kept";
        } else {
            EXPECT_EQ(manager->getBaseValue(node, "rotation"), Value(want.rotation));
            EXPECT_EQ(node->getReferenceCount(), 2u);
        }
        EXPECT_EQ(manager->getObject(node, "displayFrame"), want.hasObject ? frame : nullptr);
    }

    manager->release();
    manager = nullptr;
    for (Node* node : nodes)
        EXPECT_EQ(node->getReferenceCount(), 1u);
}

TEST_F(TimelineStoreTest, ReplacedEntriesAndCopiesAreIndependent)
{
    Node* node = newNode();
    manager->addNode(node, tracksNamed(0, {"position"}));
    manager->addNode(node, tracksNamed(2, {"scale", "opacity"}));
    manager->setBaseValue(Value(1.f), node, "scale");
    manager->setBaseValue(Value(2.f), node, "scale");
    manager->setBaseValue(Value(3.f), node, "opacity");
    EXPECT_EQ(trackNames(node, 0), "-") << "a node's tracks are replaced as a whole";
    EXPECT_EQ(trackNames(node, 2), "opacity,scale");
    EXPECT_EQ(manager->getBaseValue(node, "scale"), Value(2.f));
    EXPECT_EQ(node->getReferenceCount(), 2u) << "a node is retained once however often it is filed";

    SNVAnimationManager* copy = SNVAnimationManager::create();
    copy->retain();
    Node* twin = newNode();
    copy->copyNodeAnimations(*manager, node, twin);
    copy->copyNodeAnimations(*manager, newNode(), newNode()); // nothing kept of it: nothing copied
    const SNVTrackMap* mine = manager->getNodeTracks(node)->find(2);
    const SNVTrackMap* theirs = copy->getNodeTracks(twin)->find(2);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(theirs->size(), 2u);
    for (const SNVSequenceProperty* track : *theirs)
        EXPECT_NE(mine->at(track->getName()), track);
    EXPECT_EQ(copy->getBaseValue(twin, "opacity"), Value(3.f));
    EXPECT_EQ(copy->getNodeTracks(held.back()), nullptr);

    // Copying within one store: filing the target may move the source's entry.
    manager->copyNodeAnimations(*manager, node, twin);
    EXPECT_EQ(trackNames(twin, 2), "opacity,scale");
    EXPECT_EQ(manager->getBaseValue(twin, "scale"), Value(2.f));
    EXPECT_NE(manager->getNodeTracks(twin)->find(2)->at("scale"),
              manager->getNodeTracks(node)->find(2)->at("scale"));
    EXPECT_EQ(twin->getReferenceCount(), 3u) << "held here, kept by both stores";
    copy->release();
}

// Inserts at the given positions (clamped to the size) into a small vector
// and a std::vector alike, then compares them, their copies and their moves.
TEST(SNVSmallVectorTest, InsertsCopiesAndMovesLikeAVector)
{
    using Small = scenova::SNVSmallVector<std::string, 2>;
    struct Case
    {
        const char* name;
        std::vector<size_t> positions;
    };
    const Case cases[] = {
        {"empty", {}},
        {"in place, appended", {0, 1}},
        {"in place, at the front", {0, 0}},
        {"onto the heap, appended", {0, 1, 2, 3, 4}},
        {"onto the heap, at the front", {0, 0, 0, 0, 0}},
        {"onto the heap, in the middle", {0, 1, 1, 2, 1, 3, 2}},
        {"the insert that overflows lands in the middle", {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Small small;
        std::vector<std::string> oracle;
        int made = 0;
        for (size_t position : c.positions) {
            // Long enough to live on the heap: a lost or doubled string shows under the sanitizers.
            const std::string value = "value number " + std::to_string(made++) + " of a long run";
            const size_t at = std::min(position, oracle.size());
            small.emplace(small.begin() + at, value);
            oracle.insert(oracle.begin() + static_cast<std::ptrdiff_t>(at), value);
        }
        auto same = [&oracle](const Small& v) {
            return std::vector<std::string>(v.begin(), v.end()) == oracle;
        };
        EXPECT_TRUE(same(small));
        EXPECT_EQ(small.isInPlace(), oracle.size() <= 2);

        Small copied(small);
        EXPECT_TRUE(same(copied));
        if (!copied.empty()) copied[0] = "changed";
        EXPECT_TRUE(same(small)) << "a copy shares nothing";

        Small moved(std::move(small));
        EXPECT_TRUE(same(moved));
        EXPECT_TRUE(small.empty());
        EXPECT_TRUE(small.isInPlace());
        small.emplace_back("reused");
        EXPECT_EQ(small.size(), 1u);

        Small assigned;
        assigned.emplace_back("replaced");
        assigned = moved;
        EXPECT_TRUE(same(assigned));
        assigned = std::move(moved);
        EXPECT_TRUE(same(assigned));
        assigned = assigned;
        EXPECT_TRUE(same(assigned));
    }
}

TEST(SNVSmallVectorTest, InsertsOneOfItsOwnElements)
{
    scenova::SNVSmallVector<std::string, 2> v;
    v.emplace_back("first of a long run of strings");
    v.emplace_back("second of a long run of strings");
    // The third insert moves the elements to the heap while its argument is one of them.
    v.emplace(v.begin(), v[1]);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], "second of a long run of strings");
    EXPECT_EQ(v[1], "first of a long run of strings");
    EXPECT_EQ(v[2], "second of a long run of strings");
}

TEST(SNVSmallVectorTest, ResizesAndChecksItsRange)
{
    scenova::SNVSmallVector<std::string, 2> v;
    std::vector<std::string> oracle;
    for (size_t count : {1u, 2u, 5u, 3u, 0u, 4u}) {
        v.resize(count);
        oracle.resize(count);
        for (size_t i = 0; i < count; ++i)
            if (v[i].empty()) v[i] = oracle[i] = "element " + std::to_string(i) + " of a long enough run";
        EXPECT_EQ(std::vector<std::string>(v.begin(), v.end()), oracle) << count;
    }
    EXPECT_EQ(v.front(), oracle.front());
    EXPECT_EQ(v.back(), oracle.back());
    EXPECT_EQ(v.at(3), oracle.at(3));
    EXPECT_THROW(v.at(4), std::out_of_range);
}

} // namespace
