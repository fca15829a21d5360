#include "TamblinIconAdController.h"

#include <new>

#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"

namespace {

TamblinIconAdController*& instance()
{
    static TamblinIconAdController* controller = nullptr;
    return controller;
}

} // namespace

TamblinIconAdController* TamblinIconAdController::getInstance()
{
    if (!instance()) instance() = new (std::nothrow) TamblinIconAdController();
    return instance();
}

void TamblinIconAdController::destroyInstance()
{
    delete instance();
    instance() = nullptr;
}

void TamblinIconAdController::init(const std::string& placementId)
{
    _curIconIndex = -1;
    const std::string deviceId = TamblinFile::getInstance()->getDeviceId();
    TamblinTool::AdLog("TamblinIconAdController_deviceId:%s", deviceId.c_str());
    _placement.reset(new (std::nothrow) TamblinAd(placementId));
    if (_placement && !deviceId.empty()) _placement->requestAdArray(deviceId);
}

void TamblinIconAdController::firstRequestAd(const std::string& deviceId)
{
    if (!_placement || deviceId.empty()) return;
    TamblinFile::getInstance()->setDeviceId(deviceId);
    _placement->requestAdArray(deviceId);
}

IconCcbiPathData TamblinIconAdController::getNextIconPath()
{
    if (!_placement) return {};
    for (int tries = 0;;) {
        ++_curIconIndex;
        if (_curIconIndex >= _placement->getAdMaxNum()) _curIconIndex = 0;
        IconCcbiPathData icon = _placement->getIconCcbiPath(_curIconIndex);
        if (icon.adIndex != -1 || ++tries >= _placement->getAdMaxNum()) return icon;
    }
}

json11::Json TamblinIconAdController::getAdResData()
{
    return _placement ? _placement->getAdResData(_curIconIndex) : json11::Json();
}

void TamblinIconAdController::showAd()
{
    if (_placement) _placement->showAd(_curIconIndex);
}

void TamblinIconAdController::clickAd()
{
    if (_placement) _placement->clickAd(_curIconIndex);
}
