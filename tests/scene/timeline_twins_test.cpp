// The legacy layouts' tweens against their scene-file twins: the same tracks
// (a particle pair with linear easing, a particle vector with instant easing,
// a frame index), one in a scene file on the particle copy, one in a legacy
// layout on the engine's particle system, stepped frame by frame together.

#include "2d/ParticleSystem.h"
#include "builder/BuilderNodeLoaderLibrary.h"
#include "builder/BuilderReader.h"
#include "builder/EngineBuilderAnimationManager.h"
#include "timeline_test_support.h"

namespace {

using namespace timeline_test;

TEST_F(TimelineFixture, LegacyTweensMatchTheirSceneTwinsOnTheSameTracks)
{
    fenmo2d::FileUtils::getInstance()->addSearchPath(PLUMORA_TEST_LAYOUTS, true);
    fenmo2d::Node* sceneRoot = load("timeline_kinds");
    ASSERT_NE(sceneRoot, nullptr);
    auto* reader = new fenmobuilder::BuilderReader(fenmobuilder::BuilderNodeLoaderLibrary::newDefaultNodeLoaderLibrary());
    fenmo2d::Node* layoutRoot = reader->readNodeGraphFromFile("builder_twins");
    reader->release();
    ASSERT_NE(layoutRoot, nullptr);
    scene->addChild(layoutRoot);

    auto* copy = dynamic_cast<fenmo2d::QRTCCParticleSystem*>(findTag(sceneRoot, 1));
    auto* system = dynamic_cast<fenmo2d::ParticleSystem*>(findTag(layoutRoot, 1));
    auto* sceneFrames = dynamic_cast<fenmo2d::VXFrameActionSprite*>(findTag(sceneRoot, 2));
    auto* layoutFrames = dynamic_cast<fenmo2d::VXFrameActionSprite*>(findTag(layoutRoot, 2));
    ASSERT_TRUE(copy && system && sceneFrames && layoutFrames);

    managerOf(sceneRoot)->runAnimations("play");
    fenmobuilder::EngineBuilderAnimationManager::fromNode(layoutRoot)->runAnimationsForSequenceNamed("play");
    // The first frames are set at once, before any step.
    EXPECT_EQ(system->getSpeed(), 100.f);
    EXPECT_EQ(layoutFrames->getFrameIndex(), 3);

    const int frames = static_cast<int>(std::lround(2.2f / kFrame));
    for (int i = 0; i <= frames; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(system->getSpeed(), copy->getSpeed());
        ASSERT_EQ(system->getSpeedVar(), copy->getSpeedVar());
        ASSERT_EQ(system->getGravity(), copy->getGravity());
        ASSERT_EQ(layoutFrames->getFrameIndex(), sceneFrames->getFrameIndex());
        // Worked values: 5 at the middle of the track's second and 7 only at its end (the
        // actions take their first step on the frame after the run, so the track lags one frame).
        if (i == 31) {
            EXPECT_EQ(layoutFrames->getFrameIndex(), 5);
        }
        if (i <= 60) {
            EXPECT_LT(layoutFrames->getFrameIndex(), 7);
        }
        director->stepFrame(kFrame);
    }
    EXPECT_EQ(layoutFrames->getFrameIndex(), 7);
    EXPECT_EQ(system->getSpeed(), 200.f);
    EXPECT_EQ(system->getSpeedVar(), 0.f);
    EXPECT_EQ(system->getGravity(), fenmo2d::Vec2(5.f, 30.f));
}

} // namespace
