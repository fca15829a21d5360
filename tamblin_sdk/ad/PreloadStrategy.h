#pragma once

#include <map>
#include <set>
#include <string>

#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

// One step of a pool's load strategy: the unit to load and where to go after
// its success or failure.
struct Preload_Strategy_Item
{
    std::string adKey;    // the item name followed by the strategy's key suffix
    std::string name;     // the item name; the adapter's ad id
    std::string platform; // the unit's network key
    bool suc = false;     // "suc" is the number 1: go on after a success
    bool fail = false;    // "fail" is the number 1: go on after a failure
    std::string sucNext;
    std::string failNext;
};

// The load order of one pool, read from its "pools_load_strategy" entry
// ({"root": name, "strategy": {name: item}}) and walked one load result at a
// time: a run starts at the root and moves along the success or failure path
// of each result. A run visits each item at most once: a path that comes back
// to an item visited in this run, or names no item, ends the run (logged),
// so that no strategy can walk for ever.
class PreloadStrategy : public fenmo2d::Ref
{
  public:
    PreloadStrategy() = default;
    static PreloadStrategy* create();

    void init(const json11::Json& object);
    // A member of the wrong type leaves that part empty (logged); an item
    // that is not an object or has no "platform" string is left out (logged).
    void init(const json11::Json& object, const std::string& suffix);

    // Begins a run at the root; a root that names no item ends it at once.
    void start();
    std::string getCurrentAdKey() const { return _current.adKey; }
    std::string getCurrentPlatform() const { return _current.platform; }
    const Preload_Strategy_Item& getCurrent() const { return _current; }
    bool isRunning() const { return _running; }
    // The argument is not used: the step is taken from the current item.
    void onAdPreloadSuccess(const std::string& adId);
    void onAdPreloadFailed(const std::string& adId);

    const std::string& getRootName() const { return _rootName; }
    // Every item by name (name order).
    const std::map<std::string, Preload_Strategy_Item>& getItems() const { return _items; }

  private:
    void moveTo(bool goOn, const std::string& next, const char* path);

    std::string _rootName;
    Preload_Strategy_Item _current;
    bool _running = false;
    std::map<std::string, Preload_Strategy_Item> _items;
    std::set<std::string> _visited; // items of the current run
};

} // namespace ad
