/*
 * Keeps one placement behind a singleton made on first use; a device id, stored earlier or handed
 * in later, sets off its request.
 */
#include "TamblinTableViewAdController.h"

#include <new>

#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"

namespace {

TamblinTableViewAdController*& instance()
{
    static TamblinTableViewAdController* controller = nullptr;
    return controller;
}

} // namespace

TamblinTableViewAdController* TamblinTableViewAdController::getInstance()
{
    if (!instance()) instance() = new (std::nothrow) TamblinTableViewAdController();
    return instance();
}

void TamblinTableViewAdController::destroyInstance()
{
    delete instance();
    instance() = nullptr;
}

void TamblinTableViewAdController::init(const std::string& placementId)
{
    const std::string deviceId = TamblinFile::getInstance()->getDeviceId();
    TamblinTool::AdLog("TamblinTableViewAdController_deviceId:%s", deviceId.c_str());
    // The reset deletes the earlier TamblinAd, so a pointer from getTamblin() is good only until
    // the next init.
    _placement.reset(new (std::nothrow) TamblinAd(placementId));
    if (_placement && !deviceId.empty()) _placement->requestAdArray(deviceId);
}

void TamblinTableViewAdController::firstRequestAd(const std::string& deviceId)
{
    // The check comes before the store, so an id that arrives ahead of init is not kept either.
    if (!_placement || deviceId.empty()) return;
    TamblinFile::getInstance()->setDeviceId(deviceId);
    _placement->requestAdArray(deviceId);
}
