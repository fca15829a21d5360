/*
 * Decides whether an upload of a given kind may go out now, from the engine's clock, the time of
 * the kind's last success and the day of the first launch. The instance method looks up the stored
 * numbers and passes them to the static rule, which keeps no state. A sender asks isSendCheckOk
 * before the upload and calls onSendSuccess once it has succeeded; a failed upload that is not
 * recorded starts no new spacing.
 */
#include "ServerSendController.h"

#include <new>
#include <utility>

#include "TamblinFile.h"
#include "ad/AdUtils.h"
#include "base/Clock.h"

namespace {

ServerSendController* s_instance = nullptr;

ServerSendController::AdShowingSource& adShowingSource()
{
    static ServerSendController::AdShowingSource source;
    return source;
}

int64_t nowSec()
{
    return static_cast<int64_t>(fenmo2d::Clock::time());
}

} // namespace

void ServerSendController::setAdShowingSource(AdShowingSource source)
{
    adShowingSource() = std::move(source);
}

ServerSendController* ServerSendController::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) ServerSendController();
    return s_instance;
}

void ServerSendController::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

ServerSendController::ServerSendController() : _adShowing(adShowingSource())
{
    _lastSuccess[SERVER_TYPE_RETAINED] = 0;
    _lastSuccess[SERVER_TYPE_GT_USER] = 0;
    _firstLaunchSec = TamblinFile::getInstance()->getFirstLaunchSec();
    _firstLaunchDay = _firstLaunchSec / kSecondsPerDay;
}

bool ServerSendController::isSendCheckOk(SERVER_TYPE type)
{
    const auto found = _lastSuccess.find(type);
    const int64_t last = found == _lastSuccess.end() ? 0 : found->second;
    return isSendCheckOk(last, _firstLaunchSec, _firstLaunchDay, nowSec());
}

bool ServerSendController::isSendCheckOk(int64_t lastSuccess, int64_t /*firstLaunchSec*/,
                                         int64_t firstLaunchDay, int64_t now)
{
    if (lastSuccess == 0) return true;
    // Both terms are whole UTC days, so the day changes at midnight UTC and not 24 hours after the
    // launch: a first launch at second 86399 is on day 0, and one second later the difference is
    // already 1.
    const int64_t day = now / kSecondsPerDay - firstLaunchDay;
    const int64_t elapsed = now - lastSuccess;
    if (day < 0) return false;
    if (day < kFreeDays) return true;
    if (day < kLongSpacingFromDay) return elapsed >= kShortSpacingSec;
    return elapsed >= kLongSpacingSec;
}

void ServerSendController::onSendSuccess(SERVER_TYPE type)
{
    _lastSuccess[type] = nowSec();
}

void ServerSendController::resetAllOnPause()
{
    bool adShowing = false;
    if (_adShowing) {
        adShowing = _adShowing();
    } else {
        adShowing = ad::AdUtils::shared()->getAdShowing();
    }
    // Leaving the times alone keeps the spacing in force across a pause under an interstitial.
    // After any other pause the zeros let the next check pass at once.
    if (adShowing) return;
    for (auto& entry : _lastSuccess)
        entry.second = 0;
}
