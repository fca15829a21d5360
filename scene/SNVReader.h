#pragma once

// Reads ".scenova" scene files into node trees. Each node is made by the loader
// its type key names in the loader library; named nodes, callbacks and custom
// properties reach the program through the callback interfaces; embedded
// sub-files are read by child readers. Every file read gets its own animation
// manager, held as the user object of the file's root node.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "2d/Node.h"
#include "SNVAnimationManager.h"
#include "SNVCallbacks.h"
#include "base/Data.h"
#include "base/RefMap.h"

namespace ScenovaInfo {
class OrvFile;
class Node;
class Keyframe;
class Sequences;
} // namespace ScenovaInfo

namespace fenmo2d {
class Scene;
} // namespace fenmo2d

namespace scenova {

class NodeLoaderLibrary;

// The retaining node -> manager map of one top-level read and its sub-files.
using SNVAnimationManagerMap = fenmo2d::Map<fenmo2d::Node*, SNVAnimationManager*>;

class SNVReader : public fenmo2d::Ref
{
  public:
    // The only format version read.
    static constexpr int kVersion = 2;
    // The file extension of scene files.
    static constexpr const char* kExtension = ".scenova";
    // Embedded sub-files nest at most this deep below a top-level file; a
    // deeper one (or one that embeds a file it is part of) is not read.
    static constexpr int kMaxSubFileDepth = 16;
    // A read builds at most this many nodes, those of its sub-files included
    // (files that embed the next one several times grow exponentially); past
    // it the read fails and yields null.
    static constexpr int kMaxNodesPerRead = 20000;

    enum PropertyType
    {
        PROPERTY_TYPE_POSITION = 0,
        PROPERTY_TYPE_SIZE,
        PROPERTY_TYPE_POINT,
        PROPERTY_TYPE_POINT_LOCK,
        PROPERTY_TYPE_SCALE_LOCK,
        PROPERTY_TYPE_DEGREES,
        PROPERTY_TYPE_INTEGER,
        PROPERTY_TYPE_FLOAT,
        PROPERTY_TYPE_FLOAT_VAR,
        PROPERTY_TYPE_CHECK,
        PROPERTY_TYPE_SPRITE_FRAME,
        PROPERTY_TYPE_TEXTURE,
        PROPERTY_TYPE_BYTE,
        PROPERTY_TYPE_COLOR3,
        PROPERTY_TYPE_COLOR4F_VAR,
        PROPERTY_TYPE_FLIP,
        PROPERTY_TYPE_BLENDMODE,
        PROPERTY_TYPE_FNT_FILE,
        PROPERTY_TYPE_TEXT,
        PROPERTY_TYPE_FONT_TTF,
        PROPERTY_TYPE_INTEGER_LABELED,
        PROPERTY_TYPE_BLOCK,
        PROPERTY_TYPE_ANIMATION,
        PROPERTY_TYPE_SNV_FILE,
        PROPERTY_TYPE_STRING,
        PROPERTY_TYPE_BLOCK_CONTROL,
        PROPERTY_TYPE_FLOAT_SCALE,
        PROPERTY_TYPE_FLOAT_XY,
        PROPERTY_TYPE_SKEL_FRAME,
        PROPERTY_TYPE_SPINE_SKEL,
        PROPERTY_TYPE_SPINE_ATLAS,
        PROPERTY_TYPE_COUNT
    };

    enum PositionReferenceCorner
    {
        POSITION_REFERENCE_CORNER_BOTTOM_LEFT = 0,
        POSITION_REFERENCE_CORNER_TOP_LEFT,
        POSITION_REFERENCE_CORNER_TOP_RIGHT,
        POSITION_REFERENCE_CORNER_BOTTOM_RIGHT,
    };

    enum PositionUnit
    {
        POSITION_UNIT_POINTS = 0,
        POSITION_UNIT_UI_POINTS,
        POSITION_UNIT_PERCENT,
    };

