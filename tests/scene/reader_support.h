/*
 * Runs scenes through SNVReader and keeps what the reader reported where a test can inspect it. A
 * test derived from ReaderTest calls readFile for a file on the search path or readBytes for the
 * output of SceneBuilder; both make a new reader and store its animation managers in the fixture.
 * Class names in a scene select loaders registered in SetUp, and their nodes, the owner and the
 * callbacks object record into public fields. Nodes made here are autoreleased and the read
 * helpers retain nothing, so a test that drains the pool must first retain any root it still
 * needs. TearDown takes down the shared singletons, so no state should be carried from one test to
 * the next.
 */
#pragma once

// Shared pieces of the scene-reader tests: log capture, a game-like layer and
// owner that answer the reader's callback interfaces and record every call, a
// loader that records each parsed property, and a builder of scene files in
// memory for cases too small for a fixture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/Layer.h"
#include "2d/SpriteFrame.h"
#include "LayerLoader.h"
#include "LogCapture.h"
#include "NodeLoader.h"
#include "NodeLoaderLibrary.h"
#include "SNVReader.h"
#include "ScenovaInfo.pb.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"

namespace reader_test {

// Only builds the path and does not check that the file exists: "reader_subfile_root" becomes the
// scene folder, a slash and "reader_subfile_root.scenova".
inline std::string compiledScene(const std::string& name)
{
    return std::string(PLUMORA_TEST_SCENES) + "/" + name + ".scenova";
}

inline std::string readFileBytes(const std::string& path)
{
    // Binary mode keeps the platform from translating line ends, which would corrupt serialized
    // data. A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::string& path, const std::string& bytes)
{
    // Makes the parent folders first, because an output stream does not create them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Writes by the string's length, so zero bytes inside the data are kept. The stream closes on
    // return, which puts the content on disk before a reader opens the file.
    out << bytes;
}

// A fresh folder under the tests' output folder.
inline std::string outDir(const std::string& name)
{
    // Whatever an earlier run left under this name is deleted, so tests must use distinct names;
    // two that shared one would wipe each other's files.
    const std::string dir = std::string(PLUMORA_TEST_OUT) + "/reader/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::shared_ptr<fenmo2d::Data> toData(const std::string& bytes)
{
    // The length is passed explicitly because serialized scenes can contain zero bytes.
    auto data = std::make_shared<fenmo2d::Data>();
    data->copy(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return data;
}

using LogCapture = fenmo2d::test::LogCapture;

// Every call a callback interface received, as text, in order.
using CallLog = std::vector<std::string>;

// A layer as the game's layers are: it takes named members, custom properties
// and callbacks, and hears onNodeLoaded. Names starting with "_refuse" are refused.
class ReaderLayer : public fenmo2d::Layer,
                    public scenova::SNVMemberVariableAssigner,
                    public scenova::SNVSelectorResolver,
                    public scenova::NodeLoaderListener
{
  public:
    // The constructor is protected, so instances come from here, already initialised and
    // autoreleased. The result is null if allocation or init fails.
    static ReaderLayer* create()
    {
        auto* layer = new (std::nothrow) ReaderLayer();
        if (layer && layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }

    // The call is logged before the name is judged, so a refused member shows up in calls but not
    // in members.
    bool onAssignSNVMemberVariable(fenmo2d::Ref*, const std::string& name, fenmo2d::Node* node) override
    {
        calls.push_back("member " + name);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "_refuseThis" is refused, "my_refuse" is accepted.
        if (name.rfind("_refuse", 0) == 0) return false;
        // Stores a plain pointer without a reference, valid only as long as the node's tree lives.
        // A second assignment under the same name replaces the first.
        members[name] = node;
        return true;
    }
    // Only logs; the members map is left to the variant without a class name.
    void onAssignSNVMemberVariableWithClass(fenmo2d::Ref*, const std::string& name, fenmo2d::Node*,
                                            const std::string& className) override
    {
        calls.push_back("memberWithClass " + name + " " + className);
    }
    // Unlike members, custom properties leave no entry in calls; a test looks at the custom map
    // instead, where the last value for a name wins.
    bool onAssignSNVCustomProperty(fenmo2d::Ref*, const std::string& name,
                                   const fenmo2d::Value& value) override
    {
        if (name.rfind("_refuse", 0) == 0) return false;
        custom[name] = value;
        return true;
    }
    // Each request is logged, but only "onTap" resolves. Other names give null, so a test can see
    // how the reader goes on when the layer has no answer.
    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string& name) override
    {
        calls.push_back("menuSelector " + name);
        return name == "onTap" ? snv_menu_selector(ReaderLayer::onTap) : nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref*, const std::string& name) override
    {
        calls.push_back("controlSelector " + name);
        return name == "onPress" ? snv_control_selector(ReaderLayer::onPress) : nullptr;
    }
    // A counter rather than a flag, so that a second notification would be noticed: the sub-file
    // test expects exactly 1.
    void onNodeLoaded(fenmo2d::Node*, scenova::NodeLoader*) override { ++nodeLoadedCount; }

    void onTap(fenmo2d::Ref*) { ++taps; }
    void onPress(fenmo2d::Ref*, fenmo2d::extension::Control::EventType) { ++presses; }

    CallLog calls;
    std::map<std::string, fenmo2d::Node*> members;
    fenmo2d::ValueMap custom;
    int nodeLoadedCount = 0;
    int taps = 0;
    int presses = 0;

  protected:
    ReaderLayer() = default;
};

// Derives from LayerLoader, so layer properties are handled as usual and only the class of the
// created node differs.
class ReaderLayerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(ReaderLayerLoader)
    fenmo2d::Node* createNode(fenmo2d::Node*, scenova::SNVReader*) override { return ReaderLayer::create(); }
};

// A listener node that is no layer: counts onNodeLoaded.
class ListeningNode : public fenmo2d::Node, public scenova::NodeLoaderListener
{
  public:
    // Same two-step creation as ReaderLayer: autoreleased on success, deleted and null on failure.
    static ListeningNode* create()
    {
        auto* node = new (std::nothrow) ListeningNode();
        if (node && node->init()) {
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }
    void onNodeLoaded(fenmo2d::Node*, scenova::NodeLoader*) override { ++nodeLoadedCount; }
    int nodeLoadedCount = 0;
};

class ListeningNodeLoader : public scenova::NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(ListeningNodeLoader)
    fenmo2d::Node* createNode(fenmo2d::Node*, scenova::SNVReader*) override
    {
        return ListeningNode::create();
    }
};

// An owner object: takes members, resolves selectors, records calls.
class ReaderOwner : public fenmo2d::Ref,
                    public scenova::SNVMemberVariableAssigner,
                    public scenova::SNVSelectorResolver
{
  public:
    // Accepts every name, "_refuse" ones included, unlike the layer. Nodes are stored without a
    // reference.
    bool onAssignSNVMemberVariable(fenmo2d::Ref*, const std::string& name, fenmo2d::Node* node) override
    {
        calls.push_back("member " + name);
        members[name] = node;
        return true;
    }
    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string& name) override
    {
        calls.push_back("menuSelector " + name);
        // Layer, owner and reader callbacks each know a menu selector of a different name, so the
        // name that resolves tells which of them answered.
        return name == "onOwnerTap" ? snv_menu_selector(ReaderOwner::onOwnerTap) : nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref*, const std::string& name) override
    {
        calls.push_back("controlSelector " + name);
        return nullptr;
    }
    // Empty because only its address is needed, as the result of a successful resolve.
    void onOwnerTap(fenmo2d::Ref*) {}

    CallLog calls;
    std::map<std::string, fenmo2d::Node*> members;
};

// The reader's own assigner, resolver and listener (plain objects, as a screen may pass).
class ReaderCallbacks : public scenova::SNVMemberVariableAssigner,
                        public scenova::SNVSelectorResolver,
                        public scenova::NodeLoaderListener
{
  public:
    // Marks a null target in the text: "member _embedded" becomes "member _embedded <no target>".
    // Tests compare whole strings, so the suffix also fails a search for the plain form.
    bool onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node*) override
    {
        calls.push_back("member " + name + (target ? "" : " <no target>"));
        return true;
    }
    void onAssignSNVMemberVariableWithClass(fenmo2d::Ref*, const std::string& name, fenmo2d::Node*,
                                            const std::string& className) override
    {
        calls.push_back("memberWithClass " + name + " " + className);
    }
    bool onAssignSNVCustomProperty(fenmo2d::Ref*, const std::string& name,
                                   const fenmo2d::Value& value) override
    {
        // The value is recorded through asString, so its type is not visible in the log.
        calls.push_back("custom " + name + "=" + value.asString());
        return true;
    }
    scenova::SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string& name) override
    {
        calls.push_back("menuSelector " + name);
        // This class is not a Ref and has no handler of its own, so it lends a ReaderLayer method;
        // invoking it is valid only on a ReaderLayer.
        return name == "onReaderTap" ? snv_menu_selector(ReaderLayer::onTap) : nullptr;
    }
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref*, const std::string& name) override
    {
        calls.push_back("controlSelector " + name);
        return nullptr;
    }
    // Nodes are kept in the order in which they were reported, as plain pointers that are valid
    // only while the tree lives.
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader*) override { loaded.push_back(node); }

    CallLog calls;
    std::vector<fenmo2d::Node*> loaded;
};

