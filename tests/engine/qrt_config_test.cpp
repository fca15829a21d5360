/*
 * Checks static configuration values through their getters and setters. A table pairs the boolean
 * switches with their expected defaults, and the test walks it first to read those defaults, then
 * to flip one switch at a time and read the whole table back. The integer and string settings are
 * written and read after that. Because the state is static and outlives the test body, the
 * defaults must be read before the first setter runs, and changed values are put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/FenmoConfig.h"

using fenmo2d::FenmoConfig;

namespace {

// The accessors are static members, so plain function pointers can hold them; a switch fits the
// table if its getter returns bool and its setter takes one.
struct BoolSwitch
{
    const char* name;
    bool (*get)();
    void (*set)(bool);
    bool defaultValue;
};

// A new switch needs one more row here, since the loops below take their bounds from the array.
const BoolSwitch BOOL_SWITCHES[] = {
    {"CCBAudioEnable", FenmoConfig::getCCBAudioEnable, FenmoConfig::setCCBAudioEnable, true},
    {"IgnoreCCBPath", FenmoConfig::getIgnoreCCBPath, FenmoConfig::setIgnoreCCBPath, false},
    {"OpacityCCBEnable", FenmoConfig::getOpacityCCBEnable, FenmoConfig::setOpacityCCBEnable, false},
    {"ParticleVisibleReset", FenmoConfig::getParticleVisibleReset, FenmoConfig::setParticleVisibleReset,
     false},
    {"ParticleOpacity", FenmoConfig::getParticleOpacity, FenmoConfig::setParticleOpacity, false},
    {"CCBParticleUseEmitrate", FenmoConfig::isCCBParticleUseEmitrate, FenmoConfig::setCCBParticleUseEmitrate,
     false},
    {"AutoAddSingleImage2Cache", FenmoConfig::getAutoAddSingleImage2Cache,
     FenmoConfig::setAutoAddSingleImage2Cache, false},
    {"AndroidMp3ReplaceOgg", FenmoConfig::isAndroidMp3ReplaceOgg, FenmoConfig::setAndroidMp3ReplaceOgg,
     false},
    {"PictureReplaceWebp", FenmoConfig::isPictureReplaceWebp, FenmoConfig::setPictureReplaceWebp, false},
    {"ParticleUpdateOptimize", FenmoConfig::isParticleUpdateOptimize, FenmoConfig::setParticleUpdateOptimize,
     false},
    {"CCBParticleUseTexturePlist", FenmoConfig::isCCBParticleUseTexturePlist,
     FenmoConfig::setCCBParticleUseTexturePlist, false},
    {"ColorCCBEnable", FenmoConfig::getColorCCBEnable, FenmoConfig::setColorCCBEnable, false},
    {"PushNotificationWhenCCBSoundPlayed", FenmoConfig::pushNotificationWhenCCBSoundPlayed,
     FenmoConfig::setPushNotificationWhenCCBSoundPlayed, false},
    {"CCBParticlePositionTypeSettable", FenmoConfig::isCCBParticlePositionTypeSettable,
     FenmoConfig::setCCBParticlePositionTypeSettable, true},
    {"AdmobBannerMoveToUpByNumPixels", FenmoConfig::isAdmobBannerMoveToUpByNumPixels,
     FenmoConfig::setAdmobBannerMoveToUpByNumPixels, false},
    {"ParticlePositionTypeGroupWhenSetTexture", FenmoConfig::isParticlePositionTypeGroupWhenSetTexture,
     FenmoConfig::setParticlePositionTypeGroupWhenSetTexture, true},
    {"IgnoreScaleFactor4Label", FenmoConfig::isIgnoreScaleFactor4Label,
     FenmoConfig::setIgnoreScaleFactor4Label, false},
};

// Each switch holds its default, and a setter changes only its own switch.
TEST(QrtConfigTest, SwitchesStartAtTheirDefaultsAndAreIndependent)
{
    for (const BoolSwitch& s : BOOL_SWITCHES)
        EXPECT_EQ(s.get(), s.defaultValue) << s.name;
    EXPECT_EQ(FenmoConfig::minAudioCacheSupportAndroidSystemVersion(), 17);
    EXPECT_EQ(FenmoConfig::getDefaultEmptyPic(), "");
    EXPECT_EQ(FenmoConfig::getCcbEfxPrefix(), "");

    // With 17 rows this makes 17 x 17 = 289 reads, so a setter that writes a neighbour's value is
    // caught whichever pair is involved.
    for (const BoolSwitch& changed : BOOL_SWITCHES) {
        changed.set(!changed.defaultValue);
        // Both loops hold references into the same array, so equal addresses mark the flipped row,
        // the one place where the inverted default is expected.
        for (const BoolSwitch& s : BOOL_SWITCHES)
            EXPECT_EQ(s.get(), &s == &changed ? !s.defaultValue : s.defaultValue)
                << "after setting " << changed.name << ", " << s.name;
        // Without this reset the next round would find two inverted switches and fail.
        changed.set(changed.defaultValue);
    }

    FenmoConfig::setMinAudioCacheSupportAndroidSystemVersion(21);
    FenmoConfig::setDefaultEmptyPic("empty_for_crash.png");
    FenmoConfig::setCcbEfxPrefix("sfx/");
    EXPECT_EQ(FenmoConfig::minAudioCacheSupportAndroidSystemVersion(), 21);
    EXPECT_EQ(FenmoConfig::getDefaultEmptyPic(), "empty_for_crash.png");
    EXPECT_EQ(FenmoConfig::getCcbEfxPrefix(), "sfx/");
    // EXPECT failures don't return, so these resets run even after a mismatch above.
    FenmoConfig::setMinAudioCacheSupportAndroidSystemVersion(17);
    FenmoConfig::setDefaultEmptyPic("");
    FenmoConfig::setCcbEfxPrefix("");
}

} // namespace
