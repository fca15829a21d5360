#pragma once

#include <new>
#include <string>

#include "NodeLoaderLibrary.h"
#include "SNVAnimationManager.h"
#include "SNVReader.h"

// What the game's house-ad layers share: the animation manager of their scene
// file, kept (retained) with the layer as its delegate until the layer lets
// go of it (on exit; a manager keeps its delegate alive).
class HouseAdSceneOwner
{
  protected:
    HouseAdSceneOwner() = default;
    ~HouseAdSceneOwner();
    // Releases the old manager (and its delegate slot) and keeps the new one with `delegate`.
    void keepAnimationManager(scenova::SNVAnimationManager* manager, scenova::SNVAnimationManagerDelegate* delegate);
    void detachDelegate(scenova::SNVAnimationManagerDelegate* delegate);

    scenova::SNVAnimationManager* _animationManager = nullptr;
};

// Reads the scene file with the default loaders plus `loader` under `type`;
// its root as a T, or null. With `keepManager` the root takes the reader's
// manager at once (T::setAnimationManager); otherwise it takes it on entry.
template <class T>
T* readHouseAdScene(const char* file, const char* type, scenova::NodeLoader* loader, bool keepManager)
{
    scenova::NodeLoaderLibrary* library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    if (!library || !loader) return nullptr;
    library->registerNodeLoader(type, loader);
    auto* reader = new (std::nothrow) scenova::SNVReader(library);
    if (!reader) return nullptr;
    auto* root = dynamic_cast<T*>(reader->readNodeGraphFromFile(file));
    if (root && keepManager) root->setAnimationManager(reader->getAnimationManager());
    reader->release();
    return root;
}