// A loader of "Rec" nodes that records what each handler received, as
// "<name> <value>" lines, and passes nothing to the base.
class RecordingLoader : public scenova::NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(RecordingLoader)

    std::vector<std::string> records;

    // Records look like "position 10,20". The node is not recorded, and points, sizes and scales
    // share this format, so a record tells the name and value but not which of these handlers was
    // called.
    void onHandlePropTypePosition(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                  const fenmo2d::Vec2& v, scenova::SNVReader*) override
    {
        add(n, pair(v.x, v.y));
    }
    void onHandlePropTypePoint(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, const fenmo2d::Vec2& v,
                               scenova::SNVReader*) override
    {
        add(n, pair(v.x, v.y));
    }
    void onHandlePropTypePointLock(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                   const fenmo2d::Vec2& v, scenova::SNVReader*) override
    {
        add(n, pair(v.x, v.y));
    }
    void onHandlePropTypeSize(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, const fenmo2d::Size& v,
                              scenova::SNVReader*) override
    {
        add(n, pair(v.width, v.height));
    }
    void onHandlePropTypeScaleLock(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                   const fenmo2d::Vec2& v, scenova::SNVReader*) override
    {
        add(n, pair(v.x, v.y));
    }
    // Float, degrees and float-scale values are recorded as a bare number with no type word.
    void onHandlePropTypeFloat(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, float v,
                               scenova::SNVReader*) override
    {
        add(n, num(v));
    }
    void onHandlePropTypeDegrees(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, float v,
                                 scenova::SNVReader*) override
    {
        add(n, num(v));
    }
    void onHandlePropTypeFloatScale(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, float v,
                                    scenova::SNVReader*) override
    {
        add(n, num(v));
    }
    void onHandlePropTypeInteger(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, int v,
                                 scenova::SNVReader*) override
    {
        // The words "int" and "labeled" separate two handlers that receive the same C++ type.
        add(n, "int " + std::to_string(v));
    }
    void onHandlePropTypeIntegerLabeled(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, int v,
                                        scenova::SNVReader*) override
    {
        add(n, "labeled " + std::to_string(v));
    }
    void onHandlePropTypeFloatVar(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                  const fenmo2d::Vec2& v, scenova::SNVReader*) override
    {
        add(n, pair(v.x, v.y));
    }
    void onHandlePropTypeFloatXY(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, const fenmo2d::Vec2& v,
                                 scenova::SNVReader*) override
    {
        add(n, pair(v.x, v.y));
    }
    void onHandlePropTypeCheck(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, bool v,
                               scenova::SNVReader*) override
    {
        add(n, v ? "true" : "false");
    }
    void onHandlePropTypeSpriteFrame(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                     fenmo2d::SpriteFrame* v, scenova::SNVReader*) override
    {
        // Only the size of the frame's rectangle is recorded, as in "frame 32,16", not its place
        // in the texture. A null frame gets its own text, so a failed lookup is recorded too.
        add(n, v ? "frame " + size(v->getRect().size) : "no frame");
    }
    void onHandlePropTypeAnimation(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, int v,
                                   scenova::SNVReader*) override
    {
        add(n, "animation " + std::to_string(v));
    }
    void onHandlePropTypeTexture(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, fenmo2d::Texture2D* v,
                                 scenova::SNVReader*) override
    {
        add(n, v ? "texture " + size(v->getContentSize()) : "no texture");
    }
    void onHandlePropTypeByte(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, uint8_t v,
                              scenova::SNVReader*) override
    {
        // to_string promotes the byte to int, so 200 is recorded as "byte 200" and not as a
        // character.
        add(n, "byte " + std::to_string(v));
    }
    void onHandlePropTypeColor3(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                const fenmo2d::Color3B& v, scenova::SNVReader*) override
    {
        add(n, "rgb " + std::to_string(v.r) + " " + std::to_string(v.g) + " " + std::to_string(v.b));
    }
    void onHandlePropTypeColor4FVar(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                    const scenova::ColorVariance& v, scenova::SNVReader*) override
    {
        // Eight numbers in fixed order: red, green, blue and alpha of the colour, then the same
        // four of the variance.
        add(n, "rgba " + num(v.color.r) + " " + num(v.color.g) + " " + num(v.color.b) + " " + num(v.color.a) +
                   " var " + num(v.variance.r) + " " + num(v.variance.g) + " " + num(v.variance.b) + " " +
                   num(v.variance.a));
    }
    void onHandlePropTypeFlip(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                              const scenova::FlipFlags& v, scenova::SNVReader*) override
    {
        // Two fixed places, x then y, with a dash for an axis that is not flipped: "flip x-" for x
        // only, "flip --" for none.
        add(n, std::string("flip ") + (v.flipX ? "x" : "-") + (v.flipY ? "y" : "-"));
    }
    void onHandlePropTypeBlendFunc(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                   const fenmo2d::BlendFunc& v, scenova::SNVReader*) override
    {
        add(n, "blend " + std::to_string(v.src) + " " + std::to_string(v.dst));
    }
    void onHandlePropTypeFntFile(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, const std::string& v,
                                 scenova::SNVReader*) override
    {
        // The quotes keep an empty string visible, as in "fnt ''"; the other text handlers do the
        // same.
        add(n, "fnt '" + v + "'");
    }
    void onHandlePropTypeString(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, const std::string& v,
                                scenova::SNVReader*) override
    {
        add(n, "string '" + v + "'");
    }
    void onHandlePropTypeText(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, const std::string& v,
                              scenova::SNVReader*) override
    {
        add(n, "text '" + v + "'");
    }
    void onHandlePropTypeFontTTF(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, const std::string& v,
                                 scenova::SNVReader*) override
    {
        add(n, "ttf '" + v + "'");
    }
    void onHandlePropTypeBlock(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, scenova::BlockData* v,
                               scenova::SNVReader*) override
    {
        add(n, v ? "block" : "no block");
        // The record says only whether there was a block, so the data itself is copied for tests
        // that need its fields. A null block leaves the previous copy in place; check the record
        // before trusting lastBlock.
        if (v) lastBlock = *v;
    }
    void onHandlePropTypeBlockControl(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                      scenova::BlockControlData* v, scenova::SNVReader*) override
    {
        // The event mask is written as a plain integer; the full data is copied below under the
        // same rule as for blocks.
        add(n, v ? "control " + std::to_string(static_cast<int>(v->controlEvents)) : "no control");
        if (v) lastBlockControl = *v;
    }
    void onHandlePropTypeSNVFile(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, fenmo2d::Node* v,
                                 scenova::SNVReader*) override
    {
        add(n, v ? "file node" : "no file node");
    }
    void onHandlePropTypeSpineSkel(fenmo2d::Node*, fenmo2d::Node*, const std::string& n, const std::string& v,
                                   scenova::SNVReader*) override
    {
        add(n, "skel '" + v + "'");
    }
    void onHandlePropTypeSpineAtlas(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                    const std::string& v, scenova::SNVReader*) override
    {
        add(n, "atlas '" + v + "'");
    }
    void onHandlePropTypeSkelFrame(fenmo2d::Node*, fenmo2d::Node*, const std::string& n,
                                   const spine::SkeletonFrame& v, scenova::SNVReader*) override
    {
        // Gives, for example, "skelframe 'walk' 0.5 loop".
        add(n, "skelframe '" + v.animation + "' " + num(v.progress) + (v.loop ? " loop" : " once"));
    }

    scenova::BlockData lastBlock;
    scenova::BlockControlData lastBlockControl;

    static std::string num(float v)
    {
        // The %g format keeps six significant digits and drops trailing zeros: 10.0 gives "10",
        // 0.5 gives "0.5", 1234567 gives "1.23457e+06". Expected strings in tests must be written
        // this way.
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%g", static_cast<double>(v));
        return buf;
    }
    static std::string pair(float a, float b) { return num(a) + "," + num(b); }
    static std::string size(const fenmo2d::Size& s) { return pair(s.width, s.height); }

  private:
    void add(const std::string& name, const std::string& value) { records.push_back(name + " " + value); }
};

