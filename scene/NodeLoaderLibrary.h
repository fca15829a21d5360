#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/Ref.h"

namespace scenova {

class NodeLoader;

// Maps the node type keys of scene files ("CCNode", "CCSprite", game class
// names) to the loader that makes nodes of that type. Keys are compared byte
// by byte; the library holds one reference to each loader it files.
class NodeLoaderLibrary : public fenmo2d::Ref
{
  public:
    // A new autoreleased library with the default loaders filed.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();
    // A new autoreleased empty library.
    static NodeLoaderLibrary* create();
    // The shared library, made with the defaults on first call.
    static NodeLoaderLibrary* getInstance();
    static void destroyInstance();

    ~NodeLoaderLibrary() override;

    // Files the engine node types' loaders, in their fixed order.
    void registerDefaultNodeLoaders();
    // Files the loader under the key; a key already filed keeps its first loader.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    // Releases and removes the key's loader; nothing when the key is not filed.
    void unregisterNodeLoader(const std::string& className);
    // The loader filed under the key, or null.
    NodeLoader* getNodeLoader(const std::string& className) const;
    // Empties the library, releasing every loader when `releaseLoaders` is set.
    void purge(bool releaseLoaders);
    // Counts the changes of the filing (a loader filed or removed, a purge): a loader
    // looked up earlier is still the one filed while this stays the same.
    uint64_t getRevision() const { return _revision; }

  protected:
    NodeLoaderLibrary() = default;

  private:
    std::map<std::string, NodeLoader*> _loaders;
    uint64_t _revision = 0;
};

} // namespace scenova
