/*
 * Checks the JSON type's parsing, reading, printing and comparison. Parsed text is read back
 * through chained lookups, and a lookup that fails yields a null value rather than an error, so
 * chains of any depth stay usable. Parse failures come back as text in a string the caller passes,
 * together with a null result. Printing is tied to parsing by a round trip: a value's text is
 * parsed again and must equal the value it came from.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "json11.hpp"

using json11::Json;

namespace {

TEST(Json11, ParsesEveryKindAndReadsMembers)
{
    // Starts non-empty, so the check below proves that a successful parse clears an old message.
    std::string err = "stale";
    Json j = Json::parse(R"({"path": {"img/x.plist": {"fileName": "d/3f.bin"}},
                             "n": -12, "f": 2.5, "big": 1700000000000, "t": true, "z": null,
                             "list": [1, "two", [3]], "s": "caf\u00e9\n"})",
                         err);
    EXPECT_EQ(err, "");
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["path"]["img/x.plist"]["fileName"].string_value(), "d/3f.bin");
    EXPECT_EQ(j["n"].int_value(), -12);
    EXPECT_DOUBLE_EQ(j["f"].number_value(), 2.5);
    // Reading 2.5 as an integer drops the fraction, while number_value() keeps it.
    EXPECT_EQ(j["f"].int_value(), 2);
    EXPECT_DOUBLE_EQ(j["big"].number_value(), 1700000000000.0);
    EXPECT_EQ(j["big"].int_value(), INT_MAX); // clamped, not undefined
    EXPECT_TRUE(j["t"].bool_value());
    EXPECT_TRUE(j["z"].is_null());
    EXPECT_EQ(j["list"].array_items().size(), 3u);
    EXPECT_EQ(j["list"][1].string_value(), "two");
    EXPECT_EQ(j["list"][2][0].int_value(), 3);
    EXPECT_EQ(j["s"].string_value(), "caf\xc3\xa9\n");
}

TEST(Json11, AbsentAndMistypedAccessGiveDefaults)
{
    Json j = Json::object{{"a", 1}, {"s", "text"}};
    struct Case
    {
        const char* what;
        Json value;
    };
    // Each lookup fails in a different way, and the loop holds every result to the same defaults:
    // null, "", 0 and no members.
    const Case cases[] = {
        {"absent member", j["missing"]}, {"member of a number", j["a"]["x"]},
        {"index of an object", j[0]},    {"index past the end", Json(Json::array{1})[5]},
        {"member of null", Json()["x"]},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.value.is_null()) << c.what;
        EXPECT_EQ(c.value.string_value(), "") << c.what;
        EXPECT_EQ(c.value.int_value(), 0) << c.what;
        EXPECT_TRUE(c.value.object_items().empty()) << c.what;
    }
    EXPECT_EQ(j["s"].number_value(), 0.0);
    EXPECT_FALSE(j["a"].bool_value());
    EXPECT_TRUE(j["a"].array_items().empty());
    EXPECT_EQ(Json(std::numeric_limits<double>::quiet_NaN()).int_value(), 0);
    // -1e300 is far below the int range and clamps to its lower end, as the large number in the
    // parse test clamps to INT_MAX.
    EXPECT_EQ(Json(-1e300).int_value(), INT_MIN);
}

TEST(Json11, ParseErrorsAreTextNotExceptions)
{
    // The last entry nests one array deeper than kMaxDepth allows. The same shape at exactly
    // kMaxDepth must parse, which the end of this test checks.
    const std::string bad[] = {"",
                               "{",
                               "{\"a\": }",
                               "[1, 2,]",
                               "// comment\n{}",
                               "{\"a\":1} trailing",
                               "\"\xff\xfe\"",
                               std::string(Json::kMaxDepth + 1, '[') + std::string(Json::kMaxDepth + 1, ']')};
    for (const auto& in : bad) {
        std::string err;
        Json j = Json::parse(in, err);
        EXPECT_FALSE(err.empty()) << in;
        EXPECT_TRUE(j.is_null()) << in;
    }
    std::string err;
    std::string deepest = std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']');
    EXPECT_TRUE(Json::parse(deepest, err).is_array());
    EXPECT_EQ(err, "");
}

TEST(Json11, DumpAndEquality)
{
    struct Case
    {
        Json value;
        std::string text;
    };
    const Case cases[] = {
        {Json(), "null"},
        {Json(true), "true"},
        {Json(3), "3"},
        {Json(2.5), "2.5"},
        {Json(1700000000000.0), "1700000000000"},
        {Json(std::numeric_limits<double>::infinity()), "null"},
        {Json("a\"b\\\n\x01"), "\"a\\\"b\\\\\\n\\u0001\""},
        {Json(Json::array{1, "x", nullptr}), "[1, \"x\", null]"},
        {Json(Json::object{{"b", false}, {"a", Json::array{}}}), "{\"a\": [], \"b\": false}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.dump(), c.text);
        std::string err;
        Json back = Json::parse(c.text, err);
        // Infinity prints as "null", which parses to a null value and not to infinity, so that row
        // skips the round trip. The row holding a real null still makes it.
        if (c.text != "null" || c.value.is_null()) {
            EXPECT_EQ(back, c.value) << c.text;
        }
    }
    // Numbers compare by value whether built from an int or a double, but a number never equals a
    // bool or a string here.
    EXPECT_EQ(Json(1), Json(1.0));
    EXPECT_NE(Json(1), Json(true));
    EXPECT_NE(Json("1"), Json(1));
    EXPECT_NE(Json(Json::object{{"a", 1}}), Json(Json::object{{"a", 2}}));
    EXPECT_EQ(Json(Json::object{{"a", Json::array{1, 2}}}), Json(Json::object{{"a", Json::array{1, 2}}}));
}

} // namespace
