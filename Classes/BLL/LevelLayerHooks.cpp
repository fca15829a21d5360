/*
 * Keeps one shared pointer to the level layer's hooks, which install replaces without a check; get
 * additionally logs when none is set.
 */
#include "LevelLayerHooks.h"

#include "base/Log.h"

namespace {

LevelLayerHooks* s_hooks = nullptr;

} // namespace

void LevelLayerHooks::install(LevelLayerHooks* hooks)
{
    s_hooks = hooks;
}

LevelLayerHooks* LevelLayerHooks::current()
{
    return s_hooks;
}

LevelLayerHooks* LevelLayerHooks::get(const char* use)
{
    if (!s_hooks) fenmo2d::log("%s: no level layer is open", use);
    return s_hooks;
}
