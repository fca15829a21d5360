#include "GTDataPurchase.h"

#include <new>

#include "NumberCasts.h"

namespace gtuser2 {

GTDataPurchase* GTDataPurchase::create(int pltid, int pid, float pm, const std::vector<int>& gais, int ci1,
                                       int ci2, int lsl, int cdi, int playSeconds, int flt)
{
    auto* record = new (std::nothrow) GTDataPurchase();
    if (record) record->init(pltid, pid, pm, gais, ci1, ci2, lsl, cdi, playSeconds, flt);
    return static_cast<GTDataPurchase*>(adopt(record, true));
}

GTDataPurchase* GTDataPurchase::create(const std::string& text)
{
    auto* record = new (std::nothrow) GTDataPurchase();
    return static_cast<GTDataPurchase*>(adopt(record, record && record->init(text)));
}

void GTDataPurchase::init(int pltidValue, int pidValue, float pmValue, const std::vector<int>& gaisValue,
                          int ci1Value, int ci2Value, int lslValue, int cdiValue, int playSeconds,
                          int fltValue)
{
    pm = pmValue;
    initValues(pltidValue, pidValue, gaisValue, ci1Value, ci2Value, lslValue, cdiValue, playSeconds, fltValue,
               kAutoIndexKey);
}

bool GTDataPurchase::init(const std::string& text)
{
    json11::Json parsed;
    if (!initText(text, parsed)) return false;
    pm = narrowToFloat(parsed["pm"].number_value());
    return true;
}

} // namespace gtuser2
