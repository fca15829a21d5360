#pragma once

#include <string>
#include <vector>

#include "GTDataRecord.h"

namespace gtuser2 {

// One purchase (amount and product), queued for the tracking's purchase upload.
class GTDataPurchase : public GTDataRecord
{
  public:
    static constexpr const char* kAutoIndexKey = "user_data_gt_autIndex_purchase_202";

    // A new record in the autorelease pool, with the next purchase auto index.
    static GTDataPurchase* create(int pltid, int pid, float pm, const std::vector<int>& gais, int ci1,
                                  int ci2, int lsl, int cdi, int playSeconds, int flt);
    // A record read back from its JSON text (no index drawn); null when the text does not parse.
    static GTDataPurchase* create(const std::string& text);

    void init(int pltid, int pid, float pm, const std::vector<int>& gais, int ci1, int ci2, int lsl, int cdi,
              int playSeconds, int flt);
    bool init(const std::string& text);
    static int _newAutoIndex() { return newAutoIndex(kAutoIndexKey); }

    float pm = 0.f;

  private:
    GTDataPurchase() = default;
    void addKindMember(json11::Json::object& object) const override
    {
        object["pm"] = static_cast<double>(pm);
    }
};

} // namespace gtuser2
