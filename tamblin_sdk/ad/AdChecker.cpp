/*
 * Builds the level, launch-day and show-gap checks and answers each one from a live singleton at
 * the moment of asking. Every create() goes through one template that allocates the checker,
 * stores its threshold through init and hands it to the autorelease pool, so a caller that keeps a
 * checker must retain it.
 */
#include "AdChecker.h"

#include <new>

#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdGlobalData.h"
#include "base/Clock.h"

namespace ad {

namespace {

template <class T, class V> T* createChecker(V value)
{
    T* checker = new (std::nothrow) T();
    if (!checker) return nullptr;
    checker->init(value);
    checker->autorelease();
    return checker;
}

} // namespace

AdLevelChecker* AdLevelChecker::create(int minLevel)
{
    return createChecker<AdLevelChecker>(minLevel);
}

bool AdLevelChecker::init(int minLevel)
{
    _minLevel = minLevel;
    return true;
}

bool AdLevelChecker::check()
{
    return TamblinFile::getInstance()->getMaxLevel() >= _minLevel;
}

AdLaunchDayChecker* AdLaunchDayChecker::create(int minDay)
{
    return createChecker<AdLaunchDayChecker>(minDay);
}

bool AdLaunchDayChecker::init(int minDay)
{
    _minDay = minDay;
    return true;
}

bool AdLaunchDayChecker::check()
{
    return TamblinTool::getInstance()->getIntervalDayForFirstLaunch() >= _minDay;
}

AdInterstitialShowGapChecker* AdInterstitialShowGapChecker::create(int gapSeconds)
{
    return createChecker<AdInterstitialShowGapChecker>(gapSeconds);
}

bool AdInterstitialShowGapChecker::init(int gapSeconds)
{
    _gapMs = static_cast<int64_t>(gapSeconds) * 1000;
    return true;
}

// With a gap of 30, _gapMs is 30000: after a close at 100000 the check fails at 129999 and passes
// at 130000.
bool AdInterstitialShowGapChecker::check()
{
    return fenmo2d::Clock::nowMs() - AdGlobalData::getInstance()->getLastInterstitialShowTime() >= _gapMs;
}

} // namespace ad
