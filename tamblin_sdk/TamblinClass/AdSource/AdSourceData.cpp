/*
 * Keeps the install-source state in UserDefault: the getters read the store each time, and the
 * setters flush after writing. Sources are stored as compact JSON, one record per origin and one
 * for the highest priority; priorities are not compared here, so the caller decides what to save
 * as the highest. The log trail and its synched flag work as a pair: adding an entry clears the
 * flag, and setLogSynched sets it again.
 */
#include "AdSourceData.h"

#include <new>

#include "TamblinClass/Tool/StringFileUtils.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "stats/CompactJson.h"

using fenmo2d::UserDefault;
using json11::Json;

namespace adsource {

namespace {

AdSourceData* s_instance = nullptr;

UserDefault* store()
{
    return UserDefault::getInstance();
}

std::string originKey(const char* base, int type)
{
    // Origin 3 gets the base key followed by "_3". The enum numbers are thus part of the stored
    // keys, and renumbering them would detach existing records.
    return format("%s_%d", base, type);
}

} // namespace

AdSourceData* AdSourceData::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) AdSourceData();
    return s_instance;
}

void AdSourceData::destroyInstance()
{
    // The object is reference counted, so its reference is released and the object not deleted
    // directly.
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

std::string AdSourceData::_key_isSourceReuestFinished(int type)
{
    return originKey(kKeyRequestFinished, type);
}

bool AdSourceData::isSourceRequestFinished(int type) const
{
    return store()->getBoolForKey(_key_isSourceReuestFinished(type), false);
}

void AdSourceData::setSourceReuestFinished(int type)
{
    store()->setBoolForKey(_key_isSourceReuestFinished(type), true);
    store()->flush();
}

AdSource* AdSourceData::readSource(const std::string& key)
{
    AdSource* source = AdSource::create();
    if (!source) return nullptr;
    // A key never written reads as "{}", which initWithJsonObject accepts unchanged, so a first
    // run gets an empty record and no log line.
    const Json value = parseJsonOrNull(store()->getStringForKey(key, "{}"));
    if (!value.is_object()) {
        fenmo2d::log("AdSourceData: the record under \"%s\" is no JSON object; read as empty", key.c_str());
        return source;
    }
    if (!source->initWithJsonObject(value.object_items()))
        fenmo2d::log("AdSourceData: the record under \"%s\" lacks a member; read as empty", key.c_str());
    return source;
}

void AdSourceData::writeSource(const std::string& key, const AdSource* source)
{
    if (!source) return;
    store()->setStringForKey(key, toCompactJson(Json(source->toJson())));
    store()->flush();
}

void AdSourceData::saveAdSource(const AdSource* source)
{
    // The null check is needed here as well, because fromType is read before writeSource can test
    // the pointer.
    if (source) writeSource(originKey(kKeySource, source->fromType), source);
}

AdSource* AdSourceData::getSource(int type) const
{
    return readSource(originKey(kKeySource, type));
}

void AdSourceData::saveMaxPrioritySource(const AdSource* source)
{
    writeSource(kKeyMaxPrioritySource, source);
}

AdSource* AdSourceData::getMaxPrioritySource() const
{
    return readSource(kKeyMaxPrioritySource);
}

bool AdSourceData::isIgnoreS2SRequestSent() const
{
    return store()->getBoolForKey(kKeyIgnoreS2SSent, false);
}

void AdSourceData::onIgnoreS2SRequestSent()
{
    store()->setBoolForKey(kKeyIgnoreS2SSent, true);
    store()->flush();
}

bool AdSourceData::isLogSynched() const
{
    // True by default, unlike the other flags: with no entry written yet, nothing waits to be
    // uploaded.
    return store()->getBoolForKey(kKeyLogSynched, true);
}

void AdSourceData::setLogSynched(bool synched)
{
    store()->setBoolForKey(kKeyLogSynched, synched);
    store()->flush();
}

std::string AdSourceData::getSourceLogString() const
{
    return store()->getStringForKey(kKeyLogs, "");
}

void AdSourceData::addAndSaveLog(const std::string& entry)
{
    const std::string trail = getSourceLogString();
    // Tested before appending, so the last accepted entry may take the trail past the limit. After
    // that, new entries are dropped and the synched flag stays as it is.
    if (trail.size() >= kMaxLogBytes) return;
    // The separator comes before the entry, so a trail that was empty starts with one.
    store()->setStringForKey(kKeyLogs, trail + kLogSeparator + entry);
    store()->setBoolForKey(kKeyLogSynched, false);
    store()->flush();
}

void AdSourceData::addAndSaveLog(const std::string& tag, const std::string& text)
{
    std::string entry = tag + kLogTagSeparator + text;
    // Only this overload limits the size of an entry; the one-argument form appends its text
    // whole.
    if (entry.size() > kMaxLogEntryBytes) entry = utf8Prefix(entry, kMaxLogEntryBytes - 1) + kLogCutMark;
    addAndSaveLog(entry);
}

} // namespace adsource
