/*
 * Reports ad clicks and ad shows through the shared HTTP gateway, with the lasting counters and
 * sent marks kept in TamblinFile. A sent mark moves only in a reply handler that sees the server's
 * confirmation, so a report that gets none is tried again at a later click or show. The in-flight
 * flag and the per-page counts live in the instance and start afresh with a new one.
 */
#include "TamblinAdStatistics.h"

#include <new>

#include "CompactJson.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"

namespace {

TamblinAdStatistics* s_instance = nullptr;

} // namespace

TamblinAdStatistics* TamblinAdStatistics::getInstance()
{
    // Without memory this returns null instead of throwing, and the next call tries again.
    if (!s_instance) s_instance = new (std::nothrow) TamblinAdStatistics();
    return s_instance;
}

void TamblinAdStatistics::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void TamblinAdStatistics::sendAdVipUser()
{
    TamblinFile* file = TamblinFile::getInstance();
    // With 9 clicks stored this returns; with 10 it goes on. The in-flight test covers the time
    // between sending and the reply, when the stored sent mark is not yet set.
    if (_vipInFlight || file->getAdVipUserSend() || file->getTotalInterstitialAdClickNum() <= kVipClicksAbove)
        return;
    const std::string data = toCompactJson(
        json11::Json::object{{"gghm", file->getDeviceId()}, {"pn", TamblinPlatform::getPackageName()}});
    TamblinTool::AdLog("sendAdVipUser_data_decrypt:%s", data.c_str());
    const std::string scrambled = TamblinTool::getInstance()->encrypt(data);
    TamblinTool::AdLog("sendAdVipUser_data_encrypt:%s", scrambled.c_str());
    // Set before the send, so that a reply handled inside the call itself could still clear it
    // afterwards.
    _vipInFlight = true;
    TamblinNet::getInstance()->sendHttp(
        NET_ACT_AD_VIP_USER, scrambled,
        [](const std::string& reply) {
            TamblinTool::AdLog("responseStr:%s", reply.c_str());
            // The reply can come after destroyInstance, so the handler looks the instance up again
            // and captures no pointer to it.
            if (s_instance) s_instance->_vipInFlight = false;
            const json11::Json value = parseJsonOrNull(reply);
            // Any other reply leaves the sent mark unset while the flag above is already cleared,
            // so the next click may report again.
            if (value["status"].is_number() && value["status"].number_value() == 1)
                TamblinFile::getInstance()->setAdVipUserSend();
        },
        1, 5);
}

void TamblinAdStatistics::sendAdPositionShow(const std::string& page)
{
    if (!_open) return;
    TamblinFile* file = TamblinFile::getInstance();
    TamblinTool* tool = TamblinTool::getInstance();
    const std::string package = UrlEncodeHelper::url_encode(TamblinPlatform::getPackageName());

    const int day = tool->getIntervalDayForFirstLaunch();
    // The current show is counted and stored before the day is compared, so it is kept whether or
    // not anything is sent.
    const int shows = file->getAdShowForDay(day) + 1;
    file->setAdShowForDay(day, shows);
    const int last = file->getLastSendAdShowDay();
    TamblinTool::AdLog("【AdShow】游戏第%d天,广告展示%d次,上次发送数据第%d天", day, shows, last);
    // A stored day of 0 means nothing to report yet, and only the day is noted. With day 2 stored,
    // a show on day 3 sends day 2's total with spareDay=2, and a reply of "1" moves the mark to 3.
    // Until that reply, further shows on day 3 send the total again.
    if (last == 0) {
        TamblinTool::AdLog("不需要发送数据：第一天不发送数据");
        file->setLastSendAdShowDay(day);
    } else if (last == day) {
        TamblinTool::AdLog("不需要发送数据：当前天之发送上一天数据");
    } else {
        const int times = file->getAdShowForDay(last);
        const std::string query =
            "packname=" + package + "&times=" + std::to_string(times) + "&spareDay=" + std::to_string(last);
        TamblinTool::AdLog("【AdShow】发送每天广告展示数据,第%d天，广告展示数：%d", last, times);
        TamblinNet::getInstance()->sendHttp(
            NET_ACT_AD_POSITION_SHOW_DAY, query,
            [last, day](const std::string& reply) {
                if (reply != "1") return;
                TamblinTool::AdLog("【AdShow】每天广告展示数据发送成功,上次发送数据天数变化%d=>%d", last,
                                   day);
                TamblinFile::getInstance()->setLastSendAdShowDay(day);
            },
            1, 5);
    }

    // A page seen for the first time starts from 0 in the map, so its first show is sent as
    // "page_1" and its second as "page_2".
    const std::string pos = page + "_" + std::to_string(++_pageShows[page]);
    TamblinTool::AdLog("【AdShow】发送广告位置%s", pos.c_str());
    TamblinNet::getInstance()->sendHttp(
        NET_ACT_AD_POSITION_SHOW, "packname=" + package + "&pos=" + UrlEncodeHelper::url_encode(pos),
        [pos](const std::string& reply) {
            if (reply == "1") TamblinTool::AdLog("【AdShow】发送广告位置%s成功", pos.c_str());
        },
        1, 5);
}
