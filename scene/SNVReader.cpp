/*
 * Builds node trees from scene files: the bytes are parsed into a message, filed by full path, and
 * the message is walked depth-first while the loader of each class makes the node and reads its
 * properties. Sequences and keyframe tracks go to the reader's animation manager, which becomes
 * its root's user object at the end. From the second read on, a file that qualifies is built once
 * as a prepared tree and then served as copies while its sizes, settings and frames still match.
 * Embedded files go to child readers that share the budget and the manager map.
 */
#include "SNVReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include <google/protobuf/arena.h>

#include "2d/Scene.h"
#include "2d/LayoutSpriteFrame.h"
#include "2d/SpriteFrame.h"
#include "NodeLoader.h"
#include "NodeLoaderLibrary.h"
#include "SNVFile.h"
#include "ScenovaInfo.pb.h"
#include "SkeletonFrame.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

using fenmo2d::Node;
using fenmo2d::Ref;
using fenmo2d::Size;
using fenmo2d::Value;
using fenmo2d::ValueMap;
using fenmo2d::ValueVector;

namespace scenova {

// One file's bytes and the message parsed from them. The message lives on the arena and is never
// deleted by itself; it stays null when the bytes could not be parsed, which is how readers tell
// an unreadable file.
struct SNVReader::ParsedFile
{
    std::shared_ptr<fenmo2d::Data> bytes;
    std::unique_ptr<google::protobuf::Arena> arena;
    const ScenovaInfo::OrvFile* message = nullptr;
};

struct SNVReader::PreparedTree
{
    // One node of the tree in file order (parents before their children).
    struct Entry
    {
        // Not retained: the tree's root keeps its descendants alive, so the entries must be
        // dropped whenever the root is released.
        Node* node = nullptr;
        // The number of direct children, enough to rebuild the tree from the flat list. A root
        // with children A and B, where A has one child A1, is stored as root 2, A 1, A1 0, B 0.
        int children = 0;
        int assignType = TARGET_TYPE_NONE;
        std::string memberName;
        size_t loader = 0; // index into `loaders`
    };

    std::shared_ptr<const ParsedFile> parsed;
    std::vector<Entry> nodes;
    // The class names of the file and the type of the loader that built them.
    std::vector<std::pair<std::string, const std::type_info*>> loaders;
    Node* root = nullptr;                    // retained
    SNVAnimationManager* manager = nullptr; // retained
    // The frame names the build looked up and the cached frame each found then (or null).
    std::vector<std::pair<std::string, fenmo2d::SpriteFrame*>> frames;
    bool ignoreSheetPaths = false;
    Size parentSize, winSize, visibleSize;
    float resolutionScale = 1.f;
    std::string rootPath;
    // False until a recorded build succeeds, and cleared again when a node turns out not to copy
    // itself. A tree with false here stays in its slot as a note that the file has to be built on
    // each read.
    bool copyable = false;

