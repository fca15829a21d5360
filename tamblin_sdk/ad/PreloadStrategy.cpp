/*
 * Turns a JSON load strategy into a map of named steps and walks it one load result at a time.
 * init fills the map, start places the walk on the root, and each success or failure report picks
 * a path that moveTo follows or ends. An ended run leaves the current item in place and only drops
 * the running flag.
 */
#include "PreloadStrategy.h"

#include <new>

#include "base/Log.h"

namespace ad {

namespace {

// The flag is set only by the number 1 (a JSON true is not 1).
bool flagOf(const json11::Json& value)
{
    return value.is_number() && value.number_value() == 1.0;
}

// The text of a next-item member; "" (logged when present) when it is not a string.
std::string nextOf(const json11::Json& item, const char* member, const std::string& name)
{
    const json11::Json& value = item[member];
    if (value.is_string()) return value.string_value();
    if (!value.is_null())
        fenmo2d::log("ad: strategy item \"%s\": \"%s\" is not a string", name.c_str(), member);
    return {};
}

} // namespace

PreloadStrategy* PreloadStrategy::create()
{
    PreloadStrategy* strategy = new (std::nothrow) PreloadStrategy();
    if (strategy) strategy->autorelease();
    return strategy;
}

void PreloadStrategy::init(const json11::Json& object)
{
    init(object, "");
}

void PreloadStrategy::init(const json11::Json& object, const std::string& suffix)
{
    // Cleared before any check, so a second init with bad input leaves no items of the first. The
    // current item and the visited set are reset by start instead.
    _rootName.clear();
    _items.clear();
    _running = false;
    if (!object.is_object()) {
        fenmo2d::log("ad: a load strategy is not an object: it has no items");
        return;
    }
    if (object["root"].is_string())
        _rootName = object["root"].string_value();
    else
        fenmo2d::log("ad: a load strategy has no \"root\" string");
    const json11::Json& strategy = object["strategy"];
    if (!strategy.is_object()) {
        fenmo2d::log("ad: a load strategy has no \"strategy\" object: it has no items");
        return;
    }
    for (const auto& [name, value] : strategy.object_items()) {
        if (!value.is_object() || !value["platform"].is_string()) {
            fenmo2d::log("ad: strategy item \"%s\" is not an object with a \"platform\" string: left out",
                         name.c_str());
            continue;
        }
        Preload_Strategy_Item item;
        // Only the ad key takes the suffix; the map key stays the plain name, which is what "root"
        // and the next members refer to. Item "a" with suffix "_2" is found as "a" and loads
        // "a_2".
        item.adKey = name + suffix;
        item.name = name;
        item.platform = value["platform"].string_value();
        item.suc = flagOf(value["suc"]);
        item.fail = flagOf(value["fail"]);
        // Without the flag member the path can't be taken, so its next name is not read and a
        // wrong type there is not logged.
        if (!value["suc"].is_null()) item.sucNext = nextOf(value, "suc_next", name);
        if (!value["fail"].is_null()) item.failNext = nextOf(value, "fail_next", name);
        _items.emplace(name, std::move(item));
    }
}

void PreloadStrategy::start()
{
    _visited.clear();
    _running = false;
    // Emptied first, so a root that names no item does not leave the last run's item as the
    // current one.
    _current = Preload_Strategy_Item();
    auto it = _items.find(_rootName);
    if (it == _items.end()) {
        fenmo2d::log("ad: load strategy root \"%s\" names no item: nothing to load", _rootName.c_str());
        return;
    }
    _current = it->second;
    // The root counts as visited: a path leading back to it ends the run.
    _visited.insert(_rootName);
    _running = true;
}

void PreloadStrategy::moveTo(bool goOn, const std::string& next, const char* path)
{
    // The planned end of a path, so nothing is logged.
    if (!goOn) {
        _running = false;
        return;
    }
    auto it = _items.find(next);
    if (it == _items.end()) {
        fenmo2d::log("ad: load strategy item \"%s\": its %s \"%s\" names no item: the run ends",
                     _current.name.c_str(), path, next.c_str());
        _running = false;
        return;
    }
    // insert reports false for a name already in the set. With a leading to b and b back to a, the
    // run ends at b.
    if (!_visited.insert(next).second) {
        fenmo2d::log("ad: load strategy item \"%s\": its %s \"%s\" was loaded in this run: the run ends",
                     _current.name.c_str(), path, next.c_str());
        _running = false;
        return;
    }
    // The next argument refers to a string inside _current, so this assignment overwrites it;
    // don't use it below this line.
    _current = it->second;
    _running = true;
}

void PreloadStrategy::onAdPreloadSuccess(const std::string&)
{
    moveTo(_current.suc, _current.sucNext, "suc_next");
}

void PreloadStrategy::onAdPreloadFailed(const std::string&)
{
    moveTo(_current.fail, _current.failNext, "fail_next");
}

} // namespace ad
