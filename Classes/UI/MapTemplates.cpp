#include "MapTemplates.h"

#include "2d/TMXMap.h"
#include "base/Log.h"

using fenmo2d::Vec2;

const std::vector<Vec2>& MapTemplates::places(int t)
{
    static const std::vector<Vec2> none;
    if (t < 0 || t >= kCount) {
        fenmo2d::log("MapTemplates: no template %d", t);
        return none;
    }
    std::vector<Vec2>& list = _places[t];
    if (_read[t]) return list;
    _read[t] = true;
    fenmo2d::TMXMap* map = fenmo2d::TMXMap::create(tileMapFile(t));
    fenmo2d::TMXObjectGroup* group = map ? map->getObjectGroup(kPlaceGroup) : nullptr;
    if (!group) {
        fenmo2d::log("MapTemplates: %s has no object group \"%s\"", tileMapFile(t).c_str(), kPlaceGroup);
        return list;
    }
    for (const fenmo2d::Value& object : group->getObjects()) {
        const fenmo2d::ValueMap& values = object.asValueMap();
        auto x = values.find("x");
        auto y = values.find("y");
        list.emplace_back(x != values.end() ? x->second.asFloat() : 0.f,
                          y != values.end() ? y->second.asFloat() : 0.f);
    }
    return list;
}
