/*
 * Answers typed questions about the packaged settings by looking them up in a SimpleIni object
 * that getInstance fills once. The public readers go through textValue, boolValue and intValue,
 * which fall back to a default when the ini object or the key is missing. The attribution start
 * version is different: its first valid answer is written to the engine's settings, and from then
 * on that stored number takes precedence over the file. The Google S2S texts are also kept in
 * members, so their getters can return references.
 */
#include "TamblinAppConfig.h"

#include "TamblinPlatform.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// Debian's header compiles only with one of its converters chosen; UTF-8 text
// needs none.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "TamblinPlatform.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

namespace {

TamblinAppConfig* s_instance = nullptr;

TamblinAppConfig::AppVersionSource& appVersionSource()
{
    static TamblinAppConfig::AppVersionSource source;
    return source;
}

constexpr const char* kSectionUnnamed = "";
constexpr const char* kSectionGoogleS2S = "gs2s";
constexpr const char* kSectionAd = "ad";
constexpr const char* kSectionEventConfig = "event_config";
constexpr const char* kSectionTest = "is_test_open";
constexpr const char* kSectionAdId = "adidx8x16";
constexpr const char* kSectionBannerRefreshTime = "banner_refresh_time";

} // namespace

// Case-insensitive names, one value per key (the last one wins), no multi-line values.
struct TamblinAppConfig::Ini
{
    CSimpleIniA file{true, false, false};
};

void TamblinAppConfig::setAppVersionSource(AppVersionSource source)
{
    appVersionSource() = std::move(source);
}

TamblinAppConfig* TamblinAppConfig::getInstance()
{
    if (!s_instance) {
        s_instance = new (std::nothrow) TamblinAppConfig();
        if (s_instance) s_instance->load();
    }
    return s_instance;
}

void TamblinAppConfig::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

TamblinAppConfig::TamblinAppConfig() : _ini(new (std::nothrow) Ini()) {}

TamblinAppConfig::~TamblinAppConfig() = default;

void TamblinAppConfig::load()
{
    if (!_ini) return;
    _ini->file.SetSpaces(true);
    const std::string text = fenmo2d::FileUtils::getInstance()->getStringFromFile(kFileName);
    if (text.empty()) return;
    // SimpleIni reports errors as negative codes. Reset then drops whatever was parsed before the
    // error, so the switches do not come from half a file.
    if (_ini->file.LoadData(text) < 0) {
        fenmo2d::log("TamblinAppConfig: %s could not be read; every key keeps its default", kFileName);
        _ini->file.Reset();
    }
}

// The pointer leads into the ini object's own storage and ends with it, so the readers turn it
// into a string or number before returning.
const char* TamblinAppConfig::textValue(const char* section, const char* key) const
{
    return _ini ? _ini->file.GetValue(section, key, nullptr) : nullptr;
}

bool TamblinAppConfig::boolValue(const char* section, const char* key, bool defaultValue) const
{
    // SimpleIni judges by the first letters: t, y, 1 or "on" mean true, f, n, 0 or "of" mean
    // false, in either case. Any other text gives the default.
    return _ini ? _ini->file.GetBoolValue(section, key, defaultValue) : defaultValue;
}

