#include "GTDataProp.h"

#include <new>

#include "NumberCasts.h"

namespace gtuser2 {

GTDataProp* GTDataProp::create(int pltid, int pid, int pc, const std::vector<int>& gais, int ci1, int ci2,
                               int lsl, int cdi, int playSeconds, int flt)
{
    auto* record = new (std::nothrow) GTDataProp();
    if (record) record->init(pltid, pid, pc, gais, ci1, ci2, lsl, cdi, playSeconds, flt);
    return static_cast<GTDataProp*>(adopt(record, true));
}

GTDataProp* GTDataProp::create(const std::string& text)
{
    auto* record = new (std::nothrow) GTDataProp();
    return static_cast<GTDataProp*>(adopt(record, record && record->init(text)));
}

void GTDataProp::init(int pltidValue, int pidValue, int pcValue, const std::vector<int>& gaisValue,
                      int ci1Value, int ci2Value, int lslValue, int cdiValue, int playSeconds, int fltValue)
{
    pc = pcValue;
    initValues(pltidValue, pidValue, gaisValue, ci1Value, ci2Value, lslValue, cdiValue, playSeconds, fltValue,
               kAutoIndexKey);
}

bool GTDataProp::init(const std::string& text)
{
    json11::Json parsed;
    if (!initText(text, parsed)) return false;
    pc = clampToInt(parsed["pc"].number_value());
    return true;
}

} // namespace gtuser2
