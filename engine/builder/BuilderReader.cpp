/*
 * Turns layout bytes into a node tree in one pass: the bytes are found or cached, parsed whole,
 * and then built recursively from the root down. Each read starts with a fresh timeline manager,
 * and the members for root, owner and failure belong to the read in progress, so helpers and
 * loaders may rely on them only while it runs. Once the tree stands, the manager is attached to
 * the root, timeline callbacks are resolved and the autoplay sequence starts. Embedded layouts go
 * through a nested reader with its own state.
 */
#include "builder/BuilderReader.h"

#include <map>

#include "2d/LayoutSpriteFrame.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "builder/BuilderNodeLoader.h"
#include "builder/BuilderNodeLoaderLibrary.h"
#include "builder/EngineBuilderAnimationManager.h"
#include "extension/Control.h"
#include "platform/FileUtils.h"

using fenmo2d::Node;
using fenmo2d::Ref;
using fenmo2d::Size;

namespace fenmobuilder {

namespace {

using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

std::map<std::string, Bytes>& layoutCache()
{
    static std::map<std::string, Bytes> cache;
    return cache;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string lastComponent(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name with its extension (after the last '.' of its last component) replaced by ".ccbi".
std::string withLayoutExtension(const std::string& name)
{
    // A dot counts only after the last slash: "menu.ccb" becomes "menu.ccbi", while "ui.v2/menu"
    // has its dot in the folder and becomes "ui.v2/menu.ccbi".
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? name.substr(0, dot) : name) + BuilderReader::kExtension;
}

fenmo2d::Value engineValue(const LayoutValue& v)
{
    switch (v.type) {
    case ValueType::Integer:
        return fenmo2d::Value(static_cast<int>(v.integer));
    case ValueType::Float:
        return fenmo2d::Value(v.x);
    case ValueType::Check:
        return fenmo2d::Value(v.integer != 0);
    // Types other than these three reach the program as their text.
    default:
        return fenmo2d::Value(v.text);
    }
}

// Keeps an object alive for a scope: a callback may drop the last reference to it.
class Held
{
  public:
    explicit Held(Ref* ref) : _ref(ref) { FENMO_SAFE_RETAIN(_ref); }
    ~Held() { FENMO_SAFE_RELEASE(_ref); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

  private:
    Ref* _ref;
};

} // namespace

BuilderReader::BuilderReader(BuilderNodeLoaderLibrary* library, BuilderMemberVariableAssigner* assigner,
                             BuilderSelectorResolver* resolver, BuilderNodeLoaderListener* listener)
    : _library(library), _assigner(assigner), _resolver(resolver), _listener(listener)
{
    FENMO_SAFE_RETAIN(_library);
}

// The nested reader shares the library, callbacks and root path, but starts with its own manager,
// root, failure flag and set of loaded sheets. The owner is passed with the read itself.
BuilderReader::BuilderReader(const BuilderReader& parent, size_t depth)
    : BuilderReader(parent._library, parent._assigner, parent._resolver, parent._listener)
{
    _depth = depth;
    _rootPath = parent._rootPath;
}

BuilderReader::~BuilderReader()
{
    FENMO_SAFE_RELEASE(_manager);
    FENMO_SAFE_RELEASE(_library);
}

Node* BuilderReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner)
{
    return readNodeGraphFromFile(fileName, owner, fenmo2d::Director::getInstance()->getWinSize());
}

Node* BuilderReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner, const Size& parentSize)
{
    // The extension is appended, not replaced: "menu" becomes "menu.ccbi", but "menu.ccb" becomes
    // "menu.ccb.ccbi". Embedded names go through withLayoutExtension first, which does replace it.
    const std::string name = endsWith(fileName, kExtension) ? fileName : fileName + kExtension;
    // The manager carries the name before it is looked up, so a missing file still names itself.
    beginRead(name, owner);
    const std::string fullPath = fenmo2d::FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) {
        fenmo2d::log("BuilderReader: layout %s not found", name.c_str());
        return nullptr;
    }
    // This shared pointer keeps the bytes alive for the whole read, even if a callback purges the
    // cache meanwhile.
    const Bytes bytes = layoutBytes(fullPath);
    if (!bytes) {
        fenmo2d::log("BuilderReader: layout %s refused: it cannot be read", fullPath.c_str());
        return nullptr;
    }
    return readParsed(bytes->data(), bytes->size(), parentSize);
}

