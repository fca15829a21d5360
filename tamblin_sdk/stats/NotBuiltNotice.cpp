/*
 * Logs an operation's notice only when its name enters a static set for the first time since the
 * last reset.
 */
#include "NotBuiltNotice.h"

#include <set>
#include <string>

#include "base/Log.h"

namespace {

std::set<std::string>& noticed()
{
    static std::set<std::string> names;
    return names;
}

} // namespace

void noticeNotBuilt(const char* operation)
{
    if (noticed().insert(operation).second) fenmo2d::log("%s not built yet", operation);
}

void resetNotBuiltNotices()
{
    noticed().clear();
}