    enum SizeUnit
    {
        SIZE_UNIT_POINTS = 0,
        SIZE_UNIT_UI_POINTS,
        SIZE_UNIT_PERCENT,
        SIZE_UNIT_INSET_POINTS,
        SIZE_UNIT_INSET_UI_POINTS,
    };

    // Position types of the loaders' position-type helper.
    enum PositionType
    {
        POSITION_TYPE_RELATIVE_BOTTOM_LEFT = 0,
        POSITION_TYPE_RELATIVE_TOP_LEFT,
        POSITION_TYPE_RELATIVE_TOP_RIGHT,
        POSITION_TYPE_RELATIVE_BOTTOM_RIGHT,
        POSITION_TYPE_PERCENT,
        POSITION_TYPE_MULTIPLY_RESOLUTION,
    };

    enum ScaleType
    {
        SCALE_TYPE_ABSOLUTE = 0,
        SCALE_TYPE_MULTIPLY_RESOLUTION,
    };

    enum TargetType
    {
        TARGET_TYPE_NONE = 0,
        TARGET_TYPE_DOCUMENT_ROOT,
        TARGET_TYPE_OWNER,
        TARGET_TYPE_CUSTOM_EVENT,
    };

    // Retains the library; the other three are not retained and may be null.
    SNVReader(NodeLoaderLibrary* library, SNVMemberVariableAssigner* assigner = nullptr,
              SNVSelectorResolver* resolver = nullptr, NodeLoaderListener* listener = nullptr);
    // A child reader for an embedded sub-file.
    explicit SNVReader(SNVReader* parent);
    ~SNVReader() override;