Node* BuilderReader::readNodeGraphFromData(const unsigned char* bytes, size_t size, const std::string& name,
                                           Ref* owner, const Size& parentSize)
{
    beginRead(name, owner);
    return readParsed(bytes, size, parentSize);
}

void BuilderReader::beginRead(const std::string& name, Ref* owner)
{
    // The reader drops its reference to the previous manager, while a tree read earlier keeps its
    // own through its root. Reusing one manager would mix the timelines of two layouts.
    FENMO_SAFE_RELEASE(_manager);
    _manager = EngineBuilderAnimationManager::create();
    FENMO_SAFE_RETAIN(_manager);
    if (_manager) _manager->setCCBFileName(name);
    _fileName = name;
    _owner = owner;
}

Node* BuilderReader::readParsed(const unsigned char* bytes, size_t size, const Size& parentSize)
{
    const std::string& name = _fileName;
    if (!_library || !_manager) return nullptr;
    LayoutDocument document;
    std::string why;
    // The whole file is parsed before the first node is made, so a damaged one is refused without
    // any member assigned or callback called.
    if (!LayoutFile::parse(bytes, size, document, why)) {
        fenmo2d::log("BuilderReader: layout %s refused: %s", name.c_str(), why.c_str());
        return nullptr;
    }
    return build(document, parentSize);
}

Node* BuilderReader::build(const LayoutDocument& document, const Size& parentSize)
{
    // The root must be cleared, because buildNode takes the first node it makes as the root only
    // while this is null; a second read would otherwise resolve its targets on the old tree.
    _root = nullptr;
    _failed = false;
    _rootContainerSize = parentSize;
    _manager->setRootContainerSize(parentSize);
    _manager->setSequences(document.sequences);
    _manager->setAutoPlaySequenceId(document.autoPlaySequenceId);

    Node* root = buildNode(document.root, nullptr);
    // A failure anywhere below discards the whole tree. Members already handed out during the
    // build are not taken back, so the program can have been given nodes of a layout that ends in
    // null.
    if (_failed || !root) {
        _root = nullptr;
        return nullptr;
    }
    _manager->setRootNode(root);
    root->setUserObject(_manager);
    // Callbacks are resolved before the autoplay sequence starts, so that it finds them in place.
    resolveCallbacks(document);
    // buildNode sets these flags on children as it adds them; the root is nobody's child there, so
    // it gets them here.
    if (fenmo2d::FenmoConfig::getOpacityCCBEnable()) root->setCascadeOpacityEnabled(true);
    if (fenmo2d::FenmoConfig::getColorCCBEnable()) root->setCascadeColorEnabled(true);
    // An id of -1 means that no sequence starts by itself.
    if (document.autoPlaySequenceId != -1) {
        Held held(root);
        _manager->runAnimationsForSequenceIdTweenDuration(document.autoPlaySequenceId, 0.f);
    }
    return root;
}

