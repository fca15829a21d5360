/*
 * Checks what reading a compiled layout yields: nodes with their properties, callbacks offered on
 * the way, log lines of a failed read, and which layouts are served from cached bytes. The fixture
 * overrides three global switches and adds one sprite frame to the shared cache before each test,
 * then undoes both. Some tests go through load(), which also puts the root into the running scene,
 * and find nodes by tag. Others need the reader itself, so they create a BuilderReader and release
 * it. Callbacks are compared as one exact list from heard(), so an added, lost or moved call
 * fails.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "2d/LayerColor.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/FenmoConfig.h"
#include "builder_test_support.h"
#include "extension/ControlButton.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace {

using namespace builder_test;
using fenmo2d::FenmoConfig;
using fenmobuilder::BuilderReader;

// The switches are global, so each test starts with the path ignored and both cascades off,
// whatever ran before it.
class BuilderReaderTest : public BuilderFixture
{
  protected:
    void SetUp() override
    {
        // The base fixture comes first because it fills in director, which the texture load below
        // needs.
        BuilderFixture::SetUp();
        // The order is path, opacity, color; TearDown reads the slots back by the same indices.
        saved = {FenmoConfig::getIgnoreCCBPath(), FenmoConfig::getOpacityCCBEnable(), FenmoConfig::getColorCCBEnable()};
        FenmoConfig::setIgnoreCCBPath(true);
        FenmoConfig::setOpacityCCBEnable(false);
        FenmoConfig::setColorCCBEnable(false);
        // A frame the layout names under a sheet that does not exist.
        auto* texture = director->getTextureCache()->addImage(std::string(PLUMORA_TEST_DATA) + "/sprites/pattern.png");
        ASSERT_NE(texture, nullptr);
        frame = fenmo2d::SpriteFrame::createWithTexture(texture, fenmo2d::Rect(0, 0, 8, 8));
        fenmo2d::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "builder_cached.png");
    }
    void TearDown() override
    {
        // Undone before the base class tears down the GL environment in which the frame's texture
        // was made.
        fenmo2d::SpriteFrameCache::getInstance()->removeSpriteFrameByName("builder_cached.png");
        FenmoConfig::setIgnoreCCBPath(saved[0]);
        FenmoConfig::setOpacityCCBEnable(saved[1]);
        FenmoConfig::setColorCCBEnable(saved[2]);
        BuilderFixture::TearDown();
    }

    std::array<bool, 3> saved{};
    fenmo2d::SpriteFrame* frame = nullptr;
};

TEST_F(BuilderReaderTest, MembersCallbacksCustomPropertiesAndTheLoadedCall)
{
    // The owner is passed along, so it hears the members and properties that the panel and the box
    // turn down.
    auto* root = dynamic_cast<TestPanel*>(load("builder_members"));
    ASSERT_NE(root, nullptr);
    // Members as each node is read (before it is added), custom properties, then the root's loaded call.
    EXPECT_EQ(heard(), (std::vector<std::string>{"member spBg children=0", "member btnClose children=1",
                                                 "reader member ndOwned on owner", "reader member ndDeclined on root",
                                                 "custom CascadeOpacityEnabled=1", "reader custom CascadeOpacityEnabled",
                                                 "custom label=hi", "loaded children=6"}));
    // The panel stored this pointer when the node was offered to it; a name that was never offered
    // gives null.
    auto* bg = dynamic_cast<fenmo2d::Sprite*>(root->member("spBg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getTag(), 11);
    // 50 % and 25 % of the root, which is 100 % of the 640 by 960 window.
    EXPECT_EQ(bg->getPosition(), fenmo2d::Vec2(320.f, 240.f));
    EXPECT_EQ(bg->getAnchorPoint(), fenmo2d::Vec2(0.f, 1.f));
    // The sheet is ignored: the cached frame is shown.
    EXPECT_EQ(bg->getSpriteFrame()->getTexture(), frame->getTexture());

    auto* button = dynamic_cast<fenmo2d::extension::ControlButton*>(root->member("btnClose"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPreferredSize(), fenmo2d::Size(80.f, 40.f));
    // Drops the lines of the read so that the next comparison sees the click alone.
    heard().clear();
    // No touch is needed: the event goes straight to onCloseClick, the handler the panel resolved
    // for that name during the read.
    button->sendActionsForControlEvents(fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(heard(), std::vector<std::string>{"close"});

    // The custom property turned the box's cascade on; its child takes it from the parent.
    fenmo2d::Node* box = byTag(root, 15);
    auto* layer = dynamic_cast<fenmo2d::LayerColor*>(byTag(root, 16));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(box->isCascadeOpacityEnabled());
    EXPECT_TRUE(layer->isCascadeOpacityEnabled());
    EXPECT_EQ(layer->getColor(), fenmo2d::Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 128);

    fenmo2d::Node* plain = byTag(root, 17);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getScaleX(), 2.f);
    EXPECT_EQ(plain->getScaleY(), 3.f);
    EXPECT_EQ(plain->getRotation(), 45.f);
    // An unknown property is logged by name and does not stop the read, since the root and its
    // children are all there.
    EXPECT_TRUE(contains("\"noSuchProperty\"")) << joined();
    ASSERT_NE(managerOf(root), nullptr);
    EXPECT_EQ(managerOf(root)->getCCBFileName(), "builder_members.ccbi");
}

// A name works with or without its ending, as the reader adds ".ccbi" where it is missing. A
// layout that cannot be found gives a null root and a log line, but the manager still carries the
// completed name.
TEST_F(BuilderReaderTest, NamesAndFailures)
{
    struct Case
    {
        const char* name;
        const char* managerName;
        bool read;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"builder_members", "builder_members.ccbi", true, ""},
        {"builder_members.ccbi", "builder_members.ccbi", true, ""},
        {"nowhere", "nowhere.ccbi", false, "layout nowhere.ccbi not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty log, or a line from an earlier case could satisfy this
        // one.
        clear();
        auto* reader = new BuilderReader(library());
        fenmo2d::Node* root = reader->readNodeGraphFromFile(c.name);
        EXPECT_EQ(root != nullptr, c.read);
        // Asked of the reader's manager rather than through the root, because the root is null in
        // the last case.
        EXPECT_EQ(reader->getAnimationManager()->getCCBFileName(), c.managerName);
        EXPECT_TRUE(contains(c.logged)) << joined();
        reader->release();
    }

    // A node type nobody registered refuses the whole layout.
    fenmobuilder::LayoutDocument document;
    // The root type is known and only the child's is not, so the null result below shows that one
    // bad child costs the entire layout and not just its own branch.
    document.root.type = "CCNode";
    document.root.children.resize(1);
    document.root.children[0].type = "NoSuchType";
    const auto bytes = fenmobuilder::LayoutFile::write(document);
    auto* reader = new BuilderReader(library());
    // Bytes in memory have no file name, so the one passed in here is what the log line quotes.
    EXPECT_EQ(reader->readNodeGraphFromData(bytes.data(), bytes.size(), "made.ccbi", nullptr, {100, 100}), nullptr);
    EXPECT_TRUE(contains("layout made.ccbi refused: no loader for node type \"NoSuchType\"")) << joined();
    reader->release();
}

// The types come back in order of registration, which is why the test can look at the head and the
// tail of the list.
TEST_F(BuilderReaderTest, TheDefaultLibraryRegistersTheFiveKeysAfterTheEngineTypes)
{
    auto* library = fenmobuilder::BuilderNodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    const std::vector<std::string> types = library->getNodeTypes();
    const std::vector<std::string> five = {"VXFrameActionSprite", "CCProgressTimerLoader", "CCProgressTimer",
                                           "QRTParticleSystem", "EXControlButton"};
    // Must hold before the next line, as end() - 5 on a shorter list would point before its start.
    // Being strictly greater, it also demands at least one type ahead of the five.
    ASSERT_GT(types.size(), five.size());
    EXPECT_EQ(std::vector<std::string>(types.end() - 5, types.end()), five);
    EXPECT_EQ(types.front(), "CCNode");
    // A registered type keeps its first loader.
    fenmobuilder::BuilderNodeLoader* first = library->getNodeLoader("CCNode");
    // This is a different loader object, so an overwrite would show up as another pointer in the
    // lookup below.
    library->registerNodeLoader("CCNode", fenmobuilder::BuilderClassLoader<TestPanel>::create());
    EXPECT_EQ(library->getNodeLoader("CCNode"), first);
}

// Each case sets the switches before it loads a new copy of the layout. The root and tags 11 and
// 17 follow the switches, while tag 16 cascades opacity in all four cases.
TEST_F(BuilderReaderTest, CascadeSwitchesReachEveryNodeOfTheLayout)
{
    struct Case
    {
        bool opacity;
        bool color;
    };
    for (const Case& c : std::vector<Case>{{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(std::to_string(c.opacity) + std::to_string(c.color));
        FenmoConfig::setOpacityCCBEnable(c.opacity);
        FenmoConfig::setColorCCBEnable(c.color);
        // Read without an owner: the box's custom property has to work with no reader callback
        // there to take it.
        fenmo2d::Node* root = load("builder_members", false);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->isCascadeOpacityEnabled(), c.opacity);
        EXPECT_EQ(root->isCascadeColorEnabled(), c.color);
        EXPECT_EQ(byTag(root, 11)->isCascadeOpacityEnabled(), c.opacity);
        EXPECT_EQ(byTag(root, 17)->isCascadeColorEnabled(), c.color);
        EXPECT_TRUE(byTag(root, 16)->isCascadeOpacityEnabled()); // from its parent's custom property
        // Takes this tree out so that the scene holds one copy of the layout at a time.
        root->removeFromParent();
    }
}

TEST_F(BuilderReaderTest, EmbeddedLayoutsBringTheirOwnTimelines)
{
    fenmo2d::Node* root = load("builder_outer");
    ASSERT_NE(root, nullptr);
    // Read alone, the inner layout's root has tag 30. Here it is found by 21, the tag set on the
    // embedding node.
    fenmo2d::Node* inner = byTag(root, 21);
    ASSERT_NE(inner, nullptr);
    // The embedding node's properties land on the embedded root; its extension became ".ccbi".
    EXPECT_EQ(inner->getPosition(), fenmo2d::Vec2(5.f, 6.f));
    ASSERT_NE(managerOf(inner), nullptr);
    // Two managers mean that the inner timeline plays apart from whatever the outer root does.
    EXPECT_NE(managerOf(inner), managerOf(root));
    EXPECT_EQ(managerOf(inner)->getCCBFileName(), "builder_inner.ccbi");
    EXPECT_STREQ(managerOf(inner)->getRunningSequenceName(), "spin");
    step(0.5f);
    // An even turn to 45 degrees in 0.5 s is 1.5 degrees a frame, so the slack of 2 covers one
    // frame.
    EXPECT_NEAR(inner->getRotation(), 45.f, 2.f);
    // The words "on root" only say that the target was not the owner.
    EXPECT_EQ(heard(), std::vector<std::string>{"reader member inner on root"});
    // A missing embedded layout leaves an empty node in its place.
    fenmo2d::Node* missing = byTag(root, 22);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getChildrenCount(), 0);
    EXPECT_TRUE(contains("builder_missing.ccbi could not be read")) << joined();

    // A layout that embeds itself stops at the nesting limit.
    clear();
    fenmo2d::Node* self = load("builder_self");
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(contains("nests deeper than")) << joined();
    // Follows first children down from the root and counts the links. The node at the limit has no
    // children, which ends the loop.
    int depth = 0;
    for (fenmo2d::Node* n = self; n->getChildrenCount() > 0; n = n->getChildren().at(0))
        ++depth;
    EXPECT_EQ(depth, int(BuilderReader::kMaxEmbedDepth));
}

// Each case reads a file, swaps its contents on disk and reads it again by the same name. The tag
// of the second root tells where the bytes came from: 30 means the first read was remembered,
// anything else that the file was opened again.
TEST_F(BuilderReaderTest, TheByteCacheServesPackagedLayoutsAndNeverDownloadedOnes)
{
    const std::string base = std::string(PLUMORA_TEST_OUT) + "/builder_cache/";
    // Leftovers of an earlier run go first, so the files found here were written by this test.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base + "pkg");
    std::filesystem::create_directories(base + "writable");
    const std::string inner = std::string(PLUMORA_TEST_LAYOUTS) + "/builder_inner.ccbi";
    const std::string members = std::string(PLUMORA_TEST_LAYOUTS) + "/builder_members.ccbi";
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    // Kept for the last line of the test. The search paths need no such copy, since the base
    // fixture restores them.
    const std::string writable = files->getWritablePath();
    files->setWritablePath(base + "writable/");
    files->addSearchPath(base + "writable", true);
    files->addSearchPath(base + "pkg", true);

    // Each layout first holds the inner layout (root tag 30), then the members layout (no tag).
    struct Case
    {
        std::string path;
        std::string name;
        bool cached;
    };
    // Of the packaged files only plain.ccbi is cached; the other three are read anew by their
    // names, like the one under the writable path. The names all differ, so no case can be served
    // another's bytes.
    const std::vector<Case> cases = {
        {base + "pkg/plain.ccbi", "plain.ccbi", true},
        {base + "pkg/OrvInterstitialAd.ccbi", "OrvInterstitialAd.ccbi", false},
        {base + "pkg/TamblinTableViewLayer.ccbi", "TamblinTableViewLayer.ccbi", false},
        {base + "pkg/TamblinTableViewCell.ccbi", "TamblinTableViewCell.ccbi", false},
        {base + "writable/ad7_adIcon.ccbi", "ad7_adIcon.ccbi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::copy_file(inner, c.path, std::filesystem::copy_options::overwrite_existing);
        files->purgeCachedEntries();
        auto* reader = new BuilderReader(library());
        fenmo2d::Node* first = reader->readNodeGraphFromFile(c.name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getTag(), 30);
        // The target exists by now, and copy_file would throw without overwrite_existing.
        std::filesystem::copy_file(members, c.path, std::filesystem::copy_options::overwrite_existing);
        fenmo2d::Node* second = reader->readNodeGraphFromFile(c.name);
        ASSERT_NE(second, nullptr);
        // For plain.ccbi the second tag is still 30, so true meets true. For the other four the
        // members root has no such tag, and false meets false.
        EXPECT_EQ(second->getTag() == 30, c.cached);
        reader->release();
    }
    files->setWritablePath(writable);
}

} // namespace