    // Reads a file by name (".scenova" is appended unless present) into its
    // root node, or null. The parent size defaults to the window size.
    fenmo2d::Node* readNodeGraphFromFile(const char* fileName);
    fenmo2d::Node* readNodeGraphFromFile(const char* fileName, fenmo2d::Ref* owner);
    fenmo2d::Node* readNodeGraphFromFile(const char* fileName, fenmo2d::Ref* owner,
                                         const fenmo2d::Size& parentSize);
    // Reads the bytes of a scene file; the root node or null.
    fenmo2d::Node* readNodeGraphFromData(std::shared_ptr<fenmo2d::Data> data, fenmo2d::Ref* owner,
                                         const fenmo2d::Size& parentSize);
    // The same reads with the root added to a new scene.
    fenmo2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName);
    fenmo2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName, fenmo2d::Ref* owner);
    fenmo2d::Scene* createSceneWithNodeGraphFromFile(const char* fileName, fenmo2d::Ref* owner,
                                                     const fenmo2d::Size& parentSize);

    SNVAnimationManager* getAnimationManager() const { return _animationManager; }
    void setAnimationManager(SNVAnimationManager* manager);
    // The node -> manager map shared by this read and its sub-files.
    std::shared_ptr<SNVAnimationManagerMap> getAnimationManagers() const { return _animationManagers; }
    void setAnimationManagers(std::shared_ptr<SNVAnimationManagerMap> managers)
    {
        _animationManagers = std::move(managers);
    }

    fenmo2d::Ref* getOwner() const { return _owner; }
    const std::string& getSNVRootPath() const { return _rootPath; }
    void setSNVRootPath(const std::string& rootPath) { _rootPath = rootPath; }
    // True when the node being read has keyframes for the property (false outside a node's read).
    bool isAnimatedProperty(std::string_view name) const;
    // Told of every sprite-frame look-up of a read (by the loaders' look-up helper).
    void noteSpriteFrameLookUp(const std::string& frameName);
    // Sprite sheets this reader handed to the sprite-frame cache.
    std::set<std::string>& getLoadedSpriteSheet() { return _loadedSpriteSheets; }
    // The string-table entry of the file being read (valid while it is read); "" (logged) for an
    // index outside the table.
    const std::string& readCachedString(int index) const;
    SNVSelectorResolver* getSNVSelectorResolver() const { return _selectorResolver; }
    SNVMemberVariableAssigner* getSNVMemberVariableAssigner() const { return _memberVariableAssigner; }
    NodeLoaderListener* getNodeLoaderListener() const { return _nodeLoaderListener; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return _nodeLoaderLibrary; }

    // Reads an embedded sub-file named by a scene file (root path plus name,
    // extension replaced by ".scenova") with a child reader; its root or null.
    fenmo2d::Node* readSubFile(const std::string& name, fenmo2d::Node* parent);

    static float getResolutionScale();
    static void setResolutionScale(float scale);

    // The cached bytes of a top-level file by full path (read and cached on first use, also when empty).
    static std::shared_ptr<fenmo2d::Data> getBytesFromSNVFileByName(const std::string& fullPath);
    // Whether reads of the kept file at that full path copy a tree prepared from it (see readCopy).
    static bool readsByCopy(const std::string& fullPath);
    // Drops the cached files (bytes, parsed messages and the trees prepared from them); reads
    // in progress keep theirs.
    static void releaseAllSNVFileCache();

    static bool endsWith(const std::string& text, const std::string& ending);
    // The path up to its last "."; unchanged without one.
    static std::string deletePathExtension(const std::string& path);
    // The part after the last "/".
    static std::string lastPathComponent(const std::string& path);
    static std::string toLowerCase(const std::string& text);

    // Clears the user object of the node and every descendant.
    void cleanUpNodeGraph(fenmo2d::Node* node);

  private:
    // A file's bytes and the message parsed from them once (null when they are no scene
    // message). Never changed after it is made: reads of one cached file share it.
    struct ParsedFile;
    static std::shared_ptr<const ParsedFile> parse(std::shared_ptr<fenmo2d::Data> data);
    // The cached file of a top-level full path, read through the file utils and parsed on first use.
    static std::shared_ptr<const ParsedFile> cachedFile(const std::string& fullPath);

    // A kept file read again is not built from its message: the tree built once from it (never
    // shown nor played) is copied, node by node, with its timelines, the members it assigns to
    // its root and its node listeners replayed on the copy. Only files whose every node is of a
    // plain copyable type (NodeLoader::buildsCopyableNodes), with no sub-file, no custom
    // property and no member bound to the owner, read without a listener, in the same sizes,
    // resolution scale and root path as when they were prepared; any other read is built.
    struct PreparedTree;
    struct PreparedSlot;
    static std::unordered_map<std::string, PreparedSlot>& preparedSlots();
    // The prepared tree this read may copy (made at the file's second read), or null.
    std::shared_ptr<PreparedTree> preparedTreeFor(const std::shared_ptr<const ParsedFile>& parsed,
                                                  const fenmo2d::Size& parentSize);
    std::shared_ptr<PreparedTree> prepareTree(const std::shared_ptr<const ParsedFile>& parsed,
                                              const fenmo2d::Size& parentSize);
    // The read as a copy of the prepared tree; null, with nothing done, when it cannot be copied.
    fenmo2d::Node* readCopy(const std::shared_ptr<const ParsedFile>& parsed, fenmo2d::Ref* owner,
                            const fenmo2d::Size& parentSize);
    fenmo2d::Node* assembleCopy(const PreparedTree& tree, const std::vector<fenmo2d::Node*>& copies,
                                const std::vector<NodeLoader*>& loaders, size_t& index);

    void init();
    fenmo2d::Node* readParsed(std::shared_ptr<const ParsedFile> parsed, fenmo2d::Ref* owner,
                              const fenmo2d::Size& parentSize);
    fenmo2d::Node* readFileWithCleanUp(bool cleanUp, std::shared_ptr<SNVAnimationManagerMap> managers);
    // The start of a top-level read (its file, owner and sizes, a new budget); the read's new manager map.
    std::shared_ptr<SNVAnimationManagerMap> beginRead(std::shared_ptr<const ParsedFile> parsed, fenmo2d::Ref* owner,
                                                      const fenmo2d::Size& parentSize);
    // The end of a top-level read: each file root takes its manager, and the auto-play sequence starts.
    void finishRead(const SNVAnimationManagerMap& managers);
    bool readHeader(const ScenovaInfo::OrvFile& file);
    void readSequences(const ScenovaInfo::OrvFile& file);
    void readCallbackKeyframesForSeq(SNVSequence* sequence, const ScenovaInfo::Sequences& message);
    void readSoundKeyframesForSeq(SNVSequence* sequence, const ScenovaInfo::Sequences& message);
    fenmo2d::Node* readNodeGraph(fenmo2d::Node* parent, const ScenovaInfo::Node& nodeMessage);
    void readKeyframe(int propertyType, const ScenovaInfo::Keyframe& keyframeMessage, SNVKeyframe& keyframe);
    void assignMember(fenmo2d::Node* node, int assignType, const std::string& memberName,
                      const std::string& className);
    void assignCustomProperties(fenmo2d::Node* node, const fenmo2d::ValueMap& properties);
    // True when `fullPath` is being read by this reader or one it was made from.
    bool isReadingFile(const std::string& fullPath) const;
    // Counts one more node against the read's budget; false (logged once) past it.
    bool spendNode();
    // The library's loader for a class name (null when none is filed); the last one found is
    // kept while the library's filing does not change (a listener may file loaders mid-read).
    NodeLoader* loaderFor(const std::string& className);
    bool overBudget() const { return _budget && _budget->exceeded; }

    void setOwner(fenmo2d::Ref* owner);

    std::shared_ptr<const ParsedFile> _parsed;
    const ScenovaInfo::OrvFile* _file = nullptr;
    std::set<std::string> _loadedSpriteSheets;
    fenmo2d::Ref* _owner = nullptr;
    SNVAnimationManager* _animationManager = nullptr;
    std::shared_ptr<SNVAnimationManagerMap> _animationManagers;
    // Names of the animated properties of the node being read (sorted; they point into the
    // file's string table), and whether a node is being read.
    std::vector<std::string_view> _animatedNames;
    bool _readingNode = false;
    NodeLoaderLibrary* _nodeLoaderLibrary = nullptr;
    NodeLoaderListener* _nodeLoaderListener = nullptr;
    SNVMemberVariableAssigner* _memberVariableAssigner = nullptr;
    SNVSelectorResolver* _selectorResolver = nullptr;
    std::string _rootPath;
    // The reader this child reader was made from (alive while the child reads), and the
    // full path of the file this reader reads ("" for bytes given directly).
    const SNVReader* _parentReader = nullptr;
    std::string _filePath;
    int _subFileDepth = 0;
    // The nodes built by one top-level read and its sub-files' child readers.
    struct ReadBudget
    {
        int nodes = 0;
        bool exceeded = false;
    };
    std::shared_ptr<ReadBudget> _budget;
    // Whether nodes of the dynamic type last asked about are of a kind (a cast per type, not per node).
    struct KindOfType
    {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    template <class T> static T* castByType(fenmo2d::Node* node, KindOfType& kind);
    KindOfType _subFileKind;
    KindOfType _listenerKind;
    struct LoaderLookUp
    {
        std::string className;
        NodeLoader* loader = nullptr;
        uint64_t revision = 0;
        bool found = false;
    };
    LoaderLookUp _lastLoader;
    // The last member-assignment target of this read and its assigner interface (or null).
    fenmo2d::Ref* _assignTarget = nullptr;
    SNVMemberVariableAssigner* _targetAssigner = nullptr;
    // The tree being prepared by this reader, which records its nodes in it; null otherwise.
    PreparedTree* _recording = nullptr;

    static std::unordered_map<std::string, std::shared_ptr<const ParsedFile>> s_ccbFileCacheMap;
    static float s_resolutionScale;
};

} // namespace scenova