Node* BuilderReader::buildNode(const LayoutNode& data, Node* parent)
{
    const bool embedded = data.type == "CCBFile";
    BuilderNodeLoader* loader = _library->getNodeLoader(data.type);
    // The loader is needed even for an embedded layout, whose node it does not create, because it
    // applies the properties that the outer layout sets. A library without "CCBFile" therefore
    // fails the read.
    if (!loader) {
        fenmo2d::log("BuilderReader: layout %s refused: no loader for node type \"%s\"", _fileName.c_str(),
                     data.type.c_str());
        _failed = true;
        return nullptr;
    }
    Node* node = embedded ? readEmbedded(data, parent) : loader->createNode(parent, this);
    if (!node) {
        fenmo2d::log("BuilderReader: layout %s: node type \"%s\" made no node", _fileName.c_str(), data.type.c_str());
        _failed = true;
        return nullptr;
    }
    // The node has no parent yet, and the program's callbacks below may retain and release it.
    Held held(node);
    // Set before properties are applied, since a control callback or member on this very node may
    // name the root as its target.
    if (!_root) _root = node;
    for (const LayoutProperty& p : data.properties) {
        // readEmbedded has already used this property; passed on, it would be logged as unknown.
        // The other properties are applied over those that the embedded root got from its own
        // file, so the outer layout's position wins.
        if (embedded && p.name == "ccbFile") continue;
        loader->onHandleProperty(node, parent, p, this);
    }
    keepTracks(data, node);
    // Custom properties come before the children, so a cascade flag switched on here is seen by
    // the loop below.
    offerCustomProperties(data, node);
    assignMember(data, node);

    const bool opacity = fenmo2d::FenmoConfig::getOpacityCCBEnable();
    const bool color = fenmo2d::FenmoConfig::getColorCCBEnable();
    for (const LayoutNode& childData : data.children) {
        Node* child = buildNode(childData, node);
        // Checked before the child is touched, because a failed build returns null. The failure
        // then unwinds through all the levels above.
        if (_failed) return nullptr;
        if (opacity || node->isCascadeOpacityEnabled()) child->setCascadeOpacityEnabled(true);
        if (color || node->isCascadeColorEnabled()) child->setCascadeColorEnabled(true);
        node->addChild(child);
    }
    // An embedded layout's root heard its own read already.
    if (!embedded) {
        // Children are complete and added by now, so nodes hear of their loading from the leaves
        // up. A node that listens itself is told directly; the reader's listener hears of the root
        // alone, and only when the root is no listener.
        if (auto* listener = dynamic_cast<BuilderNodeLoaderListener*>(node))
            listener->onNodeLoaded(node, loader);
        else if (node == _root && _listener)
            _listener->onNodeLoaded(node, loader);
    }
    return node;
}

Node* BuilderReader::readEmbedded(const LayoutNode& data, Node* parent)
{
    const LayoutProperty* file = nullptr;
    // The loop does not stop at a match, so the last "ccbFile" property of the right type counts.
    for (const LayoutProperty& p : data.properties)
        if (p.name == "ccbFile" && p.value.type == ValueType::Layout) file = &p;
    if (!file || file->value.text.empty()) {
        fenmo2d::log("BuilderReader: %s: an embedded layout names no file", _fileName.c_str());
        // A plain node stands in, here and for the failures below, so the outer layout is still
        // built and the properties and children have a node to go to.
        return Node::create();
    }
    // With the root path "ui/" and the text "menu.ccb" this gives "ui/menu.ccbi". The path is
    // joined as it is, so it must bring its own trailing slash.
    const std::string name = _rootPath + withLayoutExtension(file->value.text);
    // The outermost reader has depth 0. With a limit of 8, depths 1 to 7 are read and the reader
    // at depth 7 refuses to go further, which ends a layout that embeds itself.
    if (_depth + 1 >= kMaxEmbedDepth) {
        fenmo2d::log("BuilderReader: %s: embedded layout %s nests deeper than %zu; left out", _fileName.c_str(),
                     name.c_str(), kMaxEmbedDepth);
        return Node::create();
    }
    // This reader is gone when the function returns; the embedded timeline lives on through the
    // manager that its root carries.
    BuilderReader sub(*this, _depth + 1);
    // The owner is the same as in the outer layout, but members and callbacks aimed at the root go
    // to the embedded layout's own root. A failed read sets the nested reader's flag and leaves
    // this one's alone.
    Node* root = sub.readNodeGraphFromFile(name, _owner, containerSize(parent));
    if (!root) {
        fenmo2d::log("BuilderReader: %s: embedded layout %s could not be read; an empty node stands in",
                     _fileName.c_str(), name.c_str());
        return Node::create();
    }
    return root;
}

