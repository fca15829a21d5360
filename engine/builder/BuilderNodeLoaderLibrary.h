#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/Ref.h"

namespace fenmobuilder {

class BuilderNodeLoader;

// The loaders of a legacy layout read, by node type. Loaders are retained; a
// type that is registered already keeps its first loader.
class BuilderNodeLoaderLibrary : public fenmo2d::Ref
{
  public:
    // An empty library (autoreleased).
    static BuilderNodeLoaderLibrary* create();
    // A library holding the default loaders (autoreleased).
    static BuilderNodeLoaderLibrary* newDefaultNodeLoaderLibrary();
    ~BuilderNodeLoaderLibrary() override;

    // The engine's node types, then "VXFrameActionSprite", "CCProgressTimerLoader",
    // "CCProgressTimer", "QRTParticleSystem" and "EXControlButton".
    void registerDefaultNodeLoaders();
    void registerNodeLoader(const std::string& type, BuilderNodeLoader* loader);
    void unregisterNodeLoader(const std::string& type);
    // The loader of a type, or null.
    BuilderNodeLoader* getNodeLoader(const std::string& type) const;
    // The registered types in order.
    std::vector<std::string> getNodeTypes() const;

  private:
    BuilderNodeLoaderLibrary() = default;

    std::vector<std::pair<std::string, BuilderNodeLoader*>> _loaders;
};

} // namespace fenmobuilder
