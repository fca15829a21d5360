/*
 * Feeds well-formed, malformed and regression XML to XmlReader and to the plist functions of
 * FileUtils, then checks trees, typed values, error strings and log lines. Inputs are strings
 * built in memory or files looked up under the asset directory that the fixture makes the resource
 * root. A failed plist load is judged from two sides: the returned container is empty, and the
 * captured log names the trouble. Captured lines pile up during a test, so the loop over bad
 * plists clears them before each case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "base/Log.h"
#include "base/RefValues.h"
#include "base/XmlReader.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;

namespace {

const std::string kAssets = std::string(PLUMORA_TEST_DATA) + "/files/pkg/assets/";

// Writes all openings, then inner, then all closings, so nested("[", "]", 2, "x") gives [[x]] and
// a depth of 0 gives just inner.
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& inner)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// The body is pasted in unescaped, so a caller can pass broken or surplus markup and still get a
// correct declaration and outer element around it.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

class FilesXml : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override { FileUtils::getInstance()->setDefaultResourceRootPath(kAssets); }
    void TearDown() override { FileUtils::destroyInstance(); }
    bool logged(const std::string& part) const { return contains(part); }
};

TEST_F(FilesXml, TreeAttributesTextAndEntities)
{
    // Starts with the three bytes of a UTF-8 byte order mark, then has a declaration, a doctype
    // with an internal subset and comments on both sides of the root, none of which may show up in
    // the tree. The attributes use both quote styles.
    const std::string doc = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE map [ <!ELEMENT map ANY> ]>\n"
                            "<!-- a comment -->\n"
                            "<map version='1.0' name=\"a &amp; b\">\n"
                            "  <layer w=\"3\"><data>1,2&#44;3</data></layer>\n"
                            "  <t>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xe9;&#x1F600;</t>\n"
                            "  <c><![CDATA[<raw & kept>]]> tail</c>\n"
                            "  <empty/>\n"
                            "</map>\n<!-- trailing comment -->\n";
    XmlElement root;
    std::string error;
    ASSERT_TRUE(XmlReader::parse(doc, root, error)) << error;
    EXPECT_EQ(root.name, "map");
    ASSERT_NE(root.attribute("name"), nullptr);
    EXPECT_EQ(*root.attribute("name"), "a & b");
    EXPECT_EQ(*root.attribute("version"), "1.0");
    EXPECT_EQ(root.attribute("missing"), nullptr);
    ASSERT_EQ(root.children.size(), 4u);
    EXPECT_EQ(root.child("layer")->child("data")->text, "1,2,3");
    // Decimal 65 and hex 42 give A and B; U+00E9 becomes two UTF-8 bytes and U+1F600, beyond the
    // basic plane, becomes four.
    EXPECT_EQ(root.child("t")->text, "<>&\"'AB\xC3\xA9\xF0\x9F\x98\x80");
    // CDATA content is taken as it stands and joined to the ordinary text after it, whose leading
    // space is kept.
    EXPECT_EQ(root.child("c")->text, "<raw & kept> tail");
    EXPECT_TRUE(root.child("empty")->children.empty());
}

TEST_F(FilesXml, MalformedDocumentsFailWithAnError)
{
    struct Case
    {
        const char* what;
        std::string doc;
    };
    // The character references probe the edges of Unicode: D800 is the first surrogate, and 110000
    // is one past the last code point, 10FFFF. The last case nests one element deeper than the
    // reader allows.
    const Case cases[] = {
        {"empty", ""},
        {"only a prolog", "<?xml version=\"1.0\"?>"},
        {"unclosed tag", "<a><b></b>"},
        {"mismatched close", "<a><b></a></b>"},
        {"unknown entity", "<a>&nbsp;</a>"},
        {"entity without semicolon", "<a>&amp</a>"},
        {"zero character reference", "<a>&#0;</a>"},
        {"surrogate reference", "<a>&#xD800;</a>"},
        {"reference beyond unicode", "<a>&#x110000;</a>"},
        {"unquoted attribute", "<a x=1/>"},
        {"attribute without space", "<a x='1'y='2'/>"},
        {"lt in attribute", "<a x='<'/>"},
        {"two roots", "<a/><b/>"},
        {"text after root", "<a/>junk"},
        {"unterminated comment", "<a><!-- x</a>"},
        {"unterminated cdata", "<a><![CDATA[x</a>"},
        {"garbage", "\x01\x02\xff garbage"},
        {"too deep", nested("<a>", "</a>", XmlReader::kMaxDepth + 1, "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XmlElement root;
        // A leftover name goes in so that the check below proves a failed parse clears the
        // caller's element.
        root.name = "stale";
        std::string error;
        EXPECT_FALSE(XmlReader::parse(c.doc, root, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(root.name.empty());
    }
    XmlElement root;
    std::string error;
    // Exactly kMaxDepth levels still parse, which together with the too deep case pins the limit
    // from both sides.
    EXPECT_TRUE(XmlReader::parse(nested("<a>", "</a>", XmlReader::kMaxDepth, "x"), root, error)) << error;
}

TEST_F(FilesXml, GoodPlistWithEveryKind)
{
    ValueMap m = FileUtils::getInstance()->getValueMapFromFile("sheet.plist");
    ASSERT_FALSE(m.empty());
    const ValueMap& frame = m["frames"].asValueMap().at("candy_red.png").asValueMap();
    EXPECT_EQ(frame.at("frame").asString(), "{{2,2},{64,64}}");
    EXPECT_EQ(frame.at("rotated").getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(frame.at("rotated").asBool());
    const ValueVector& offset = frame.at("offset").asValueVector();
    ASSERT_EQ(offset.size(), 2u);
    EXPECT_EQ(offset[0].getType(), Value::Type::INTEGER);
    EXPECT_EQ(offset[0].asInt(), -3);
    EXPECT_DOUBLE_EQ(offset[1].asDouble(), 0.5);

    const ValueMap& meta = m["metadata"].asValueMap();
    EXPECT_EQ(meta.at("format").asInt(), 2);
    EXPECT_EQ(meta.at("scale").getType(), Value::Type::DOUBLE);
    EXPECT_FLOAT_EQ(meta.at("scale").asFloat(), 1.25f);
    EXPECT_TRUE(meta.at("premultiplied").asBool());
    EXPECT_EQ(meta.at("created").asString(), "2020-01-02T03:04:05Z");
    // The length is passed because the data starts with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(meta.at("blob").asString(), std::string("\x00\x01\x02\xff", 4));
    // 2 to the power 32 does not fit a 32-bit int, so the value is read as a double.
    EXPECT_DOUBLE_EQ(meta.at("big").asDouble(), 4294967296.0);

    EXPECT_EQ(m["title"].asString(), " Tom & \"Jerry\" <3 \xE4\xB8\xAD\xE6\x96\x87 ");
    EXPECT_EQ(m["empty"].getType(), Value::Type::STRING);
    EXPECT_EQ(m["list"].getType(), Value::Type::VECTOR);

    ValueVector replays = FileUtils::getInstance()->getValueVectorFromFile("replays.plist");
    ASSERT_EQ(replays.size(), 2u);
    EXPECT_EQ(replays[0].asString(), "level_1");
    EXPECT_EQ(replays[1].asValueMap().at("moves").asInt(), 12);
    EXPECT_TRUE(lines.empty());
}

TEST_F(FilesXml, MalformedPlistsGiveEmptyResultsAndALoggedError)
{
    const std::string good = plist("<dict><key>a</key><integer>1</integer></dict>");
    struct Case
    {
        const char* what;
        std::string doc;
    };
    // Half of the 96 characters of good is 48: 43 for the declaration and the plist tag and 5
    // more, so the truncated case breaks off inside the dict tag. Deep nesting puts kMaxDepth
    // arrays inside the plist element, which makes one level too many.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"wrong root element", "<html><dict/></html>"},
        {"array where a dict is wanted", plist("<array><string>x</string></array>")},
        {"two top-level values", plist("<dict/><dict/>")},
        {"no top-level value", plist("")},
        {"unclosed tag", plist("<dict><key>a</key><string>x</dict>")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>x</string></dict>")},
        {"unknown element", plist("<dict><key>a</key><blob/></dict>")},
        {"bad integer", plist("<dict><key>a</key><integer>12x</integer></dict>")},
        {"bad real", plist("<dict><key>a</key><real>one</real></dict>")},
        {"bad base64", plist("<dict><key>a</key><data>!!!</data></dict>")},
        {"garbage", "\x89PNG\r\n\x1a\n garbage bytes"},
        {"deep nesting", plist(nested("<array>", "</array>", XmlReader::kMaxDepth, ""))},
    };
    auto* fu = FileUtils::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a message from an earlier case could satisfy the check.
        lines.clear();
        EXPECT_TRUE(fu->getValueMapFromData(c.doc.data(), c.doc.size()).empty());
        EXPECT_TRUE(logged("plist"));
    }
    EXPECT_EQ(fu->getValueMapFromData(good.data(), good.size()).at("a").asInt(), 1);
    // A dict root asked for as a list is the other "wrong root" case.
    lines.clear();
    EXPECT_TRUE(fu->getValueVectorFromData(good.data(), good.size()).empty());
    EXPECT_TRUE(logged("root is not an <array>"));
}

TEST_F(FilesXml, MissingPlistFileIsEmptyAndLogged)
{
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("nope.plist").empty());
    EXPECT_TRUE(FileUtils::getInstance()->getValueVectorFromFile("nope.plist").empty());
    EXPECT_TRUE(logged("nope.plist"));
    EXPECT_EQ(RefDictionary::createWithContentsOfFile("nope.plist"), nullptr);
}

TEST_F(FilesXml, WrittenPlistReadsBack)
{
    // The name holds characters that have to be escaped in XML, and the list nests a map inside a
    // vector, so escaping and recursion are both covered.
    ValueMap m{{"name", Value("a<b>&c")},
               {"n", Value(-7)},
               {"f", Value(0.25f)},
               {"yes", Value(true)},
               {"list", Value(ValueVector{Value(1), Value(ValueMap{{"k", Value("v")}})})}};
    std::string dir = std::string(PLUMORA_TEST_OUT) + "/files_xml/";
    auto* fu = FileUtils::getInstance();
    ASSERT_TRUE(fu->createDirectory(dir));
    ASSERT_TRUE(fu->writeValueMapToFile(m, dir + "out.plist"));
    ValueMap back = fu->getValueMapFromFile(dir + "out.plist");
    EXPECT_EQ(back.at("name").asString(), "a<b>&c");
    EXPECT_EQ(back.at("n"), Value(-7));
    EXPECT_FLOAT_EQ(back.at("f").asFloat(), 0.25f);
    EXPECT_EQ(back.at("yes"), Value(true));
    EXPECT_EQ(back.at("list"), m.at("list"));
}

TEST_F(FilesXml, LanguageFileAsEngineDictionary)
{
    RefDictionary* dict = RefDictionary::createWithContentsOfFile("lang/en.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_STREQ(dict->valueForKey("play")->getCString(), "Play");
    EXPECT_EQ(dict->valueForKey("lives")->intValue(), 5);
    EXPECT_EQ(dict->valueForKey("missing"), nullptr);
    AutoreleasePool::getInstance()->clear();
}

// Inputs the fuzzer turned up are kept as regression files.
TEST_F(FilesXml, FuzzRegressionInputs)
{
    // Nothing is asserted about the results: an input may load or be refused, and the test is that
    // the calls return without crashing, hence the discarded values.
    const std::string dir = std::string(PLUMORA_TEST_DATA) + "/files/fuzz/";
    auto* fu = FileUtils::getInstance();
    for (const auto& path : fu->listFiles(dir)) {
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        // For an empty file this sets the fail bit of ss, but str() still gives an empty string,
        // so the empty input is tried too.
        ss << in.rdbuf();
        std::string bytes = ss.str();
        XmlElement root;
        std::string error;
        (void)XmlReader::parse(bytes, root, error);
        (void)fu->getValueMapFromData(bytes.data(), bytes.size());
        (void)fu->getValueVectorFromData(bytes.data(), bytes.size());
    }
}

} // namespace
