// The game's level 1 played from the package packed as a phone's is: the
// resource store deciphers the manifest with the package name the desktop's
// Java side reports, finds the scene files and sounds under their stored
// names and deciphers every file the level reads.
#include <filesystem>

#include "BigFile.h"
#include "DesktopPlatform.h"
#include "LevelPlayer.h"
#include "level_screen_fixture.h"
#include "platform/JniHelper.h"

namespace {

using fenmo2d::JniHelper;

class PackedPackage : public level_screen_test::LevelScreenTest
{
  protected:
    std::string packageDir() const override { return PLUMORA_PACKED_DIR; }

    void SetUp() override
    {
        JniHelper::registerStaticMethod(BigFile::kUtilsClass, kMethod, kSignature,
                                        [](const std::vector<fenmo2d::JniValue>&) -> fenmo2d::JniValue {
                                            return DesktopPlatform::setting("package_name");
                                        });
        LevelScreenTest::SetUp();
    }
    void TearDown() override
    {
        LevelScreenTest::TearDown();
        JniHelper::unregisterStaticMethod(BigFile::kUtilsClass, kMethod, kSignature);
    }

    static constexpr const char* kMethod = "getPackageName";
    static constexpr const char* kSignature = "()Ljava/lang/String;";
};

TEST_F(PackedPackage, LevelOnePlaysToItsEndThroughTheStore)
{
    BigFile* store = BigFile::getInstance();
    ASSERT_TRUE(store->isStoreActive());
    EXPECT_TRUE(store->isManifestReady());
    EXPECT_EQ(store->getResourceRoot(), "assets/");
    // The package holds no file under the names the game asks for, and no readable scene file.
    const std::string assets = std::string(PLUMORA_PACKED_DIR) + "/assets/";
    for (const char* name : {"davGameLayer.scenova", "CtlTileMap.scenova", "sound_click_candy.mp3"})
        EXPECT_FALSE(std::filesystem::exists(assets + name)) << name;
    EXPECT_TRUE(store->needDecode(fenmo2d::FileUtils::getInstance()->fullPathForFilename("img_ig_candy.plist")));

    game::_lvId = 1;
    levelplay::Options options;
    options.level = 1;
    options.seed = 11;
    levelplay::LevelPlayer player(options, levelplay::largestGroup());
    const levelplay::Result result = player.play();
    EXPECT_EQ(result.end, levelplay::EndState::Won) << player.boardText();
    EXPECT_EQ(result.violations, std::vector<std::string>{});
    EXPECT_GT(result.tutorialSteps, 0);
    EXPECT_FALSE(played.empty()) << "the level's sounds were played from the package";
    // Every resource found (the Java methods this fixture leaves out are not resources).
    EXPECT_EQ(count("not found") - count("JniHelper: static method not found"), 0) << joined();
    EXPECT_EQ(count("cannot find"), 0) << joined();
    EXPECT_EQ(count("does not parse"), 0) << joined();
}

} // namespace
