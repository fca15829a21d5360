// Missing-picture fallbacks of the texture cache and showing a sprite by frame name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "FrameWait.h"
#include "base/Director.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites_test_support.h"
#include "switchboard_test_support.h"

using namespace fenmo2d;
using switchboard_test::testData;

using fenmo2d::test::runFramesUntil;

namespace {

// A search folder with a.png, w.webp (no w.png), dflt.webp (no dflt.png) and
// empty_for_crash.png.
class SwitchboardPicturesTest : public sprites_test::GLFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first, since the lines below use the director and the file utilities.
        GLFixture::SetUp();
        // The folder has to be empty: `copy_file` without options fails when its target already
        // exists.
        dir = switchboard_test::freshDir("pictures");
        namespace fs = std::filesystem;
        fs::copy_file(testData("sprites/pattern.png"), dir + "/a.png");
        fs::copy_file(testData("sprites/pattern.webp"), dir + "/w.webp");
        fs::copy_file(testData("sprites/pattern.webp"), dir + "/dflt.webp");
        fs::copy_file(testData("sprites/other.png"), dir + "/empty_for_crash.png");
        // Lets the tests ask for bare names such as "a.png" and have them found in the folder.
        FileUtils::getInstance()->addSearchPath(dir, true);
        cache = Director::getInstance()->getTextureCache();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `cache`
        // without checking it.
        ASSERT_NE(cache, nullptr);
    }
    void TearDown() override
    {
        // The frames are dropped before the base tears down, as they refer to textures. Destroying
        // the file utilities also drops the search path, which would otherwise point into this
        // test's folder during the next one.
        SpriteFrameCache::destroyInstance();
        FileUtils::destroyInstance();
        GLFixture::TearDown();
    }
    // The name of the file a texture was cached under ("" for none).
    std::string fileOf(Texture2D* texture) const
    {
        if (!texture) return "";
        // Only the last part of the path is compared, so the tables need not know the per-process
        // folder.
        return std::filesystem::path(cache->getTextureFilePath(texture)).filename().string();
    }

    switchboard_test::SwitchGuard switches;
    sprites_test::LogCapture logs;
    std::string dir;
    // Borrowed from the director, so it is not released here.
    TextureCache* cache = nullptr;
};

} // namespace

