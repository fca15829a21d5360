#pragma once

#include <string>
#include <vector>

#include "GTDataRecord.h"

namespace gtuser2 {

// One change of a prop's count, queued for the tracking's prop upload.
class GTDataProp : public GTDataRecord
{
  public:
    static constexpr const char* kAutoIndexKey = "user_data_gt_autIndex_prop_202";

    // A new record in the autorelease pool, with the next prop auto index.
    static GTDataProp* create(int pltid, int pid, int pc, const std::vector<int>& gais, int ci1, int ci2,
                              int lsl, int cdi, int playSeconds, int flt);
    // A record read back from its JSON text (no index drawn); null when the text does not parse.
    static GTDataProp* create(const std::string& text);

    void init(int pltid, int pid, int pc, const std::vector<int>& gais, int ci1, int ci2, int lsl, int cdi,
              int playSeconds, int flt);
    bool init(const std::string& text);
    static int _newAutoIndex() { return newAutoIndex(kAutoIndexKey); }

    int pc = 0;

  private:
    GTDataProp() = default;
    void addKindMember(json11::Json::object& object) const override { object["pc"] = pc; }
};

} // namespace gtuser2
