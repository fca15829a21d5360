#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stats/CompactJson.h"

using json11::Json;

TEST(CompactJson, WritesMembersInKeyOrderWithoutSpacesAndNumbersWithEveryDigit)
{
    struct Case
    {
        Json value;
        const char* text;
    };
    const Case cases[] = {
        {Json(Json::object{{"b", Json(2)}, {"a", Json(1)}, {"B", Json(true)}}), R"({"B":true,"a":1,"b":2})"},
        {Json(Json::array{Json(0), Json(5), Json(-3)}), "[0,5,-3]"},
        {Json(Json::array{}), "[]"},
        {Json(Json::object{}), "{}"},
        {Json(static_cast<double>(0.1f)), "0.10000000149011612"},
        {Json(1.5), "1.5"},
        {Json(1e20), "1e+20"},
        {Json(2147483647), "2147483647"},
        {Json(std::nan("")), "null"},
        {Json(std::numeric_limits<double>::infinity()), "null"},
        {Json(Json::object{{"k\"", Json("a\nb")}, {"n", Json(nullptr)}}), R"({"k\"":"a\nb","n":null})"},
        {Json(Json::object{{"x", Json(Json::array{Json(Json::object{{"y", Json(1.25)}})})}}),
         R"({"x":[{"y":1.25}]})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCompactJson(c.value), c.text);
}

TEST(CompactJson, ParsingABadTextGivesNull)
{
    EXPECT_TRUE(parseJsonOrNull("{").is_null());
    EXPECT_TRUE(parseJsonOrNull("").is_null());
    EXPECT_EQ(parseJsonOrNull(R"({"a":[1]})")["a"][0].int_value(), 1);
}