int TamblinAppConfig::intValue(const char* section, const char* key, int defaultValue) const
{
    if (!_ini) return defaultValue;
    const long value = _ini->file.GetLongValue(section, key, defaultValue);
    // long can be wider than int, and a plain cast could turn a large number into an unrelated
    // one. Where long has 64 bits, 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int TamblinAppConfig::getAdSourceStartAppVersion()
{
    // -1 stands for "not settled" in the member, in the store and in the file lookup below, so it
    // cannot be used as a real version.
    if (_adSourceStartAppVersion != -1) return _adSourceStartAppVersion;
    fenmo2d::UserDefault* store = fenmo2d::UserDefault::getInstance();
    const int stored = store->getIntegerForKey(kKeyAdSourceFirstSaveVersion, -1);
    // The stored answer comes before the file, so an update that ships another
    // adSourceStartAppVersion does not move the start version of an existing install.
    if (stored != -1) {
        _adSourceStartAppVersion = stored;
        return stored;
    }
    int version = intValue(kSectionUnnamed, "adSourceStartAppVersion", -1);
    if (version == -1) {
        version = appVersionSource() ? appVersionSource()() : TamblinPlatform::getAppVersion();
        if (version <= 0) {
            // Without a version code nothing is fixed yet: a later run that has one settles it.
            fenmo2d::log("TamblinAppConfig: the app version code is not known yet");
            return -1;
        }
    }
    _adSourceStartAppVersion = version;
    store->setIntegerForKey(kKeyAdSourceFirstSaveVersion, version);
    // Flushed at once because later runs must find this same answer; if it were lost, a run after
    // an app update could settle on a higher version.
    store->flush();
    return version;
}

bool TamblinAppConfig::isRequestGoogleS2S() const
{
    return boolValue(kSectionGoogleS2S, "isRequestGoogleS2S", false);
}

const std::string& TamblinAppConfig::getGoogleS2SDeviceToken()
{
    // An empty member means "not read yet", so a missing key is simply looked up again at the next
    // call. The returned reference is valid as long as the instance.
    if (_googleS2SToken.empty()) {
        const char* value = textValue(kSectionGoogleS2S, "googleS2SToken");
        _googleS2SToken = value ? value : "";
    }
    return _googleS2SToken;
}

const std::string& TamblinAppConfig::getGoogleS2SLinkId()
{
    if (_googleS2SLinkId.empty()) {
        const char* value = textValue(kSectionGoogleS2S, "googleS2SLinkId");
        _googleS2SLinkId = value ? value : "";
    }
    return _googleS2SLinkId;
}

bool TamblinAppConfig::isUseAdSdk() const
{
    return boolValue(kSectionAd, "isUseAdSdk", true);
}

bool TamblinAppConfig::isSectionOpenBool(const std::string& section, const std::string& key) const
{
    return boolValue(section.c_str(), key.c_str(), false);
}

int TamblinAppConfig::getEventConfig_InGameTimeIntervalForEvent3_Minute() const
{
    return intValue(kSectionEventConfig, "kInGameTimeIntervalForEvent3", 20);
}

bool TamblinAppConfig::isSet0_TotalAdWorth3() const
{
    return boolValue(kSectionEventConfig, "is_set0_TotalAdWorth3", true);
}

bool TamblinAppConfig::isEventOpen(const std::string& name) const
{
    return boolValue(kSectionEventConfig, name.c_str(), false);
}

bool TamblinAppConfig::isTestOpen(const std::string& name) const
{
    return boolValue(kSectionTest, name.c_str(), false);
}

int TamblinAppConfig::getTestInt(const std::string& name) const
{
    return intValue(kSectionTest, name.c_str(), 0);
}

std::string TamblinAppConfig::getTestString(const std::string& name) const
{
    const char* value = textValue(kSectionTest, name.c_str());
    // A std::string must not be built from a null pointer, which is what textValue returns for a
    // missing key.
    return value ? value : "";
}

std::string TamblinAppConfig::getADIDx8x16() const
{
    const char* value = textValue(kSectionAdId, "adIDStr");
    return value ? value : "";
}

float TamblinAppConfig::getBannerRefreshTime(const std::string& name) const
{
    const char* value = textValue(kSectionBannerRefreshTime, name.c_str());
    // The empty text has to be caught here: strtod would return 0 for it with end at the final
    // zero, and the whole-text check below would accept that.
    if (!value || !*value || std::strlen(value) > kMaxNumberLength) return kDefaultBannerRefreshTime;
    char* end = nullptr;
    // end shows where the number stopped: "30" leaves it at the final zero and gives 30, while
    // "30s" leaves it at the "s" and gives the default of 50.
    const double seconds = std::strtod(value, &end);
    // A refresh time of "nan", "inf" or beyond a float's range would never fire or fire at once.
    if (*end || !std::isfinite(seconds) || std::fabs(seconds) > FLT_MAX) return kDefaultBannerRefreshTime;
    return static_cast<float>(seconds);
}
