/*
 * Exercises the engine's texture cache and sprite frame cache against real picture and sheet
 * files, plus damaged ones written to the test output directory. The first group of tests loads
 * pictures singly, in batches, by prefetch and asynchronously, then checks which texture object
 * comes back, under which path, and how many the cache holds. The second group loads sheets, whose
 * frames point at textures held by that same texture cache, and checks geometry, failure and
 * removal. Both caches, the director and FileUtils are reached through singletons, so the order of
 * set-up, clearing and destruction matters throughout.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "2d/Scene.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "FrameWait.h"
#include "base/Director.h"
#include "platform/FileUtils.h"
#include "renderer/RenderStats.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites_test_support.h"

using namespace fenmo2d;
using sprites_test::dataPath;
using sprites_test::LogCapture;

using fenmo2d::test::runFramesUntil;

namespace {

// Adds the director's texture cache to the GL fixture. The pointer is borrowed and belongs to the
// current director, so a test that destroys the director must not use it afterwards.
class SpritesTextureCacheTest : public sprites_test::GLFixture
{
  protected:
    void SetUp() override
    {
        // The base set-up comes before the cache is fetched, so the pointer belongs to the
        // director this test will run with.
        GLFixture::SetUp();
        cache = Director::getInstance()->getTextureCache();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(cache, nullptr);
    }
    TextureCache* cache = nullptr;
};

} // namespace

// One file is asked for by full path and by relative name. Both must reach one entry, so the count
// stays at 1 after two addImage calls.
TEST_F(SpritesTextureCacheTest, SynchronousLoadIsCachedUnderTheFullPath)
{
    FileUtils::getInstance()->addSearchPath(dataPath(""), true);
    Texture2D* a = cache->addImage(dataPath("pattern.png"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache->addImage("pattern.png"), a); // the relative name resolves to the same key
    EXPECT_EQ(cache->getTextureForKey(dataPath("pattern.png")), a);
    EXPECT_EQ(cache->getTextureForKey("pattern.png"), a);
    EXPECT_EQ(cache->getTextureFilePath(a), dataPath("pattern.png"));
    EXPECT_EQ(cache->getTextureCount(), 1u);
    // The search path lives in the FileUtils singleton, so dropping the instance keeps it from
    // changing how later tests resolve names.
    FileUtils::destroyInstance();
}

// Spellings of one picture share its texture: the key is the normalised full path.
TEST_F(SpritesTextureCacheTest, EquivalentPathsShareOneTexture)
{
    const std::string base = std::string(PLUMORA_TEST_OUT) + "/sprites_cache_pkg/";
    std::filesystem::create_directories(base + "assets/img");
    // Overwriting is allowed because the output directory may still hold the copy from an earlier
    // run, and copy_file reports an error on an existing target by default.
    std::filesystem::copy_file(dataPath("pattern.png"), base + "assets/img/x.png",
                               std::filesystem::copy_options::overwrite_existing);
    FileUtils* files = FileUtils::getInstance();
    files->setPackageBaseDir(base);

    // This first load sets the reference texture. The spellings below all normalise to the same
    // assets/img/x.png under the package base, with or without the leading "assets/".
    Texture2D* packaged = cache->addImage("img/x.png");
    ASSERT_NE(packaged, nullptr);
    for (const char* spelling :
         {"assets/../assets/img/x.png", "img/../img/x.png", "./img//x.png", "assets/img/./x.png"}) {
        EXPECT_EQ(cache->addImage(spelling), packaged) << spelling;
        EXPECT_EQ(cache->getTextureForKey(spelling), packaged) << spelling;
    }
    Texture2D* absolute = cache->addImage(dataPath("pattern.png"));
    ASSERT_NE(absolute, nullptr);
    // The path climbs out of the data directory and back in through "sprites", so it only resolves
    // while that directory keeps its name.
    EXPECT_EQ(cache->addImage(dataPath("../sprites/./pattern.png")), absolute);
    // The packaged copy and the original have identical bytes but different full paths, so they
    // count as two textures: the key is the path and not the content.
    EXPECT_EQ(cache->getTextureCount(), 2u);
    FileUtils::destroyInstance();
}

// Each failing path must return null, log its own reason and leave no entry behind. A missing file
// and an undecodable one are told apart by the log text.
TEST_F(SpritesTextureCacheTest, MissingOrCorruptPictureGivesNull)
{
    std::string corrupt = std::string(PLUMORA_TEST_OUT) + "/sprites_corrupt.png";
    // The file starts with the PNG signature and goes on with plain text, so it looks like a PNG
    // by its first bytes but fails to decode.
    FileUtils::getInstance()->writeStringToFile("\x89PNG\r\n\x1a\n but not really", corrupt);
    struct Case
    {
        std::string path;
        const char* logged;
    };
    const Case cases[] = {
        {dataPath("no_such.png"), "not found"}, {corrupt, "cannot be loaded"}, {"", "not found"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one's check.
        LogCapture logs;
        EXPECT_EQ(cache->addImage(c.path), nullptr);
        EXPECT_TRUE(logs.contains(c.logged));
    }
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// Several pictures decoded together give what one-by-one loads give, in order.
TEST_F(SpritesTextureCacheTest, PicturesLoadedTogetherMatchOneByOneLoads)
{
    std::string corrupt = std::string(PLUMORA_TEST_OUT) + "/sprites_corrupt_batch.png";
    FileUtils::getInstance()->writeStringToFile("\x89PNG\r\n\x1a\n but not really", corrupt);
    // Six requests with one missing file, one corrupt file and one repeat: pattern.png sits at 0
    // and 4. That leaves three distinct good pictures, which is the texture count expected below.
    const std::vector<std::string> paths = {dataPath("pattern.png"), dataPath("no_such.png"), corrupt,
                                            dataPath("sheet.png"),   dataPath("pattern.png"), dataPath("other.png")};
    LogCapture logs;
    const std::vector<Texture2D*> together = cache->addImages(paths);
    // The size is a fatal check because the lines below index into the result.
    ASSERT_EQ(together.size(), paths.size());
    EXPECT_TRUE(logs.contains("\"" + dataPath("no_such.png") + "\" not found"));
    EXPECT_TRUE(logs.contains("\"" + corrupt + "\" cannot be loaded"));
    // A failed picture keeps its slot as null, so result i always belongs to path i.
    EXPECT_EQ(together[1], nullptr);
    EXPECT_EQ(together[2], nullptr);
    EXPECT_EQ(together[0], together[4]);
    EXPECT_EQ(cache->getTextureCount(), 3u);

    struct Shape
    {
        int wide, high;
        bool premultiplied;
    };
    // Sizes and alpha flags are copied out now because the cache is emptied before the second
    // pass, after which the texture pointers may no longer be dereferenced.
    std::vector<Shape> shapes;
    for (Texture2D* t : together)
        shapes.push_back(t ? Shape{t->getPixelsWide(), t->getPixelsHigh(), t->hasPremultipliedAlpha()}
                           : Shape{0, 0, false});
    // Emptying the cache forces the loop to decode again. Otherwise it would just get the batch's
    // own textures back and compare them with themselves.
    cache->removeAllTextures();
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        Texture2D* alone = cache->addImage(paths[i]);
        // Only the nullness of the batch pointer is used here, since its texture may be gone by
        // now. Both passes must fail on the same paths.
        ASSERT_EQ(alone != nullptr, together[i] != nullptr);
        if (!alone) continue;
        EXPECT_EQ(alone->getPixelsWide(), shapes[i].wide);
        EXPECT_EQ(alone->getPixelsHigh(), shapes[i].high);
        EXPECT_EQ(alone->hasPremultipliedAlpha(), shapes[i].premultiplied);
    }
    // Cached pictures are not decoded again.
    Texture2D* cached = cache->getTextureForKey(dataPath("sheet.png"));
    EXPECT_EQ(cache->addImages({dataPath("sheet.png")}), std::vector<Texture2D*>{cached});
}

// Prefetched pictures are taken by the loads that follow; a load whose path
// now resolves elsewhere decodes the new file; one never asked for is dropped.
TEST_F(SpritesTextureCacheTest, PrefetchedPicturesAreTakenByLaterLoads)
{
    const std::string dir = std::string(PLUMORA_TEST_OUT) + "/sprites_prefetch/";
    std::filesystem::create_directories(dir + "first");
    std::filesystem::create_directories(dir + "second");
    std::filesystem::copy_file(dataPath("pattern.png"), dir + "first/pic.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(dataPath("other.png"), dir + "second/pic.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::string corrupt = dir + "corrupt.png";
    FileUtils* files = FileUtils::getInstance();
    files->writeStringToFile("\x89PNG\r\n\x1a\n but not really", corrupt);
    // At this point "pic.png" resolves to the copy of pattern.png in "first", and that is the file
    // the prefetch below picks up.
    files->addSearchPath(dir + "first", true);

    cache->prefetchImages({"pic.png", dataPath("sheet.png"), corrupt, dataPath("quadrants.png"),
                           dataPath("no_such.png")});
    EXPECT_EQ(cache->getTextureCount(), 0u); // nothing is uploaded before it is asked for

    // Downloaded files come first now: "pic.png" is another file.
    files->addSearchPath(dir + "second", true);
    // The name now resolves to "second", so the prefetched decode of first/pic.png must not be
    // handed out for it. Matching by the requested name alone would return the wrong picture.
    Texture2D* pic = cache->addImage("pic.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(cache->getTextureFilePath(pic), dir + "second/pic.png");

    LogCapture logs;
    // One good and one corrupt prefetched picture. The failure surfaces here, at the load that
    // asks for it, so the capture only has to start just before this call.
    const std::vector<Texture2D*> got = cache->addImages({dataPath("sheet.png"), corrupt});
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[1], nullptr);
    EXPECT_TRUE(logs.contains("data is not a PNG")); // the worker's reason, logged here
    EXPECT_TRUE(logs.contains("cannot be loaded"));
    Texture2D* sheet = cache->addImage(dataPath("sheet.png"));
    EXPECT_EQ(sheet, got[0]);
    // The two are second/pic.png and sheet.png. Prefetched pictures that no load has asked for do
    // not count.
    EXPECT_EQ(cache->getTextureCount(), 2u);
    // quadrants.png and the first pic.png were never asked for: the cache's
    // end drops them, after its decoders stop reading through FileUtils.
    cache->waitForQuit();
    FileUtils::destroyInstance();
}

// With a default picture set, a failed lookup gives that one shared texture instead of null, while
// pictures that exist are unaffected.
TEST_F(SpritesTextureCacheTest, DefaultEmptyPictureStandsInForMissingOnes)
{
    cache->setDefaultEmptyPicture(dataPath("other.png"));
    Texture2D* fallback = cache->addImage(dataPath("no_such.png"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(cache->addImage(dataPath("also_missing.png")), fallback);
    // The fallback stays registered under its own path, not under the name of the missing picture
    // that first triggered it.
    EXPECT_EQ(cache->getTextureFilePath(fallback), dataPath("other.png"));
    EXPECT_EQ(cache->addImage(""), fallback);
    // A picture that exists still loads as itself.
    EXPECT_NE(cache->addImage(dataPath("pattern.png")), fallback);
}

// Follows the texture byte counter through each way of removing a texture. The counter falls when
// a texture object dies, not when the cache forgets it.
TEST_F(SpritesTextureCacheTest, RemovalAndTheBytesCounter)
{
    // Checks are made relative to this reading, so textures that exist before the test do not
    // matter.
    const size_t before = RenderStats::getInstance().getTextureBytes();
    Texture2D* sheet = cache->addImage(dataPath("sheet.png"));
    Texture2D* pattern = cache->addImage(dataPath("pattern.png"));
    Texture2D* other = cache->addImage(dataPath("other.png"));
    ASSERT_TRUE(sheet && pattern && other);
    // Four bytes per pixel: 64x64 gives 16384, 8x4 gives 128 and 16x16 gives 1024, so the counter
    // must rise by 17536.
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before + (64 * 64 + 8 * 4 + 16 * 16) * 4);

    cache->removeTextureForKey(dataPath("other.png"));
    EXPECT_EQ(cache->getTextureForKey(dataPath("other.png")), nullptr);
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before + (64 * 64 + 8 * 4) * 4);

    // Only the texture nobody else holds goes.
    sheet->retain();
    // The test's own reference protects the sheet, while pattern.png is held by the cache alone
    // and goes. The counter keeps just the sheet's 16384 bytes.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(dataPath("sheet.png")), sheet);
    EXPECT_EQ(cache->getTextureForKey(dataPath("pattern.png")), nullptr);
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before + 64 * 64 * 4);

    // The cache lets go of its entry although the test still holds the texture, so the count
    // reaches 0 while the bytes stay until the release below.
    cache->removeTexture(sheet);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before + 64 * 64 * 4); // still held here
    sheet->release();
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before);

    cache->addImage(dataPath("pattern.png"));
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(RenderStats::getInstance().getTextureBytes(), before);
}

// A reload must refresh the existing object in place, so that whoever already holds the pointer
// sees the new contents and not a stale texture.
TEST_F(SpritesTextureCacheTest, ReloadKeepsTheTextureObject)
{
    Texture2D* t = cache->addImage(dataPath("pattern.png"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(cache->reloadTexture(dataPath("pattern.png")));
    EXPECT_EQ(cache->getTextureForKey(dataPath("pattern.png")), t);
    // Zero is not a valid name for a GL texture object, so this shows that the reloaded texture
    // has GL storage behind it.
    EXPECT_NE(t->getName(), 0u);
    EXPECT_EQ(t->getPixelsWide(), 8);
    // Reloading a picture not yet cached loads it; a missing one fails.
    EXPECT_TRUE(cache->reloadTexture(dataPath("other.png")));
    EXPECT_NE(cache->getTextureForKey(dataPath("other.png")), nullptr);
    LogCapture logs;
    EXPECT_FALSE(cache->reloadTexture(dataPath("no_such.png")));
}

// The decode may happen elsewhere, but the callback must run on the thread that steps the frames,
// and two requests for one picture must share one texture.
TEST_F(SpritesTextureCacheTest, AsyncLoadCompletesOnTheMainThreadAfterFrames)
{
    Director::getInstance()->runWithScene(Scene::create());
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    Texture2D* first = nullptr;
    Texture2D* second = nullptr;
    // A default thread id matches no running thread, so the comparison with the main thread cannot
    // pass unless the callback has set it.
    std::thread::id callbackThread;
    cache->addImageAsync(dataPath("sheet.png"), [&](Texture2D* t) {
        ++calls;
        first = t;
        callbackThread = std::this_thread::get_id();
    });
    // A second request for the same picture waits for the same decode.
    cache->addImageAsync(dataPath("sheet.png"), [&](Texture2D* t) {
        ++calls;
        second = t;
    });
    // No frame has been stepped since the requests, so neither callback may have run yet, however
    // quickly the decode finished.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(runFramesUntil([&] { return calls == 2; }));
    EXPECT_EQ(callbackThread, mainThread);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, cache->getTextureForKey(dataPath("sheet.png")));
    EXPECT_EQ(first->getPixelsWide(), 64);
    EXPECT_NE(first->getName(), 0u);

    // Already cached: the callback runs at once.
    Texture2D* again = nullptr;
    // No frames are stepped between this call and the check, so the callback has to run inside
    // addImageAsync itself.
    cache->addImageAsync(dataPath("sheet.png"), [&](Texture2D* t) { again = t; });
    EXPECT_EQ(again, first);
}

// Both failures end in a callback with null, but at different times: a missing file answers within
// the call, a corrupt one only after its decode has been tried.
TEST_F(SpritesTextureCacheTest, AsyncFailuresCallBackWithNull)
{
    Director::getInstance()->runWithScene(Scene::create());
    std::string corrupt = std::string(PLUMORA_TEST_OUT) + "/sprites_corrupt_async.jpg";
    FileUtils::getInstance()->writeStringToFile("\xff\xd8\xff\xe0 junk", corrupt);
    LogCapture logs;
    int missingCalls = 0, corruptCalls = 0;
    // The pointers start as a non-null dummy that is only compared, so a null seen later must have
    // come from the callback.
    Texture2D* missing = reinterpret_cast<Texture2D*>(1);
    Texture2D* bad = reinterpret_cast<Texture2D*>(1);
    cache->addImageAsync(dataPath("no_such.png"), [&](Texture2D* t) {
        ++missingCalls;
        missing = t;
    });
    cache->addImageAsync(corrupt, [&](Texture2D* t) {
        ++corruptCalls;
        bad = t;
    });
    EXPECT_EQ(missingCalls, 1); // nothing to decode: answered at once
    EXPECT_EQ(missing, nullptr);
    // A corrupt file exists and therefore goes through the decoder, so frames have to run before
    // its result is delivered.
    ASSERT_TRUE(runFramesUntil([&] { return corruptCalls == 1; }));
    EXPECT_EQ(bad, nullptr);
    EXPECT_TRUE(logs.contains("cannot be loaded"));
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// Destroying the director with a request still open must cancel its callback, which could
// otherwise touch objects that went away with the director.
TEST_F(SpritesTextureCacheTest, PendingAsyncLoadDiesWithTheDirector)
{
    Director::getInstance()->runWithScene(Scene::create());
    bool called = false;
    cache->addImageAsync(dataPath("sheet.png"), [&](Texture2D*) { called = true; });
    // No frame is stepped between the request and this line, so the load is still undelivered. The
    // fixture's cache pointer must not be used from here on.
    Director::destroyInstance();
    // A new director and cache start clean; the old request never calls back.
    Director::getInstance()->runWithScene(Scene::create());
    // Several frames on the new director give a stray completion the chance to arrive. Checking
    // straight away could pass merely because nothing had run yet.
    for (int i = 0; i < 10; ++i)
        Director::getInstance()->stepFrame(1.f / 60.f);
    EXPECT_FALSE(called);
}

namespace {

// Fetches the frame cache after the GL fixture is up, and can write sheet text to disk, since
// sheets are loaded by path.
class SpritesFrameCacheTest : public sprites_test::GLFixture
{
  protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        frames = SpriteFrameCache::getInstance();
    }
    std::string writeSheet(const std::string& name, const std::string& text)
    {
        std::string path = std::string(PLUMORA_TEST_OUT) + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a loader.
        std::ofstream(path) << text;
        return path;
    }
    SpriteFrameCache* frames = nullptr;
};

} // namespace

// Both key sets give the same frames, including a rotated and a trimmed one.
TEST_F(SpritesFrameCacheTest, ReadsFormatTwoAndThreeSheets)
{
    struct Expected
    {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // Rectangles give the upright size. rot.png is 24x12 but is stored turned, taking 12 columns
    // of the sheet, so trim.png starts at 16 + 12 = 28. Offsets run from the centre of the
    // original box to the centre of the kept part: trim.png's (-4, -8) puts its 16x8 at x 4..20
    // and y 4..12 of the 32x32 box.
    const Expected expected[] = {
        {"red.png", Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16)},
        {"rot.png", Rect(16, 0, 24, 12), true, Vec2(0, 0), Size(24, 12)},
        {"trim.png", Rect(28, 0, 16, 8), false, Vec2(-4, -8), Size(32, 32)},
        {"nine.png", Rect(0, 24, 24, 24), false, Vec2(0, 0), Size(24, 24)},
    };
    for (const char* sheet : {"sheet_format2.plist", "sheet_format3.plist"}) {
        SCOPED_TRACE(sheet);
        // Clears the previous sheet's frames, so the second format cannot pass on what the first
        // one left behind.
        frames->removeSpriteFrames();
        ASSERT_TRUE(frames->addSpriteFramesWithFile(dataPath(sheet)));
        EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(dataPath(sheet)));
        Texture2D* texture =
            Director::getInstance()->getTextureCache()->getTextureForKey(dataPath("sheet.png"));
        // Without this check a missing texture would compare equal to a frame that has none.
        ASSERT_NE(texture, nullptr);
        for (const auto& e : expected) {
            SCOPED_TRACE(e.name);
            SpriteFrame* f = frames->getSpriteFrameByName(e.name);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->getTexture(), texture);
            EXPECT_EQ(f->getRect(), e.rect);
            EXPECT_EQ(f->isRotated(), e.rotated);
            EXPECT_EQ(f->getOffset(), e.offset);
            EXPECT_EQ(f->getOriginalSize(), e.original);
        }
    }
    // Format 3 aliases name the same frame.
    EXPECT_EQ(frames->getSpriteFrameByName("alias_red.png"), frames->getSpriteFrameByName("red.png"));
}

// Sheets added together give the frames one-by-one adds give; a sheet whose
// texture does not load adds nothing and the others still come in.
TEST_F(SpritesFrameCacheTest, SheetsAddedTogetherMatchOneByOneAdds)
{
    // A well-formed sheet whose one fault is a texture that does not exist, so its frame lost.png
    // must not be added.
    const std::string broken = writeSheet(
        "sprites_batch_broken.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>lost.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
        "<string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict></dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
        "<string>nowhere.png</string></dict></dict></plist>");
    const std::vector<std::string> sheets = {dataPath("sheet_format2.plist"), broken, dataPath("other.plist"),
                                             dataPath("sheet_format3.plist")};
    LogCapture logs;
    // The result is false as soon as one sheet fails, even though the other three are loaded.
    // Callers cannot read false as "nothing was added".
    EXPECT_FALSE(frames->addSpriteFramesWithFiles(sheets));
    EXPECT_TRUE(logs.contains("does not load"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(broken));
    EXPECT_FALSE(frames->hasSpriteFrame("lost.png"));

    struct Seen
    {
        Rect rect;
        bool rotated;
        Vec2 offset;
    };
    // The first five names come from the format sheets and the last from other.plist. The texture
    // check at the end depends on that position, index 5.
    const char* names[] = {"red.png", "rot.png", "trim.png", "nine.png", "alias_red.png", "other_green.png"};
    std::vector<Seen> together;
    for (const char* name : names) {
        SpriteFrame* f = frames->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        // Values are copied, not pointers, because the frames are removed before the comparison.
        together.push_back({f->getRect(), f->isRotated(), f->getOffset()});
    }
    const size_t count = frames->getSpriteFrameCount();
    TextureCache* textures = Director::getInstance()->getTextureCache();
    EXPECT_EQ(textures->getTextureCount(), 2u); // the two format sheets share sheet.png

    frames->removeSpriteFrames();
    // Textures are dropped along with the frames, so the one-by-one pass starts from empty caches
    // just as the batch did.
    textures->removeAllTextures();
    for (const std::string& sheet : sheets)
        frames->addSpriteFramesWithFile(sheet);
    // Equal totals catch extra frames too, which the check by name would miss.
    EXPECT_EQ(frames->getSpriteFrameCount(), count);
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        SpriteFrame* f = frames->getSpriteFrameByName(names[i]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), together[i].rect);
        EXPECT_EQ(f->isRotated(), together[i].rotated);
        EXPECT_EQ(f->getOffset(), together[i].offset);
        EXPECT_EQ(textures->getTextureFilePath(f->getTexture()),
                  i == 5 ? dataPath("other.png") : dataPath("sheet.png"));
    }
}

// The texture found for other.plist is other.png in the same directory, the sheet's own path with
// the extension changed.
TEST_F(SpritesFrameCacheTest, TextureDefaultsToTheSheetNameWithPng)
{
    ASSERT_TRUE(frames->addSpriteFramesWithFile(dataPath("other.plist")));
    SpriteFrame* f = frames->getSpriteFrameByName("other_green.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getTexture(),
              Director::getInstance()->getTextureCache()->getTextureForKey(dataPath("other.png")));
}

// At a content scale of 2 each sheet value is halved for points: the rectangle (28, 0, 16, 8)
// becomes (14, 0, 8, 4) and the 32x32 original 16x16. getRectInPixels still returns the sheet's
// own numbers.
TEST_F(SpritesFrameCacheTest, ContentScaleTurnsSheetPixelsIntoPoints)
{
    Director::getInstance()->setContentScaleFactor(2.f);
    ASSERT_TRUE(frames->addSpriteFramesWithFile(dataPath("sheet_format2.plist")));
    SpriteFrame* f = frames->getSpriteFrameByName("trim.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), Rect(14, 0, 8, 4));
    EXPECT_EQ(f->getRectInPixels(), Rect(28, 0, 16, 8));
    EXPECT_EQ(f->getOffset(), Vec2(-2, -4));
    EXPECT_EQ(f->getOriginalSize(), Size(16, 16));
}

// A bad sheet adds nothing and leaves the frames loaded before it alone.
TEST_F(SpritesFrameCacheTest, MalformedSheetKeepsEarlierFrames)
{
    ASSERT_TRUE(frames->addSpriteFramesWithFile(dataPath("sheet_format2.plist")));
    // The count and red.png's pointer are the baseline that each bad sheet below must leave
    // untouched.
    const size_t loaded = frames->getSpriteFrameCount();
    SpriteFrame* red = frames->getSpriteFrameByName("red.png");

    // A valid frame placed ahead of the broken part. If a sheet were added frame by frame before
    // being checked in full, new.png would show up in the cache.
    const std::string goodFrame =
        "<key>new.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
        "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>";
    // The picture is given through dataPath because the bad sheets are written to the output
    // directory, not next to it.
    const std::string texture = "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                                "<key>textureFileName</key><string>" +
                                dataPath("other.png") + "</string></dict>";
    auto sheet = [&](const std::string& frameEntries, const std::string& meta) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frameEntries +
               "</dict>" + meta + "</dict></plist>";
    };
    struct Case
    {
        const char* name;
        std::string text;
        const char* logged;
    };
    // Several cases redefine red.png, so a partial add would also replace a frame loaded earlier.
    // The cut at 120 characters falls just after the first brace of new.png's rectangle, leaving
    // the XML open.
    const Case cases[] = {
        {"cut short", sheet(goodFrame, texture).substr(0, 120), "frames"},
        {"no frames",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>x</key><true/></dict></plist>",
         "no frames dictionary"},
        {"bad rect",
         sheet(goodFrame + "<key>red.png</key><dict><key>frame</key><string>{{0,0},{a,4}}</string>"
                           "<key>offset</key><string>{0,0}</string><key>sourceSize</key>"
                           "<string>{4,4}</string></dict>",
               texture),
         "bad geometry"},
        {"missing key",
         sheet(goodFrame + "<key>red.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>",
               texture),
         "bad geometry"},
        {"frame not a dict", sheet(goodFrame + "<key>red.png</key><string>x</string>", texture),
         "not a dictionary"},
        {"unknown format",
         sheet(goodFrame, "<key>metadata</key><dict><key>format</key><integer>9</integer></dict>"),
         "unsupported format"},
        {"missing texture",
         sheet(goodFrame, "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                          "<key>textureFileName</key><string>nowhere.png</string></dict>"),
         "does not load"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        // Each case gets its own file name, so nothing the cache remembers about one path can
        // influence the next case.
        std::string path = writeSheet("sprites_bad_" + std::to_string(n++) + ".plist", c.text);
        EXPECT_FALSE(frames->addSpriteFramesWithFile(path));
        EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(path));
        // On a mismatch the last captured line is printed, which shows the reason the loader
        // really gave.
        EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines.empty() ? "(no log)" : logs.lines.back());
        EXPECT_EQ(frames->getSpriteFrameCount(), loaded);
        EXPECT_EQ(frames->getSpriteFrameByName("red.png"), red);
        EXPECT_FALSE(frames->hasSpriteFrame("new.png"));
    }
    LogCapture logs;
    EXPECT_FALSE(frames->addSpriteFramesWithFile(dataPath("no_such.plist")));
    EXPECT_TRUE(logs.contains("not found"));
}

// Removing a sheet takes the frames that still belong to it. Frames of other sheets and frames
// registered by hand stay.
TEST_F(SpritesFrameCacheTest, RemovesBySheetAndByName)
{
    ASSERT_TRUE(frames->addSpriteFramesWithFile(dataPath("sheet_format2.plist")));
    ASSERT_TRUE(frames->addSpriteFramesWithFile(dataPath("other.plist")));
    // Available only because other.plist was loaded just above and brought its picture into the
    // texture cache.
    Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(dataPath("other.png"));
    SpriteFrame* own = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4));
    frames->addSpriteFrame(own, "own.png");
    // A frame added by name under a sheet's name no longer belongs to the sheet.
    frames->addSpriteFrame(own, "white.png");

    frames->removeSpriteFramesFromFile(dataPath("sheet_format2.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(dataPath("sheet_format2.plist")));
    EXPECT_FALSE(frames->hasSpriteFrame("red.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("rot.png"));
    // white.png came from the removed sheet, but the name was reassigned to the test's frame and
    // therefore survives.
    EXPECT_EQ(frames->getSpriteFrameByName("white.png"), own);
    EXPECT_TRUE(frames->hasSpriteFrame("other_green.png"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(dataPath("other.plist")));

    frames->removeSpriteFrameByName("own.png");
    EXPECT_FALSE(frames->hasSpriteFrame("own.png"));
    LogCapture logs;
    EXPECT_EQ(frames->getSpriteFrameByName("own.png"), nullptr);
    EXPECT_TRUE(logs.contains("not found"));

    // Reloading a removed sheet brings its frames back.
    ASSERT_TRUE(frames->addSpriteFramesWithFile(dataPath("sheet_format2.plist")));
    EXPECT_TRUE(frames->hasSpriteFrame("red.png"));
}

// A frame counts as used when something besides the cache holds a reference to it, here the retain
// on rot.png.
TEST_F(SpritesFrameCacheTest, RemoveUnusedKeepsFramesInUse)
{
    ASSERT_TRUE(frames->addSpriteFramesWithFile(dataPath("sheet_format3.plist")));
    AutoreleasePool::getInstance()->clear(); // as at the end of a frame
    SpriteFrame* rot = frames->getSpriteFrameByName("rot.png");
    // Looking the frame up is not enough to keep it. This reference is what protects it from the
    // removal below, and it is given back at the end of the test.
    rot->retain();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->getSpriteFrameByName("rot.png"), rot);
    EXPECT_FALSE(frames->hasSpriteFrame("red.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("alias_red.png")); // both names of an unused frame go
    rot->release();
}
