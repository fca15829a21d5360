#include "base/FenmoConfigRules.h"

#include <cfloat>
#include <cmath>

#include "2d/Label.h"
#include "audio/AudioEngine.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"

namespace fenmo2d::FenmoConfigRules {

std::string replaceExtension(const std::string& name, const std::string& extension)
{
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
}

std::string mapAudioFileName(const std::string& file)
{
    if (!FenmoConfig::isAndroidMp3ReplaceOgg() || file.empty()) return file;
    std::string candidate = replaceExtension(file, ".ogg");
    return FileUtils::getInstance()->isFileExist(candidate) ? candidate : file;
}

bool keepsAudioInMemory(const std::string& /*fullPath*/)
{
    return Device::getAndroidApiLevel() >= FenmoConfig::minAudioCacheSupportAndroidSystemVersion();
}

float bmFontSize(float requestedSize, float fileFontSize)
{
    if (std::fabs(requestedSize) >= FLT_EPSILON) return requestedSize;
    if (FenmoConfig::isIgnoreScaleFactor4Label()) return fileFontSize;
    float scale = Director::getInstance()->getContentScaleFactor();
    return fileFontSize / (scale > 0.f ? scale : 1.f);
}

void install()
{
    AudioEngine::setFileNameMapper(&mapAudioFileName);
    AudioEngine::setCachePolicy(&keepsAudioInMemory);
    Label::setBMFontSizeRule(&bmFontSize);
}

namespace {

// The hooks are in place before main(); the texture cache's use of
// replaceExtension keeps this object in every program that loads pictures.
// The hooks' stores are function-local statics, so the order of static
// initialisation does not matter.
struct Installer
{
    Installer() { install(); }
} installer;

} // namespace

} // namespace fenmo2d::FenmoConfigRules
