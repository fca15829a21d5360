#pragma once

// The legacy builder reader: reads a ".ccbi" layout (LayoutFile) into a node
// tree through the loaders of a library, hands named members, control and
// timeline callbacks and custom properties to the program, reads embedded
// layouts ("CCBFile" nodes), and fills the layout's timeline player, which the
// root carries as its user object. A damaged file is refused whole with one
// log line. Main thread only.

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "builder/BuilderCallbacks.h"
#include "builder/LayoutFile.h"

namespace fenmo2d {
class SpriteFrame;
namespace extension {
class Control;
} // namespace extension
} // namespace fenmo2d

namespace fenmobuilder {

class BuilderNodeLoader;
class BuilderNodeLoaderLibrary;
class EngineBuilderAnimationManager;

class BuilderReader : public fenmo2d::Ref
{
  public:
    static constexpr const char* kExtension = ".ccbi";
    // Embedded layouts nest at most this deep (a layout that embeds itself stops here).
    static constexpr size_t kMaxEmbedDepth = 8;
    // Layouts read again on every request, never served from the byte cache.
    static constexpr const char* kUncachedLayouts[] = {"OrvInterstitialAd.ccbi", "TamblinTableViewLayer.ccbi",
                                                       "TamblinTableViewCell.ccbi"};

    // The library is retained; the three callbacks are not (they outlive the read).
    BuilderReader(BuilderNodeLoaderLibrary* library, BuilderMemberVariableAssigner* assigner = nullptr,
                  BuilderSelectorResolver* resolver = nullptr, BuilderNodeLoaderListener* listener = nullptr);
    ~BuilderReader() override;
    BuilderReader(const BuilderReader&) = delete;
    BuilderReader& operator=(const BuilderReader&) = delete;

    // Reads a layout found through the search paths (".ccbi" appended when the
    // name lacks it) with the window size as the parent size; the root, or
    // null when the file is missing, damaged or names an unknown node type.
    fenmo2d::Node* readNodeGraphFromFile(const std::string& fileName, fenmo2d::Ref* owner = nullptr);
    fenmo2d::Node* readNodeGraphFromFile(const std::string& fileName, fenmo2d::Ref* owner,
                                         const fenmo2d::Size& parentSize);
    // The same from bytes in memory; `name` is the layout's name for the manager and the logs.
    fenmo2d::Node* readNodeGraphFromData(const unsigned char* bytes, size_t size, const std::string& name,
                                         fenmo2d::Ref* owner, const fenmo2d::Size& parentSize);

    // The manager of the last layout read (retained by the reader and by the root).
    EngineBuilderAnimationManager* getAnimationManager() const { return _manager; }
    // The folder layouts name pictures, sheets and embedded layouts relative to ("" by default).
    void setCCBRootPath(const std::string& path) { _rootPath = path; }
    const std::string& getCCBRootPath() const { return _rootPath; }
    const std::string& getCCBFileName() const { return _fileName; }

    BuilderNodeLoaderLibrary* getNodeLoaderLibrary() const { return _library; }
    BuilderMemberVariableAssigner* getMemberVariableAssigner() const { return _assigner; }
    BuilderSelectorResolver* getSelectorResolver() const { return _resolver; }
    fenmo2d::Ref* getOwner() const { return _owner; }

    // ---- For loaders while a layout is read ----

    // The parent's content size, or the root's container size for no parent.
    fenmo2d::Size containerSize(fenmo2d::Node* parent) const;
    // The frame a layout names, under the switch board's lookup rules.
    fenmo2d::SpriteFrame* spriteFrame(const std::string& sheet, const std::string& frame);
    // Resolves a control callback on its target and registers it on the control.
    void bindControl(fenmo2d::extension::Control* control, const LayoutValue& value);

    // The process-wide byte cache of layouts, by full path.
    static void purgeLayoutCache();
    static size_t layoutCacheSize();

  private:
    // An embedded layout's reader.
    BuilderReader(const BuilderReader& parent, size_t depth);
    // A fresh manager named `name` for the next read.
    void beginRead(const std::string& name, fenmo2d::Ref* owner);
    fenmo2d::Node* readParsed(const unsigned char* bytes, size_t size, const fenmo2d::Size& parentSize);
    fenmo2d::Node* build(const LayoutDocument& document, const fenmo2d::Size& parentSize);
    fenmo2d::Node* buildNode(const LayoutNode& data, fenmo2d::Node* parent);
    fenmo2d::Node* readEmbedded(const LayoutNode& data, fenmo2d::Node* parent);
    void assignMember(const LayoutNode& data, fenmo2d::Node* node);
    void offerCustomProperties(const LayoutNode& data, fenmo2d::Node* node);
    void keepTracks(const LayoutNode& data, fenmo2d::Node* node);
    void resolveCallbacks(const LayoutDocument& document);
    fenmo2d::Ref* targetOf(Target target) const;
    // The bytes of a layout by full path: from the cache, or read (and cached when allowed).
    static std::shared_ptr<const std::vector<unsigned char>> layoutBytes(const std::string& fullPath);

    BuilderNodeLoaderLibrary* _library;
    BuilderMemberVariableAssigner* _assigner;
    BuilderSelectorResolver* _resolver;
    BuilderNodeLoaderListener* _listener;
    size_t _depth = 0;
    std::string _rootPath;
    std::string _fileName;
    fenmo2d::Ref* _owner = nullptr;
    fenmo2d::Node* _root = nullptr;
    fenmo2d::Size _rootContainerSize;
    EngineBuilderAnimationManager* _manager = nullptr;
    std::set<std::string> _loadedSheets;
    bool _failed = false;
};

} // namespace fenmobuilder
