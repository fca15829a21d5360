// Reading whole files: the smallest complete file, file names, versions, the
// byte cache, and input that must give null (with a logged error) and never crash.

#include "reader_support.h"

#include <algorithm>

#include "2d/Scene.h"

using namespace reader_test;
using fenmo2d::Node;
using scenova::SNVAnimationManager;
using scenova::SNVReader;

namespace {

// 08 02 | 12 06 "CCNode" | 20 <-1 as ten bytes> | 2A 00
const std::string
    kSmallestFile("\x08\x02\x12\x06\x43\x43\x4E\x6F\x64\x65\x20\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                  "\x01\x2A\x00",
                  23);

// Adds nothing to the base fixture; the separate type gives these tests a suite name of their own.
class ReaderFileTest : public ReaderTest
{
};

TEST_F(ReaderFileTest, SmallestCompleteFileIsOnePlainNodeWithItsManager)
{
    // The file ends in a zero byte, so its string is built with an explicit length. The parts add
    // up to 2 + 8 + 11 + 2 = 23, and other tests cut the string at these borders.
    ASSERT_EQ(kSmallestFile.size(), 23u);
    LogCapture log;
    Node* root = readBytes(kSmallestFile);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0);
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    SNVAnimationManager* manager = SNVAnimationManager::fromNode(root);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getRootNode(), root);
    EXPECT_EQ(manager->getAutoPlaySequenceId(), -1);
    EXPECT_TRUE(manager->getSequences().empty());
    EXPECT_EQ(managers->size(), 1u);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// The cut keeps the first 2 + 8 = 10 bytes and goes on at byte 21, which drops the 11 bytes of
// field 4: one for the tag and ten for the value.
TEST_F(ReaderFileTest, WithoutTheAutoPlayFieldTheFileAsksForTimelineZeroWhichItLacks)
{
    // The same file without field 4: auto-play 0 names no timeline; that is logged and nothing runs.
    const std::string bytes = kSmallestFile.substr(0, 10) + kSmallestFile.substr(21);
    LogCapture log;
    Node* root = readBytes(bytes);
    ASSERT_NE(root, nullptr);
    // An integer field missing from the message reads as 0, and 0 is an ordinary sequence id. A
    // file without auto-play therefore has to say -1 outright.
    EXPECT_EQ(SNVAnimationManager::fromNode(root)->getAutoPlaySequenceId(), 0);
    EXPECT_TRUE(log.contains("no sequence 0"));
}

