/*
 * Stores the engine's process-wide switches in static variables, with a getter and a setter for
 * each. A setter only overwrites its variable: it notifies nothing and changes no other switch, so
 * a new value takes effect when some code next calls the getter. The defaults appear twice, in the
 * definitions below and in resetToDefaults(), and the two lists have to agree. Access is not
 * synchronized.
 */
#include "base/FenmoConfig.h"

#include <utility>

namespace fenmo2d {

// A default changed in these definitions must be changed in resetToDefaults() too, or a reset
// would leave a different state from a fresh start.
bool FenmoConfig::s_ccbAudioEnable = true;
bool FenmoConfig::s_ignoreCCBPath = false;
bool FenmoConfig::s_opacityCCBEnable = false;
bool FenmoConfig::s_particleVisibleReset = false;
bool FenmoConfig::s_particleOpacity = false;
std::string FenmoConfig::s_defaultEmptyPic;
bool FenmoConfig::s_ccbParticleUseEmitrate = false;
bool FenmoConfig::s_autoAddSingleImage2Cache = false;
bool FenmoConfig::s_androidMp3ReplaceOgg = false;
bool FenmoConfig::s_pictureReplaceWebp = false;
bool FenmoConfig::s_particleUpdateOptimize = false;
// The limit is inclusive: with 17, a device at API level 17 qualifies and one at 16 does not.
int FenmoConfig::s_minAudioCacheSupportAndroidSystemVersion = 17;
bool FenmoConfig::s_ccbParticleUseTexturePlist = false;
bool FenmoConfig::s_colorCCBEnable = false;
bool FenmoConfig::s_pushNotificationWhenCCBSoundPlayed = false;
// One of the three flags that start as true, with s_ccbAudioEnable and
// s_particlePositionTypeGroupWhenSetTexture.
bool FenmoConfig::s_ccbParticlePositionTypeSettable = true;
bool FenmoConfig::s_admobBannerMoveToUpByNumPixels = false;
bool FenmoConfig::s_particlePositionTypeGroupWhenSetTexture = true;
bool FenmoConfig::s_ignoreScaleFactor4Label = false;
std::string FenmoConfig::s_ccbEfxPrefix;

bool FenmoConfig::getCCBAudioEnable()
{
    return s_ccbAudioEnable;
}
void FenmoConfig::setCCBAudioEnable(bool enabled)
{
    s_ccbAudioEnable = enabled;
}
bool FenmoConfig::getIgnoreCCBPath()
{
    return s_ignoreCCBPath;
}
void FenmoConfig::setIgnoreCCBPath(bool ignore)
{
    s_ignoreCCBPath = ignore;
}
bool FenmoConfig::getOpacityCCBEnable()
{
    return s_opacityCCBEnable;
}
void FenmoConfig::setOpacityCCBEnable(bool enabled)
{
    s_opacityCCBEnable = enabled;
}
bool FenmoConfig::getParticleVisibleReset()
{
    return s_particleVisibleReset;
}
void FenmoConfig::setParticleVisibleReset(bool reset)
{
    s_particleVisibleReset = reset;
}
bool FenmoConfig::getParticleOpacity()
{
    return s_particleOpacity;
}
void FenmoConfig::setParticleOpacity(bool enabled)
{
    s_particleOpacity = enabled;
}
// Returns a copy, so a string fetched earlier keeps its text when the setter or a reset runs
// later.
std::string FenmoConfig::getDefaultEmptyPic()
{
    return s_defaultEmptyPic;
}
// Taking the path by value lets a temporary be moved into place, while a caller's named string is
// copied and left intact.
void FenmoConfig::setDefaultEmptyPic(std::string path)
{
    s_defaultEmptyPic = std::move(path);
}
bool FenmoConfig::isCCBParticleUseEmitrate()
{
    return s_ccbParticleUseEmitrate;
}
void FenmoConfig::setCCBParticleUseEmitrate(bool keep)
{
    s_ccbParticleUseEmitrate = keep;
}
bool FenmoConfig::getAutoAddSingleImage2Cache()
{
    return s_autoAddSingleImage2Cache;
}
void FenmoConfig::setAutoAddSingleImage2Cache(bool enabled)
{
    s_autoAddSingleImage2Cache = enabled;
}
bool FenmoConfig::isAndroidMp3ReplaceOgg()
{
    return s_androidMp3ReplaceOgg;
}
void FenmoConfig::setAndroidMp3ReplaceOgg(bool enabled)
{
    s_androidMp3ReplaceOgg = enabled;
}
bool FenmoConfig::isPictureReplaceWebp()
{
    return s_pictureReplaceWebp;
}
void FenmoConfig::setPictureReplaceWebp(bool enabled)
{
    s_pictureReplaceWebp = enabled;
}
bool FenmoConfig::isParticleUpdateOptimize()
{
    return s_particleUpdateOptimize;
}
void FenmoConfig::setParticleUpdateOptimize(bool enabled)
{
    s_particleUpdateOptimize = enabled;
}
int FenmoConfig::minAudioCacheSupportAndroidSystemVersion()
{
    return s_minAudioCacheSupportAndroidSystemVersion;
}
// The level is stored as given, with no range check; zero and negative values are accepted.
void FenmoConfig::setMinAudioCacheSupportAndroidSystemVersion(int apiLevel)
{
    s_minAudioCacheSupportAndroidSystemVersion = apiLevel;
}
bool FenmoConfig::isCCBParticleUseTexturePlist()
{
    return s_ccbParticleUseTexturePlist;
}
void FenmoConfig::setCCBParticleUseTexturePlist(bool enabled)
{
    s_ccbParticleUseTexturePlist = enabled;
}
bool FenmoConfig::getColorCCBEnable()
{
    return s_colorCCBEnable;
}
void FenmoConfig::setColorCCBEnable(bool enabled)
{
    s_colorCCBEnable = enabled;
}
// A plain getter despite its name: calling it posts nothing.
bool FenmoConfig::pushNotificationWhenCCBSoundPlayed()
{
    return s_pushNotificationWhenCCBSoundPlayed;
}
void FenmoConfig::setPushNotificationWhenCCBSoundPlayed(bool enabled)
{
    s_pushNotificationWhenCCBSoundPlayed = enabled;
}
// Stored apart from s_particlePositionTypeGroupWhenSetTexture: turning this one off leaves that
// one as it was, so code that wants neither must clear both.
bool FenmoConfig::isCCBParticlePositionTypeSettable()
{
    return s_ccbParticlePositionTypeSettable;
}
void FenmoConfig::setCCBParticlePositionTypeSettable(bool enabled)
{
    s_ccbParticlePositionTypeSettable = enabled;
}
// A flag only; no pixel count is stored, whatever the name suggests.
bool FenmoConfig::isAdmobBannerMoveToUpByNumPixels()
{
    return s_admobBannerMoveToUpByNumPixels;
}
void FenmoConfig::setAdmobBannerMoveToUpByNumPixels(bool enabled)
{
    s_admobBannerMoveToUpByNumPixels = enabled;
}
bool FenmoConfig::isParticlePositionTypeGroupWhenSetTexture()
{
    return s_particlePositionTypeGroupWhenSetTexture;
}
void FenmoConfig::setParticlePositionTypeGroupWhenSetTexture(bool enabled)
{
    s_particlePositionTypeGroupWhenSetTexture = enabled;
}
bool FenmoConfig::isIgnoreScaleFactor4Label()
{
    return s_ignoreScaleFactor4Label;
}
void FenmoConfig::setIgnoreScaleFactor4Label(bool ignore)
{
    s_ignoreScaleFactor4Label = ignore;
}
std::string FenmoConfig::getCcbEfxPrefix()
{
    return s_ccbEfxPrefix;
}
// The prefix is kept exactly as passed: no separator is added, so a caller that wants one has to
// include it.
void FenmoConfig::setCcbEfxPrefix(std::string prefix)
{
    s_ccbEfxPrefix = std::move(prefix);
}

// Assigns all twenty variables, whoever set them, so choices made at start-up are lost as well and
// have to be applied again if still wanted. A new switch needs a line here, or its last value
// would survive the reset.
void FenmoConfig::resetToDefaults()
{
    s_ccbAudioEnable = true;
    s_ignoreCCBPath = false;
    s_opacityCCBEnable = false;
    s_particleVisibleReset = false;
    s_particleOpacity = false;
    // Clearing matches the definition, which has no initializer and so starts as an empty string.
    s_defaultEmptyPic.clear();
    s_ccbParticleUseEmitrate = false;
    s_autoAddSingleImage2Cache = false;
    s_androidMp3ReplaceOgg = false;
    s_pictureReplaceWebp = false;
    s_particleUpdateOptimize = false;
    s_minAudioCacheSupportAndroidSystemVersion = 17;
    s_ccbParticleUseTexturePlist = false;
    s_colorCCBEnable = false;
    s_pushNotificationWhenCCBSoundPlayed = false;
    // This flag and the grouped-position one below go back to true, so a reset is not the same as
    // turning everything off.
    s_ccbParticlePositionTypeSettable = true;
    s_admobBannerMoveToUpByNumPixels = false;
    s_particlePositionTypeGroupWhenSetTexture = true;
    s_ignoreScaleFactor4Label = false;
    s_ccbEfxPrefix.clear();
}

} // namespace fenmo2d
