// A kept file read again is copied from a tree prepared from it: the copy must be what a
// build from the message gives (nodes, settings, members, timelines), independent of the
// prepared tree and of every other read, and any file that cannot be copied is built.

#include "reader_support.h"

#include <functional>
#include <sstream>

#include "2d/ActionManager.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "SNVSequence.h"
#include "base/Scheduler.h"

using namespace reader_test;
using fenmo2d::Node;
using fenmo2d::Vec2;
using scenova::SNVAnimationManager;
using scenova::SNVReader;

namespace {

// A vector is written by recursion with a comma after each element, so the strings a and b come
// out as "[a,b,]". A map gives just the word "map", so two maps with different contents read alike
// in the text.
std::string valueText(const fenmo2d::Value& value)
{
    using Type = fenmo2d::Value::Type;
    switch (value.getType()) {
    case Type::NONE:
        return "none";
    case Type::VECTOR: {
        std::string text = "[";
        for (const fenmo2d::Value& element : value.asValueVector())
            text += valueText(element) + ",";
        return text + "]";
    }
    case Type::MAP:
        return "map";
    default:
        return value.asString();
    }
}

// Depth-first, with a parent listed before its children and siblings in child order. A node's
// position in the list is the index that describe() prints, so equal trees number their nodes
// alike. The list is appended to, not cleared, and node must not be null.
void nodesInOrder(Node* node, std::vector<Node*>& out)
{
    out.push_back(node);
    for (Node* child : node->getChildren())
        nodesInOrder(child, out);
}

// Everything a read gives, as text: each node's type and settings in tree order, then the
// root's timelines with the tracks, base values and objects of each node (by tree index).
std::string describe(Node* root)
{
    // Textures, frames, program states and track objects are printed as addresses, so two texts
    // match only if both trees refer to the very same shared objects. Tree nodes are printed as
    // indexes instead, because their addresses differ from one read to the next.
    std::ostringstream out;
    std::vector<Node*> nodes;
    nodesInOrder(root, nodes);
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node* n = nodes[i];
        // typeid needs the dereferenced node to name its dynamic type rather than Node. The int()
        // casts matter because opacity and colour parts are byte-sized, and a stream would write
        // those as characters.
        out << i << " " << typeid(*n).name() << " parent " << (n->getParent() ? "yes" : "no") << " children "
            << n->getChildrenCount() << " tag " << n->getTag() << " name '" << n->getName() << "' z "
            << n->getLocalZOrder() << " pos " << n->getPosition().x << "," << n->getPosition().y << " anchor "
            << n->getAnchorPoint().x << "," << n->getAnchorPoint().y << " size " << n->getContentSize().width
            << "x" << n->getContentSize().height << " scale " << n->getScaleX() << "," << n->getScaleY()
            << " rot " << n->getRotationSkewX() << "," << n->getRotationSkewY() << " skew " << n->getSkewX()
            << "," << n->getSkewY() << " ignoreAnchor " << n->isIgnoreAnchorPointForPosition() << " visible "
            << n->isVisible() << " opacity " << int(n->getOpacity()) << "/" << int(n->getDisplayedOpacity())
            << " color " << int(n->getColor().r) << "," << int(n->getColor().g) << "," << int(n->getColor().b)
            << " cascade " << n->isCascadeOpacityEnabled() << n->isCascadeColorEnabled() << " program "
            << n->getGLProgramState() << " actions " << n->getNumberOfRunningActions() << "\n";
        if (auto* s = dynamic_cast<fenmo2d::Sprite*>(n)) {
            const fenmo2d::V3F_C4B_T2F_Quad& q = s->getQuad();
            out << "  sprite texture " << s->getTexture() << " frame " << s->getSpriteFrame() << " rect "
                << s->getTextureRect().origin.x << "," << s->getTextureRect().size.width << " flip "
                << s->isFlippedX() << s->isFlippedY() << " blend " << s->getBlendFunc().src << ","
                << s->getBlendFunc().dst << " quad";
            // The four corners show what the sprite would draw: a copy with the right frame but
            // stale vertices, texture coordinates or corner colours would differ here.
            for (const fenmo2d::V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br})
                out << " " << v->vertices.x << "," << v->vertices.y << "," << v->texCoords.u << ","
                    << v->texCoords.v << "," << int(v->colors.r) << "," << int(v->colors.a);
            out << "\n";
        }
        // The emitter's settings and the number of live particles are listed, but no single
        // particle's position or colour.
        if (auto* p = dynamic_cast<fenmo2d::ParticleSystem*>(n)) {
            const fenmo2d::Color4F& sc = p->getStartColor();
            const fenmo2d::Color4F& ec = p->getEndColorVar();
            out << "  particles total " << p->getTotalParticles() << " count " << p->getParticleCount()
                << " active " << p->isActive() << " mode " << int(p->getEmitterMode()) << " posType "
                << int(p->getPositionType()) << " duration " << p->getDuration() << " rate " << p->getEmissionRate()
                << " life " << p->getLife() << "," << p->getLifeVar() << " angle " << p->getAngle() << ","
                << p->getAngleVar() << " size " << p->getStartSize() << "," << p->getStartSizeVar() << ","
                << p->getEndSize() << "," << p->getEndSizeVar() << " spin " << p->getStartSpin() << ","
                << p->getEndSpinVar() << " source " << p->getSourcePosition().x << " posVar " << p->getPosVar().x
                << "," << p->getPosVar().y << " gravity " << p->getGravity().x << "," << p->getGravity().y
                << " speed " << p->getSpeed() << "," << p->getSpeedVar() << " accel " << p->getTangentialAccel()
                << "," << p->getRadialAccelVar() << " radius " << p->getStartRadius() << "," << p->getEndRadius()
                << "," << p->getEndRadiusVar() << " rps " << p->getRotatePerSecond() << ","
                << p->getRotatePerSecondVar() << " colours " << sc.r << "," << sc.g << "," << sc.a << ","
                << p->getStartColorVar().b << "," << p->getEndColor().g << "," << ec.a << " texture "
                << p->getTexture() << " blend " << p->getBlendFunc().src << "," << p->getBlendFunc().dst << "\n";
        }
    }
    // A root without a manager ends the text here, so a copy that lost its manager cannot match a
    // tree that has one.
    SNVAnimationManager* manager = SNVAnimationManager::fromNode(root);
    if (!manager) return out.str() + "no manager\n";
    // The manager's root is compared with the tree's root instead of being printed, which lets
    // texts of different trees be equal. The running name may be null when nothing plays, and a
    // null char pointer must not be streamed, hence the empty string.
    out << "manager root " << (manager->getRootNode() == root) << " autoplay " << manager->getAutoPlaySequenceId()
        << " running '" << (manager->getRunningSequenceName() ? manager->getRunningSequenceName() : "") << "'\n";
    // Writes one track as a line: its name and type, then for each keyframe the time, easing type,
    // first easing option, value and object address. It serves the callback and sound channels as
    // well as the node tracks.
    auto keyframes = [&](const scenova::SNVSequenceProperty* track) {
        out << " '" << track->getName() << "' type " << track->getType();
        for (const scenova::SNVKeyframe& k : track->getKeyframes())
            out << " (" << k.getTime() << " e" << int(k.getEasingType()) << " " << k.getEasingOpt()[0] << " "
                << valueText(k.getValue().toValue()) << " " << k.getObject() << ")";
        out << "\n";
    };
    for (const scenova::SNVSequence* sequence : manager->getSequences()) {
        out << "sequence '" << sequence->getName() << "' id " << sequence->getSequenceId() << " duration "
            << sequence->getDuration() << " chained " << sequence->getChainedSequenceId() << "\n";
        // Both channels are optional, and one that is missing adds no line, so its absence shows
        // as a difference too.
        if (sequence->getCallbackChannel()) keyframes(sequence->getCallbackChannel());
        if (sequence->getSoundChannel()) keyframes(sequence->getSoundChannel());
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Just these six property names are asked for. A base value or object kept under another
        // name does not reach the text.
        for (const char* property : {"position", "scale", "opacity", "visible", "rotation", "displayFrame"}) {
            const fenmo2d::Value base = manager->getBaseValue(nodes[i], property);
            if (!base.isNull()) out << i << " base " << property << " " << valueText(base) << "\n";
            if (fenmo2d::Ref* object = manager->getObject(nodes[i], property))
                out << i << " object " << property << " " << object << "\n";
        }
        const scenova::SNVSequenceTracks* tracks = manager->getNodeTracks(nodes[i]);
        if (!tracks) continue;
        // Going through the manager's sequences, not through the track table, fixes the order of
        // the lines. Tracks stored under an id that no sequence has are therefore not listed.
        for (const scenova::SNVSequence* sequence : manager->getSequences())
            if (const scenova::SNVTrackMap* byName = tracks->find(sequence->getSequenceId()))
                for (const scenova::SNVSequenceProperty* track : *byName) {
                    out << i << " track of " << sequence->getSequenceId();
                    keyframes(track);
                }
    }
    return out.str();
}

