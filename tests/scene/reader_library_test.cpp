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

class ReaderLibraryTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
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
    const Case cases[] = {
        {"CCNode", [](NodeLoader* l) { return typeid(*l) == typeid(NodeLoader); }},
        {"CCLayer", [](NodeLoader* l) { return typeid(*l) == typeid(scenova::LayerLoader); }},
        {"SNVFile", [](NodeLoader* l) { return typeid(*l) == typeid(scenova::SNVFileLoader); }},
        {"CCMenu", [](NodeLoader* l) { return typeid(*l) == typeid(scenova::MenuLoader); }},
    };
    for (const Case& c : cases) {
        NodeLoader* loader = library->getNodeLoader(c.key);
        ASSERT_NE(loader, nullptr) << c.key;
        EXPECT_TRUE(c.isExpected(loader)) << c.key;
    }
    // Each key has a loader of its own.
    EXPECT_NE(library->getNodeLoader("CCNode"), library->getNodeLoader("CCLayer"));
}

TEST_F(ReaderLibraryTest, KeysMatchExactly)
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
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
    second->retain();
    library->registerNodeLoader("ReaderLayer", second);
    library->registerNodeLoader("CCLayer", second);
    EXPECT_EQ(library->getNodeLoader("ReaderLayer"), game);
    EXPECT_EQ(library->getNodeLoader("CCLayer"), layerLoader);
    EXPECT_EQ(second->getReferenceCount(), 2u) << "a refused loader is not kept (1 own + 1 pool)";
    second->release();
    library->registerNodeLoader("Null", nullptr);
    EXPECT_EQ(library->getNodeLoader("Null"), nullptr);
}

TEST_F(ReaderLibraryTest, UnregisterAndPurge)
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    NodeLoader* sprite = library->getNodeLoader("CCNode");
    library->unregisterNodeLoader("NotFiled");
    EXPECT_EQ(library->getNodeLoader("CCNode"), sprite);
    library->unregisterNodeLoader("CCNode");
    EXPECT_EQ(library->getNodeLoader("CCNode"), nullptr);
    library->purge(true);
    EXPECT_EQ(library->getNodeLoader("CCLayer"), nullptr);
}

TEST_F(ReaderLibraryTest, DestroyingALibraryReleasesEachLoaderOnce)
{
    auto* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->retain();
    fenmo2d::AutoreleasePool::getInstance()->clear();
    auto* kept = ReaderLayerLoader::create();
    kept->retain();
    library->registerNodeLoader("A", kept);
    library->registerNodeLoader("B", kept);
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
    fenmo2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(shared->getReferenceCount(), 1u) << "never autoreleased";
}

} // namespace