    ~PreparedTree()
    {
        for (auto& entry : frames)
            FENMO_SAFE_RELEASE(entry.second);
        FENMO_SAFE_RELEASE(manager);
        FENMO_SAFE_RELEASE(root);
    }
};

// The prepared state of one path. It belongs to one parsed file object: when the path is parsed
// anew, the count and the tree start over.
struct SNVReader::PreparedSlot
{
    std::shared_ptr<const ParsedFile> parsed;
    int reads = 0;
    std::shared_ptr<PreparedTree> tree;
};

// Keyed by full path. Entries are shared, so a read that holds one can go on after the map is
// cleared.
std::unordered_map<std::string, std::shared_ptr<const SNVReader::ParsedFile>> SNVReader::s_ccbFileCacheMap;
float SNVReader::s_resolutionScale = 1.f;

namespace {

// Clears the reader's file pointer when the read that set it ends.
struct FileScope
{
    // A reference to the reader's own pointer, so every way out of the read resets it and no
    // string index is looked up in a message that may be gone.
    const ScenovaInfo::OrvFile*& slot;
    ~FileScope() { slot = nullptr; }
};

// The director that drops the prepared trees when it goes (their nodes hold its textures).
fenmo2d::Director* s_preparedTreesDirector = nullptr;

// Easing codes whose keyframes carry one float option (a rate for 2 to 4, a
// period for 5 to 7), and the one with four.
constexpr int kFirstOneOptionEasing = 2;
constexpr int kLastRateEasing = 4;
constexpr int kLastOneOptionEasing = 7;
constexpr int kFourOptionEasing = 35;

// Arena blocks of a parsed message: the first one sized from the file (the
// message takes a few times the file's bytes), none larger than the last.
constexpr size_t kArenaBytesPerFileByte = 4;
constexpr size_t kArenaMinBlock = 1024;
constexpr size_t kArenaMaxBlock = 1 << 20;
constexpr size_t kArenaMaxStartBlock = 32 << 10;

// Options that make no curve are replaced where they are read, so that no
// eased progress becomes NaN or infinite: a rate must be a finite number of
// at least 0 (else 1, linear); a period a finite number (else 0, the engine's
// default period); the four of the cubic curve finite numbers (else the
// straight curve 0, 0, 1, 1). Returns false when something was replaced.
bool sanitiseEasingOptions(int easing, float (&opt)[SNVKeyframe::kEasingOptCount])
{
    // The rate codes 2 to 4. A code 3 keyframe with the option -2 leaves here with 1 and false;
    // one with 0 passes, since only negative and non-finite rates are refused.
    if (easing >= kFirstOneOptionEasing && easing <= kLastRateEasing) {
        if (std::isfinite(opt[0]) && opt[0] >= 0.f) return true;
        opt[0] = 1.f;
        return false;
    }
    // The period codes 5 to 7. Only NaN and infinity are refused here, so a negative period passes
    // unchanged.
    if (easing > kLastRateEasing && easing <= kLastOneOptionEasing) {
        if (std::isfinite(opt[0])) return true;
        opt[0] = 0.f;
        return false;
    }
    // One bad number replaces all four, because the remaining control values would describe a
    // different curve: (0.4, NaN, 0.6, 1) becomes (0, 0, 1, 1).
    for (float v : opt)
        if (!std::isfinite(v)) {
            opt[0] = 0.f;
            opt[1] = 0.f;
            opt[2] = 1.f;
            opt[3] = 1.f;
            return false;
        }
    return true;
}

Size windowSize()
{
    return fenmo2d::Director::getInstance()->getWinSize();
}

// Whether every node of the message has a loader in the library that builds copyable nodes and
// assigns no member to the owner; files the class names and loader types in `loaders`.
bool copyableNodes(const ScenovaInfo::OrvFile& file, const ScenovaInfo::Node& message,
                   const NodeLoaderLibrary& library,
                   std::vector<std::pair<std::string, const std::type_info*>>& loaders)
{
    // Works on the message alone, before any node is made, and takes the class name from the
    // file's table directly because no read has set the reader's string table yet. A bad index
    // simply means not copyable; the ordinary build then logs it.
    const int nameIndex = message.classname();
    if (nameIndex < 0 || nameIndex >= file.stringcache_size()) return false;
    const std::string& className = file.stringcache(nameIndex);
    NodeLoader* loader = library.getNodeLoader(className);
    if (!loader || !loader->buildsCopyableNodes()) return false;
    const int assignType = message.memberassigntype();
    // A member given to the document root can be assigned again on the copied root, so that type
    // passes. The owner differs from read to read and is not known to the prepared build.
    if (assignType != SNVReader::TARGET_TYPE_NONE && assignType != SNVReader::TARGET_TYPE_DOCUMENT_ROOT)
        return false;
    const bool known = std::any_of(loaders.begin(), loaders.end(),
                                   [&](const auto& entry) { return entry.first == className; });
    // Each class is filed once, in the order first met. The dynamic type of the loader is kept, so
    // that a later copy can tell whether the library now has another kind of loader under the same
    // name.
    if (!known) loaders.emplace_back(className, &typeid(*loader));
    for (const ScenovaInfo::Node& child : message.children())
        if (!copyableNodes(file, child, library, loaders)) return false;
    return true;
}

// Stops the node first, then its descendants, to the bottom of the tree.
void stopAllActionsInTree(Node* node)
{
    node->stopAllActions();
    for (Node* child : node->getChildren())
        stopAllActionsInTree(child);
}

} // namespace

SNVReader::SNVReader(NodeLoaderLibrary* library, SNVMemberVariableAssigner* assigner,
                     SNVSelectorResolver* resolver, NodeLoaderListener* listener)
    : _nodeLoaderLibrary(library), _nodeLoaderListener(listener), _memberVariableAssigner(assigner),
      _selectorResolver(resolver)
{
    FENMO_SAFE_RETAIN(_nodeLoaderLibrary);
    init();
}

// A reader for an embedded file. It takes over the library, assigners, listener, root path and
// loaded sheets of its parent and shares the parent's budget object, so nodes of both count
// against one limit. The owner is not taken here; readSubFile sets it. The animation manager is
// its own, made by init.
SNVReader::SNVReader(SNVReader* parent)
{
    if (parent) {
        _loadedSpriteSheets = parent->_loadedSpriteSheets;
        _nodeLoaderLibrary = parent->_nodeLoaderLibrary;
        FENMO_SAFE_RETAIN(_nodeLoaderLibrary);
        _memberVariableAssigner = parent->_memberVariableAssigner;
        _selectorResolver = parent->_selectorResolver;
        _nodeLoaderListener = parent->_nodeLoaderListener;
        _rootPath = parent->_rootPath;
        _parentReader = parent;
        _subFileDepth = parent->_subFileDepth + 1;
        _budget = parent->_budget;
    }
    init();
}

SNVReader::~SNVReader()
{
    FENMO_SAFE_RELEASE(_owner);
    FENMO_SAFE_RELEASE(_nodeLoaderLibrary);
    FENMO_SAFE_RELEASE(_animationManager);
}

// Gives the reader a fresh manager sized to the window; a read replaces that size by its parent
// size. When no manager could be made the pointer stays null, and the read methods return null on
// that.
void SNVReader::init()
{
    setAnimationManager(SNVAnimationManager::create());
    if (_animationManager) _animationManager->setRootContainerSize(windowSize());
}

void SNVReader::setAnimationManager(SNVAnimationManager* manager)
{
    if (manager == _animationManager) return;
    // Retained before the old manager is released, and the same manager is turned away above, so
    // the count never drops to zero in between.
    FENMO_SAFE_RETAIN(manager);
    FENMO_SAFE_RELEASE(_animationManager);
    _animationManager = manager;
}

void SNVReader::setOwner(Ref* owner)
{
    if (owner == _owner) return;
    // The owner is held until it is replaced or the reader is destroyed, so assignments during a
    // read have a live target.
    FENMO_SAFE_RETAIN(owner);
    FENMO_SAFE_RELEASE(_owner);
    _owner = owner;
}

// Turns bytes into a ParsedFile and never returns null: failure shows as a null message, with the
// bytes still kept for callers that want their size or content. Null data counts as an empty file.
std::shared_ptr<const SNVReader::ParsedFile> SNVReader::parse(std::shared_ptr<fenmo2d::Data> data)
{
    // Stands in for the buffer of an empty file, so the parser gets a valid pointer along with
    // length 0.
    static const unsigned char kNoBytes[1] = {0};
    auto parsed = std::make_shared<ParsedFile>();
    parsed->bytes = data ? std::move(data) : std::make_shared<fenmo2d::Data>();
    const size_t size = parsed->bytes->getSize();
    // The parser takes its length as an int; a larger size would be cut by the cast below, so such
    // a file counts as unreadable.
    if (size > static_cast<size_t>(INT_MAX)) return parsed;
    const unsigned char* bytes = size ? parsed->bytes->getBytes() : kNoBytes;

    // Built on an arena whose first block fits a typical file, and freed as a whole.
    google::protobuf::ArenaOptions arenaOptions;
    // Four bytes of arena for each byte of file, kept between 1024 and 32768: a file of 200 bytes
    // gets 1024, one of 5000 gets 20000, and one of 100000 gets 32768 and grows by further blocks.
    arenaOptions.start_block_size =
        std::clamp<size_t>(size * kArenaBytesPerFileByte, kArenaMinBlock, kArenaMaxStartBlock);
    arenaOptions.max_block_size = kArenaMaxBlock;
    auto arena = std::make_unique<google::protobuf::Arena>(arenaOptions);
    auto* message = google::protobuf::Arena::CreateMessage<ScenovaInfo::OrvFile>(arena.get());
    // On failure the local arena is destroyed on return and takes the half-read message with it.
    // Only a complete message is handed over, together with the arena that owns it.
    if (!message || !message->ParseFromArray(bytes, static_cast<int>(size))) return parsed;
    parsed->arena = std::move(arena);
    parsed->message = message;
    return parsed;
}

// Parses a file at most once for each full path until the cache is released. A file that failed to
// parse is filed as well, so asking for it again does not touch the disk and gives the same
// unreadable result.
std::shared_ptr<const SNVReader::ParsedFile> SNVReader::cachedFile(const std::string& fullPath)
{
    auto it = s_ccbFileCacheMap.find(fullPath);
    if (it != s_ccbFileCacheMap.end()) return it->second;
    auto parsed =
        parse(std::make_shared<fenmo2d::Data>(fenmo2d::FileUtils::getInstance()->getDataFromFile(fullPath)));
    s_ccbFileCacheMap.emplace(fullPath, parsed);
    return parsed;
}

// ---- Reading ----

Node* SNVReader::readNodeGraphFromFile(const char* fileName)
{
    return readNodeGraphFromFile(fileName, nullptr, windowSize());
}

Node* SNVReader::readNodeGraphFromFile(const char* fileName, Ref* owner)
{
    return readNodeGraphFromFile(fileName, owner, windowSize());
}

// The full path read. It names the file for the logs, resolves the path, takes the parsed file
// from the cache and prefers a copy of the prepared tree; when readCopy returns null for whatever
// reason, the file is built node by node.
Node* SNVReader::readNodeGraphFromFile(const char* fileName, Ref* owner, const Size& parentSize)
{
    if (!fileName || !*fileName || !_animationManager) return nullptr;
    std::string name = fileName;
    // Added only when absent, so a name with and without the extension reaches the same cached
    // file. The comparison is case-sensitive.
    if (!endsWith(name, kExtension)) name += kExtension;
    _animationManager->setSNVFileName(name);
    _filePath = fenmo2d::FileUtils::getInstance()->fullPathForFilename(name);
    std::shared_ptr<const ParsedFile> parsed = cachedFile(_filePath);
    if (Node* copy = readCopy(parsed, owner, parentSize)) return copy;
    return readParsed(std::move(parsed), owner, parentSize);
}

std::unordered_map<std::string, SNVReader::PreparedSlot>& SNVReader::preparedSlots()
{
    // Never destroyed: the prepared nodes must not outlive the engine at exit.
    static auto* slots = new std::unordered_map<std::string, PreparedSlot>();
    return *slots;
}

std::shared_ptr<SNVReader::PreparedTree> SNVReader::preparedTreeFor(const std::shared_ptr<const ParsedFile>& parsed,
                                                                     const Size& parentSize)
{
    // Copies are served only to top-level reads from a path and without a reader-wide listener.
    // That listener is never called on the copy path, so a reader that has one must build.
    if (!parsed || !parsed->message || _filePath.empty() || _nodeLoaderListener || !_nodeLoaderLibrary ||
        _subFileDepth != 0)
        return nullptr;
    std::shared_ptr<PreparedTree> prepared;
    {
        PreparedSlot& slot = preparedSlots()[_filePath];
        // A slot filled from an earlier parse of the same path is stale: the cache was released in
        // between. It starts over with no reads and no tree.
        if (slot.parsed != parsed) slot = PreparedSlot{parsed, 0, nullptr};
        // A file read once is only built.
        if (!slot.tree && ++slot.reads < 2) return nullptr;
        // Held by a shared pointer from here on, and the slot reference ends with this block,
        // because a build can clear the map and leave such a reference dangling.
        prepared = slot.tree;
    }
    if (!prepared) {
        // The build may release the cache (and the slot with it).
        prepared = prepareTree(parsed, parentSize);
        PreparedSlot& slot = preparedSlots()[_filePath];
        // If the cache was released during the build, the lookup above made a new empty slot whose
        // file is null. The test then fails and the tree serves this read only.
        if (slot.parsed == parsed) slot.tree = prepared;
    }
    const PreparedTree& tree = *prepared;
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    // The tree was built for one set of circumstances: parent size, window, visible area,
    // resolution scale, root path and sheet path setting. When one differs, this read is built
    // normally and the tree is kept, ready for reads that match again.
    if (!tree.copyable || !(tree.parentSize == parentSize) || tree.resolutionScale != s_resolutionScale ||
        tree.rootPath != _rootPath || !(tree.winSize == director->getWinSize()) ||
        !(tree.visibleSize == director->getVisibleSize()) ||
        tree.ignoreSheetPaths != fenmo2d::FenmoConfig::getIgnoreCCBPath())
        return nullptr;
    // A build looks its frames up anew: the copy holds what it would find only while the
    // frame cache still holds the same frames.
    for (const auto& [name, frame] : tree.frames)
        if (fenmo2d::cachedSpriteFrame(name) != frame) {
            // Frames are compared by address, which is sound because the tree retains each frame
            // it found, so no new frame can take the address. A name that found nothing then and
            // finds a frame now also differs. The tree is rebuilt whole and replaces the old one
            // in the slot.
            std::shared_ptr<PreparedTree> again = prepareTree(parsed, parentSize);
            PreparedSlot& slot = preparedSlots()[_filePath];
            if (slot.parsed == parsed) slot.tree = again;
            return again->copyable ? again : nullptr;
        }
    return prepared;
}

// Builds the file once with a separate reader that records every node it makes, and keeps the
// result as the pattern for copies. It always returns a tree; one that cannot serve has copyable
// false and holds no nodes. The circumstances are noted first, since preparedTreeFor compares them
// on each later read.
std::shared_ptr<SNVReader::PreparedTree> SNVReader::prepareTree(const std::shared_ptr<const ParsedFile>& parsed,
                                                                 const Size& parentSize)
{
    auto tree = std::make_shared<PreparedTree>();
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    tree->parsed = parsed;
    tree->parentSize = parentSize;
    tree->winSize = director->getWinSize();
    tree->visibleSize = director->getVisibleSize();
    tree->resolutionScale = s_resolutionScale;
    tree->rootPath = _rootPath;
    tree->ignoreSheetPaths = fenmo2d::FenmoConfig::getIgnoreCCBPath();
    const ScenovaInfo::OrvFile& file = *parsed->message;
    // The cheap test on the message comes before the build, so a file with an unsuitable class or
    // member costs no second set of nodes.
    if (file.version() != kVersion || !copyableNodes(file, file.root(), *_nodeLoaderLibrary, tree->loaders))
        return tree;

    // Made with the library alone: the owner, assigners and listener of the calling reader are not
    // passed on, so they are not told about nodes that no caller receives.
    auto* builder = new (std::nothrow) SNVReader(_nodeLoaderLibrary);
    if (!builder) return tree;
    if (builder->_animationManager) {
        builder->_rootPath = _rootPath;
        builder->_filePath = _filePath;
        builder->_parsed = parsed;
        builder->_animationManager->setSNVFileName(_animationManager->getSNVFileName());
        builder->_animationManager->setRootContainerSize(parentSize);
        builder->_budget = std::make_shared<ReadBudget>();
        // Set before the build because recording can only withdraw it: readNodeGraph clears it
        // when it meets a node that a copy could not reproduce.
        tree->copyable = true;
        builder->_recording = tree.get();
        Node* root = builder->readFileWithCleanUp(true, nullptr);
        // Recording ends with the read, before the checks below go over the lists it filled.
        builder->_recording = nullptr;
        // A read that loads sheets into the frame cache does so each time: it is not copied.
        if (!root || builder->overBudget() || tree->nodes.empty() || tree->nodes.front().node != root ||
            !builder->_loadedSpriteSheets.empty()) {
            tree->copyable = false;
        } else {
            // Root and manager are retained before the builder is released below; the builder's
            // reference to the manager goes with it.
            tree->root = root;
            root->retain();
            tree->manager = builder->_animationManager;
            tree->manager->retain();
            // Each name is checked once, however many nodes and keyframes look it up.
            std::sort(tree->frames.begin(), tree->frames.end());
            // While recording, each name was filed with a null frame, so equal names make equal
            // pairs and duplicates fall away: b, a, b becomes a, b. The frames can therefore only
            // be filled in after this step.
            tree->frames.erase(std::unique(tree->frames.begin(), tree->frames.end()), tree->frames.end());
            for (auto& [name, frame] : tree->frames) {
                frame = fenmo2d::cachedSpriteFrame(name);
                FENMO_SAFE_RETAIN(frame);
            }
            // One hook for each director. The hook resets the pointer along with the trees, so
            // trees prepared under a later director register a hook again.
            if (s_preparedTreesDirector != director) {
                s_preparedTreesDirector = director;
                director->addPurgeHook([] {
                    s_preparedTreesDirector = nullptr;
                    preparedSlots().clear();
                });
            }
        }
    }
    builder->release();
    if (!tree->copyable) {
        // The entries point into the tree under the root, so they go first. The noted
        // circumstances and the false flag remain.
        tree->nodes.clear();
        FENMO_SAFE_RELEASE_NULL(tree->manager);
        FENMO_SAFE_RELEASE_NULL(tree->root);
    }
    return tree;
}

// Serves a read from the prepared tree, or returns null so that the caller builds the file.
// Everything that can fail comes before beginRead; from there on the steps follow those of an
// ordinary read.
Node* SNVReader::readCopy(const std::shared_ptr<const ParsedFile>& parsed, Ref* owner, const Size& parentSize)
{
    if (!_animationManager) return nullptr;
    const std::shared_ptr<PreparedTree> tree = preparedTreeFor(parsed, parentSize);
    if (!tree) return nullptr;

    // The library may have changed since: each class name must still have a loader of the same type.
    std::vector<NodeLoader*> loaders;
    // Runs parallel to the tree's class list, so an entry's loader index selects both the class
    // name and the loader of the current library.
    loaders.reserve(tree->loaders.size());
    for (const auto& [className, type] : tree->loaders) {
        NodeLoader* loader = loaderFor(className);
        if (!loader || typeid(*loader) != *type) return nullptr;
        loaders.push_back(loader);
    }
    // Every node is copied before anything is told of the read, so that a failure leaves no trace.
    std::vector<Node*> copies;
    copies.reserve(tree->nodes.size());
    for (const PreparedTree::Entry& entry : tree->nodes) {
        // Copies are made one by one in file order and stay unconnected until assembleCopy links
        // them.
        Node* copy = entry.node->cloneSettings();
        if (!copy) {
            fenmo2d::logWarning("SNVReader: a node of '%s' does not copy itself; the file is built on each read",
                                _animationManager->getSNVFileName().c_str());
            // Written to the shared tree, so later reads with the same slot see it in
            // preparedTreeFor and go straight to building.
            tree->copyable = false;
            return nullptr;
        }
        copies.push_back(copy);
    }

    // The steps of readParsed and readFileWithCleanUp, on the copies.
    std::shared_ptr<SNVAnimationManagerMap> managers = beginRead(parsed, owner, parentSize);
    // spendNode does not run for copies, so the budget is set to the number of nodes at once. The
    // limit needs no test, as the recorded build kept within it.
    _budget->nodes = static_cast<int>(copies.size());
    FileScope scope{_file};
    _file = parsed->message;

    // Sequences are in place before the nodes are assembled and before finishRead, which starts
    // the auto-play sequence.
    _animationManager->copySequencesFrom(*tree->manager);
    setAnimationManagers(managers);
    size_t index = 0;
    Node* root = assembleCopy(*tree, copies, loaders, index);
    // The clean-up clears every user object in the tree and finishRead then sets the manager on
    // the root, so these two must keep their order.
    managers->insert(root, _animationManager);
    cleanUpNodeGraph(root);
    finishRead(*managers);
    return root;
}

// Rebuilds the subtree that starts at `index` and leaves `index` just past it. With root 2, A 1,
// A1 0, B 0, the root takes entry 0, the call for A takes 1 and its child 2, and the next call
// finds B at 3. The steps keep the order of readNodeGraph: root, animations, member, children,
// then the loaded callback.
Node* SNVReader::assembleCopy(const PreparedTree& tree, const std::vector<Node*>& copies,
                              const std::vector<NodeLoader*>& loaders, size_t& index)
{
    const PreparedTree::Entry& entry = tree.nodes[index];
    Node* node = copies[index];
    ++index;
    // The first copy becomes the document root before members are assigned, because those
    // assignments look the root up.
    if (!_animationManager->getRootNode()) _animationManager->setRootNode(node);
    // The prepared manager knows the animations under the original node, so both the original and
    // its copy are passed.
    _animationManager->copyNodeAnimations(*tree.manager, entry.node, node);
    if (entry.assignType != TARGET_TYPE_NONE)
        assignMember(node, entry.assignType, entry.memberName, tree.loaders[entry.loader].first);
    for (int i = 0; i < entry.children && index < copies.size(); ++i)
        node->addChild(assembleCopy(tree, copies, loaders, index));
    // Called after the children are attached, as in a build. Only the node itself can be the
    // listener here, since readers with their own listener do not get copies.
    if (auto* listener = castByType<NodeLoaderListener>(node, _listenerKind))
        listener->onNodeLoaded(node, loaders[entry.loader]);
    return node;
}

// Reads from memory: the parsed data is not filed in the cache, and the tree is always built,
// never copied.
Node* SNVReader::readNodeGraphFromData(std::shared_ptr<fenmo2d::Data> data, Ref* owner,
                                       const Size& parentSize)
{
    if (!_animationManager) return nullptr;
    return readParsed(parse(std::move(data)), owner, parentSize);
}

// Builds a parsed file as a top-level read. A read that ran over its node budget fails as a whole,
// although part of the tree exists by then.
Node* SNVReader::readParsed(std::shared_ptr<const ParsedFile> parsed, Ref* owner, const Size& parentSize)
{
    if (!_animationManager) return nullptr;
    std::shared_ptr<SNVAnimationManagerMap> managers = beginRead(std::move(parsed), owner, parentSize);
    Node* root = readFileWithCleanUp(true, managers);
    if (root && overBudget()) {
        // Sub-files played their auto-play sequences while they were read.
        stopAllActionsInTree(root);
        // Replaces the shared map by an empty one, so the managers gathered for the abandoned tree
        // are not kept through it.
        setAnimationManagers(std::make_shared<SNVAnimationManagerMap>());
        return nullptr;
    }
    if (!root) return nullptr;
    finishRead(*managers);
    return root;
}

// Resets what belongs to a single read: file, owner, container size, budget and the remembered
// assignment target. Returns the empty map in which the roots of this file and its embedded files
// are gathered with their managers.
std::shared_ptr<SNVAnimationManagerMap> SNVReader::beginRead(std::shared_ptr<const ParsedFile> parsed, Ref* owner,
                                                             const Size& parentSize)
{
    _parsed = std::move(parsed);
    setOwner(owner);
    _animationManager->setRootContainerSize(parentSize);
    _animationManager->setOwner(owner);
    _budget = std::make_shared<ReadBudget>();
    // The remembered target is compared by address only. Without the reset, a new object at the
    // address of an earlier one would be given the old object's assigner.
    _assignTarget = nullptr;
    _targetAssigner = nullptr;
    return std::make_shared<SNVAnimationManagerMap>();
}

// The last step of a top-level read. Each gathered root, including those of embedded files, gets
// its manager as user object before the auto-play sequence starts, so code run by that sequence
// can already find it.
void SNVReader::finishRead(const SNVAnimationManagerMap& managers)
{
    for (const auto& entry : managers)
        entry.first->setUserObject(entry.second);
    // The id -1 means that no sequence starts by itself.
    const int autoPlayId = _animationManager->getAutoPlaySequenceId();
    if (autoPlayId != -1)
        _animationManager->runAnimationsForSequenceIdTweenDuration(autoPlayId, 0.f, nullptr);
}

fenmo2d::Scene* SNVReader::createSceneWithNodeGraphFromFile(const char* fileName)
{
    return createSceneWithNodeGraphFromFile(fileName, nullptr, windowSize());
}

fenmo2d::Scene* SNVReader::createSceneWithNodeGraphFromFile(const char* fileName, Ref* owner)
{
    return createSceneWithNodeGraphFromFile(fileName, owner, windowSize());
}

fenmo2d::Scene* SNVReader::createSceneWithNodeGraphFromFile(const char* fileName, Ref* owner,
                                                            const Size& parentSize)
{
    Node* root = readNodeGraphFromFile(fileName, owner, parentSize);
    // Without a root no scene is made, so callers see null for an unreadable file rather than an
    // empty scene.
    if (!root) return nullptr;
    fenmo2d::Scene* scene = fenmo2d::Scene::create();
    if (scene) scene->addChild(root);
    return scene;
}

// Reads the file in `_parsed` for a top-level reader, a child reader or the recording builder.
// Child readers pass `cleanUp` false, because the clean-up of the top-level read walks their nodes
// too. A null map is replaced by a new one. Returns null when the file is unreadable, has another
// version or yields no root.
Node* SNVReader::readFileWithCleanUp(bool cleanUp, std::shared_ptr<SNVAnimationManagerMap> managers)
{
    // The parsed file stays alive for the read even if the cache is released meanwhile.
    const std::shared_ptr<const ParsedFile> parsed = _parsed;
    if (!parsed || !parsed->message) {
        fenmo2d::logWarning("SNVReader: '%s' is not a readable scene file (%zu bytes)",
                            _animationManager->getSNVFileName().c_str(),
                            parsed && parsed->bytes ? parsed->bytes->getSize() : size_t{0});
        return nullptr;
    }
    const ScenovaInfo::OrvFile& file = *parsed->message;
    if (!readHeader(file)) return nullptr;

    // String-table lookups are valid while the message lives.
    FileScope scope{_file};
    // From here until the scope ends readCachedString can resolve indexes; sequences and nodes
    // both depend on it.
    _file = &file;

    readSequences(file);
    // A child reader arrives with its parent's budget and must keep it, so one is made only where
    // none exists.
    if (!_budget) _budget = std::make_shared<ReadBudget>();
    if (!managers) managers = std::make_shared<SNVAnimationManagerMap>();
    setAnimationManagers(managers);

    // A null here means that the root node itself failed. A failing node further down is merely
    // left out by its parent.
    Node* root = readNodeGraph(nullptr, file.root());
    if (!root) return nullptr;
    managers->insert(root, _animationManager);
    if (cleanUp) cleanUpNodeGraph(root);
    return root;
}

// Versions must match exactly; older files are refused just like newer ones.
bool SNVReader::readHeader(const ScenovaInfo::OrvFile& file)
{
    if (file.version() != kVersion) {
        fenmo2d::log("WARNING! Incompatible ccbi file version (file: %d reader: %d)", file.version(),
                     kVersion);
        return false;
    }
    return true;
}

// Appends the file's sequences to the manager, each with its callback and sound channels, and then
// sets the auto-play id. A sequence that cannot be allocated is skipped and the rest are still
// read.
void SNVReader::readSequences(const ScenovaInfo::OrvFile& file)
{
    fenmo2d::Vector<SNVSequence*>& sequences = _animationManager->getSequences();
    for (const ScenovaInfo::Sequences& message : file.sequences()) {
        SNVSequence* sequence = SNVSequence::create();
        if (!sequence) continue;
        sequence->setDuration(message.duration());
        sequence->setName(readCachedString(message.name()).c_str());
        sequence->setSequenceId(message.sequenceid());
        sequence->setChainedSequenceId(message.chainedsequenceid());
        readCallbackKeyframesForSeq(sequence, message);
        readSoundKeyframesForSeq(sequence, message);
        sequences.pushBack(sequence);
    }
    _animationManager->setAutoPlaySequenceId(file.autoplaysequenceid());
}

// A sequence without callback keyframes gets no channel. Each keyframe's value is a list of two in
// fixed order: the callback name, then the target type.
void SNVReader::readCallbackKeyframesForSeq(SNVSequence* sequence, const ScenovaInfo::Sequences& message)
{
    if (message.callbackkeyframes_size() == 0) return;
    SNVSequenceProperty* channel = SNVSequenceProperty::create();
    if (!channel) return;
    channel->getKeyframes().reserve(message.callbackkeyframes_size());
    for (const ScenovaInfo::CallbackKeyframe& stored : message.callbackkeyframes()) {
        SNVKeyframe& keyframe = channel->getKeyframes().emplace_back();
        keyframe.setTime(stored.time());
        keyframe.setValue(SNVValue::fromValue(
            Value(ValueVector{Value(readCachedString(stored.name())), Value(stored.targettype())})));
    }
    sequence->setCallbackChannel(channel);
}

// Works as for callbacks, with a list of four in fixed order: file, pitch, pan, gain.
void SNVReader::readSoundKeyframesForSeq(SNVSequence* sequence, const ScenovaInfo::Sequences& message)
{
    if (message.soundkeyframes_size() == 0) return;
    SNVSequenceProperty* channel = SNVSequenceProperty::create();
    if (!channel) return;
    channel->getKeyframes().reserve(message.soundkeyframes_size());
    for (const ScenovaInfo::SoundKeyframe& stored : message.soundkeyframes()) {
        SNVKeyframe& keyframe = channel->getKeyframes().emplace_back();
        keyframe.setTime(stored.time());
        keyframe.setValue(SNVValue::fromValue(
            Value(ValueVector{Value(readCachedString(stored.file())), Value(stored.pitch()),
                              Value(stored.pan()), Value(stored.gain())})));
    }
    sequence->setSoundChannel(channel);
}

// A cast that remembers, for the last node type seen, whether it can succeed. In a run of nodes of
// one class that is no T, the failing dynamic_cast is done once and the others cost a pointer
// comparison. A successful cast is still done for each node, as the result depends on the object.
// The node must not be null.
template <class T> T* SNVReader::castByType(Node* node, KindOfType& kind)
{
    const std::type_info* type = &typeid(*node);
    if (type != kind.type) {
        kind.type = type;
        kind.is = dynamic_cast<T*>(node) != nullptr;
    }
    return kind.is ? dynamic_cast<T*>(node) : nullptr;
}

// Makes one node and, through recursion, its subtree. Tracks are read first, so that the property
// parsers can ask which properties are animated; then come the properties, the swap of an embedded
// file for its placeholder, member assignment, children and the loaded callback. Null means that
// this node and everything below it are left out.
Node* SNVReader::readNodeGraph(Node* parent, const ScenovaInfo::Node& message)
{
    const std::string& className = readCachedString(message.classname());
    const int assignType = message.memberassigntype();
    const std::string memberName =
        assignType != TARGET_TYPE_NONE ? readCachedString(message.membername()) : "";

    NodeLoader* loader = loaderFor(className);
    if (!loader) {
        fenmo2d::logWarning("no corresponding node loader for %s", className.c_str());
        return nullptr;
    }
    // Counted before the loader runs, so that no node is made once the limit is passed.
    if (!spendNode()) return nullptr;
    Node* node = loader->loadNode(parent, this);
    if (!node) {
        fenmo2d::logWarning("SNVReader: the loader of %s made no node", className.c_str());
        return nullptr;
    }
    // The first node made is the document root. It is set before properties and members are read,
    // since a member of the root itself is assigned to it.
    if (!_animationManager->getRootNode()) _animationManager->setRootNode(node);

    // Tracks of this node, and the names of its animated properties for the parsers.
    _animatedNames.clear();
    _readingNode = true;
    SNVSequenceTracks tracks;
    for (const ScenovaInfo::SequencePropertyMap& map : message.sequencepropertymaps()) {
        SNVTrackMap byName;
        byName.reserve(static_cast<size_t>(map.properties_size()));
        for (const ScenovaInfo::SequenceProperty& stored : map.properties()) {
            SNVSequenceProperty* track = SNVSequenceProperty::createHeld();
            if (!track) continue;
            const std::string& name = readCachedString(stored.name());
            track->setName(name.c_str());
            track->setType(stored.type());
            _animatedNames.emplace_back(name);
            SNVSequenceProperty::Keyframes& keyframes = track->getKeyframes();
            // Sized once and then filled in place, so each stored keyframe has its slot under the
            // same index.
            keyframes.resize(static_cast<size_t>(stored.keyframes_size()));
            for (int k = 0; k < stored.keyframes_size(); ++k)
                readKeyframe(stored.type(), stored.keyframes(k), keyframes[static_cast<size_t>(k)]);
            byName.insert(track);
            track->release(); // the tracks hold it now
        }
        tracks.set(map.sequenceid(), std::move(byName));
    }
    // Nodes without tracks are not registered. Registration has to come before the placeholder
    // swap below, which moves these animations to the embedded root.
    if (!tracks.empty()) _animationManager->addNode(node, std::move(tracks));
    std::sort(_animatedNames.begin(), _animatedNames.end());

    // isAnimatedProperty searches the names by halves, which is why they are sorted just before
    // this call.
    loader->parseProperties(node, parent, this, message);

    bool fromSubFile = false;
    if (auto* placeholder = castByType<SNVFile>(node, _subFileKind)) {
        if (Node* embedded = placeholder->getSNVFileNode()) {
            // The placeholder's transform, tag and visibility replace those of the embedded root,
            // so the embedding file decides where and how it appears.
            embedded->setPosition(placeholder->getPosition());
            embedded->setRotation(placeholder->getRotation());
            embedded->setScaleX(placeholder->getScaleX());
            embedded->setScaleY(placeholder->getScaleY());
            embedded->setTag(placeholder->getTag());
            embedded->setVisible(placeholder->isVisible());
            _animationManager->moveAnimationsFromNode(placeholder, embedded);
            // A placeholder at the top of a file hands the document root on too.
            if (_animationManager->getRootNode() == placeholder) _animationManager->setRootNode(embedded);
            // Clearing the placeholder drops its reference, which may be the last one. The extra
            // reference keeps the node alive over that call, and autorelease gives it back later,
            // after the parent has had the chance to add the node.
            embedded->retain();
            placeholder->setSNVFileNode(nullptr);
            embedded->autorelease();
            node = embedded;
            fromSubFile = true;
        } else {
            fenmo2d::logWarning("SNVReader: an SNVFile node of '%s' embeds no file; the placeholder stays",
                                _animationManager->getSNVFileName().c_str());
        }
    }

    node->setCascadeOpacityEnabled(true);

    // Done after the swap, so that a member bound to an embedded file receives the file's root and
    // not the placeholder.
    if (assignType != TARGET_TYPE_NONE) assignMember(node, assignType, memberName, className);
    if (!loader->getCustomProperties().empty()) {
        // Taken as a copy: the callbacks run foreign code, and the loop over the properties must
        // not depend on the loader's map staying as it is.
        const ValueMap custom = loader->getCustomProperties();
        assignCustomProperties(node, custom);
    }
    // The animated names hold only for this node, and each child overwrites them, so the answer is
    // switched off before the children are read.
    _readingNode = false;

    size_t recorded = 0;
    if (PreparedTree* tree = _recording) {
        auto known = std::find_if(tree->loaders.begin(), tree->loaders.end(),
                                  [&](const auto& entry) { return entry.first == className; });
        // A copy cannot reproduce the contents of an embedded file or custom properties, so such a
        // node rules the whole tree out. For an unknown class the index below is one past the end,
        // which is harmless because the tree is then never used.
        if (fromSubFile || !loader->getCustomProperties().empty() || known == tree->loaders.end())
            tree->copyable = false;
        // Kept as an index, not a reference, because the children append to the same list and may
        // move it.
        recorded = tree->nodes.size();
        tree->nodes.push_back({node, 0, assignType, memberName,
                               static_cast<size_t>(known - tree->loaders.begin())});
    }

    for (const ScenovaInfo::Node& childMessage : message.children()) {
        // Once the budget is exceeded the remaining siblings are skipped at every level, and
        // readParsed discards the result.
        if (overBudget()) break;
        if (Node* child = readNodeGraph(node, childMessage)) {
            node->addChild(child);
            // Counted only for a child that was made. A child that failed recorded no entry, so
            // counts and entries stay in step for assembleCopy.
            if (_recording) ++_recording->nodes[recorded].children;
        }
    }

    // The root of an embedded file was already announced by the child reader that made it. For
    // other nodes, a node that is itself a listener takes the call in place of the reader's
    // listener.
    if (!fromSubFile) {
        if (auto* listener = castByType<NodeLoaderListener>(node, _listenerKind))
            listener->onNodeLoaded(node, loader);
        else if (_nodeLoaderListener)
            _nodeLoaderListener->onNodeLoaded(node, loader);
    }
    return node;
}

void SNVReader::assignMember(Node* node, int assignType, const std::string& memberName,
                             const std::string& className)
{
    Ref* target = nullptr;
    if (assignType == TARGET_TYPE_DOCUMENT_ROOT)
        target = _animationManager->getRootNode();
    else if (assignType == TARGET_TYPE_OWNER)
        target = _owner;
    // An unknown assign type, or a member meant for the owner in a read without one, is dropped
    // here without a message.
    if (!target) return;

    bool assigned = false;
    // Consecutive members mostly go to the same target, so the result of its cast is remembered, a
    // null result included.
    if (target != _assignTarget) {
        _assignTarget = target;
        _targetAssigner = dynamic_cast<SNVMemberVariableAssigner*>(target);
    }
    if (SNVMemberVariableAssigner* assigner = _targetAssigner) {
        // The target is asked first. Only the answer of this call decides whether the reader's own
        // assigner is asked as well; the variant with the class name is called in addition and its
        // outcome is not used.
        assigned = assigner->onAssignSNVMemberVariable(target, memberName, node);
        assigner->onAssignSNVMemberVariableWithClass(target, memberName, node, className);
    }
    if (!assigned && _memberVariableAssigner) {
        _memberVariableAssigner->onAssignSNVMemberVariable(target, memberName, node);
        _memberVariableAssigner->onAssignSNVMemberVariableWithClass(target, memberName, node, className);
    }
}

// Custom properties are offered only to nodes that are assigners themselves. The reader's assigner
// gets those the node declines, one by one.
void SNVReader::assignCustomProperties(Node* node, const ValueMap& properties)
{
    auto* assigner = dynamic_cast<SNVMemberVariableAssigner*>(node);
    if (!assigner) return;
    for (const auto& [name, value] : properties) {
        const bool taken = assigner->onAssignSNVCustomProperty(node, name, value);
        if (!taken && _memberVariableAssigner)
            _memberVariableAssigner->onAssignSNVCustomProperty(node, name, value);
    }
}

// Fills a keyframe that already has its place in the track: time, easing with checked options, and
// a value whose form follows the property type. A type outside the switch leaves the value as it
// was.
void SNVReader::readKeyframe(int propertyType, const ScenovaInfo::Keyframe& message, SNVKeyframe& keyframe)
{
    keyframe.setTime(message.time());
    const int easing = message.easing().type();
    keyframe.setEasingType(static_cast<SNVKeyframe::EasingType>(easing));
    // Options are read for the codes 2 to 7 and 35 only. A code 5 keyframe with parameter 0.3 gets
    // (0.3, 0, 0, 0); with other codes the options keep their defaults.
    if ((easing >= kFirstOneOptionEasing && easing <= kLastOneOptionEasing) || easing == kFourOptionEasing) {
        float opt[SNVKeyframe::kEasingOptCount] = {0.f, 0.f, 0.f, 0.f};
        if (easing == kFourOptionEasing) {
            const ScenovaInfo::Easing4fOpt& bezier = message.easing().opt().easing4fopt();
            opt[0] = bezier.x1();
            opt[1] = bezier.y1();
            opt[2] = bezier.x2();
            opt[3] = bezier.y2();
        } else {
            opt[0] = message.easing().opt().easing1fopt().param();
        }
        if (!sanitiseEasingOptions(easing, opt))
            fenmo2d::logWarning("SNVReader: easing %d of a keyframe in '%s' has options that make no curve; "
                                "replaced",
                                easing, _animationManager->getSNVFileName().c_str());
        keyframe.setEasingOpt(opt);
    }

    const ScenovaInfo::Value& stored = message.value();
    switch (propertyType) {
    case PROPERTY_TYPE_DEGREES:
        keyframe.setValue(SNVValue::ofFloat(stored.floatvalue()));
        break;
    case PROPERTY_TYPE_CHECK:
        keyframe.setValue(SNVValue::ofBool(stored.boolvalue()));
        break;
    case PROPERTY_TYPE_BYTE:
    case PROPERTY_TYPE_ANIMATION:
        keyframe.setValue(SNVValue::ofInt(stored.intvalue()));
        break;
    case PROPERTY_TYPE_COLOR3:
        // Each channel keeps its low eight bits, so a stored 300 becomes 44.
        keyframe.setValue(
            SNVValue::ofColor(fenmo2d::Color3B(static_cast<uint8_t>(stored.color3().r() & 0xFF),
                                               static_cast<uint8_t>(stored.color3().g() & 0xFF),
                                               static_cast<uint8_t>(stored.color3().b() & 0xFF))));
        break;
    // These types all store two floats and share one pair form, whatever the two numbers mean to
    // the property.
    case PROPERTY_TYPE_POSITION:
    case PROPERTY_TYPE_POINT:
    case PROPERTY_TYPE_SCALE_LOCK:
    case PROPERTY_TYPE_FLOAT_VAR:
    case PROPERTY_TYPE_FLOAT_XY:
        keyframe.setValue(SNVValue::ofPair(stored.vec2().x(), stored.vec2().y()));
        break;
    case PROPERTY_TYPE_SKEL_FRAME: {
        spine::SkeletonFrame frame;
        frame.animation = readCachedString(stored.skelframe().animation());
        frame.progress = stored.skelframe().progress();
        frame.loop = stored.skelframe().loop();
        keyframe.setValue(SNVValue::fromValue(frame.toValue()));
        break;
    }
    case PROPERTY_TYPE_SPRITE_FRAME:
        keyframe.setObject(lookUpSpriteFrame(this, readCachedString(stored.spriteframe().sheet()),
                                             readCachedString(stored.spriteframe().frame())));
        break;
    default:
        break;
    }
}

// Reads an embedded file with a child reader and returns its root, or null when the name is empty,
// the budget is spent, the nesting is too deep, the file is already being read or it cannot be
// read. The placeholder's other reading goes on in each case.
Node* SNVReader::readSubFile(const std::string& name, Node* parent)
{
    if (name.empty()) {
        fenmo2d::logWarning("SNVReader: an embedded file of '%s' has no name",
                            _animationManager->getSNVFileName().c_str());
        return nullptr;
    }
    // An extension in the stored name is replaced by the reader's own: the root path "ui/" and the
    // name "panel.abc" give "ui/panel" plus that extension.
    const std::string path = deletePathExtension(_rootPath + name) + kExtension;
    if (overBudget()) return nullptr;
    // The top-level file has depth 0, so the limit is the depth of the deepest file that is still
    // read.
    if (_subFileDepth + 1 > kMaxSubFileDepth) {
        fenmo2d::logWarning("SNVReader: sub-file '%s' nests deeper than %d files; not read", path.c_str(),
                            kMaxSubFileDepth);
        return nullptr;
    }
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    // Stops a cycle at its first repeat: when A embeds B and B embeds A, the second A is refused.
    // The same file may still be embedded several times side by side. A path that did not resolve
    // cannot be compared and is left to the nesting limit.
    if (!fullPath.empty() && isReadingFile(fullPath)) {
        fenmo2d::logWarning("SNVReader: sub-file '%s' embeds itself; not read", path.c_str());
        return nullptr;
    }

    auto* child = new (std::nothrow) SNVReader(this);
    if (!child) return nullptr;
    Node* root = nullptr;
    if (child->_animationManager) {
        // Set before the read, so that files embedded further down find this one when they check
        // for cycles.
        child->_filePath = fullPath;
        child->_animationManager->setRootContainerSize(_animationManager->getContainerSize(parent));
        child->_animationManager->setSNVFileName(path);
        // Parsed for this read alone; embedded files are not filed in the cache.
        child->_parsed =
            parse(std::make_shared<fenmo2d::Data>(files->getDataFromFile(fullPath.empty() ? path : fullPath)));
        child->setOwner(_owner);
        child->_animationManager->setOwner(_owner);
        if (!_animationManagers) _animationManagers = std::make_shared<SNVAnimationManagerMap>();
        // The map is the parent's, so the finish of the top-level read also links this root to its
        // manager.
        root = child->readFileWithCleanUp(false, _animationManagers);
        const int autoPlayId = child->_animationManager->getAutoPlaySequenceId();
        // An embedded file starts its auto-play sequence here, before the outer tree is complete.
        // If the budget runs out later, readParsed has to stop these actions again.
        if (root && autoPlayId != -1 && !overBudget())
            child->_animationManager->runAnimationsForSequenceIdTweenDuration(autoPlayId, 0.f, nullptr);
    }
    child->release();
    return root;
}

// Takes one node from the budget that a read shares with its embedded files. The node that reaches
// the limit is still allowed and the next one fails. The flag then stays set, so later calls
// return at once and the warning is logged a single time.
bool SNVReader::spendNode()
{
    if (!_budget) _budget = std::make_shared<ReadBudget>();
    if (_budget->exceeded) return false;
    if (++_budget->nodes <= kMaxNodesPerRead) return true;
    _budget->exceeded = true;
    fenmo2d::logWarning("SNVReader: the read passes %d nodes (sub-files included) in '%s'; it fails",
                        kMaxNodesPerRead, _animationManager->getSNVFileName().c_str());
    return false;
}

// Goes up the chain of parent readers, this one included, and compares full paths.
bool SNVReader::isReadingFile(const std::string& fullPath) const
{
    for (const SNVReader* reader = this; reader; reader = reader->_parentReader)
        if (reader->_filePath == fullPath) return true;
    return false;
}

// Resolves an index into the file's string table. The reference points into the parsed message and
// is valid while that message lives. A bad index, or a call outside a read, logs a warning and
// yields an empty string that stays valid.
const std::string& SNVReader::readCachedString(int index) const
{
    static const std::string kNone;
    if (!_file) {
        fenmo2d::logWarning("SNVReader: string index %d read outside a file read", index);
        return kNone;
    }
    if (index < 0 || index >= _file->stringcache_size()) {
        fenmo2d::logWarning("SNVReader: string index %d outside the table of %d entries", index,
                            _file->stringcache_size());
        return kNone;
    }
    return _file->stringcache(index);
}

// Does nothing except during a recorded build. The frame is left null here, because prepareTree
// looks all names up together once the tree stands.
void SNVReader::noteSpriteFrameLookUp(const std::string& frameName)
{
    if (_recording) _recording->frames.emplace_back(frameName, nullptr);
}

// Finds the loader of a class and remembers the last answer, as neighbouring nodes often share a
// class. The library's revision is part of the key, so a changed library is asked again. A missing
// loader is remembered too.
NodeLoader* SNVReader::loaderFor(const std::string& className)
{
    if (!_nodeLoaderLibrary) return nullptr;
    const uint64_t revision = _nodeLoaderLibrary->getRevision();
    if (_lastLoader.found && _lastLoader.revision == revision && _lastLoader.className == className)
        return _lastLoader.loader;
    NodeLoader* loader = _nodeLoaderLibrary->getNodeLoader(className);
    _lastLoader.className = className;
    _lastLoader.loader = loader;
    _lastLoader.revision = revision;
    _lastLoader.found = true;
    return loader;
}

// Tells a property parser whether the node being read has a track for this property; outside that
// phase the answer is false. Comparing addresses first finds most matches without reading
// characters, and the search by content catches equal names stored at different places.
bool SNVReader::isAnimatedProperty(std::string_view name) const
{
    if (!_readingNode) return false;
    // Property and track names are mostly the same strings of the file's string cache.
    for (std::string_view animated : _animatedNames)
        if (animated.data() == name.data() && animated.size() == name.size()) return true;
    return std::binary_search(_animatedNames.begin(), _animatedNames.end(), name);
}

// Clears the user object of every node in the tree, embedded files included. It has to run before
// finishRead, which puts the managers there.
void SNVReader::cleanUpNodeGraph(Node* node)
{
    if (!node) return;
    node->setUserObject(nullptr);
    for (Node* child : node->getChildren())
        cleanUpNodeGraph(child);
}

// ---- Statics ----

float SNVReader::getResolutionScale()
{
    return s_resolutionScale;
}

// Affects later reads only. Trees prepared under another scale are passed over, not discarded, and
// serve again when their scale returns.
void SNVReader::setResolutionScale(float scale)
{
    s_resolutionScale = scale;
}

// Loads and parses the file if it is not cached yet. The bytes are shared with the cache entry and
// stay valid for the caller after the cache is released; for an unreadable file they may be empty,
// but the pointer is not null.
std::shared_ptr<fenmo2d::Data> SNVReader::getBytesFromSNVFileByName(const std::string& fullPath)
{
    return cachedFile(fullPath)->bytes;
}

// True once a copyable tree has been prepared, which happens on the second read at the earliest. A
// read under a different size or scale may still be built. The lookup uses find, so asking does
// not create a slot.
bool SNVReader::readsByCopy(const std::string& fullPath)
{
    const auto& slots = preparedSlots();
    auto it = slots.find(fullPath);
    return it != slots.end() && it->second.tree && it->second.tree->copyable;
}

// Both maps go together, since a slot is tied to its parsed file. Reads in progress hold what they
// need by shared pointers, and the next read of each file starts its count from zero.
void SNVReader::releaseAllSNVFileCache()
{
    s_ccbFileCacheMap.clear();
    preparedSlots().clear();
}

// The size test comes first, because for a text shorter than the ending the subtraction would wrap
// around.
bool SNVReader::endsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Cuts at the last dot only: "panel.big.abc" becomes "panel.big". A path without a dot comes back
// unchanged.
std::string SNVReader::deletePathExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// The part after the last slash: "ui/menu/panel.abc" gives "panel.abc". A path that ends in a
// slash gives an empty string, and one without a slash comes back whole.
std::string SNVReader::lastPathComponent(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Changes the letters A to Z only, whatever the locale; other bytes, such as those of UTF-8
// characters, stay as they are.
std::string SNVReader::toLowerCase(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace scenova