TEST_F(SwitchboardPicturesTest, SynchronousLoadRetriesWebpThenFallsBackToTheDefaultPicture)
{
    struct Case
    {
        const char* what;
        bool webp;
        const char* defaultPic;
        const char* request;
        const char* loaded; // file cached under, "" for no texture
    };
    // The rows fix the order of the lookups: the requested file, then its webp sibling if that
    // switch is on, then the default picture. The default goes through the same steps:
    // "missing.png" leads to "dflt.png", which does not exist, and on to "dflt.webp". With webp
    // off the same request ends without a texture.
    const Case cases[] = {
        {"present picture", false, "", "a.png", "a.png"},
        {"missing, no default", false, "", "missing.png", ""},
        {"webp sibling ignored while off", false, "", "w.png", ""},
        {"webp sibling", true, "", "w.png", "w.webp"},
        {"webp sibling of a name without a dot", true, "", "w", "w.webp"},
        {"present picture wins over its default", false, "empty_for_crash.png", "a.png", "a.png"},
        {"missing gives the default", false, "empty_for_crash.png", "missing.png", "empty_for_crash.png"},
        {"empty path gives the default", false, "empty_for_crash.png", "", "empty_for_crash.png"},
        {"(null).tiff never falls back", false, "empty_for_crash.png", "(null).tiff", ""},
        {"(null).tiff with webp on", true, "empty_for_crash.png", "(null).tiff", ""},
        {"only the exact (null).tiff is exempt", false, "empty_for_crash.png", "x/(null).tiff",
         "empty_for_crash.png"},
        {"webp sibling before the default", true, "empty_for_crash.png", "w.png", "w.webp"},
        {"default found as webp", true, "dflt.png", "missing.png", "dflt.webp"},
        {"default without webp retry", false, "dflt.png", "missing.png", ""},
        {"default itself missing", false, "nowhere.png", "missing.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FenmoConfig::setPictureReplaceWebp(c.webp);
        FenmoConfig::setDefaultEmptyPic(c.defaultPic);
        // Otherwise a texture loaded for an earlier row could answer the request and hide which
        // lookup was used.
        cache->removeAllTextures();
        EXPECT_EQ(fileOf(cache->addImage(c.request)), c.loaded);
    }
}

TEST_F(SwitchboardPicturesTest, EveryMissingPictureSharesTheOneDefaultTexture)
{
    FenmoConfig::setDefaultEmptyPic("empty_for_crash.png");
    // The folder "gone" does not exist either. A missing folder is handled like a missing file.
    Texture2D* first = cache->addImage("gone/one.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage("two.jpg"), first);
    EXPECT_EQ(cache->addImage("empty_for_crash.png"), first);
    // The shared texture is cached under the full path of the default file, not under the names
    // that were asked for. That is why the count below stays at 1 after three requests.
    EXPECT_EQ(cache->getTextureForKey(dir + "/empty_for_crash.png"), first);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(SwitchboardPicturesTest, AsynchronousLoadRetriesWebpButNeverFallsBack)
{
    struct Case
    {
        const char* what;
        bool webp;
        const char* request;
        const char* loaded;
    };
    const Case cases[] = {
        {"webp sibling", true, "w.png", "w.webp"},
        {"no retry while off", false, "w.png", ""},
        {"missing picture ignores the default", true, "missing.png", ""},
    };
    // Set for all rows, so the last one proves that the asynchronous path passes over a default
    // that does exist.
    FenmoConfig::setDefaultEmptyPic("empty_for_crash.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FenmoConfig::setPictureReplaceWebp(c.webp);
        cache->removeAllTextures();
        // Kept apart from `result`, because a failed load also calls back, with a null texture.
        // The pointer alone could not tell "failed" from "not finished".
        bool called = false;
        Texture2D* result = nullptr;
        cache->addImageAsync(c.request, [&](Texture2D* t) {
            called = true;
            result = t;
        });
        // The callback arrives while frames are run. `result` may only be read after this wait.
        ASSERT_TRUE(runFramesUntil([&] { return called; }));
        EXPECT_EQ(fileOf(result), c.loaded);
    }
}

TEST_F(SwitchboardPicturesTest, SpriteShownByFrameNameAddsSinglePicturesWhenSwitchedOn)
{
    // Loaded once and shared by all rows. The texture cache is not emptied between them, as the
    // sheet has to stay the same object.
    Texture2D* sheet = cache->addImage(testData("sprites/sheet.png"));
    ASSERT_NE(sheet, nullptr);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The frame covers (0, 0, 8, 8) while each sprite starts at (8, 8, 4, 4) on the same sheet, so
    // showing this frame changes only the rectangle.
    frames->addSpriteFrame(SpriteFrame::createWithTexture(sheet, Rect(0, 0, 8, 8)), "cached.png");

    struct Case
    {
        const char* what;
        bool autoAdd;
        const char* defaultPic;
        const char* name;
        const char* shown; // the texture's file after the call, "start" when unchanged
        bool added;        // the name is in the frame cache afterwards
    };
    // In the last row "missing.png" has no file, so the default picture is shown, and the frame
    // made from it is cached under the name "missing.png".
    const Case cases[] = {
        {"cached frame", false, "", "cached.png", "sheet.png", true},
        {"empty name", true, "", "", "start", false},
        {"uncached, switch off", false, "", "a.png", "start", false},
        {"uncached picture file, switch on", true, "", "a.png", "a.png", true},
        {"neither cached nor a file", true, "", "missing.png", "start", false},
        {"neither cached nor a file, default set", true, "empty_for_crash.png", "missing.png",
         "empty_for_crash.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FenmoConfig::setAutoAddSingleImage2Cache(c.autoAdd);
        FenmoConfig::setDefaultEmptyPic(c.defaultPic);
        // Drops a frame that an earlier row may have added under the same name. "cached.png" has
        // to survive for its own row.
        if (std::string(c.name) != "cached.png") frames->removeSpriteFrameByName(c.name);
        Sprite* sprite = Sprite::createWithTexture(sheet, Rect(8, 8, 4, 4));
        ASSERT_NE(sprite, nullptr);
        sprite->setSpriteFrame(std::string(c.name));
        // Both parts are needed: for "cached.png" the texture is still the sheet and only the
        // rectangle tells that the frame was applied.
        const bool unchanged =
            sprite->getTexture() == sheet && sprite->getTextureRect().equals(Rect(8, 8, 4, 4));
        EXPECT_EQ(unchanged ? std::string("start") : fileOf(sprite->getTexture()), c.shown);
        EXPECT_EQ(frames->hasSpriteFrame(c.name), c.added);
        if (c.added) {
            SpriteFrame* frame = frames->getSpriteFrameByName(c.name);
            // The sprite has to hold the very frame the cache returns, not an equal one.
            EXPECT_EQ(sprite->getSpriteFrame(), frame);
            // The sheet's own frame is left out, as it covers just a part of its texture.
            if (sprite->getTexture() != sheet) {
                // A frame made for a single picture covers the whole texture.
                const Size& size = sprite->getTexture()->getContentSize();
                EXPECT_TRUE(frame->getRect().equals(Rect(0, 0, size.width, size.height)));
            }
        }
    }
}
