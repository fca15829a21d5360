// The skeletal animation loader.
#include <gtest/gtest.h>

#include "loaders/SkeletonAnimationLoader.h"
#include "loaders_test_support.h"
#include "spine/SkeletonAnimation.h"

using namespace fenmo2d;
using spine::SkeletonAnimation;

namespace {

// A game loader that starts two animations (and poses them half-way) as soon
// as its skeleton is loaded, so that a later "frame" has tracks to empty.
class PlayingSkeletonLoader : public scenova::SkeletonAnimationLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(PlayingSkeletonLoader)

    void onHandlePropTypeSpineAtlas(Node* node, Node* parent, const std::string& name,
                                    const std::string& atlas, scenova::SNVReader* reader) override
    {
        // The base call has to come first: it takes in the atlas and loads the skeleton, and the
        // calls below need loaded animations to look up by name.
        SkeletonAnimationLoader::onHandlePropTypeSpineAtlas(node, parent, name, atlas, reader);
        auto* skeleton = static_cast<SkeletonAnimation*>(node);
        // Tracks 0 and 2 are used and 1 is left out, so a frame handler that stopped at the first
        // gap would leave "hide" playing.
        skeleton->setAnimation(0, "wave", true);
        skeleton->setAnimation(2, "hide", false);
        // Moves the pose away from the setup pose. Without this step the later check on the bone
        // could pass with nothing having been reset.
        skeleton->update(0.5f);
    }
};

class LoadersSkeletonTest : public loaders_test::LoaderFixture
{
  protected:
    void SetUp() override
    {
        LoaderFixture::SetUp();
        // The loader is registered under the key "PlayingSkeleton" before the scene is read, so
        // nodes of that class get the two running tracks.
        ASSERT_NE(read("loaders_skeleton", {{"PlayingSkeleton", PlayingSkeletonLoader::create()}}), nullptr);
    }
};

TEST_F(LoadersSkeletonTest, SkeletonProperties)
{
    loaders_test::runCases<SkeletonAnimation>(
        *owner, {
                    {"skeleton", "dataFile and atlasFile load the skeleton; an empty dataFile is ignored",
                     [](SkeletonAnimation* s) {
                         EXPECT_EQ(s->getSkeletonDataFile(), "fx/fx_skeleton.json");
                         EXPECT_EQ(s->getAtlasFile(), "fx/fx_skeleton.atlas");
                         // The two names above could be stored without a load, so this checks that
                         // skeleton data really exists.
                         EXPECT_NE(s->getSkeletonData(), nullptr);
                     }},
                    {"skeleton", "the stored frame is not applied: no animation starts",
                     [](SkeletonAnimation* s) { EXPECT_EQ(s->getCurrent(0), nullptr); }},
                    {"skeleton", "autoPlay and the debug switches are taken and ignored",
                     [](SkeletonAnimation* s) {
                         EXPECT_TRUE(s->getAutoPlay());
                         EXPECT_FALSE(s->getDebugBonesEnabled());
                         EXPECT_FALSE(s->getDebugSlotsEnabled());
                         EXPECT_FALSE(s->getDebugBoundingRectEnabled());
                     }},
                    {"playing", "frame empties every playing track with mix duration 0",
                     [](SkeletonAnimation* s) {
                         // An emptied track keeps its entry but has no animation, unlike a track
                         // that never started, where getCurrent is null. Mix duration 0 means the
                         // old animation does not fade out.
                         for (int track : {0, 2}) {
                             ASSERT_NE(s->getCurrent(track), nullptr) << track;
                             EXPECT_EQ(s->getCurrent(track)->getAnimation(), nullptr) << track;
                             EXPECT_FLOAT_EQ(s->getCurrent(track)->getMixDuration(), 0.f) << track;
                         }
                     }},
                    {"playing", "the 0 s step after it puts the animated bone back in its setup pose",
                     [](SkeletonAnimation* s) {
                         const spine::Bone* arm = s->findBone("arm");
                         ASSERT_NE(arm, nullptr);
                         // With no mixing left, a step of zero seconds is enough to bring the
                         // rotation back to 90.
                         EXPECT_FLOAT_EQ(arm->rotation, 90.f);
                     }},
                });
}

} // namespace