// Records the member offers of a read: the name, the node's type and what it holds then.
class MemberLog : public scenova::SNVMemberVariableAssigner
{
  public:
    bool onAssignSNVMemberVariable(fenmo2d::Ref*, const std::string& name, Node* node) override
    {
        // The text is made at the moment of the offer, because the number of children and the
        // parent may change as the read goes on. Two equal logs thus prove that the offers came at
        // the same stage of the work.
        calls.push_back(name + " " + typeid(*node).name() + " children " + std::to_string(node->getChildrenCount()) +
                        " parent " + std::to_string(node->getParent() != nullptr));
        members.emplace_back(name, node);
        return true;
    }
    std::vector<std::string> calls;
    // Plain pointers without a retain: they stay valid while the tree they belong to lives, which
    // read() ensures by keeping the root.
    std::vector<std::pair<std::string, Node*>> members;
};

// Roots returned by read() have two owners, the kept list and the stage. A test that frees a root
// early has to take it out of both, or TearDown releases it once too often.
class ReaderCopyTest : public ReaderTest
{
  protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        auto* files = fenmo2d::FileUtils::getInstance();
        files->addSearchPath(std::string(PLUMORA_TEST_DATA) + "/", true);
        // A folder named after the running test keeps the changed files of one test apart from
        // those of another. It is added to the front of the search paths after the data folder, so
        // it is searched first.
        dir = outDir(std::string("copy/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        files->addSearchPath(dir, true);
        // The fixture names its frames without a sheet, as the game's effects do.
        fenmo2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
        // Every read is put on a running scene, so that its timelines play.
        stage = fenmo2d::Scene::create();
        // create() returns an autoreleased scene, and some tests clear the pool halfway, so the
        // fixture needs a reference of its own.
        stage->retain();
        // The scene is not handed to the Director, so it is entered by hand. Nodes added to it
        // later are then entered by addChild.
        stage->onEnter();
    }
    static constexpr const char* kSheet = "sprites/sheet_format2.plist";
    void TearDown() override
    {
        // This gives back the reference that read() took. Roots still on the stage live on until
        // the stage lets go of them.
        for (Node* root : kept)
            root->release();
        kept.clear();
        // The stage has to leave the running state before its last reference goes, since a node
        // must not be destroyed while it runs.
        stage->onExit();
        stage->release();
        ReaderTest::TearDown();
    }

    // Reads the file with a reader that has a member assigner and no listener; the root is kept
    // (retained) for the test.
    Node* read(const std::string& name, MemberLog* log = nullptr, scenova::NodeLoaderListener* listener = nullptr)
    {
        // The reader starts with one reference, given back right after the read, so the tree must
        // stand without its reader. With the default arguments both the assigner and the listener
        // are null.
        auto* reader = new SNVReader(library, log, nullptr, listener);
        Node* root = reader->readNodeGraphFromFile(name.c_str());
        reader->release();
        // A failed read returns null and leaves both the kept list and the stage untouched.
        if (root) {
            root->retain();
            kept.push_back(root);
            stage->addChild(root);
        }
        return root;
    }
    static std::string fullPath(const std::string& name)
    {
        // The extension is always appended, so the name must come without it. The result is the
        // path under which readsByCopy() is asked about a file.
        return fenmo2d::FileUtils::getInstance()->fullPathForFilename(name + SNVReader::kExtension);
    }
    // The fixture's message, changed by `change` and written to the test's folder under `name`.
    void writeChanged(const std::string& name, const std::function<void(SceneBuilder&)>& change)
    {
        SceneBuilder scene;
        // A failed ASSERT leaves this helper but not the test that called it; the test then stops
        // at its own check of the read.
        ASSERT_TRUE(scene.file.ParseFromString(readFileBytes(compiledScene("reader_copy"))));
        // The change works on the parsed message, so it can rely on the fixture's nodes being
        // there. It must hold a callable: a test that wants no change passes a lambda with an
        // empty body.
        change(scene);
        writeFileBytes(dir + "/" + name + ".scenova", scene.bytes());
    }

    static void step(int frames, float dt = 1.f / 60.f)
    {
        // Time moves by fixed steps and not by the clock, so results repeat. With the default
        // step, 30 frames are 30 / 60 = 0.5 seconds.
        for (int frame = 0; frame < frames; ++frame)
            fenmo2d::Director::getInstance()->getScheduler()->update(dt);
    }

    std::string dir;
    std::vector<Node*> kept;
    fenmo2d::Scene* stage = nullptr;
};

TEST_F(ReaderCopyTest, ACopiedReadIsWhatABuiltReadIs)
{
    // Three reads show the three stages: after the first nothing is ready to copy from, after the
    // second readsByCopy() is true, and the third is served by copying. The logs are separate so
    // that the member offers of each stage can be compared.
    MemberLog builtLog, preparedLog, copiedLog;
    Node* built = read("reader_copy", &builtLog);
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(SNVReader::readsByCopy(fullPath("reader_copy")));
    Node* prepared = read("reader_copy", &preparedLog);
    ASSERT_TRUE(SNVReader::readsByCopy(fullPath("reader_copy")));
    Node* copied = read("reader_copy", &copiedLog);
    ASSERT_NE(prepared, nullptr);
    ASSERT_NE(copied, nullptr);

    // Read as the first: the same nodes, settings and timelines, with the auto-play sequence
    // started at once (each animated node runs its tracks).
    const std::string expected = describe(built);
    // These two checks make sure the text really holds timelines and a running sequence. Without
    // them, three equally empty descriptions would pass.
    EXPECT_NE(expected.find("sequence 'fade' id 3 duration 1.5"), std::string::npos) << expected;
    EXPECT_NE(expected.find("running 'burst'"), std::string::npos) << expected;
    EXPECT_EQ(describe(prepared), expected);
    EXPECT_EQ(describe(copied), expected);

    // The member offers come in the same order, each with the node in the same state, and name
    // nodes of the copy's own tree.
    EXPECT_EQ(preparedLog.calls, builtLog.calls);
    EXPECT_EQ(copiedLog.calls, builtLog.calls);
    EXPECT_EQ(copiedLog.calls.size(), 5u);
    std::vector<Node*> copiedNodes;
    nodesInOrder(copied, copiedNodes);
    // The logged texts cannot tell a node of this copy from its twin in another tree, so the
    // pointers are looked up in the copy itself.
    for (const auto& [name, node] : copiedLog.members)
        EXPECT_NE(std::find(copiedNodes.begin(), copiedNodes.end(), node), copiedNodes.end()) << name;

    // Played alike: after the same steps the nodes stand alike, and have moved.
    step(30);
    EXPECT_EQ(describe(copied), describe(built));
    // Without this check, trees that do not play at all would pass the comparison above.
    EXPECT_NE(describe(copied), expected);
    EXPECT_GT(copied->getChildren().at(1)->getPosition().x, 3.f);
}

TEST_F(ReaderCopyTest, CopiesAndThePreparedTreeAreIndependent)
{
    ASSERT_NE(read("reader_copy"), nullptr);
    // This second read is the one after which readsByCopy() is true. Its tree is the one changed
    // below, while the third read supplies the expected text before any change is made.
    Node* first = read("reader_copy");
    ASSERT_TRUE(SNVReader::readsByCopy(fullPath("reader_copy")));
    ASSERT_NE(first, nullptr);
    const std::string expected = describe(read("reader_copy"));

    // Whatever is done to one copy (settings, timelines, tracks, its tree, playing, freeing)
    // no later copy sees.
    SNVAnimationManager* manager = SNVAnimationManager::fromNode(first);
    ASSERT_NE(manager, nullptr);
    Node* glow = first->getChildren().at(0);
    auto* spark = dynamic_cast<fenmo2d::ParticleSystemQuad*>(first->getChildren().at(1));
    ASSERT_NE(spark, nullptr);
    glow->setPosition(Vec2(-9.f, -9.f));
    glow->setTag(99);
    spark->setTotalParticles(3);
    spark->setLife(9.f);
    const scenova::SNVTrackMap* tracks = manager->getNodeTracks(glow)->find(0);
    ASSERT_NE(tracks, nullptr);
    // The change goes into the keyframe itself, not into a node. If copies shared their tracks,
    // the pair of sevens would turn up in the text of the last read.
    tracks->at("scale")->getKeyframes().at(1).setValue(scenova::SNVValue::ofPair(7.f, 7.f));
    manager->getSequences().at(0)->setDuration(9.f);
    // Emptying a subtree would show as fewer nodes and shifted indexes in a later copy if child
    // lists were shared.
    first->getChildren().at(2)->removeAllChildren();
    manager->runAnimationsForSequenceIdTweenDuration(3, 0.f, nullptr);
    step(20);
    // Proof that the changed copy did play for 20 / 60 of a second, so the comparison at the end
    // also covers the effects of running timelines and live particles.
    EXPECT_GT(spark->getParticleCount(), 0);
    EXPECT_GT(glow->getRotation(), 0.f);
    first->removeFromParent();
    // The root must leave the kept list along with the release, or TearDown would release it
    // again. Clearing the pool then drops pending autoreleases, so that the next read happens with
    // this copy gone.
    kept.erase(std::find(kept.begin(), kept.end(), first));
    first->release();
    fenmo2d::AutoreleasePool::getInstance()->clear();

    EXPECT_EQ(describe(read("reader_copy")), expected);
}

// A node that hears its own load: a file holding one cannot be copied.
class HearingNode : public Node, public scenova::NodeLoaderListener
{
  public:
    static HearingNode* create()
    {
        auto* node = new HearingNode();
        node->autorelease();
        return node;
    }
    void onNodeLoaded(Node*, scenova::NodeLoader*) override { ++heard; }
    // Static, so it sums over all instances of the class, whichever read made them. The test sets
    // it back to zero before each case.
    static int heard;
};
int HearingNode::heard = 0;

class HearingNodeLoader : public scenova::NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(HearingNodeLoader)
    Node* createNode(Node*, SNVReader*) override { return HearingNode::create(); }
};

