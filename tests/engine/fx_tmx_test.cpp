/*
 * Checks how TMXMap turns map files and XML text into object groups whose objects are plain value
 * maps. One test reads the fixture map in full, others use small inline maps to isolate the
 * vertical flip and the skipping of tile layers, and the last two cover input that must give null.
 * Failures are judged by the lines LogCapture collects as well as by the returned pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/TMXMap.h"
#include "LogCapture.h"
#include "base/Log.h"
#include "base/Ref.h"

using namespace fenmo2d;

namespace {

const std::string kMapFile = std::string(PLUMORA_TEST_DATA) + "/fx/fx_map.tmx";

// Maps created by the tests are left to the autorelease pool, which is emptied after each test; no
// Director is involved here.
class TmxTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override {}
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

TEST_F(TmxTest, NodeLayerObjectsInFileOrderWithTheirProperties)
{
    TMXMap* map = TMXMap::create(kMapFile);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(10, 8));
    EXPECT_EQ(map->getTileSize(), Size(32, 16));
    // The content size is the map size in tiles times the tile size: 10 x 32 by 8 x 16.
    EXPECT_EQ(map->getContentSize(), Size(320, 128));
    EXPECT_EQ(map->getProperty("episode").asInt(), 3);
    ASSERT_EQ(map->getObjectGroups().size(), 2u);

    TMXObjectGroup* group = map->getObjectGroup("nodeLayer");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getProperty("kind").asString(), "levels");
    const ValueVector& objects = group->getObjects();
    // Stops the test on a wrong count, because the code below indexes objects 0 to 2 without
    // checking.
    ASSERT_EQ(objects.size(), 3u);

    // The type is compared even where it is empty: at() throws on an absent key, so every object
    // must carry a "type" entry.
    struct Expected
    {
        const char* name;
        const char* type;
        float x, y;
    };
    // File order, not name order; the "x"/"y" properties win over the attributes.
    const Expected expected[] = {
        {"level3", "node", 120.f, 340.f}, {"level1", "node", 40.f, 500.f}, {"level2", "", 75.5f, 410.f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const ValueMap& o = objects[i].asValueMap();
        EXPECT_EQ(o.at("name").asString(), expected[i].name);
        EXPECT_EQ(o.at("type").asString(), expected[i].type);
        EXPECT_FLOAT_EQ(o.at("x").asFloat(), expected[i].x);
        EXPECT_FLOAT_EQ(o.at("y").asFloat(), expected[i].y);
    }
    const ValueMap& first = objects[0].asValueMap();
    EXPECT_FLOAT_EQ(first.at("width").asFloat(), 16.f);
    EXPECT_FLOAT_EQ(first.at("height").asFloat(), 8.f);
    EXPECT_TRUE(objects[1].asValueMap().at("boss").asBool());
    EXPECT_EQ(objects[2].asValueMap().at("note").asString(), "two\nlines");
    EXPECT_EQ(group->getObject("level1").at("x").asInt(), 40);
    // The two lookups fail differently: an unknown object gives an empty map, an unknown group a
    // null pointer.
    EXPECT_TRUE(group->getObject("missing").empty());
    EXPECT_EQ(map->getObjectGroup("none"), nullptr);
}

// File coordinates run down from the top, and the stored y is that of the object's lower edge. The
// map is 3 x 20 = 60 high, so an object at y 10 with height 6 ends up at 44, while x stays as
// written.
TEST_F(TmxTest, ObjectAttributesCountUpFromTheMapBottom)
{
    TMXMap* map = TMXMap::createWithXML(
        R"(<map width="4" height="3" tilewidth="10" tileheight="20"><objectgroup name="g">)"
        R"(<object name="a" x="5" y="10" width="4" height="6" gid="7"/></objectgroup></map>)");
    ASSERT_NE(map, nullptr);
    const ValueMap& o = map->getObjectGroup("g")->getObjects().at(0).asValueMap();
    EXPECT_FLOAT_EQ(o.at("x").asFloat(), 5.f);
    EXPECT_FLOAT_EQ(o.at("y").asFloat(), 60.f - 10.f - 6.f);
    EXPECT_EQ(o.at("gid").asString(), "7");
}

// A tile layer does not make the load fail. It is left out with a message naming it, and the
// object group that follows is still read.
TEST_F(TmxTest, TileLayersAreSkippedWithALog)
{
    TMXMap* map = TMXMap::createWithXML(
        R"(<map width="1" height="1" tilewidth="8" tileheight="8"><layer name="ground"><data>AA==</data></layer>)"
        R"(<objectgroup name="nodeLayer"/></map>)");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->getObjectGroup("nodeLayer")->getObjects().empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("ground"), std::string::npos);
}

TEST_F(TmxTest, MalformedMapsGiveNullAndALog)
{
    // Maps that must be refused as a whole, even when only one object or property is bad. "inf"
    // has its own case because common float parsers accept it as a number.
    struct Case
    {
        const char* name;
        const char* xml;
    };
    const Case cases[] = {
        {"empty text", ""},
        {"not xml", "hello"},
        {"truncated", R"(<map width="1" height="1" tilewidth="8" tileheight="8"><objectgroup>)"},
        {"wrong root", R"(<tileset width="1" height="1" tilewidth="8" tileheight="8"/>)"},
        {"missing width", R"(<map height="1" tilewidth="8" tileheight="8"/>)"},
        {"negative tile size", R"(<map width="1" height="1" tilewidth="-8" tileheight="8"/>)"},
        {"fractional map size", R"(<map width="1.5" height="1" tilewidth="8" tileheight="8"/>)"},
        {"huge map size", R"(<map width="99999999" height="1" tilewidth="8" tileheight="8"/>)"},
        {"non-numeric object x",
         R"(<map width="1" height="1" tilewidth="8" tileheight="8"><objectgroup><object x="ten"/></objectgroup></map>)"},
        {"infinite object y",
         R"(<map width="1" height="1" tilewidth="8" tileheight="8"><objectgroup><object y="inf"/></objectgroup></map>)"},
        {"property without a name",
         R"(<map width="1" height="1" tilewidth="8" tileheight="8"><properties><property value="1"/></properties></map>)"},
        {"int property not a number",
         R"(<map width="1" height="1" tilewidth="8" tileheight="8"><objectgroup><object><properties>)"
         R"(<property name="x" type="int" value="abc"/></properties></object></objectgroup></map>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to log something itself, so lines left by the previous one are removed.
        lines.clear();
        EXPECT_EQ(TMXMap::createWithXML(c.xml), nullptr);
        EXPECT_FALSE(lines.empty());
    }
}

TEST_F(TmxTest, MissingFileGivesNullAndALog)
{
    EXPECT_EQ(TMXMap::create(std::string(PLUMORA_TEST_DATA) + "/fx/no_such_map.tmx"), nullptr);
    ASSERT_FALSE(lines.empty());
    // The last message must name the file, so that a failed load can be traced to its path.
    EXPECT_NE(lines.back().find("no_such_map.tmx"), std::string::npos);
    EXPECT_EQ(TMXMap::create(""), nullptr);
}

} // namespace
