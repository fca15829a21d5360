#pragma once

#include <cstddef>
#include <string>

#include "AdSource.h"
#include "base/Ref.h"

namespace adsource {

// The install-source store in the engine settings store: the last record of
// each origin, the current (highest-priority) record, the request-finished
// flags of the origins, the ignore-report flag, the log-synched flag and a
// short diagnostic trail. Every write is flushed at once. Main thread only.
class AdSourceData : public fenmo2d::Ref
{
  public:
    static constexpr const char* kKeyRequestFinished = "asd213_c1";
    static constexpr const char* kKeySource = "asd213_b1";
    static constexpr const char* kKeyMaxPrioritySource = "asd213_z1";
    static constexpr const char* kKeyIgnoreS2SSent = "asd213_a1";
    static constexpr const char* kKeyLogSynched = "asd213_d1";
    static constexpr const char* kKeyLogs = "adsource_logs2";

    // The trail takes no entry once it holds this many bytes.
    static constexpr size_t kMaxLogBytes = 2000;
    // A two-part entry longer than this is cut to kMaxLogEntryBytes - 1 bytes and "_cutted".
    static constexpr size_t kMaxLogEntryBytes = 500;
    static constexpr const char* kLogSeparator = "@@_@@";
    static constexpr const char* kLogTagSeparator = "@_@";
    static constexpr const char* kLogCutMark = "_cutted";

    static AdSourceData* getInstance();
    // Tests only: drops the singleton (the stored values stay).
    static void destroyInstance();

    static std::string _key_isSourceReuestFinished(int type);
    bool isSourceRequestFinished(int type) const;
    void setSourceReuestFinished(int type);

    // Stores the record as the last one of its origin.
    void saveAdSource(const AdSource* source);
    // A new autoreleased record read from the origin's key; the empty record
    // when nothing readable is stored there.
    AdSource* getSource(int type) const;
    void saveMaxPrioritySource(const AdSource* source);
    AdSource* getMaxPrioritySource() const;

    bool isIgnoreS2SRequestSent() const;
    void onIgnoreS2SRequestSent();

    bool isLogSynched() const;
    void setLogSynched(bool synched);

    std::string getSourceLogString() const;
    // Appends one entry unless the trail already holds kMaxLogBytes; the log
    // then counts as not synched.
    void addAndSaveLog(const std::string& entry);
    void addAndSaveLog(const std::string& tag, const std::string& text);

  private:
    AdSourceData() = default;
    static AdSource* readSource(const std::string& key);
    static void writeSource(const std::string& key, const AdSource* source);
};

} // namespace adsource
