/*
 * Turns ad, level and app happenings into small records of JSON values and passes each to one
 * observer within the same call. Every record carries an "id" for its kind, and the methods differ
 * in the fields they add before ending in _addOneLog(). With no observer set, the record is
 * dropped. The country is the one value persisted here, so that a repeat makes no new record, even
 * after a restart.
 */
#include "AdWorthLogSender.h"

#include <cstring>
#include <new>

#include "base/UserDefault.h"

using json11::Json;

namespace ad {

namespace {

AdWorthLogSender* s_instance = nullptr;

// A function-local static is built on first use, so an observer can be set before the sender
// exists. It lives apart from the singleton and stays set after destroyInstance().
AdWorthLogSender::RecordObserver& observer()
{
    static AdWorthLogSender::RecordObserver value;
    return value;
}

} // namespace

AdWorthLogSender* AdWorthLogSender::getInstance()
{
    if (s_instance) return s_instance;
    auto* sender = new (std::nothrow) AdWorthLogSender();
    if (!sender) return nullptr;
    sender->init();
    s_instance = sender;
    return s_instance;
}

void AdWorthLogSender::destroyInstance()
{
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

void AdWorthLogSender::setRecordObserver(RecordObserver value)
{
    // One observer at a time: a new one replaces the last.
    observer() = std::move(value);
}

bool AdWorthLogSender::init()
{
    _queue.clear();
    return true;
}

void AdWorthLogSender::_addOneLog(Record& record)
{
    if (observer()) observer()(record);
}

void AdWorthLogSender::onAdWorthCountryGot(const std::string& country)
{
    fenmo2d::UserDefault* store = fenmo2d::UserDefault::getInstance();
    const std::string stored = store->getStringForKey(kKeyLastCountry, "");
    // With "US" stored, another "US" ends here, while "DE" is stored and logged. An empty store
    // lets any country through, including the first one.
    if (!stored.empty() && std::strcmp(stored.c_str(), country.c_str()) == 0) return;
    Record record{{"id", Json(AD_WORTH_LOG_ID_COUNTRY)}, {"country", Json(country)}};
    // Stored before the hand-over, so an observer that reports the same country again from inside
    // its call causes no second record. The country counts as reported even when no observer is
    // set.
    store->setStringForKey(kKeyLastCountry, country);
    store->flush();
    _addOneLog(record);
}

void AdWorthLogSender::onLevelStart(int levelId)
{
    Record record{{"id", Json(AD_WORTH_LOG_ID_LEVEL_START)}, {"level_id", Json(levelId)}};
    _addOneLog(record);
}

void AdWorthLogSender::onAdLoadSuccessed(const std::string& adId)
{
    Record record{{"id", Json(AD_WORTH_LOG_ID_AD_LOAD)}, {"ad_id", Json(adId)}, {"result", Json(1)}};
    _addOneLog(record);
}

void AdWorthLogSender::onAdLoadFailed(const std::string& adId, bool failureFlag, const std::string& message)
{
    // The result is 1 for a load that worked, 2 for a failure with the flag set and 3 for one
    // without it. The message goes along with 3 alone.
    Record record{{"id", Json(AD_WORTH_LOG_ID_AD_LOAD)}, {"ad_id", Json(adId)}, {"result", Json(failureFlag ? 2 : 3)}};
    if (!failureFlag) record["err_msg"] = Json(message);
    _addOneLog(record);
}

void AdWorthLogSender::onAdShouldShow_Banner()
{
    // "ad_type" tells the two should-show records apart, as they share one id: 1 for a banner, 2
    // for an interstitial.
    Record record{{"id", Json(AD_WORTH_LOG_ID_AD_SHOULD_SHOW)}, {"ad_type", Json(1)}};
    _addOneLog(record);
}

void AdWorthLogSender::onAdShouldShow_Interstitial()
{
    Record record{{"id", Json(AD_WORTH_LOG_ID_AD_SHOULD_SHOW)}, {"ad_type", Json(2)}};
    _addOneLog(record);
}

void AdWorthLogSender::onAdShow(const std::string& adId)
{
    Record record{{"id", Json(AD_WORTH_LOG_ID_AD_SHOW)}, {"ad_id", Json(adId)}};
    _addOneLog(record);
}

void AdWorthLogSender::onAdClicked(const std::string& adId)
{
    Record record{{"id", Json(AD_WORTH_LOG_ID_AD_CLICK)}, {"ad_id", Json(adId)}};
    _addOneLog(record);
}

void AdWorthLogSender::onAdSourceGot(const std::string& api, const std::string& channel,
                                     const std::string& subChannelFrom, const std::string& subChannelCreative,
                                     const std::string& country, float price, const std::string& info)
{
    // The price is widened from float to double, so 0.1f is recorded as about 0.1000000015;
    // compare it with a tolerance.
    Record record{{"id", Json(AD_WORTH_LOG_ID_AD_SOURCE)},
                  {"api", Json(api)},
                  {"channel", Json(channel)},
                  {"sub_channel_from", Json(subChannelFrom)},
                  {"sub_channel_creative", Json(subChannelCreative)},
                  {"country", Json(country)},
                  {"price", Json(static_cast<double>(price))},
                  {"info", Json(info)}};
    _addOneLog(record);
}

void AdWorthLogSender::onAppResume()
{
    Record record{{"id", Json(AD_WORTH_LOG_ID_APP_RESUME)}};
    _addOneLog(record);
}

void AdWorthLogSender::onAppPause()
{
    Record record{{"id", Json(AD_WORTH_LOG_ID_APP_PAUSE)}};
    _addOneLog(record);
}

void AdWorthLogSender::onGotIPAndServerTime(const std::string& ip, int)
{
    Record record{{"id", Json(AD_WORTH_LOG_ID_IP)}, {"ip", Json(ip)}};
    _addOneLog(record);
}

} // namespace ad
