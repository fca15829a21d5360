/*
 * Gives each test its own output directory, clocks, Java int store and neighbours, and takes them
 * all down again afterwards. The clocks, Java methods and hooks installed by SetUp point into the
 * fixture object, so TearDown has to remove them before that object goes. In between, time moves
 * only through step, and the calls to the Java ad layer are read back from JniHelper's log.
 */
#include "ad_fixture.h"

#include <cmath>

#include "TamblinClass/Tool/SQLiteManager.h"
#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "ad/AdAdapter.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdUtils.h"
#include "stats/AdWorthStatistic.h"
#include "stats/LevelActionStatistics.h"
#include "stats/TamblinAdStatistics.h"

namespace ad_test {

void AdTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name make the path unique; deleting it first keeps files of an earlier run
    // from being read as saved state.
    dir = std::string(PLUMORA_TEST_OUT) + "/ad/" + info->test_suite_name() + "." + info->name() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    fenmo2d::UserDefault::destroyInstance();
    fenmo2d::FileUtils::getInstance()->setWritablePath(dir);

    fenmo2d::Clock::setWallClock([this] { return wall; });
    fenmo2d::Clock::setMonotonicClock([this] { return monotonic; });
    fenmo2d::JniHelper::clearRegistry();
    // Returns the caller's default for a key that was never stored: asking for "k" with default 7
    // gives 7, and after setIntForKey("k", 3) it gives 3.
    fenmo2d::JniHelper::registerStaticMethod(
        "a/a/a/platform", "getIntForKey", "(Ljava/lang/String;I)I", [this](const std::vector<JniValue>& a) {
            auto it = javaInts.find(a[0].asString());
            return JniValue(it == javaInts.end() ? a[1].asInt() : it->second);
        });
    fenmo2d::JniHelper::registerStaticMethod("a/a/a/platform", "setIntForKey", "(Ljava/lang/String;I)V",
                                             [this](const std::vector<JniValue>& a) {
                                                 javaInts[a[0].asString()] = a[1].asInt();
                                                 return JniValue();
                                             });
    // Comes after the int store is registered, so that what is read from the Java side comes from
    // this test's javaInts.
    TamblinFile::getInstance()->reload();
    TamblinTool::SetLogMode(true);
    ad::AdLinks::setHooks(links.hooks());
}

void AdTest::TearDown()
{
    // The ad layer goes first, while the fake links, clocks and Java methods still stand, so
    // anything called during destruction still finds them.
    ad::AdUtils::destroyInstance();
    ad::AdConditionGameResume::destroyInstance();
    ad::AdWorthStatistic::destroyInstance();
    ad::AdBidderFactory::destroyInstance();
    ad::AdAdapterFactory::destroyInstance();
    ad::AdGlobalData::destroyInstance();
    ad::AdTimeCountUtils::destroyInstance();
    // What the ad layer reached of the statistics.
    TamblinAdStatistics::destroyInstance();
    LevelActionStatistics::destroyInstance();
    SQLiteManager::destroyInstance();
    ad::AdLinks::setHooks({});
    TamblinServerConfig::destroyInstance();
    TamblinServerConfig::setHooks({});
    fenmo2d::AutoreleasePool::getInstance()->clear();
    fenmo2d::Director::destroyInstance();
    TamblinTool::SetLogMode(false);
    fenmo2d::JniHelper::clearRegistry();
    // This object is reloaded, not destroyed, and only once the registry is empty, so that it no
    // longer draws on this test's javaInts.
    TamblinFile::getInstance()->reload();
    fenmo2d::Clock::resetToSystem();
    fenmo2d::UserDefault::destroyInstance();
    fenmo2d::FileUtils::destroyInstance();
}

void AdTest::step(double seconds)
{
    fenmo2d::Scheduler* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    // step(2.5) runs as 1, 1 and 0.5 seconds, with three scheduler updates and 2500 ms on the
    // monotonic clock. Both clocks move before the update, so callbacks already see the new time.
    // Zero or negative input does nothing, and a remainder of 1e-9 or less is dropped.
    while (seconds > 1e-9) {
        const double dt = std::min(seconds, 1.0);
        wall += dt;
        monotonic += static_cast<int64_t>(std::llround(dt * 1000.0));
        scheduler->update(static_cast<float>(dt));
        seconds -= dt;
    }
}

void AdTest::installJavaAdLayer()
{
    struct Method
    {
        const char* name;
        const char* signature;
    };
    // Overloads are separate entries: initPlatformAdpters is listed with two signatures, and each
    // must be registered to be found.
    static const Method kMethods[] = {
        {"init", "(Ljava/lang/String;Ljava/lang/String;I)V"},
        {"initPlatformAdpters", "(ILjava/lang/String;)V"},
        {"initPlatformAdpters", "(ILjava/lang/String;Ljava/lang/String;)V"},
        {"preload", "(Ljava/lang/String;)V"},
        {"show", "(Ljava/lang/String;)V"},
        {"showBanner", "(Ljava/lang/String;)V"},
        {"hideBanner", "(Ljava/lang/String;)V"},
        {"bidQueryPrice", "(Ljava/lang/String;)V"},
        {"bidNotifyWin", "(Ljava/lang/String;F)V"},
        {"bidNotifyLoss", "(Ljava/lang/String;F)V"},
        {"destructCallback", "(Ljava/lang/String;)V"},
        {"nativeAdShow", "(Ljava/lang/String;)V"},
        {"nativeAdClicked", "(Ljava/lang/String;)V"},
        {"nativeAdClosed", "(Ljava/lang/String;)V"},
        {"nativeAdChoiceClicked", "(Ljava/lang/String;)V"},
        {"showWithAlpha", "(Ljava/lang/String;F)V"},
        {"preInit_vungle", "(Ljava/lang/String;Ljava/lang/String;)V"},
    };
    for (const Method& m : kMethods) {
        fenmo2d::JniHelper::registerStaticMethod(ad::AdPlatformUtils::kJavaClass, m.name, m.signature,
                                                 [](const std::vector<JniValue>&) { return JniValue(); });
    }
}

std::vector<std::string> AdTest::javaCalls() const
{
    std::vector<std::string> calls;
    // The dot ends the class name, so a class whose name merely begins the same way does not
    // match.
    const std::string prefix = std::string(ad::AdPlatformUtils::kJavaClass) + ".";
    for (const std::string& line : fenmo2d::JniHelper::callLog()) {
        if (line.rfind(prefix, 0) == 0) calls.push_back(line.substr(prefix.size()));
    }
    return calls;
}

// A bare "show" would also count showBanner and showWithAlpha; pass "show(" to count that method
// alone.
int AdTest::javaCount(const std::string& prefix) const
{
    int n = 0;
    for (const std::string& c : javaCalls())
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void AdTest::installToday()
{
    // Stored in whole minutes since the epoch: 1700000000 s becomes 28333333. It uses the fake
    // clock as it stands now, so earlier steps count.
    TamblinFile::getInstance()->setFirstLaunchMin(static_cast<int>(static_cast<int64_t>(wall) / 60));
}

ad::AdAdapter* AdTest::adapter(ad::AdType type, const std::string& key, const std::string& platform)
{
    return ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(type, key, key, platform);
}

} // namespace ad_test
