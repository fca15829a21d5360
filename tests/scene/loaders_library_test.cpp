// The node-type loaders in the default library, the nodes they create, and
// the position-type helper.
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

#include "2d/Label.h"
#include "2d/LayerColor.h"
#include "2d/MenuItem.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/ProgressTimer.h"
#include "2d/QRTCCParticleSystemQuad.h"
#include "2d/Scale9Sprite.h"
#include "2d/Sprite.h"
#include "2d/VXFrameActionSprite.h"
#include "SNVNodeButton.h"
#include "extension/ControlButton.h"
#include "extension/ScrollView.h"
#include "extension/ScrollViewSmooth.h"
#include "loaders/AbsolutePosition.h"
#include "loaders/ControlButtonLoader.h"
#include "loaders/LabelBMFontLoader.h"
#include "loaders/LabelTTFLoader.h"
#include "loaders/LayerColorLoader.h"
#include "loaders/LayerGradientLoader.h"
#include "loaders/MenuItemImageLoader.h"
#include "loaders/ParticleSystemQuadLoader.h"
#include "loaders/ProgressTimerLoader.h"
#include "loaders/QRTCCParticleSystemQuadLoader.h"
#include "loaders/SNVNodeButtonLoader.h"
#include "loaders/Scale9SpriteLoader.h"
#include "loaders/ScrollViewLoader.h"
#include "loaders/SkeletonAnimationLoader.h"
#include "loaders/SpriteLoader.h"
#include "loaders/VXFrameActionSpriteLoader.h"
#include "loaders_test_support.h"
#include "spine/SkeletonAnimation.h"

using namespace fenmo2d;
using namespace scenova;

namespace {

using LoadersLibraryTest = loaders_test::LoaderFixture;

// True for T and for classes derived from it, and false for null. A check that must rule out a
// derived class therefore needs a second, negated call, and a loader that creates no node simply
// fails its case.
template <class T> bool is(Node* node)
{
    return dynamic_cast<T*>(node) != nullptr;
}

// Asks the default library for each key, compares the exact class of the loader it returns, and
// then lets that loader create a node whose type is checked.
TEST_F(LoadersLibraryTest, DefaultKeysMakeTheirNodes)
{
    struct Case
    {
        const char* key;
        // type_index wraps a type_info so that it can be stored in a table and compared; type_info
        // itself cannot be copied.
        std::type_index loader;
        // Takes either an instance of the is template or a lambda, for the rows that need more
        // than a type check.
        std::function<bool(Node*)> node;
    };
    // Where a derived class would pass as well, the row also excludes it: a gradient layer is a
    // colour layer too, so "CCLayerColor" must not yield one. Some rows add a condition on the new
    // node, such as the (0, 0) anchor point of the 9-slice.
    const Case cases[] = {
        {"CCLayerColor", typeid(LayerColorLoader),
         [](Node* n) { return is<LayerColor>(n) && !is<LayerGradient>(n); }},
        {"CCLayerGradient", typeid(LayerGradientLoader), is<LayerGradient>},
        {"CCSprite", typeid(SpriteLoader),
         [](Node* n) { return is<Sprite>(n) && !is<VXFrameActionSprite>(n); }},
        {"CCLabelBMFont", typeid(LabelBMFontLoader), is<Label>},
        {"CCLabelTTF", typeid(LabelTTFLoader), is<Label>},
        {"CCScale9Sprite", typeid(Scale9SpriteLoader),
         [](Node* n) { return is<Scale9Sprite>(n) && n->getAnchorPoint() == Vec2(0, 0); }},
        {"CCScrollView", typeid(ScrollViewLoader),
         [](Node* n) { return is<extension::ScrollView>(n) && !is<extension::ScrollViewSmooth>(n); }},
        {"CCMenuItemImage", typeid(MenuItemImageLoader), is<MenuItemImage>},
        {"CCControlButton", typeid(ControlButtonLoader), is<extension::ControlButton>},
        {"CCParticleSystemQuad", typeid(ParticleSystemQuadLoader), is<ParticleSystemQuad>},
        {"SkeletonAnimation", typeid(SkeletonAnimationLoader),
         [](Node* n) {
             // The && evaluates left to right, so the unchecked static_cast is reached only once
             // the type is known to be right. A newly created animation has no skeleton data yet.
             return is<spine::SkeletonAnimation>(n) &&
                    !static_cast<spine::SkeletonAnimation*>(n)->getSkeletonData();
         }},
        {"VXFrameActionSprite", typeid(VXFrameActionSpriteLoader), is<VXFrameActionSprite>},
        {"QRTParticleSystem", typeid(QRTCCParticleSystemQuadLoader), is<QRTCCParticleSystemQuad>},
        {"SNVNodeButton", typeid(SNVNodeButtonLoader), is<SNVNodeButton>},
        {"CCProgressTimer", typeid(ProgressTimerLoader),
         [](Node* n) {
             // The timer must come with a sprite straight from creation, before any property has
             // been read.
             return is<ProgressTimer>(n) && static_cast<ProgressTimer*>(n)->getSprite() != nullptr;
         }},
    };
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        NodeLoader* loader = library->getNodeLoader(c.key);
        // Ends the test at the first unknown key, because the lines below dereference the loader.
        ASSERT_NE(loader, nullptr);
        // typeid of the dereferenced pointer gives the loader's actual class, so a base or derived
        // loader filed under the key would not match.
        EXPECT_EQ(std::type_index(typeid(*loader)), c.loader);
        EXPECT_TRUE(c.node(loader->createNode(nullptr, nullptr)));
    }
    // The abstract bases are never filed.
    EXPECT_EQ(library->getNodeLoader("CCMenuItem"), nullptr);
    // A key that is not filed gives null and no substitute loader.
    EXPECT_EQ(library->getNodeLoader("CCControl"), nullptr);
}

// Uses no fixture and reads no file: the helper works from the arguments it is given.
TEST(LoadersAbsolutePositionTest, PositionTypes)
{
    struct Case
    {
        int type;
        Vec2 point;
        Size container;
        Vec2 expected;
    };
    // For the top types y is taken from the container's height, 1136 - 20 = 1116, and for the
    // right types x from its width, 640 - 10 = 630. Percentages are cut towards zero: 50% of 333
    // is 166.5 and gives 166, and -50% gives -166, where rounding down would give -167. The values
    // 6 and -1 match no type and give (0, 0).
    const Case cases[] = {
        {SNVReader::POSITION_TYPE_RELATIVE_BOTTOM_LEFT, {10, 20}, {640, 1136}, {10, 20}},
        {SNVReader::POSITION_TYPE_RELATIVE_TOP_LEFT, {10, 20}, {640, 1136}, {10, 1116}},
        {SNVReader::POSITION_TYPE_RELATIVE_TOP_RIGHT, {10, 20}, {640, 1136}, {630, 1116}},
        {SNVReader::POSITION_TYPE_RELATIVE_BOTTOM_RIGHT, {10, 20}, {640, 1136}, {630, 20}},
        {SNVReader::POSITION_TYPE_PERCENT, {50, 25}, {333, 101}, {166, 25}},
        {SNVReader::POSITION_TYPE_PERCENT, {-50, 0}, {333, 101}, {-166, 0}},
        {SNVReader::POSITION_TYPE_MULTIPLY_RESOLUTION, {10, 20}, {640, 1136}, {10, 20}},
        {6, {10, 20}, {640, 1136}, {0, 0}},
        {-1, {10, 20}, {640, 1136}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(getAbsolutePosition(c.point, c.type, c.container, "position"), c.expected);
    }
}

} // namespace
