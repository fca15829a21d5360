/*
 * Lets tests change the engine's global settings and write files without affecting each other. A
 * guard object reads the settings when it is built and writes them back when it is destroyed, so
 * it has to exist before a test changes the first one. Two helpers build paths from folders given
 * by the build: one for output, emptied on each call, and one for read-only use of test data.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/FenmoConfig.h"
#include "base/FenmoConfigRules.h"
#include "platform/Device.h"

namespace switchboard_test {

// Puts every switch a test may change back to its value from before the test,
// and re-installs the engine hooks other tests may have replaced.
class SwitchGuard
{
  public:
    SwitchGuard()
        : _webp(fenmo2d::FenmoConfig::isPictureReplaceWebp()),
          _defaultPic(fenmo2d::FenmoConfig::getDefaultEmptyPic()),
          _autoAdd(fenmo2d::FenmoConfig::getAutoAddSingleImage2Cache()),
          _ogg(fenmo2d::FenmoConfig::isAndroidMp3ReplaceOgg()),
          _minApi(fenmo2d::FenmoConfig::minAudioCacheSupportAndroidSystemVersion()),
          _ignoreScale(fenmo2d::FenmoConfig::isIgnoreScaleFactor4Label()),
          _visibleReset(fenmo2d::FenmoConfig::getParticleVisibleReset()),
          _opacity(fenmo2d::FenmoConfig::getParticleOpacity()),
          _emitrate(fenmo2d::FenmoConfig::isCCBParticleUseEmitrate()),
          _optimize(fenmo2d::FenmoConfig::isParticleUpdateOptimize()),
          _apiLevel(fenmo2d::Device::getAndroidApiLevel())
    {
        // Runs after the values were read, and is not undone by the destructor: the installed
        // rules stay.
        fenmo2d::FenmoConfigRules::install();
    }
    ~SwitchGuard()
    {
        using fenmo2d::FenmoConfig;
        FenmoConfig::setPictureReplaceWebp(_webp);
        FenmoConfig::setDefaultEmptyPic(_defaultPic);
        FenmoConfig::setAutoAddSingleImage2Cache(_autoAdd);
        FenmoConfig::setAndroidMp3ReplaceOgg(_ogg);
        FenmoConfig::setMinAudioCacheSupportAndroidSystemVersion(_minApi);
        FenmoConfig::setIgnoreScaleFactor4Label(_ignoreScale);
        FenmoConfig::setParticleVisibleReset(_visibleReset);
        FenmoConfig::setParticleOpacity(_opacity);
        FenmoConfig::setCCBParticleUseEmitrate(_emitrate);
        FenmoConfig::setParticleUpdateOptimize(_optimize);
        fenmo2d::Device::setAndroidApiLevel(_apiLevel);
    }

  private:
    bool _webp;
    // An own copy of the string, so later changes of the setting cannot alter what is restored.
    std::string _defaultPic;
    bool _autoAdd, _ogg;
    int _minApi;
    bool _ignoreScale, _visibleReset, _opacity, _emitrate, _optimize;
    int _apiLevel;
};

// A fresh folder of this process under the test output folder.
inline std::string freshDir(const std::string& name)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    // Within one process, two calls with the same name share a folder, and the second call empties
    // it.
    std::string dir = std::string(PLUMORA_TEST_OUT) + "/switchboard_" + name + "_" + std::to_string(getpid());
    // Clears what an earlier run with the same process id may have left. A folder that does not
    // exist is no error here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string testData(const std::string& relative)
{
    return std::string(PLUMORA_TEST_DATA) + "/" + relative;
}

} // namespace switchboard_test
