/*
 * Holds one process-wide pointer that callers set, replace, clear and read.
 */
#include "BoostBarHooks.h"

namespace {

BoostBarHooks* installed = nullptr;

} // namespace

void BoostBarHooks::install(BoostBarHooks* hooks)
{
    installed = hooks;
}

BoostBarHooks* BoostBarHooks::current()
{
    return installed;
}
