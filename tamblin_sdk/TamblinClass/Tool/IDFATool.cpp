#include "IDFATool.h"

#include <new>
#include <utility>

#include "base/Director.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"

namespace {

IDFATool* s_instance = nullptr;

fenmo2d::Scheduler* scheduler()
{
    return fenmo2d::Director::getInstance()->getScheduler();
}

} // namespace

IDFATool* IDFATool::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) IDFATool();
    return s_instance;
}

void IDFATool::destroyInstance()
{
    if (!s_instance) return;
    s_instance->stopChecks();
    s_instance->release();
    s_instance = nullptr;
}

std::string IDFATool::getIDFAForUnity() const
{
    return fenmo2d::UserDefault::getInstance()->getStringForKey(kKeyIdfa);
}

void IDFATool::getIdfa(Callback callback)
{
    const std::string idfa = getIDFAForUnity();
    if (!idfa.empty()) {
        if (callback) callback(idfa);
        return;
    }
    _waiting.push_back(std::move(callback));
    if (!scheduler()->isScheduled(kCheckKey, this)) {
        scheduler()->schedule([this](float dt) { check(dt); }, this, kCheckIntervalSec,
                              fenmo2d::Scheduler::REPEAT_FOREVER, 0.0f, false, kCheckKey);
    }
}

void IDFATool::check(float)
{
    const std::string idfa = getIDFAForUnity();
    if (!idfa.empty()) {
        stopChecks();
        callWaiting(idfa);
        return;
    }
    if (++_emptyChecks >= kMaxEmptyChecks) {
        stopChecks();
        callWaiting("");
    }
}

void IDFATool::stopChecks()
{
    scheduler()->unscheduleAllForTarget(this);
}

void IDFATool::callWaiting(const std::string& idfa)
{
    std::vector<Callback> waiting;
    waiting.swap(_waiting);
    for (const Callback& callback : waiting) {
        if (callback) callback(std::string(idfa));
    }
}
