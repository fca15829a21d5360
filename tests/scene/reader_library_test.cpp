// The loader library: default keys, first registration wins, exact keys, and
// one reference per filed loader.

#include "reader_support.h"

#include "LayerLoader.h"
#include "MenuLoader.h"
#include "SNVFile.h"

using namespace reader_test;
using scenova::NodeLoader;
using scenova::NodeLoaderLibrary;

namespace {

// Checks the loader library through its public calls: what the default set answers, how a filed,
// refused or removed loader behaves, and how reference counts move. The fixture destroys the
// shared library and the director and then drains the autorelease pool after each test, so one
// test's loaders do not reach the next. The last test runs on ReaderTest instead: it reads built
// scenes whose root loader changes the library from inside createNode.
class ReaderLibraryTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        // The pool is cleared last, so that anything the two calls before it leave there goes too.
        NodeLoaderLibrary::destroyInstance();
        fenmo2d::Director::destroyInstance();
        fenmo2d::AutoreleasePool::getInstance()->clear();
    }
};

TEST_F(ReaderLibraryTest, DefaultKeysAnswerTheirLoaders)
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    ASSERT_NE(library, nullptr);
    struct Case
    {
        const char* key;
        std::function<bool(NodeLoader*)> isExpected;
    };
    // typeid compares the exact dynamic type, so a loader that merely derives from the expected
    // one fails here; a dynamic_cast would let it pass.
    const Case cases[] = {
        {"CCNode", [](NodeLoader* l) { return typeid(*l) == typeid(NodeLoader); }},
        {"CCLayer", [](NodeLoader* l) { return typeid(*l) == typeid(scenova::LayerLoader); }},
        {"SNVFile", [](NodeLoader* l) { return typeid(*l) == typeid(scenova::SNVFileLoader); }},
        {"CCMenu", [](NodeLoader* l) { return typeid(*l) == typeid(scenova::MenuLoader); }},
    };
    for (const Case& c : cases) {
        NodeLoader* loader = library->getNodeLoader(c.key);
        // Stops before the check below, because typeid on a dereferenced null pointer throws.
        ASSERT_NE(loader, nullptr) << c.key;
        EXPECT_TRUE(c.isExpected(loader)) << c.key;
    }
    // Each key has a loader of its own.
    EXPECT_NE(library->getNodeLoader("CCNode"), library->getNodeLoader("CCLayer"));
}

TEST_F(ReaderLibraryTest, KeysMatchExactly)
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // Wrong case, a trailing or leading space, a cut-off key and the empty key must all miss:
    // lookup neither trims, folds case nor matches prefixes.
    for (const char* key : {"ccnode", "CCNode ", " CCNode", "CCNod", ""})
        EXPECT_EQ(library->getNodeLoader(key), nullptr) << "'" << key << "'";
}

TEST_F(ReaderLibraryTest, FirstRegistrationOfAKeyWins)
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    NodeLoader* layerLoader = library->getNodeLoader("CCLayer");
    auto* game = ReaderLayerLoader::create();
    library->registerNodeLoader("ReaderLayer", game);
    EXPECT_EQ(library->getNodeLoader("ReaderLayer"), game);
    auto* second = ReaderLayerLoader::create();
    // The test's own reference, beside the one in the pool, makes 2. A library that kept the
    // refused loader would push the count to 3 or more.
    second->retain();
    library->registerNodeLoader("ReaderLayer", second);
    // Default keys are as protected as keys filed later: the loader that came with the library
    // stays.
    library->registerNodeLoader("CCLayer", second);
    EXPECT_EQ(library->getNodeLoader("ReaderLayer"), game);
    EXPECT_EQ(library->getNodeLoader("CCLayer"), layerLoader);
    EXPECT_EQ(second->getReferenceCount(), 2u) << "a refused loader is not kept (1 own + 1 pool)";
    second->release();
    // Filing null must not crash, and the key then answers null like one that was never filed.
    library->registerNodeLoader("Null", nullptr);
    EXPECT_EQ(library->getNodeLoader("Null"), nullptr);
}

TEST_F(ReaderLibraryTest, UnregisterAndPurge)
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    NodeLoader* sprite = library->getNodeLoader("CCNode");
    // Removing an unknown key leaves the other entries alone.
    library->unregisterNodeLoader("NotFiled");
    EXPECT_EQ(library->getNodeLoader("CCNode"), sprite);
    library->unregisterNodeLoader("CCNode");
    EXPECT_EQ(library->getNodeLoader("CCNode"), nullptr);
    library->purge(true);
    // "CCLayer" was not unregistered above, so only the purge can have emptied it.
    EXPECT_EQ(library->getNodeLoader("CCLayer"), nullptr);
}

