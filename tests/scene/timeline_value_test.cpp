// Timeline values: every engine value survives the trip into the compact form
// and back, and reads exactly as the engine value it stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SNVValue.h"

using fenmo2d::Value;
using fenmo2d::ValueMap;
using fenmo2d::ValueVector;
using scenova::SNVValue;

namespace {

// The cast picks the byte form of Value. A plain int would be stored as an integer, and a colour
// built from ints is expected as ENGINE below, not COLOR.
Value byte(int v)
{
    return Value(static_cast<unsigned char>(v));
}

// The source Value is the reference for every reader, so a new case needs only its row: name,
// value and expected form.
TEST(TimelineValue, ReadsAndRoundTripsAsTheEngineValue)
{
    struct Case
    {
        const char* name;
        Value value;
        SNVValue::Type type;
    };
    // The form follows the count and the types of the elements together. Two floats give PAIR, two
    // floats and one int SCALE, two floats and three ints POSITION. Three floats have the length
    // of a scale, but their last element is no int, so they stay ENGINE.
    const Case cases[] = {
        {"none", Value(), SNVValue::Type::NONE},
        {"bool", Value(true), SNVValue::Type::BOOLEAN},
        {"byte", byte(200), SNVValue::Type::BYTE},
        {"int above a byte", Value(300), SNVValue::Type::INTEGER},
        {"negative int", Value(-7), SNVValue::Type::INTEGER},
        {"float", Value(-2.75f), SNVValue::Type::FLOAT},
        {"float past the int range", Value(3e10f), SNVValue::Type::FLOAT},
        {"NaN float", Value(NAN), SNVValue::Type::FLOAT},
        {"pair", Value(ValueVector{Value(1.5f), Value(-2.f)}), SNVValue::Type::PAIR},
        {"position base", Value(ValueVector{Value(10.f), Value(20.f), Value(2), Value(1), Value(0)}),
         SNVValue::Type::POSITION},
        {"scale base", Value(ValueVector{Value(2.f), Value(3.f), Value(1)}), SNVValue::Type::SCALE},
        {"colour", Value(ValueMap{{"r", byte(1)}, {"g", byte(2)}, {"b", byte(3)}}), SNVValue::Type::COLOR},
        // Near misses of the inline shapes are kept whole.
        {"pair of ints", Value(ValueVector{Value(1), Value(2)}), SNVValue::Type::ENGINE},
        {"three floats", Value(ValueVector{Value(1.f), Value(2.f), Value(3.f)}), SNVValue::Type::ENGINE},
        {"colour of ints", Value(ValueMap{{"r", Value(1)}, {"g", Value(2)}, {"b", Value(3)}}),
         SNVValue::Type::ENGINE},
        {"colour with alpha", Value(ValueMap{{"r", byte(1)}, {"g", byte(2)}, {"b", byte(3)}, {"a", byte(4)}}),
         SNVValue::Type::ENGINE},
        {"callback channel", Value(ValueVector{Value("onHalf"), Value(1)}), SNVValue::Type::ENGINE},
        {"sound channel", Value(ValueVector{Value("sfx/pop.ogg"), Value(1.f), Value(-0.5f), Value(0.8f)}),
         SNVValue::Type::ENGINE},
        {"skeleton frame", Value(ValueMap{{"animation", Value("spin")}, {"loop", Value(true)}}),
         SNVValue::Type::ENGINE},
        {"double", Value(0.5), SNVValue::Type::ENGINE},
        {"text", Value("12"), SNVValue::Type::ENGINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SNVValue compact = SNVValue::fromValue(c.value);
        EXPECT_EQ(compact.getType(), c.type);
        const Value back = compact.toValue();
        // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct round trip; type and
        // NaN-ness are compared instead.
        if (c.value.getType() == Value::Type::FLOAT && std::isnan(c.value.asFloat())) {
            EXPECT_TRUE(back.getType() == Value::Type::FLOAT && std::isnan(back.asFloat()));
        } else {
            EXPECT_EQ(back, c.value);
        }
        // The scalar readers run on lists and maps too, so the compact form must also match what
        // the engine answers for a value that is no scalar.
        EXPECT_EQ(compact.asBool(), c.value.asBool());
        EXPECT_EQ(compact.asByte(), c.value.asByte());
        EXPECT_EQ(compact.asInt(), c.value.asInt());
        const float f = c.value.asFloat();
        if (std::isnan(f)) {
            EXPECT_TRUE(std::isnan(compact.asFloat()));
        } else {
            EXPECT_EQ(compact.asFloat(), f);
        }
        const ValueVector& list = c.value.asValueVector();
        // The longest list above has five elements, so index 5 is past the end of each one. Such a
        // read must equal that of an empty Value: for the pair this covers indexes 2 to 5.
        for (size_t i = 0; i < 6; ++i) {
            const Value element = i < list.size() ? list[i] : Value();
            EXPECT_EQ(compact.elementFloat(i), element.asFloat()) << i;
            EXPECT_EQ(compact.elementInt(i), element.asInt()) << i;
            EXPECT_EQ(compact.elementString(i), element.asString()) << i;
        }
        const ValueMap& map = c.value.asValueMap();
        // An absent channel counts as 0. The colour of ints still has to read as (1, 2, 3),
        // although it is kept as ENGINE.
        auto channel = [&map](const char* key) {
            auto it = map.find(key);
            return it == map.end() ? 0 : it->second.asByte();
        };
        EXPECT_EQ(compact.color(), fenmo2d::Color3B(channel("r"), channel("g"), channel("b")));
    }
}

} // namespace