void BuilderReader::assignMember(const LayoutNode& data, Node* node)
{
    // Members without a name or a target are skipped silently.
    if (data.memberName.empty() || data.memberTarget == Target::None) return;
    Ref* target = targetOf(data.memberTarget);
    // The target itself is asked first, then the reader's assigner. With no owner the target is
    // null: the cast gives null and the assigner is still asked, with a null target.
    auto* own = dynamic_cast<BuilderMemberVariableAssigner*>(target);
    if (own && own->onAssignCCBMemberVariable(target, data.memberName, node)) return;
    if (_assigner && _assigner->onAssignCCBMemberVariable(target, data.memberName, node)) return;
    fenmo2d::log("BuilderReader: %s: member \"%s\" was taken by nobody", _fileName.c_str(), data.memberName.c_str());
}

void BuilderReader::offerCustomProperties(const LayoutNode& data, Node* node)
{
    auto* own = dynamic_cast<BuilderMemberVariableAssigner*>(node);
    for (const LayoutProperty& p : data.customProperties) {
        const fenmo2d::Value value = engineValue(p.value);
        // The node gets the first offer, and the reader's assigner is asked only when the node
        // declines or takes no custom properties.
        bool taken = own && own->onAssignCCBCustomProperty(node, p.name, value);
        if (!taken && _assigner) taken = _assigner->onAssignCCBCustomProperty(node, p.name, value);
        // This works whether or not anybody took the property, but only on nodes that are
        // assigners themselves, and only for a value that reads as 1.
        if (own && p.name == "CascadeOpacityEnabled" && value.asInt() == 1) node->setCascadeOpacityEnabled(true);
        if (!taken)
            fenmo2d::log("BuilderReader: %s: custom property \"%s\" was taken by nobody", _fileName.c_str(),
                         p.name.c_str());
    }
}

void BuilderReader::keepTracks(const LayoutNode& data, Node* node)
{
    if (data.tracks.empty()) return;
    BuilderNodeTracks tracks;
    std::set<std::string> animated;
    for (const LayoutTrack& t : data.tracks) {
        BuilderTrack track;
        track.property = t.property;
        track.type = t.type;
        track.keyframes = t.keyframes;
        for (const LayoutKeyframe& k : t.keyframes) {
            fenmo2d::SpriteFrame* frame = nullptr;
            if (t.type == ValueType::SpriteFrame) frame = spriteFrame(k.value.sheet, k.value.text);
            // A frame is stored for each keyframe, null when it is not a picture, so that frames
            // and keyframes share the same index. The manager is given the frame because the track
            // holds only a plain pointer.
            _manager->keepFrame(frame);
            track.frames.push_back(frame);
        }
        animated.insert(t.property);
        // Tracks are filed by sequence and then by property; a second track for the same pair
        // replaces the first.
        tracks[t.sequenceId][t.property] = std::move(track);
    }
    _manager->addNodeTracks(node, std::move(tracks));
    // Base values are kept for animated properties alone: with a track on "position" and none on
    // "tag", the manager is told the layout's "position" and not its "tag".
    for (const LayoutProperty& p : data.properties) {
        if (!animated.count(p.name)) continue;
        fenmo2d::SpriteFrame* frame = nullptr;
        if (p.value.type == ValueType::SpriteFrame && !p.value.text.empty()) {
            frame = spriteFrame(p.value.sheet, p.value.text);
            _manager->keepFrame(frame);
        }
        _manager->setBaseValue(node, p.name, p.value, frame);
    }
}

void BuilderReader::resolveCallbacks(const LayoutDocument& document)
{
    // Copied to a local so that the callbacks capture the root and not the reader, which may be
    // destroyed before a timeline fires, as embedded readers are.
    Node* root = _root;
    for (const LayoutSequence& s : document.sequences) {
        for (const LayoutCallback& c : s.callbacks) {
            Ref* target = targetOf(c.target);
            // A callback is a member function called on its target, so without one there is
            // nothing to resolve, not even through the reader's resolver.
            if (!target) continue;
            auto* own = dynamic_cast<BuilderSelectorResolver*>(target);
            SEL_CallFuncN call = own ? own->onResolveCCBCCCallFuncSelector(target, c.selector) : nullptr;
            if (!call && _resolver) call = _resolver->onResolveCCBCCCallFuncSelector(target, c.selector);
            if (!call) {
                fenmo2d::log("BuilderReader: %s: no timeline callback \"%s\"", _fileName.c_str(), c.selector.c_str());
                continue;
            }
            // Target and root are captured as plain pointers and not retained, so an owner must
            // outlive the timelines that can call it.
            _manager->setKeyframeCallback(c.target, c.selector, [target, call, root] { (target->*call)(root); });
        }
    }
}

