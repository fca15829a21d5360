// Audio file-name mapping, the in-memory effects threshold and the bitmap-font size rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "2d/FontFNT.h"
#include "2d/Label.h"
#include "TestWav.h"
#include "audio/AudioEngine.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "sprites_test_support.h"
#include "switchboard_test_support.h"

using namespace fenmo2d;
using switchboard_test::testData;

namespace {

// A 0.1 s silent 16-bit mono PCM WAV (the mixer detects WAV by its header,
// whatever the file is called).
void writeWav(const std::string& path)
{
    // At 22050 samples per second, 0.1 s comes to 2205 samples, each produced as zero by the
    // callback.
    test::writeWav(path, 0.1, 22050, [](uint32_t) { return int16_t(0); });
}

// Gives each test a fresh directory of small sound files and makes it a search path, so the tests
// can use bare names such as click.mp3. What is absent matters as much as what is there: click and
// drum exist only as .ogg, and song only as .mp3.
class SwitchboardAudioTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = switchboard_test::freshDir("audio");
        for (const char* name : {"click.ogg", "drum.ogg", "bare.ogg", "song.mp3", "dot.v2/tone.ogg"}) {
            // dot.v2/tone.ogg lies in a subdirectory that has to exist before the file can be
            // written.
            std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
            writeWav(dir + "/" + name);
        }
        FileUtils::getInstance()->addSearchPath(dir, true);
    }
    void TearDown() override
    {
        // The engine is shut down before the file lookup and the director go away. The next test
        // then starts with new instances.
        AudioEngine::end();
        FileUtils::destroyInstance();
        Director::destroyInstance();
    }

    switchboard_test::SwitchGuard switches;
    // As a fixture member the capture spans SetUp, the test body and TearDown.
    sprites_test::LogCapture logs;
    std::string dir;
};

} // namespace

TEST_F(SwitchboardAudioTest, NamesMapToAnExistingOggSibling)
{
    struct Case
    {
        bool on;
        const char* name;
        const char* mapped;
    };
    // The mapped name is used only if that file exists; otherwise the name comes back unchanged.
    // For "dot.v2/tone" the last dot is the one in the directory name, so the candidate is "dot" +
    // ".ogg". The existing dot.v2/tone.ogg is therefore not found and the name stays as it was.
    const Case cases[] = {
        {false, "click.mp3", "click.mp3"},
        {true, "click.mp3", "click.ogg"},
        {true, "drum.wav", "drum.ogg"}, // any extension is replaced
        {true, "bare", "bare.ogg"},     // no dot: ".ogg" is appended
        {true, "song.mp3", "song.mp3"}, // no .ogg sibling
        {true, "missing.mp3", "missing.mp3"},
        {true, "click.ogg", "click.ogg"},
        {true, "dot.v2/tone", "dot.v2/tone"}, // cut at the last dot: "dot.ogg" does not exist
        {true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.on ? " on" : " off"));
        FenmoConfig::setAndroidMp3ReplaceOgg(c.on);
        EXPECT_EQ(FenmoConfigRules::mapAudioFileName(c.name), c.mapped);
    }
}

TEST_F(SwitchboardAudioTest, AudioEngineUsesTheMappingForPreloadPlayAndUncache)
{
    FenmoConfig::setAndroidMp3ReplaceOgg(true);
    bool ok = false;
    // The result is read right after the call, so this relies on the callback having run by the
    // time preload returns.
    AudioEngine::preload("click.mp3", [&](bool success) { ok = success; });
    EXPECT_TRUE(ok); // click.mp3 itself does not exist
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 1u);
    EXPECT_NE(AudioEngine::play2d("click.mp3"), AudioEngine::INVALID_AUDIO_ID);
    // Uncaching by the .mp3 name has to remove the entry loaded from click.ogg, which works only
    // if both calls map the name the same way.
    AudioEngine::uncache("click.mp3");
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 0u);

    FenmoConfig::setAndroidMp3ReplaceOgg(false);
    // ok is still true from the first preload, so the check below also proves that the callback
    // ran and reported failure.
    AudioEngine::preload("click.mp3", [&](bool success) { ok = success; });
    EXPECT_FALSE(ok);
}

TEST_F(SwitchboardAudioTest, EffectsAreDecodedIntoMemoryOnlyFromTheMinimumApiLevel)
{
    struct Case
    {
        int apiLevel;
        int minimum;
        bool inMemory;
    };
    // The minimum is inclusive: 16 is below 17, and 17 meets it. The second pair, around 21, shows
    // that the limit follows the setting and is not fixed at 17.
    const Case cases[] = {{16, 17, false}, {17, 17, true}, {33, 17, true}, {20, 21, false}, {21, 21, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "api " << c.apiLevel << " min " << c.minimum);
        Device::setAndroidApiLevel(c.apiLevel);
        FenmoConfig::setMinAudioCacheSupportAndroidSystemVersion(c.minimum);
        // Each pass preloads the same file, so an entry left from a pass above the threshold would
        // spoil a count of 0 in the next one.
        AudioEngine::uncacheAll();
        bool ok = false;
        AudioEngine::preload("click.ogg", [&](bool success) { ok = success; });
        EXPECT_TRUE(ok); // below the threshold success is reported without decoding
        EXPECT_EQ(AudioEngine::getCachedFileCount(), c.inMemory ? 1u : 0u);
        EXPECT_NE(AudioEngine::play2d("click.ogg"), AudioEngine::INVALID_AUDIO_ID);
        // Playing must not change the count: below the threshold the sound plays without being put
        // in the cache.
        EXPECT_EQ(AudioEngine::getCachedFileCount(), c.inMemory ? 1u : 0u);
    }
}

class SwitchboardLabelTest : public sprites_test::GLFixture
{
  protected:
    void TearDown() override
    {
        // The font cache is shared between tests, so it is emptied here, while the GL environment
        // is still up.
        FontFNT::purgeCache();
        GLFixture::TearDown();
    }
    switchboard_test::SwitchGuard switches;
};

TEST_F(SwitchboardLabelTest, BitmapFontSizeFollowsTheFileAndTheScaleFactor)
{
    struct Case
    {
        const char* what;
        bool ignoreScale;
        float contentScale;
        float requested;
        float expected; // the file's size is 16
    };
    // The scale factor applies only when the size comes from the file: 16 / 2 = 8, whereas a
    // requested 20 stays 20. 2^-23 is about 1.19e-7, so 1e-8 of either sign falls back to the
    // file's size.
    const Case cases[] = {
        {"zero takes the file size", false, 1.f, 0.f, 16.f},
        {"divided by the scale factor", false, 2.f, 0.f, 8.f},
        {"undivided while ignoring the scale", true, 2.f, 0.f, 16.f},
        {"below 2^-23 counts as zero", false, 2.f, 1e-8f, 8.f},
        {"negative tiny counts as zero", false, 2.f, -1e-8f, 8.f},
        {"positive size wins", false, 2.f, 20.f, 20.f},
        {"positive size wins while ignoring", true, 2.f, 20.f, 20.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are made before the label loads its font, since they go into the size
        // worked out there.
        FenmoConfig::setIgnoreScaleFactor4Label(c.ignoreScale);
        Director::getInstance()->setContentScaleFactor(c.contentScale);
        Label* label = Label::create();
        ASSERT_TRUE(label->setBMFontFilePath(testData("labels/mono16.fnt"), Vec2(0, 0), c.requested));
        EXPECT_FLOAT_EQ(label->getBMFontSize(), c.expected);
    }
}
