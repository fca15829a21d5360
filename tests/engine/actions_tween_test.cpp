/*
 * Runs tween actions on nodes of a live scene and checks what reaches the node frame by frame. One
 * kind of node implements the delegate interface and records the value and key of every update, so
 * a test can compare the whole sequence. The fixture starts the scene and moves time in fixed
 * quarter-second steps, which makes the expected values exact.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "2d/ActionTween.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/Log.h"

using namespace fenmo2d;

namespace {

class ZoomNode : public Node, public ActionTweenDelegate
{
  public:
    static ZoomNode* create()
    {
        auto* n = new (std::nothrow) ZoomNode();
        if (n && n->init()) {
            n->autorelease();
            return n;
        }
        delete n;
        return nullptr;
    }
    void updateTweenAction(float value, const std::string& key) override { calls.emplace_back(value, key); }
    std::vector<std::pair<float, std::string>> calls;
};

class ActionsTweenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Director* director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
    }
    void TearDown() override { Director::destroyInstance(); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Director::getInstance()->stepFrame(0.25f);
    }
    Scene* scene = nullptr;
};

TEST_F(ActionsTweenTest, CallsTheDelegateWithInterpolatedValues)
{
    struct Case
    {
        const char* name;
        ActionTween* (*make)();
        std::vector<float> expected;
    };
    // The first step reports the start value, so 1 s in steps of 0.25 s gives five calls: 1, 1.25,
    // 1.5, 1.75 and 2. The clone lasts 0.5 s and gives three.
    const Case cases[] = {
        {"forward",
         [] { return ActionTween::create(1.f, "zoomScale", 1.f, 2.f); },
         {1.f, 1.25f, 1.5f, 1.75f, 2.f}},
        {"reverse",
         [] { return ActionTween::create(1.f, "zoomScale", 1.f, 2.f)->reverse(); },
         {2.f, 1.75f, 1.5f, 1.25f, 1.f}},
        {"clone",
         [] { return ActionTween::create(0.5f, "zoomScale", 0.f, -4.f)->clone(); },
         {0.f, -2.f, -4.f}},
    };
    for (const Case& c : cases) {
        ZoomNode* zoom = ZoomNode::create();
        scene->addChild(zoom);
        zoom->runAction(c.make());
        // Six steps are more than the longest case needs, so a tween that went on calling after
        // its end would fail the size check.
        frames(6);
        ASSERT_EQ(zoom->calls.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(zoom->calls[i].first, c.expected[i]) << c.name << " call " << i;
            EXPECT_EQ(zoom->calls[i].second, "zoomScale") << c.name;
        }
    }
}

TEST_F(ActionsTweenTest, TargetWithoutTheDelegateIsLoggedAndLeftAlone)
{
    test::LogCapture capture;
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ActionTween::create(0.5f, "zoomScale", 0.f, 1.f));
    // Three steps cover the whole 0.5 s, so a message repeated on every frame would give more than
    // one line.
    frames(3);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("ActionTweenDelegate"), std::string::npos);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
}

} // namespace
