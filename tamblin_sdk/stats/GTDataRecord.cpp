#include "GTDataRecord.h"

#include "CompactJson.h"
#include "NumberCasts.h"
#include "TamblinClass/Tool/DeviceIdUtils.h"
#include "TamblinClass/Tool/StringFileUtils.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "base/UserDefault.h"

namespace gtuser2 {

void GTDataRecord::initValues(int pltidValue, int pidValue, const std::vector<int>& gaisValue, int ci1Value,
                              int ci2Value, int lslValue, int cdiValue, int playSeconds, int fltValue,
                              const char* autoIndexKey)
{
    pltid = pltidValue;
    pid = pidValue;
    ci1 = ci1Value;
    ci2 = ci2Value;
    lsl = lslValue;
    cdi = cdiValue;
    ptm = static_cast<int>(playSeconds / 60.0);
    flt = fltValue;
    cml = TamblinUserData::getInstance()->getMaxLevel();
    lth = TamblinPlatform::getLocalTimeZoneHour();
    pt = getTime();
    ai = newAutoIndex(autoIndexKey);
    gais = gaisValue;
}

bool GTDataRecord::initText(const std::string& text, json11::Json& parsed)
{
    parsed = parseJsonOrNull(text);
    if (!parsed.is_object()) return false;
    auto intOf = [&parsed](const char* key) { return clampToInt(parsed[key].number_value()); };
    pltid = intOf("pltid");
    pid = intOf("pid");
    ci1 = intOf("ci1");
    ci2 = intOf("ci2");
    lsl = intOf("lsl");
    cdi = intOf("cdi");
    ptm = intOf("ptm");
    flt = intOf("flt");
    cml = intOf("cml");
    lth = intOf("lth");
    pt = intOf("pt");
    ai = intOf("ai");
    gais.clear();
    for (const json11::Json& index : parsed["gais"].array_items())
        gais.push_back(clampToInt(index.number_value()));
    return true;
}

json11::Json::object GTDataRecord::toJson() const
{
    json11::Json::array indexes(gais.begin(), gais.end());
    json11::Json::object object{
        {"ai", ai},
        {"cdi", cdi},
        {"ci1", ci1},
        {"ci2", ci2},
        {"cml", cml},
        {"flt", flt},
        {"gais", indexes},
        {"lsl", lsl},
        {"lth", lth},
        {"pid", pid},
        {"pltid", pltid},
        {"pt", pt},
        {"ptm", ptm},
        {"deviceId", DeviceIdUtils::getDeviceId()},
        {"randomUUID", TamblinFile::getInstance()->getRandomUUID()},
    };
    addKindMember(object);
    return object;
}

int GTDataRecord::newAutoIndex(const char* key)
{
    fenmo2d::UserDefault* store = fenmo2d::UserDefault::getInstance();
    int index = store->getIntegerForKey(key, 0);
    addClamped(index, 1);
    store->setIntegerForKey(key, index);
    return index;
}

GTDataRecord* GTDataRecord::adopt(GTDataRecord* record, bool filled)
{
    if (!record) return nullptr;
    if (!filled) {
        delete record;
        return nullptr;
    }
    record->autorelease();
    return record;
}

} // namespace gtuser2