// Builds a scene file in memory with the schema's classes: the string table is
// filled on demand, entry 0 being the empty string.
class SceneBuilder
{
  public:
    // The empty string is added before anything else so that it takes index 0. An integer field
    // left at its protobuf default of 0 and used as a string index then reads as empty text.
    SceneBuilder()
    {
        file.set_version(2);
        file.set_autoplaysequenceid(-1);
        str("");
    }
    int str(const std::string& text)
    {
        // Reuses an existing entry, so equal texts share an index: in a new builder the first
        // str("CCNode") returns 1 and so does the next. The search is linear, which is enough for
        // the few distinct strings of a test scene.
        for (int i = 0; i < file.stringcache_size(); ++i)
            if (file.stringcache(i) == text) return i;
        file.add_stringcache(text);
        return file.stringcache_size() - 1;
    }
    ScenovaInfo::Node* root(const std::string& className)
    {
        // The message has one root, so a second call renames the same node and keeps its children
        // and properties.
        file.mutable_root()->set_classname(str(className));
        return file.mutable_root();
    }
    // Leaves the value unset; the caller fills in the field that fits the type. The returned
    // pointer belongs to the scene message and must not be deleted or used after the builder is
    // gone.
    ScenovaInfo::Property* property(ScenovaInfo::Node* node, const std::string& name, int type)
    {
        ScenovaInfo::Property* p = node->add_properties();
        p->set_name(str(name));
        p->set_type(type);
        return p;
    }
    std::string bytes() const { return file.SerializeAsString(); }