TEST_F(ReaderFileTest, NameGetsTheExtensionUnlessItEndsWithIt)
{
    struct Case
    {
        const char* name;
        bool found;
        const char* fileName;
    };
    // The extension is matched with its case, and a foreign one counts as part of the name. Both
    // then get the real extension added, which leads to a file that does not exist.
    const Case cases[] = {
        {"reader_members", true, "reader_members.scenova"},
        {"reader_members.scenova", true, "reader_members.scenova"},
        {"reader_members.SCENOVA", false, "reader_members.SCENOVA.scenova"},
        {"reader_members.ccbi", false, "reader_members.ccbi.scenova"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        SNVReader* reader = makeReader(nullptr);
        Node* root = reader->readNodeGraphFromFile(c.name);
        EXPECT_EQ(root != nullptr, c.found) << c.name;
        // The manager gets the completed name even when the file is not found, so this can be
        // checked for the failing names too.
        EXPECT_EQ(reader->getAnimationManager()->getSNVFileName(), c.fileName) << c.name;
        reader->release();
    }
}

TEST_F(ReaderFileTest, NullOrEmptyNameGivesNullSilently)
{
    LogCapture log;
    SNVReader* reader = makeReader(nullptr);
    // No file is looked for, so there is no version warning either, unlike for a name whose file
    // is missing.
    EXPECT_EQ(reader->readNodeGraphFromFile(nullptr), nullptr);
    EXPECT_EQ(reader->readNodeGraphFromFile(""), nullptr);
    reader->release();
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ReaderFileTest, OtherVersionsAreRefusedWithTheWarning)
{
    struct Case
    {
        const char* name;
        const char* warning;
    };
    // A missing file yields no bytes and is reported as version 0, through the same warning as a
    // real file of the wrong version.
    const Case cases[] = {
        {"reader_version1", "WARNING! Incompatible ccbi file version (file: 1 reader: 2)"},
        {"reader_version3", "WARNING! Incompatible ccbi file version (file: 3 reader: 2)"},
        {"reader_no_such_file", "WARNING! Incompatible ccbi file version (file: 0 reader: 2)"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(readFile(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.warning)) << c.name;
        EXPECT_EQ(managers, nullptr) << "a refused file builds no manager map: " << c.name;
    }
}

TEST_F(ReaderFileTest, TopLevelBytesAreCachedByFullPath)
{
    const std::string dir = outDir("cache");
    fenmo2d::FileUtils::getInstance()->addSearchPath(dir, true);
    const std::string path = dir + "/cached.scenova";
    writeFileBytes(path, kSmallestFile);
    ASSERT_NE(readFile("cached"), nullptr);

    // The file changes on disk; the cached bytes are read again.
    SceneBuilder other;
    // The new content has a version the reader refuses, so a read that still succeeds can only
    // have used the cached bytes.
    other.file.set_version(3);
    writeFileBytes(path, other.bytes());
    // With or without the extension the name leads to the same full path, and so to the same cache
    // entry.
    EXPECT_NE(readFile("cached.scenova"), nullptr);
    EXPECT_EQ(SNVReader::getBytesFromSNVFileByName(path)->getSize(), kSmallestFile.size());

    SNVReader::releaseAllSNVFileCache();
    LogCapture log;
    // With the cache emptied the file is fetched from disk again, and its version 3 now gets the
    // refusal.
    EXPECT_EQ(readFile("cached"), nullptr);
    EXPECT_TRUE(log.contains("(file: 3 reader: 2)"));
}

TEST_F(ReaderFileTest, MissingFileIsCachedEmptyAndStaysNull)
{
    LogCapture log;
    EXPECT_EQ(readFile("reader_absent"), nullptr);
    EXPECT_EQ(readFile("reader_absent"), nullptr);
    // The second read is answered from the cache but still warns, so a missing file is reported on
    // each attempt.
    EXPECT_EQ(log.count("(file: 0 reader: 2)"), 2);
}

TEST_F(ReaderFileTest, BadBytesGiveNullAndALoggedError)
{
    SceneBuilder deep;
    // The root and 120 levels below it exceed protobuf's default limit of 100 nested messages.
    // Just the innermost node gets a class name, since parsing fails before types matter.
    ScenovaInfo::Node* node = deep.root("CCNode");
    for (int i = 0; i < 120; ++i)
        node = node->add_children();
    node->set_classname(deep.str("CCNode"));
    const std::string deepBytes = deep.bytes();

    struct Case
    {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // No bytes at all is a valid message with default fields, so it fails on version 0 and not in
    // the parser. The truncated one stops 4 bytes into a ten-byte number, and the length case
    // announces 127 bytes where one follows. Texts holding a zero byte need their explicit size.
    const Case cases[] = {
        {"empty", std::string(), "(file: 0 reader: 2)"},
        {"garbage", std::string("\xff\xff\xff\xff\x0f garbage \x00\x01", 16), "not a readable scene file"},
        {"truncated", kSmallestFile.substr(0, 15), "not a readable scene file"},
        {"string length past the end", std::string("\x08\x02\x12\x7f\x43", 5), "not a readable scene file"},
        {"nested past the parser's limit", deepBytes, "not a readable scene file"},
        {"invalid utf-8 in the table", std::string("\x08\x02\x12\x02\xc3\x28", 6),
         "not a readable scene file"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(readBytes(c.bytes), nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
}

TEST_F(ReaderFileTest, EveryTruncationOfARealFileIsSafe)
{
    const std::string bytes = readFileBytes(compiledScene("reader_timelines"));
    ASSERT_FALSE(bytes.empty());
    fenmo2d::FileUtils::getInstance()->addSearchPath(std::string(PLUMORA_TEST_DATA) + "/sprites", true);
    LogCapture log;
    // A cut between two fields can leave a valid shorter message, so these results are not
    // checked: what counts is that the loop gets through. The whole file is read last and must
    // still give a tree.
    for (size_t n = 0; n < bytes.size(); ++n)
        readBytes(bytes.substr(0, n));
    EXPECT_NE(readBytes(bytes), nullptr);
}

TEST_F(ReaderFileTest, StringIndexesOutsideTheTableReadEmpty)
{
    SceneBuilder scene;
    ScenovaInfo::Node* root = scene.root("Rec");
    ScenovaInfo::Property* text = scene.property(root, "label", SNVReader::PROPERTY_TYPE_TEXT);
    text->mutable_value()->set_intvalue(1000);
    ScenovaInfo::Property* negative = scene.property(root, "font", SNVReader::PROPERTY_TYPE_FONT_TTF);
    negative->mutable_value()->set_intvalue(-5);
    // Here the name is the bad index, not the value. The property is still delivered with an empty
    // name, which is why the third expected record starts with a blank.
    ScenovaInfo::Property* badName = root->add_properties();
    badName->set_name(77);
    badName->set_type(SNVReader::PROPERTY_TYPE_STRING);
    ScenovaInfo::Node* child = root->add_children();
    child->set_classname(500);

    LogCapture log;
    Node* node = readBytes(scene.bytes());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(recorder->records, (std::vector<std::string>{"label text ''", "font ttf ''", " string ''"}));
    EXPECT_TRUE(log.contains("string index 1000 outside the table"));
    EXPECT_TRUE(log.contains("string index -5 outside the table"));
    EXPECT_TRUE(log.contains("no corresponding node loader for "));
    // The child's class index 500 also reads as an empty string. No loader is registered under
    // that name, so the child is dropped while the root survives.
    EXPECT_EQ(node->getChildrenCount(), 0);
}

TEST_F(ReaderFileTest, UnknownNodeTypes)
{
    {
        LogCapture log;
        // An unknown type at the root leaves nothing to return, whereas the same type further down
        // costs just its own subtree, as the next block shows.
        EXPECT_EQ(readFile("reader_unknown_root"), nullptr);
        EXPECT_TRUE(log.contains("no corresponding node loader for NoSuchType"));
    }
    {
        LogCapture log;
        Node* root = readFile("reader_members");
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(log.contains("no corresponding node loader for NoSuchType"));
        // The unknown child and its subtree are left out; its siblings are all there.
        EXPECT_EQ(root->getChildrenCount(), 7);
    }
}

TEST_F(ReaderFileTest, UnregisteredDefaultTypeIsAMissingLoader)
{
    library->unregisterNodeLoader("CCMenu");
    LogCapture log;
    Node* root = readFile("reader_members");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.contains("no corresponding node loader for CCMenu"));
    // One less than the 7 children this file gives when the menu type is registered.
    EXPECT_EQ(root->getChildrenCount(), 6);
}

TEST_F(ReaderFileTest, AutoPlayIdNamingNoSequenceRunsNothing)
{
    LogCapture log;
    Node* root = readFile("reader_autoplay_missing");
    ASSERT_NE(root, nullptr);
    SNVAnimationManager* manager = SNVAnimationManager::fromNode(root);
    ASSERT_NE(manager, nullptr);
    // The manager keeps the id as the file states it, even though looking it up gives null and
    // nothing is started.
    EXPECT_EQ(manager->getAutoPlaySequenceId(), 9);
    EXPECT_EQ(manager->getSequence(9), nullptr);
    EXPECT_TRUE(log.contains("no sequence 9"));
    EXPECT_EQ(root->getNumberOfRunningActions(), 0);
}

TEST_F(ReaderFileTest, SceneWrapsTheRoot)
{
    SNVReader* reader = makeReader(nullptr);
    fenmo2d::Scene* scene = reader->createSceneWithNodeGraphFromFile("reader_members");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1);
    // A refused file gives null, not an empty scene, so callers have to check the result. The same
    // reader is used for a second file here.
    EXPECT_EQ(reader->createSceneWithNodeGraphFromFile("reader_version1"), nullptr);
    reader->release();
}

TEST_F(ReaderFileTest, StringHelpers)
{
    struct Case
    {
        const char* path;
        const char* withoutExtension;
        const char* lastComponent;
    };
    // The extension is cut at the last dot of the whole path, so a dot in a folder name counts:
    // "dir.v2/panel" becomes "dir". Without a dot or a slash the text comes back unchanged.
    const Case cases[] = {
        {"ui/panel.ccbi", "ui/panel", "panel.ccbi"},
        {"panel", "panel", "panel"},
        {"dir.v2/panel", "dir", "panel"},
        {"a/b/c.d.e", "a/b/c.d", "c.d.e"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVReader::deletePathExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(SNVReader::lastPathComponent(c.path), c.lastComponent) << c.path;
    }
    EXPECT_TRUE(SNVReader::endsWith("a.scenova", ".scenova"));
    EXPECT_FALSE(SNVReader::endsWith("a.SCENOVA", ".scenova"));
    // A text shorter than the suffix has to give false without comparing before its start.
    EXPECT_FALSE(SNVReader::endsWith("nova", ".scenova"));
    EXPECT_EQ(SNVReader::toLowerCase("LyGame_01.PNG"), "lygame_01.png");
}

// Counts levels, not links: a leaf is 1 and a root with one child is 2. The node must not be null.
int treeDepth(const Node* node)
{
    int deepest = 0;
    for (const Node* child : node->getChildren())
        deepest = std::max(deepest, treeDepth(child));
    return deepest + 1;
}

// Inputs that once broke the reader, kept as files: each reads to its known result.
TEST_F(ReaderFileTest, KeptRegressionInputsReadSafely)
{
    const std::string dir = std::string(PLUMORA_TEST_DATA) + "/scene/regressions/";
    struct Case
    {
        const char* file;
        const char* logged;
        int depth; // of the node tree read, root included
    };
    const Case cases[] = {
        {"bad_indexes.scenova", "string index 999 outside the table", 3}, // bad indexes skip properties only
        {"nested_99.scenova", "", 100}, // 99 levels below the root, all read
        {"placeholder_root.scenova", "an embedded file of '' has no name", 1}, // the placeholder stays alone
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The bytes are read directly and passed to readBytes(), so these inputs go through
        // neither name handling nor the file cache.
        const std::string bytes = readFileBytes(dir + c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        Node* root = readBytes(bytes);
        ASSERT_NE(root, nullptr) << c.file << "\n" << log.joined();
        EXPECT_TRUE(log.contains(c.logged)) << c.file << "\n" << log.joined();
        EXPECT_EQ(treeDepth(root), c.depth) << c.file;
        // Drops each case's autoreleased tree before the next one is read, so that tearing down a
        // tree, even one 100 levels deep, is exercised within its own case.
        fenmo2d::AutoreleasePool::getInstance()->clear();
    }
}

} // namespace
