#pragma once

#include <string>

#include "base/Log.h"
#include "builder/BuilderCallbacks.h"
#include "builder/BuilderNodeLoader.h"
#include "builder/BuilderNodeLoaderLibrary.h"
#include "builder/BuilderReader.h"
#include "builder/EngineBuilderAnimationManager.h"
#include "platform/FileUtils.h"

// What the house ads' legacy-layout layers share: the reader's callback
// interfaces, which by default take no member, resolve no callback and ignore
// the loaded call and timeline ends, and the animation manager of their
// layout, kept (retained) for the layer's life and, for the layers that
// listen, with the layer as its delegate until the layer detaches.
class HouseAdLayoutOwner : public fenmobuilder::BuilderNodeLoaderListener,
                           public fenmobuilder::BuilderMemberVariableAssigner,
                           public fenmobuilder::BuilderSelectorResolver,
                           public fenmobuilder::BuilderAnimationManagerDelegate
{
  public:
    void onNodeLoaded(fenmo2d::Node*, fenmobuilder::BuilderNodeLoader*) override {}
    bool onAssignCCBMemberVariable(fenmo2d::Ref*, const std::string&, fenmo2d::Node*) override { return false; }
    fenmobuilder::SEL_MenuHandler onResolveCCBCCMenuItemSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    fenmobuilder::SEL_ControlHandler onResolveCCBCCControlSelector(fenmo2d::Ref*, const std::string&) override
    {
        return nullptr;
    }
    void completedAnimationSequenceNamed(const char*) override {}

    fenmobuilder::EngineBuilderAnimationManager* getAnimationManager() const { return _animationManager; }
    // Keeps the manager (retained), with `delegate` (may be null) as its delegate.
    void adoptAnimationManager(fenmobuilder::EngineBuilderAnimationManager* manager,
                               fenmobuilder::BuilderAnimationManagerDelegate* delegate);

  protected:
    HouseAdLayoutOwner() = default;
    ~HouseAdLayoutOwner() override;
    // Stops being the manager's delegate.
    void detachDelegate(fenmobuilder::BuilderAnimationManagerDelegate* delegate);
    // Runs the layout's auto-play timeline at once when no timeline runs.
    void runAutoPlayWhenIdle();

    fenmobuilder::EngineBuilderAnimationManager* _animationManager = nullptr;
};

// Reads the layout `file` (found through the search paths) with the default
// loaders plus `loader` under `type`: its root as a T that keeps the reader's
// manager (with the root as delegate when `delegating`), or null when the
// file is missing or unreadable or its root is no T.
template <class T>
T* readHouseAdLayout(const std::string& file, const std::string& type, fenmobuilder::BuilderNodeLoader* loader,
                     bool delegating)
{
    auto* library = fenmobuilder::BuilderNodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    if (!library || !loader) return nullptr;
    library->registerNodeLoader(type, loader);
    if (file.empty() || !fenmo2d::FileUtils::getInstance()->isFileExist(file)) return nullptr;
    auto* reader = new (std::nothrow) fenmobuilder::BuilderReader(library);
    if (!reader) return nullptr;
    fenmo2d::Node* root = reader->readNodeGraphFromFile(file);
    auto* layer = dynamic_cast<T*>(root);
    if (root && !layer) fenmo2d::log("%s: the root node type is not %s", file.c_str(), type.c_str());
    if (layer) layer->adoptAnimationManager(reader->getAnimationManager(), delegating ? layer : nullptr);
    reader->release();
    return layer;
}