TEST_F(ReaderCopyTest, FilesThatCannotBeCopiedAreBuiltOnEveryRead)
{
    library->registerNodeLoader("Hearing", HearingNodeLoader::create());
    struct Case
    {
        const char* name;
        std::function<void(SceneBuilder&)> change;
        // How many hearing nodes one read of the file builds: 1 for the case that swaps in the
        // "Hearing" type, 0 for the rest.
        int heardPerRead;
        bool framesReloaded = false; // each build loads the sheet again: new frame objects
    };
    // Each entry changes one thing in a file that can otherwise be copied, so a failure points at
    // the one condition that was missed.
    const Case cases[] = {
        {"engine_subclass",
         [](SceneBuilder& s) { s.file.mutable_root()->mutable_children(1)->set_classname(s.str("QRTParticleSystem")); },
         0},
        {"own_loader_type", [](SceneBuilder& s) { s.file.mutable_root()->mutable_children(0)->set_classname(s.str("Hearing")); },
         1},
        {"member_of_the_owner",
         [](SceneBuilder& s) { s.file.mutable_root()->mutable_children(2)->set_memberassigntype(SNVReader::TARGET_TYPE_OWNER); },
         0},
        {"frame_of_a_sheet",
         [](SceneBuilder& s) {
             ScenovaInfo::Node* sprite = s.file.mutable_root()->mutable_children(0);
             // The loop takes references from mutable_properties() so that the edit lands in the
             // message. Property names are stored as indexes into the string table and have to be
             // looked up before comparing.
             for (ScenovaInfo::Property& p : *sprite->mutable_properties())
                 if (s.file.stringcache(p.name()) == "displayFrame")
                     p.mutable_value()->mutable_spriteframe()->set_sheet(s.str(kSheet));
         },
         0, true},
        {"sub_file",
         [](SceneBuilder& s) {
             // The sub-file node is appended as the last child, so the indexes of the fixture's
             // own children stay as they were. Its value is the string table index of the inner
             // file's name, not the name itself.
             ScenovaInfo::Node* sub = s.file.mutable_root()->add_children();
             sub->set_classname(s.str("SNVFile"));
             s.property(sub, "orvFile", SNVReader::PROPERTY_TYPE_SNV_FILE)
                 ->mutable_value()
                 ->set_intvalue(s.str("reader_subfile_inner"));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeChanged(c.name, c.change);
        HearingNode::heard = 0;
        Node* built = read(c.name);
        ASSERT_NE(built, nullptr);
        const std::string expected = describe(built);
        // One read above and three here make four. The unchanged fixture is copied from its third
        // read on, so this goes well past the point where copying would start.
        for (int i = 0; i < 3; ++i) {
            auto* frames = fenmo2d::SpriteFrameCache::getInstance();
            fenmo2d::SpriteFrame* before = frames->getSpriteFrameByName("rot.png");
            Node* again = read(c.name);
            ASSERT_NE(again, nullptr);
            // Frames are printed by address, so when a build loads the sheet again the texts
            // cannot match. This case checks instead that the cache holds a new frame object,
            // which shows that a build took place.
            if (c.framesReloaded)
                EXPECT_NE(frames->getSpriteFrameByName("rot.png"), before);
            else
                EXPECT_EQ(describe(again), expected);
        }
        EXPECT_FALSE(SNVReader::readsByCopy(fullPath(c.name)));
        // A build tells each hearing node of its load, so four builds with one such node give 4 *
        // 1 = 4. A read served by a copy would leave the count short.
        EXPECT_EQ(HearingNode::heard, 4 * c.heardPerRead);
    }

    // A copyable file read with a listener is built, and the listener hears every node.
    writeChanged("listened", [](SceneBuilder&) {});
    ReaderCallbacks listener;
    const std::string expected = describe(read("listened"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(describe(read("listened", nullptr, &listener)), expected);
    // Three reads had the listener and each loaded six nodes, giving 18. The first read of the
    // file passed no listener and adds nothing.
    EXPECT_EQ(listener.loaded.size(), 3u * 6u);
}

TEST_F(ReaderCopyTest, CopiesOutliveTheReleasedCache)
{
    Node* built = read("reader_copy");
    read("reader_copy");
    Node* copy = read("reader_copy");
    ASSERT_TRUE(SNVReader::readsByCopy(fullPath("reader_copy")));
    const std::string expected = describe(built);

    // The prepared tree goes with the cache; the copies keep what they hold and still play.
    SNVReader::releaseAllSNVFileCache();
    // The pool is cleared as well, so that nothing pending keeps the prepared tree alive while the
    // copies are looked at.
    fenmo2d::AutoreleasePool::getInstance()->clear();
    EXPECT_FALSE(SNVReader::readsByCopy(fullPath("reader_copy")));
    EXPECT_EQ(describe(copy), expected);
    for (Node* root : {built, copy})
        SNVAnimationManager::fromNode(root)->runAnimationsForSequenceIdTweenDuration(3, 0.f, nullptr);
    // Ten steps of 0.1 make one second of a sequence that lasts 1.5, so the turn is caught midway
    // and must lie between the two bounds below.
    step(10, 0.1f);
    const float turned = copy->getChildren().at(0)->getRotation();
    EXPECT_GT(turned, 30.f);
    EXPECT_LT(turned, 90.f);
    EXPECT_FLOAT_EQ(turned, built->getChildren().at(0)->getRotation());

    // After the release the file is built again, then copied from a new prepared tree.
    EXPECT_EQ(describe(read("reader_copy")), expected);
    // Releasing the cache also forgets that the file was read before: it again takes two reads
    // until copying is possible.
    EXPECT_FALSE(SNVReader::readsByCopy(fullPath("reader_copy")));
    EXPECT_EQ(describe(read("reader_copy")), expected);
    EXPECT_TRUE(SNVReader::readsByCopy(fullPath("reader_copy")));

    // A build would find the frames the cache holds now: once they are replaced, the next
    // read is prepared again and shows the new frames.
    fenmo2d::SpriteFrameCache::getInstance()->removeSpriteFrames();
    // The same sheet loaded again gives new frame objects under the old names, so a tree prepared
    // earlier would still show the old ones.
    fenmo2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    fenmo2d::SpriteFrame* red = fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    Node* after = read("reader_copy");
    ASSERT_NE(after, nullptr);
    // Compared by pointer: an equal-looking frame left over from before the replacement would not
    // pass.
    EXPECT_EQ(dynamic_cast<fenmo2d::Sprite*>(after->getChildren().at(0))->getSpriteFrame(), red);
    // Here a single read is enough, unlike after the cache release, where the first read left this
    // false.
    EXPECT_TRUE(SNVReader::readsByCopy(fullPath("reader_copy")));
    EXPECT_EQ(describe(read("reader_copy")), describe(after));
}

} // namespace