    // Public so that tests can set parts the helpers do not cover, such as sequences and the
    // auto-play index.
    ScenovaInfo::OrvFile file;
};

// Search paths on the compiled fixtures; a fresh director, caches and library per test.
class ReaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fenmo2d::FileUtils::getInstance()->addSearchPath(PLUMORA_TEST_SCENES, true);
        library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        // This reference keeps the library alive when a test drains the autorelease pool; TearDown
        // gives it back.
        library->retain();
        library->registerNodeLoader("ReaderLayer", ReaderLayerLoader::create());
        library->registerNodeLoader("ListeningNode", ListeningNodeLoader::create());
        // One loader instance serves all "Rec" nodes, so records from several nodes or reads pile
        // up in one list. The fixture takes no reference to it and relies on the library for its
        // lifetime.
        recorder = RecordingLoader::create();
        library->registerNodeLoader("Rec", recorder);
    }
    void TearDown() override
    {
        // The order matters: the library, the file cache and the director let go of their objects
        // first, and the pool is drained after them to free what they released into it. FileUtils
        // goes last, taking along the search paths that tests added.
        library->release();
        scenova::SNVReader::releaseAllSNVFileCache();
        fenmo2d::Director::destroyInstance();
        fenmo2d::AutoreleasePool::getInstance()->clear();
        fenmo2d::FileUtils::destroyInstance();
    }

    // Reads a file by name with a fresh reader; the managers of the read are kept in `managers`.
    fenmo2d::Node* readFile(const std::string& name, fenmo2d::Ref* owner = nullptr,
                            ReaderCallbacks* callbacks = nullptr)
    {
        scenova::SNVReader* reader = makeReader(callbacks);
        fenmo2d::Node* root = reader->readNodeGraphFromFile(name.c_str(), owner);
        // The managers must be fetched before the release, which may destroy the reader. The
        // shared pointer keeps the map alive afterwards, and each new read replaces the map of the
        // one before.
        managers = reader->getAnimationManagers();
        reader->release();
        return root;
    }
    fenmo2d::Node* readBytes(const std::string& bytes, fenmo2d::Ref* owner = nullptr,
                             ReaderCallbacks* callbacks = nullptr)
    {
        scenova::SNVReader* reader = makeReader(callbacks);
        // In-memory scenes are read with the same fixed size of 640 by 1136, so results do not
        // depend on the test machine's screen.
        fenmo2d::Node* root =
            reader->readNodeGraphFromData(toData(bytes), owner, fenmo2d::Size(640.f, 1136.f));
        managers = reader->getAnimationManagers();
        reader->release();
        return root;
    }
    scenova::SNVReader* makeReader(ReaderCallbacks* callbacks)
    {
        // One object serves as assigner, resolver and listener through its three base classes. A
        // null pointer converts to three null interfaces, so a read without callbacks has none of
        // them. The caller owns the returned reader and must release it.
        return new scenova::SNVReader(library, callbacks, callbacks, callbacks);
    }

    scenova::NodeLoaderLibrary* library = nullptr;
    RecordingLoader* recorder = nullptr;
    // Null until the first read and again after a test resets it. Tests reset it before counting
    // live nodes, so that the managers cannot keep any of them alive.
    std::shared_ptr<scenova::SNVAnimationManagerMap> managers;
};

} // namespace reader_test
