#pragma once

#include <string>

namespace fenmo2d {

// Process-wide switches read by engine functions whose behaviour the game
// changes (missing pictures, scene sounds, particles, legacy layouts). Every
// switch holds its default from program start; start-up and the audio manager
// set some of them. Main thread only.
class FenmoConfig
{
  public:
    FenmoConfig() = default;
    ~FenmoConfig() = default;

    // Timeline sound keyframes play only while on (default true).
    static bool getCCBAudioEnable();
    static void setCCBAudioEnable(bool enabled);
    // Scene readers look frame names up directly, ignoring the sheet file.
    static bool getIgnoreCCBPath();
    static void setIgnoreCCBPath(bool ignore);
    // Nodes built by the legacy reader get cascade opacity.
    static bool getOpacityCCBEnable();
    static void setOpacityCCBEnable(bool enabled);
    // The engine particle system restarts when shown and stops when hidden.
    static bool getParticleVisibleReset();
    static void setParticleVisibleReset(bool reset);
    // Particle colours follow the opacity passed down; additive blending below 100.
    static bool getParticleOpacity();
    static void setParticleOpacity(bool enabled);
    // Picture loaded in place of a missing one (empty: none).
    static std::string getDefaultEmptyPic();
    static void setDefaultEmptyPic(std::string path);
    // Changing the total particle count keeps the emission rate.
    static bool isCCBParticleUseEmitrate();
    static void setCCBParticleUseEmitrate(bool keep);
    // A sprite given an uncached frame name loads a picture file of that name.
    static bool getAutoAddSingleImage2Cache();
    static void setAutoAddSingleImage2Cache(bool enabled);
    // Audio file names map to an existing ".ogg" sibling.
    static bool isAndroidMp3ReplaceOgg();
    static void setAndroidMp3ReplaceOgg(bool enabled);
    // A missing picture is looked for as a ".webp" file.
    static bool isPictureReplaceWebp();
    static void setPictureReplaceWebp(bool enabled);
    // Hidden particle systems skip their per-frame update.
    static bool isParticleUpdateOptimize();
    static void setParticleUpdateOptimize(bool enabled);
    // Lowest Android API level at which sound effects are decoded into memory (default 17).
    static int minAudioCacheSupportAndroidSystemVersion();
    static void setMinAudioCacheSupportAndroidSystemVersion(int apiLevel);
    // The legacy particle loader takes its picture from "displayFrame" instead of "texture".
    static bool isCCBParticleUseTexturePlist();
    static void setCCBParticleUseTexturePlist(bool enabled);
    // Nodes built by the legacy reader get cascade colour.
    static bool getColorCCBEnable();
    static void setColorCCBEnable(bool enabled);
    // Legacy sound keyframes post "CCB_PLAY_SOUND".
    static bool pushNotificationWhenCCBSoundPlayed();
    static void setPushNotificationWhenCCBSoundPlayed(bool enabled);
    // A legacy particle texture property forces the grouped position type (default true).
    static bool isCCBParticlePositionTypeSettable();
    static void setCCBParticlePositionTypeSettable(bool enabled);
    // Kept for callers; read by nothing.
    static bool isAdmobBannerMoveToUpByNumPixels();
    static void setAdmobBannerMoveToUpByNumPixels(bool enabled);
    // A legacy particle sprite-frame property forces the grouped position type (default true).
    static bool isParticlePositionTypeGroupWhenSetTexture();
    static void setParticlePositionTypeGroupWhenSetTexture(bool enabled);
    // Bitmap-font labels keep the size stored in the font file.
    static bool isIgnoreScaleFactor4Label();
    static void setIgnoreScaleFactor4Label(bool ignore);
    // Prefix put before legacy sound keyframe file names.
    static std::string getCcbEfxPrefix();
    static void setCcbEfxPrefix(std::string prefix);

    // Every switch back to its program-start default (tests that ran the start-up's switches).
    static void resetToDefaults();

  private:
    static bool s_ccbAudioEnable;
    static bool s_ignoreCCBPath;
    static bool s_opacityCCBEnable;
    static bool s_particleVisibleReset;
    static bool s_particleOpacity;
    static std::string s_defaultEmptyPic;
    static bool s_ccbParticleUseEmitrate;
    static bool s_autoAddSingleImage2Cache;
    static bool s_androidMp3ReplaceOgg;
    static bool s_pictureReplaceWebp;
    static bool s_particleUpdateOptimize;
    static int s_minAudioCacheSupportAndroidSystemVersion;
    static bool s_ccbParticleUseTexturePlist;
    static bool s_colorCCBEnable;
    static bool s_pushNotificationWhenCCBSoundPlayed;
    static bool s_ccbParticlePositionTypeSettable;
    static bool s_admobBannerMoveToUpByNumPixels;
    static bool s_particlePositionTypeGroupWhenSetTexture;
    static bool s_ignoreScaleFactor4Label;
    static std::string s_ccbEfxPrefix;
};

} // namespace fenmo2d
