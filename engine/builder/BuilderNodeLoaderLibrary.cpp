/*
 * Keeps a list of node type names with their loaders, which the reader searches for each node it
 * builds. The list owns one reference per entry, taken on registration and given back on
 * unregistration or destruction. The first registration of a name wins, so the order of calls
 * decides which loader serves a type.
 */
#include "builder/BuilderNodeLoaderLibrary.h"

#include <new>

#include "builder/BuilderLoaders.h"

namespace fenmobuilder {

BuilderNodeLoaderLibrary* BuilderNodeLoaderLibrary::create()
{
    auto* library = new (std::nothrow) BuilderNodeLoaderLibrary();
    if (library) library->autorelease();
    return library;
}

BuilderNodeLoaderLibrary* BuilderNodeLoaderLibrary::newDefaultNodeLoaderLibrary()
{
    BuilderNodeLoaderLibrary* library = create();
    if (library) library->registerDefaultNodeLoaders();
    return library;
}

BuilderNodeLoaderLibrary::~BuilderNodeLoaderLibrary()
{
    // Gives back the reference that registerNodeLoader took for each entry.
    for (auto& [type, loader] : _loaders)
        loader->release();
}

// Types registered before this call keep their loaders. To replace a default afterwards,
// unregister the type first, since a second registration is ignored.
void BuilderNodeLoaderLibrary::registerDefaultNodeLoaders()
{
    registerNodeLoader("CCNode", BuilderNodeLoader::create());
    registerNodeLoader("CCLayer", BuilderLayerLoader::create());
    registerNodeLoader("CCLayerColor", BuilderLayerColorLoader::create());
    registerNodeLoader("CCSprite", BuilderSpriteLoader::create());
    registerNodeLoader("CCLabelTTF", BuilderLabelLoader::create());
    registerNodeLoader("CCControlButton", BuilderControlButtonLoader::create());
    // One loader class serves both particle types; the kind passed here and for
    // "QRTParticleSystem" tells the two apart.
    registerNodeLoader("CCParticleSystemQuad", BuilderParticleLoader::create(BuilderParticleLoader::Kind::Engine));
    registerNodeLoader("CCBFile", BuilderFileLoader::create());
    registerNodeLoader("VXFrameActionSprite", BuilderFrameSpriteLoader::create());
    registerNodeLoader("CCProgressTimerLoader", BuilderProgressTimerLoader::create());
    registerNodeLoader("CCProgressTimer", BuilderProgressTimerLoader::create());
    registerNodeLoader("QRTParticleSystem", BuilderParticleLoader::create(BuilderParticleLoader::Kind::Copy));
    registerNodeLoader("EXControlButton", BuilderExControlButtonLoader::create());
}

void BuilderNodeLoaderLibrary::registerNodeLoader(const std::string& type, BuilderNodeLoader* loader)
{
    // A null or duplicate loader is dropped without a retain, so the caller's reference to it is
    // unchanged.
    if (!loader || getNodeLoader(type)) return;
    // The create() functions hand out autoreleased loaders; without this retain the list would
    // point at freed objects once the pool drains.
    loader->retain();
    _loaders.emplace_back(type, loader);
}

void BuilderNodeLoaderLibrary::unregisterNodeLoader(const std::string& type)
{
    for (auto it = _loaders.begin(); it != _loaders.end(); ++it) {
        if (it->first != type) continue;
        // Releasing may destroy the loader, so a pointer obtained earlier from getNodeLoader must
        // not be used after this unless its holder retained it.
        it->second->release();
        _loaders.erase(it);
        // Names are unique in the list, so one erase is enough, and the loop must not go on with
        // the iterator that erase invalidated.
        return;
    }
}

BuilderNodeLoader* BuilderNodeLoaderLibrary::getNodeLoader(const std::string& type) const
{
    // A linear search over a vector keeps registration order, which getNodeTypes reports. The
    // loader returned is not retained for the caller.
    for (const auto& [known, loader] : _loaders)
        if (known == type) return loader;
    return nullptr;
}

std::vector<std::string> BuilderNodeLoaderLibrary::getNodeTypes() const
{
    std::vector<std::string> types;
    for (const auto& [type, loader] : _loaders)
        types.push_back(type);
    return types;
}

} // namespace fenmobuilder
