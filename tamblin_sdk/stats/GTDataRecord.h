#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "json11.hpp"

namespace gtuser2 {

// What a prop record and a purchase record of the tracking share: the
// caller's values, the day index, play minutes, first login, the highest
// level, time-zone hour and time at creation, and an auto index drawn from
// the kind's own stored counter. "gais" lists the auto indexes of the item
// records that belong to this one. Fixed at creation.
class GTDataRecord : public fenmo2d::Ref
{
  public:
    // The JSON of the record: its members, the kind's third member, and the
    // device id and random user id read now.
    json11::Json::object toJson() const;

    int pltid = 0;
    int pid = 0;
    std::vector<int> gais;
    int ci1 = 0;
    int ci2 = 0;
    int lsl = 0;
    int cdi = 0;
    // Play time in whole minutes.
    int ptm = 0;
    int flt = 0;
    int cml = 0;
    int lth = 0;
    int pt = 0;
    int ai = 0;

  protected:
    GTDataRecord() = default;

    void initValues(int pltid, int pid, const std::vector<int>& gais, int ci1, int ci2, int lsl, int cdi,
                    int playSeconds, int flt, const char* autoIndexKey);
    // The shared members of a record's text; false when it does not parse as an object.
    bool initText(const std::string& text, json11::Json& parsed);
    // The kind's third member, added to toJson().
    virtual void addKindMember(json11::Json::object& object) const = 0;
    // Reads the stored counter under key, adds 1, stores and returns it.
    static int newAutoIndex(const char* key);
    // A new record handed to the autorelease pool when filled; destroyed (null) when not.
    static GTDataRecord* adopt(GTDataRecord* record, bool filled);
};

} // namespace gtuser2
