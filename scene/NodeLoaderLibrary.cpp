/*
 * Keeps a map from type keys to node loaders and hands a loader back when it is asked for by key.
 * Libraries come either autoreleased from the create functions or as one shared object that lives
 * until it is explicitly destroyed. Filing takes a reference on the loader, and removal, a
 * releasing purge or destruction gives it back. Each change to the map also raises a revision
 * number, so code that caches a lookup can tell when to repeat it.
 */
#include "NodeLoaderLibrary.h"

#include <new>

#include "LayerLoader.h"
#include "MenuLoader.h"
#include "NodeLoader.h"
#include "SNVFile.h"
#include "loaders/ControlButtonLoader.h"
#include "loaders/LabelBMFontLoader.h"
#include "loaders/LabelTTFLoader.h"
#include "loaders/LayerColorLoader.h"
#include "loaders/LayerGradientLoader.h"
#include "loaders/MenuItemImageLoader.h"
#include "loaders/ParticleSystemQuadLoader.h"
#include "loaders/ProgressTimerLoader.h"
#include "loaders/QRTCCParticleSystemQuadLoader.h"
#include "loaders/SNVNodeButtonLoader.h"
#include "loaders/Scale9SpriteLoader.h"
#include "loaders/ScrollViewLoader.h"
#include "loaders/SkeletonAnimationLoader.h"
#include "loaders/SpriteLoader.h"
#include "loaders/VXFrameActionSpriteLoader.h"

namespace scenova {

namespace {
// Owns the reference that `new` gave the object. It is null before the first getInstance() and
// again after destroyInstance().
NodeLoaderLibrary* s_sharedLibrary = nullptr;
} // namespace

NodeLoaderLibrary* NodeLoaderLibrary::create()
{
    NodeLoaderLibrary* library = new (std::nothrow) NodeLoaderLibrary();
    if (library) library->autorelease();
    return library;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary()
{
    NodeLoaderLibrary* library = create();
    if (library) library->registerDefaultNodeLoaders();
    return library;
}

NodeLoaderLibrary* NodeLoaderLibrary::getInstance()
{
    if (!s_sharedLibrary) {
        // Not autoreleased, unlike create(), because the static pointer has to keep the object
        // alive between calls. After destroyInstance() this builds a new library whose revision
        // starts over, so a revision remembered from the old object says nothing about the new
        // one.
        s_sharedLibrary = new (std::nothrow) NodeLoaderLibrary();
        if (s_sharedLibrary) s_sharedLibrary->registerDefaultNodeLoaders();
    }
    return s_sharedLibrary;
}

void NodeLoaderLibrary::destroyInstance()
{
    FENMO_SAFE_RELEASE_NULL(s_sharedLibrary);
}

NodeLoaderLibrary::~NodeLoaderLibrary()
{
    // Gives back the references taken when the loaders were filed.
    purge(true);
}

// The engine node types, in their fixed order (one new loader per key). The
// node-type loaders that live in their own sources are filed at their row:
//    1 "CCNode"               NodeLoader
//    2 "CCLayer"              LayerLoader
//    3 "CCLayerColor"         LayerColorLoader
//    4 "CCLayerGradient"      LayerGradientLoader
//    5 "CCSprite"             SpriteLoader
//    6 "CCLabelBMFont"        LabelBMFontLoader
//    7 "CCLabelTTF"           LabelTTFLoader
//    8 "CCScale9Sprite"       Scale9SpriteLoader
//    9 "CCScrollView"         ScrollViewLoader
//   10 "SNVFile"              SNVFileLoader
//   11 "CCMenu"               MenuLoader
//   12 "CCMenuItemImage"      MenuItemImageLoader
//   13 "CCControlButton"      ControlButtonLoader
//   14 "CCParticleSystemQuad" ParticleSystemQuadLoader
//   15 "SkeletonAnimation"    SkeletonAnimationLoader
//   16 "VXFrameActionSprite"  VXFrameActionSpriteLoader
//   17 "QRTParticleSystem"    QRTCCParticleSystemQuadLoader
//   18 "SNVNodeButton"        SNVNodeButtonLoader
//   19 "CCProgressTimer"      ProgressTimerLoader
void NodeLoaderLibrary::registerDefaultNodeLoaders()
{
    // Keys that are already filed keep their loader, so custom loaders registered before this call
    // win over the defaults. On an empty library with every loader created, the revision rises by
    // 19; a second call leaves it unchanged.
    registerNodeLoader("CCNode", NodeLoader::create());
    registerNodeLoader("CCLayer", LayerLoader::create());
    registerNodeLoader("CCLayerColor", LayerColorLoader::create());
    registerNodeLoader("CCLayerGradient", LayerGradientLoader::create());
    registerNodeLoader("CCSprite", SpriteLoader::create());
    registerNodeLoader("CCLabelBMFont", LabelBMFontLoader::create());
    registerNodeLoader("CCLabelTTF", LabelTTFLoader::create());
    registerNodeLoader("CCScale9Sprite", Scale9SpriteLoader::create());
    registerNodeLoader("CCScrollView", ScrollViewLoader::create());
    registerNodeLoader("SNVFile", SNVFileLoader::create());
    registerNodeLoader("CCMenu", MenuLoader::create());
    registerNodeLoader("CCMenuItemImage", MenuItemImageLoader::create());
    registerNodeLoader("CCControlButton", ControlButtonLoader::create());
    registerNodeLoader("CCParticleSystemQuad", ParticleSystemQuadLoader::create());
    registerNodeLoader("SkeletonAnimation", SkeletonAnimationLoader::create());
    registerNodeLoader("VXFrameActionSprite", VXFrameActionSpriteLoader::create());
    registerNodeLoader("QRTParticleSystem", QRTCCParticleSystemQuadLoader::create());
    registerNodeLoader("SNVNodeButton", SNVNodeButtonLoader::create());
    registerNodeLoader("CCProgressTimer", ProgressTimerLoader::create());
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader)
{
    // A null loader or a taken key returns before the retain, so neither the reference counts nor
    // the revision move. To replace a loader, unregister its key first.
    if (!loader || _loaders.count(className)) return;
    loader->retain();
    _loaders.emplace(className, loader);
    ++_revision;
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className)
{
    auto it = _loaders.find(className);
    if (it == _loaders.end()) return;
    // The pointer is copied out because erasing invalidates the iterator. The release comes last,
    // when the map and revision are already up to date, in case it destroys the loader.
    NodeLoader* loader = it->second;
    _loaders.erase(it);
    ++_revision;
    loader->release();
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const
{
    auto it = _loaders.find(className);
    // The pointer is returned without a retain, so a caller that keeps it must retain it or
    // compare revisions before using it again.
    return it == _loaders.end() ? nullptr : it->second;
}

void NodeLoaderLibrary::purge(bool releaseLoaders)
{
    // Swapping the entries into a local map leaves the library empty before the first release, so
    // code run by a loader's destructor can't find a half-released entry here.
    std::map<std::string, NodeLoader*> old;
    old.swap(_loaders);
    // Raised even if the map was already empty. Without `releaseLoaders` the entries are dropped
    // but their reference counts stay as they are.
    ++_revision;
    if (releaseLoaders)
        for (auto& entry : old)
            entry.second->release();
}

} // namespace scenova
