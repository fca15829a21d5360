/*
 * Measures play time as a stored total plus the stretch since _clockStart. Pausing banks that
 * stretch and resuming moves the start mark, so the gap in between is left out. Level and banner
 * durations are differences between two readings of this total.
 */
#include "AdTimeCountUtils.h"

#include <climits>
#include <new>

#include "ad/AdLinks.h"
#include "base/Clock.h"
#include "base/UserDefault.h"

namespace ad {

namespace {

AdTimeCountUtils* s_instance = nullptr;

int64_t now()
{
    return static_cast<int64_t>(fenmo2d::Clock::time());
}

int clampToInt(int64_t v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

AdTimeCountUtils* AdTimeCountUtils::getInstance()
{
    if (!s_instance) {
        s_instance = new (std::nothrow) AdTimeCountUtils();
        // Without a start mark _clockStart would be 0 and the whole clock value would count as
        // play time.
        if (s_instance) s_instance->setInGameTimeStart();
    }
    return s_instance;
}

void AdTimeCountUtils::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

int64_t AdTimeCountUtils::setInGameTimeStart()
{
    _clockStart = now();
    return _clockStart;
}

int64_t AdTimeCountUtils::getInGameTimeTotal()
{
    // The member stays -1 while the store has no value, so the store is asked again next time.
    if (_storedTotal < 0) _storedTotal = fenmo2d::UserDefault::getInstance()->getIntegerForKey(kSaveKey, -1);
    return _storedTotal < 0 ? 0 : _storedTotal;
}

int64_t AdTimeCountUtils::getInGameTimeTotalNow()
{
    return getInGameTimeTotal() + now() - _clockStart;
}

void AdTimeCountUtils::addInGameTimeTotal(int64_t seconds)
{
    _storedTotal = getInGameTimeTotal() + seconds;
    fenmo2d::UserDefault* store = fenmo2d::UserDefault::getInstance();
    store->setIntegerForKey(kSaveKey, clampToInt(_storedTotal));
    store->flush();
}

// With 100 stored and a start of 1000, a pause at 1060 stores 160; after a resume at 1500, the
// total at 1510 is 170.
void AdTimeCountUtils::onAppPause()
{
    const int64_t t = now();
    addInGameTimeTotal(t - _clockStart);
    _clockStart = t;
    _paused = true;
}

void AdTimeCountUtils::onAppResume()
{
    // Without a pause, restarting the clock would drop the stretch not yet banked.
    if (!_paused) return;
    _clockStart = now();
    _paused = false;
}

void AdTimeCountUtils::setLevelStartTime()
{
    _levelStart = clampToInt(getInGameTimeTotalNow());
}

void AdTimeCountUtils::countLevelStartTime()
{
    const int d = clampToInt(getInGameTimeTotalNow() - _levelStart);
    if (d > kMinLevelSeconds) _lastLevelTime = d;
    // A clock set back can make the duration negative; it is then reported, and the last level
    // time stays.
    if (d < 0) AdLinks::analyticsFacebookBannerBid(_levelStart, d);
}

int AdTimeCountUtils::getLastLevelTime() const
{
    return _lastLevelTime > 0 ? _lastLevelTime : kDefaultLevelSeconds;
}

void AdTimeCountUtils::setFacebookShowTime(bool on)
{
    _bannerShowing = on;
    _bannerStart = on ? clampToInt(getInGameTimeTotalNow()) : 0;
}

int AdTimeCountUtils::getFacebookShowTime()
{
    if (!_bannerShowing) return kNotShowingSeconds;
    return clampToInt(getInGameTimeTotalNow() - _bannerStart);
}

} // namespace ad
