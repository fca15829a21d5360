// Screen fitting of toolkit layers on several device shapes, each with the
// start-up's design resolution (640 wide; fixed width above 1.775, else 640 x 1136).
#include "toolkit_support.h"

using namespace toolkit_test;
using fenmo2d::Size;

namespace {

// SetUp starts on a 640 x 1136 screen; the shape test replaces it for each row.
class ToolkitScreen : public ToolkitTest
{
};

// The state expected of a node after fitting: both scales and the unscaled content size.
struct Fit
{
    float scaleX, scaleY;
    Size content;
};

// The label is needed because a failure is reported at these shared lines, which do not tell which
// shape or function was being checked.
void expectFit(const fenmo2d::Node* node, const Fit& fit, const std::string& what)
{
    EXPECT_NEAR(node->getScaleX(), fit.scaleX, 1e-4f) << what;
    EXPECT_NEAR(node->getScaleY(), fit.scaleY, 1e-4f) << what;
    EXPECT_NEAR(node->getContentSize().width, fit.content.width, 1e-2f) << what;
    EXPECT_NEAR(node->getContentSize().height, fit.content.height, 1e-2f) << what;
}

TEST_F(ToolkitScreen, FitsEachShape)
{
    // Every node starts at scale 1 with a content size of 300 x 400.
    const Size start(300.f, 400.f);
    // Visible height over design height, about 1.2206.
    const float tall = 1386.6666f / 1136.f;
    struct Case
    {
        const char* name;
        Size frame;
        Size design;
        Size visible;
        Fit height; // SmartScaleHeight and SmartScaleHeightNode
        Fit ads;    // SmartScaleHeightNodeAds
        Fit map;    // SmartScaleHeightMap
        float ratio;
        int stretched;
    };
    // In the row notes r is the frame's height over its width and k the same for the design: the
    // tall phone has 2340 / 1080 = 2.17 against 1136 / 768 = 1.479. Fitting to the height scales
    // by visible over design height and sets the content height to the visible one. Fitting to the
    // width does the same across: 852 / 768 = 1.109375 with a content width of 852.
    const Case cases[] = {
        // r = 2.17 > k = 1.479: fitted to the height.
        {"tall phone",
         Size(1080, 2340),
         Size(768, 1136),
         Size(640, 1386.6666f),
         {tall, tall, Size(300, 1386.6666f)},
         {1.f, tall, Size(300, 1386.6666f)},
         {1.f, 1.f, start},
         1.f,
         0},
        // r = 1.333 < k = 1.479: fitted to the width.
        {"tablet",
         Size(1536, 2048),
         Size(768, 1136),
         Size(852, 1136),
         {1.109375f, 1.109375f, Size(852, 400)},
         {1.109375f, 1.f, Size(852, 400)},
         {1.109375f, 1.f, Size(852, 400)},
         1.109375f,
         1},
        // r = k = 2 exactly: nothing changes.
        {"same shape",
         Size(1080, 2160),
         Size(568, 1136),
         Size(640, 1280),
         {1.f, 1.f, start},
         {1.f, 1.f, start},
         {1.f, 1.f, start},
         1.f,
         0},
        // r = 1.775 in single precision is below k = 1.775 in double: the width branch, at scale 1.
        {"design screen",
         Size(640, 1136),
         Size(640, 1136),
         Size(640, 1136),
         {1.f, 1.f, Size(640, 400)},
         {1.f, 1.f, Size(640, 400)},
         {1.f, 1.f, Size(640, 400)},
         1.f,
         1},
    };
    for (const Case& c : cases) {
        setScreen(c.frame);
        // The expected fits are worked out from this size, so a wrong one stops the test before it
        // causes misleading failures.
        const Size v = fenmo2d::Director::getInstance()->getVisibleSize();
        ASSERT_NEAR(v.width, c.visible.width, 1e-2f) << c.name;
        ASSERT_NEAR(v.height, c.visible.height, 1e-2f) << c.name;

        // A fit changes scale and content size, so each function gets an unfitted layer.
        auto fresh = [&start]() {
            RIdezLayer* layer = RIdezLayer::create();
            layer->setContentSize(start);
            return layer;
        };
        RIdezLayer* layer = fresh();
        RIdezLayer::SmartScaleHeight(layer, c.design);
        expectFit(layer, c.height, std::string(c.name) + " SmartScaleHeight");

        fenmo2d::Node* node = fenmo2d::Node::create();
        node->setContentSize(start);
        RIdezLayer::SmartScaleHeightNode(node, c.design);
        expectFit(node, c.height, std::string(c.name) + " SmartScaleHeightNode");

        node = fenmo2d::Node::create();
        node->setContentSize(start);
        RIdezLayer::SmartScaleHeightNodeAds(node, c.design);
        expectFit(node, c.ads, std::string(c.name) + " SmartScaleHeightNodeAds");

        layer = fresh();
        RIdezLayer::SmartScaleHeightMap(layer, c.design);
        expectFit(layer, c.map, std::string(c.name) + " SmartScaleHeightMap");

        layer = fresh();
        // Neither of the expected answers, 0 and 1, so a call that leaves it unwritten is noticed.
        // The design screen expects 1 although its ratio is 1: the flag reports the width branch,
        // not a visible change.
        int stretched = -1;
        EXPECT_FLOAT_EQ(RIdezLayer::SmartScaleHeightMapRatio(layer, c.design, &stretched), c.ratio) << c.name;
        EXPECT_EQ(stretched, c.stretched) << c.name;
        expectFit(layer, {1.f, 1.f, start},
                  std::string(c.name) + " SmartScaleHeightMapRatio changes nothing");
    }
}

TEST_F(ToolkitScreen, UnusableArgumentsChangeNothing)
{
    RIdezLayer::SmartScaleHeightNode(nullptr, Size(768, 1136));
    EXPECT_TRUE(logged("no node to fit"));

    fenmo2d::Node* node = fenmo2d::Node::create();
    node->setContentSize(Size(300, 400));
    // A zero width, a zero height and a negative width. The same node goes through all three, so a
    // change made by one stays visible in the later checks.
    for (const Size& design : {Size(0, 1136), Size(768, 0), Size(-1, 1136)}) {
        RIdezLayer::SmartScaleHeightNode(node, design);
        RIdezLayer::SmartScaleHeightNodeAds(node, design);
        expectFit(node, {1.f, 1.f, Size(300, 400)}, "design " + std::to_string(design.width));
    }
    // The out value must be written even when the arguments are refused: it goes from -1 to 0
    // while the ratio falls back to 1.
    int stretched = -1;
    EXPECT_FLOAT_EQ(RIdezLayer::SmartScaleHeightMapRatio(nullptr, Size(0, 1136), &stretched), 1.f);
    EXPECT_EQ(stretched, 0);
}

} // namespace