TEST_F(ReaderLibraryTest, DestroyingALibraryReleasesEachLoaderOnce)
{
    auto* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // With this retain and the cleared pool the test is the library's only holder, so the
    // release() below destroys it.
    library->retain();
    fenmo2d::AutoreleasePool::getInstance()->clear();
    auto* kept = ReaderLayerLoader::create();
    kept->retain();
    library->registerNodeLoader("A", kept);
    library->registerNodeLoader("B", kept);
    // Drops the pool's share of the loader. What is left is 1 for the test plus 1 for each of the
    // keys "A" and "B", so 3; destroying the library takes the two back, leaving 1.
    fenmo2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(kept->getReferenceCount(), 3u);
    library->release();
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "a loader still used elsewhere survives";
    kept->release();
}

TEST_F(ReaderLibraryTest, SharedInstanceHasTheDefaults)
{
    NodeLoaderLibrary* shared = NodeLoaderLibrary::getInstance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(NodeLoaderLibrary::getInstance(), shared);
    EXPECT_NE(shared->getNodeLoader("SNVFile"), nullptr);
    // If the pool held a share of the shared instance, this would take it away and the count below
    // could not be the instance's own single reference.
    fenmo2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(shared->getReferenceCount(), 1u) << "never autoreleased";
}

// A loader that, on its first node, files another loader (or none) under its own key.
class RefilingLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(RefilingLoader)
    fenmo2d::Node* createNode(fenmo2d::Node*, scenova::SNVReader* reader) override
    {
        // Refiles only once, at the first node this loader makes, whatever it is asked for
        // afterwards.
        if (!refiled) {
            refiled = true;
            NodeLoaderLibrary* library = reader->getNodeLoaderLibrary();
            // Must come before the new registration: the first loader of a key wins, so the
            // replacement would otherwise be refused.
            library->unregisterNodeLoader(key);
            if (replacement) library->registerNodeLoader(key, replacement);
        }
        return fenmo2d::Node::create();
    }
    // Has to equal the key this loader is filed under, or createNode removes nothing.
    std::string key;
    // Held without a retain; the autorelease pool keeps it alive until it is filed. Null means the
    // key is left empty.
    NodeLoader* replacement = nullptr;
    bool refiled = false;
};

using ReaderLibraryReadTest = ReaderTest;

// Every node of a class asks the library as it is now: a loader filed or removed by the read
// itself applies to the very next node of that class.
TEST_F(ReaderLibraryReadTest, ALoaderFiledDuringAReadServesTheNextNode)
{
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        auto* refiling = RefilingLoader::create();
        refiling->retain(); // still parses the node it made after leaving the library
        refiling->key = "Refiled";
        if (replaced) refiling->replacement = ReaderLayerLoader::create();
        library->registerNodeLoader("Refiled", refiling);

        SceneBuilder scene;
        // The root triggers the change, so both children look up "Refiled" afterwards. With a
        // replacement they become two ReaderLayer nodes; without one both are dropped, each with
        // its own log line.
        ScenovaInfo::Node* root = scene.root("Refiled");
        for (int i = 0; i < 2; ++i)
            root->add_children()->set_classname(scene.str("Refiled"));

        LogCapture log;
        fenmo2d::Node* read = readBytes(scene.bytes());
        ASSERT_NE(read, nullptr);
        // The root is still a plain node: its own loader was looked up before the change.
        EXPECT_EQ(typeid(*read), typeid(fenmo2d::Node));
        if (replaced) {
            ASSERT_EQ(read->getChildrenCount(), 2u);
            for (fenmo2d::Node* child : read->getChildren())
                EXPECT_NE(dynamic_cast<ReaderLayer*>(child), nullptr) << "built by the loader filed mid-read";
        } else {
            EXPECT_EQ(read->getChildrenCount(), 0u);
            EXPECT_EQ(log.count("no corresponding node loader for Refiled"), 2);
        }
        // Frees the key for the next round, whose registration would otherwise be refused. After a
        // removal it does nothing.
        library->unregisterNodeLoader("Refiled");
        refiling->release();
        fenmo2d::AutoreleasePool::getInstance()->clear();
    }
}

} // namespace