Ref* BuilderReader::targetOf(Target target) const
{
    // Null until the first node of the read has been made.
    if (target == Target::Root) return _root;
    if (target == Target::Owner) return _owner;
    return nullptr;
}

Size BuilderReader::containerSize(Node* parent) const
{
    // For a layout's root this is the window size, the size given by the caller or, when embedded,
    // the content size of the outer parent.
    return parent ? parent->getContentSize() : _rootContainerSize;
}

fenmo2d::SpriteFrame* BuilderReader::spriteFrame(const std::string& sheet, const std::string& frame)
{
    return fenmo2d::lookUpLayoutSpriteFrame(_rootPath, sheet, frame, _loadedSheets);
}

void BuilderReader::bindControl(fenmo2d::extension::Control* control, const LayoutValue& value)
{
    // The control value packs three things: integer2 is the target, text the callback's name and
    // integer the control events it is registered for.
    Ref* target = targetOf(static_cast<Target>(value.integer2));
    auto* own = dynamic_cast<BuilderSelectorResolver*>(target);
    SEL_ControlHandler handler = own ? own->onResolveCCBCCControlSelector(target, value.text) : nullptr;
    // Unlike a member, a handler needs a target to be called on, so the reader's resolver is not
    // asked when there is none.
    if (!handler && _resolver && target) handler = _resolver->onResolveCCBCCControlSelector(target, value.text);
    if (!handler) {
        fenmo2d::log("BuilderReader: %s: no control callback \"%s\"", _fileName.c_str(), value.text.c_str());
        return;
    }
    control->addTargetWithActionForControlEvents(
        target, handler, static_cast<fenmo2d::extension::Control::EventType>(value.integer));
}

// ---- the byte cache ----

Bytes BuilderReader::layoutBytes(const std::string& fullPath)
{
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    bool cacheable = true;
    // Only the file name is compared, so these layouts stay uncached in any folder.
    for (const char* uncached : kUncachedLayouts)
        cacheable = cacheable && lastComponent(fullPath) != uncached;
    // Downloaded layouts can change under the same path: never cached.
    const std::string writable = files->getWritablePath();
    // A prefix test: a path that begins with the writable folder is read from disk on every
    // request.
    if (!writable.empty() && fullPath.compare(0, writable.size(), writable) == 0) cacheable = false;
    if (cacheable) {
        auto found = layoutCache().find(fullPath);
        if (found != layoutCache().end()) return found->second;
    }
    const long size = files->getFileSize(fullPath);
    // Checked before the file is loaded, to avoid reading a huge one into memory. The limit is
    // cast to the signed type so that a negative size does not compare as an enormous one; it goes
    // on to the read, where null data ends the call.
    if (size > static_cast<long>(LayoutFile::kMaxFileSize)) {
        fenmo2d::log("BuilderReader: layout %s is larger than %zu bytes", fullPath.c_str(), LayoutFile::kMaxFileSize);
        return nullptr;
    }
    const fenmo2d::Data data = files->getDataFromFile(fullPath);
    if (data.isNull()) return nullptr;
    // The bytes are copied because the file data is a local that ends with this function, while
    // the cache and the running reads share the copy.
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data.getBytes(), data.getBytes() + data.getSize());
    if (cacheable) layoutCache().emplace(fullPath, bytes);
    return bytes;
}

void BuilderReader::purgeLayoutCache()
{
    // Reads in progress keep their own reference to the bytes; later reads load the files again.
    layoutCache().clear();
}

size_t BuilderReader::layoutCacheSize()
{
    // Counts cached layouts, not bytes.
    return layoutCache().size();
}

} // namespace fenmobuilder
