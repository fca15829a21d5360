#include "TamblinAdController.h"

#include <new>

#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"

namespace {

TamblinAdController*& instance()
{
    static TamblinAdController* controller = nullptr;
    return controller;
}

} // namespace

TamblinAdController* TamblinAdController::getInstance()
{
    if (!instance()) instance() = new (std::nothrow) TamblinAdController();
    return instance();
}

void TamblinAdController::destroyInstance()
{
    delete instance();
    instance() = nullptr;
}

void TamblinAdController::addAdInit(const std::string& position, const std::string& placementId)
{
    if (_placements.count(position)) return;
    auto placement = std::unique_ptr<TamblinInterstitialAd>(new (std::nothrow) TamblinInterstitialAd(placementId));
    if (!placement) return;
    TamblinInterstitialAd* added = placement.get();
    _placements.emplace(position, std::move(placement));
    const std::string deviceId = TamblinFile::getInstance()->getDeviceId();
    if (!deviceId.empty()) added->requestAdArray(deviceId);
}

void TamblinAdController::init(const std::map<std::string, std::string>& positions)
{
    TamblinTool::AdLog("TamblinAdController_deviceId:%s", TamblinFile::getInstance()->getDeviceId().c_str());
    for (const auto& [position, placementId] : positions)
        addAdInit(position, placementId);
}

void TamblinAdController::firstRequestAdMap(const std::string& deviceId)
{
    TamblinTool::AdLog("tamblinTest_firstRequestAdMap:%s", deviceId.c_str());
    if (deviceId.empty()) return;
    TamblinFile::getInstance()->setDeviceId(deviceId);
    requestAdMap();
}

void TamblinAdController::requestAdMap()
{
    const std::string deviceId = TamblinFile::getInstance()->getDeviceId();
    if (deviceId.empty()) return;
    for (auto& [position, placement] : _placements)
        placement->requestAdArray(deviceId);
}

TamblinInterstitialAd* TamblinAdController::getTamblinInterstitialAd(const std::string& position) const
{
    auto found = _placements.find(position);
    if (found == _placements.end()) found = _placements.find(kFallbackPosition);
    return found == _placements.end() ? nullptr : found->second.get();
}

json11::Json TamblinAdController::getValidAdResData(const std::string& position) const
{
    TamblinInterstitialAd* placement = getTamblinInterstitialAd(position);
    return placement ? placement->getValidAdResData() : json11::Json();
}

bool TamblinAdController::isHasAd(const std::string& position) const
{
    return !getValidAdResData(position).is_null();
}

void TamblinAdController::showAdForPosition(const std::string& position) const
{
    if (TamblinInterstitialAd* placement = getTamblinInterstitialAd(position)) placement->showAd();
}

void TamblinAdController::clickAdForPosition(const std::string& position) const
{
    if (TamblinInterstitialAd* placement = getTamblinInterstitialAd(position)) placement->clickAd();
}

void TamblinAdController::closeAdForPosition(const std::string& position) const
{
    if (TamblinInterstitialAd* placement = getTamblinInterstitialAd(position)) placement->closeAd();
}

std::vector<json11::Json> TamblinAdController::getInstalledAdArray() const
{
    std::string error;
    const json11::Json set = json11::Json::parse(TamblinFile::getInstance()->getAdPackageSet(), error);
    std::vector<json11::Json> installed;
    if (!error.empty() || !set.is_array()) return installed;
    for (const json11::Json& item : set.array_items()) {
        const std::string product = item.string_value();
        if (TamblinPlatform::isInstalledApp(product)) installed.emplace_back(product);
    }
    return installed;
}
