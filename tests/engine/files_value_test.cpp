/*
 * Checks the Value variant, the Data byte buffer and the reference-counted string, array and
 * dictionary, with no fixture shared between tests. Scalars run through a table that reads one
 * value as each kind, while containers and buffers are checked for who owns what after a copy,
 * move or hand-over. The reference-counted tests depend on the autorelease pool: objects from the
 * create functions live until it is cleared unless something else retains them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/Data.h"
#include "base/RefValues.h"
#include "base/Value.h"

using namespace fenmo2d;

namespace {

// One value and what each getter must return for it. There is no float column, as that result is
// derived from asDouble.
struct ScalarCase
{
    const char* what;
    Value value;
    unsigned char asByte;
    int asInt;
    double asDouble;
    bool asBool;
    const char* asString;
};

TEST(FilesValue, ScalarConversions)
{
    // The byte is the low 8 bits of the integer result: 300 gives 300 - 256 = 44, -2.75 is cut to
    // -2 and gives 0xFE, and a value clamped to the largest int gives 0xFF. The bool looks at the
    // number itself, so 0.5 is true although its integer is 0. Text is read up to the first
    // character that does not fit, so "12px" is 12.
    const ScalarCase cases[] = {
        {"none", Value(), 0, 0, 0.0, false, ""},
        {"byte", Value(static_cast<unsigned char>(200)), 200, 200, 200.0, true, "200"},
        {"int keeps low 8 bits as byte", Value(0x1234), 0x34, 0x1234, 4660.0, true, "4660"},
        {"negative int as byte", Value(-1), 0xFF, -1, -1.0, true, "-1"},
        {"int 256 is byte 0", Value(256), 0, 256, 256.0, true, "256"},
        {"zero int is false", Value(0), 0, 0, 0.0, false, "0"},
        {"float truncates", Value(2.75f), 2, 2, 2.75, true, "2.75"},
        {"negative float truncates toward zero", Value(-2.75f), 0xFE, -2, -2.75, true, "-2.75"},
        {"double", Value(0.5), 0, 0, 0.5, true, "0.5"},
        {"huge double clamps", Value(1e30), 0xFF, std::numeric_limits<int>::max(), 1e30, true, "1e+30"},
        {"bool true", Value(true), 1, 1, 1.0, true, "true"},
        {"bool false", Value(false), 0, 0, 0.0, false, "false"},
        {"integer text", Value("42"), 42, 42, 42.0, true, "42"},
        {"padded signed text", Value("  +17 "), 17, 17, 17.0, true, "  +17 "},
        {"float text", Value("3.9"), 3, 3, 3.9, true, "3.9"},
        {"text 300 as byte", Value("300"), 44, 300, 300.0, true, "300"},
        {"text true", Value("true"), 1, 1, 1.0, true, "true"},
        {"text false", Value("false"), 0, 0, 0.0, false, "false"},
        {"text zero is false", Value("0"), 0, 0, 0.0, false, "0"},
        {"non-numeric text", Value("abc"), 0, 0, 0.0, false, "abc"},
        {"empty text", Value(""), 0, 0, 0.0, false, ""},
        {"leading number", Value("12px"), 12, 12, 12.0, true, "12px"},
        {"int overflow text clamps", Value("99999999999"), 0xFF, std::numeric_limits<int>::max(),
         99999999999.0, true, "99999999999"},
        {"list", Value(ValueVector{Value(1)}), 0, 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.asByte(), c.asByte);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(FilesValue, NanAndInfinityConvertWithoutUndefinedBehaviour)
{
    // Casting NaN or an out-of-range double to int is undefined in C++, so the conversion has to
    // catch these first: NaN becomes 0, and values too large or too small clamp to the int limits.
    Value nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.asInt(), 0);
    EXPECT_EQ(nan.asByte(), 0);
    Value big(1e300);
    // 1e300 is far above the largest float, about 3.4e38, so it turns into infinity instead of
    // being clamped as it is for int.
    EXPECT_TRUE(std::isinf(big.asFloat()));
    EXPECT_EQ(Value(-1e300).asInt(), std::numeric_limits<int>::min());
}

TEST(FilesValue, FloatTextRoundTrips)
{
    // The comparison is exact, so the text must carry enough digits, up to nine for a float. One
    // third written as 0.333333 would read back as a different float.
    for (float f : {0.1f, 1.0f / 3.0f, 123456.79f, -0.0001f}) {
        Value text(Value(f).asString());
        EXPECT_EQ(text.asFloat(), f) << text.asString();
    }
}

TEST(FilesValue, ContainersAndTypes)
{
    ValueMap inner{{"n", Value(1)}, {"s", Value("x")}};
    Value v(ValueMap{{"list", Value(ValueVector{Value(true), Value(inner)})}});
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    const Value& list = v.asValueMap().at("list");
    ASSERT_EQ(list.asValueVector().size(), 2u);
    EXPECT_EQ(list.asValueVector()[1].asValueMap().at("s").asString(), "x");

    // Wrong-kind reads through a const value give empty containers and leave the value alone.
    const Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_EQ(number.asInt(), 5);

    // Copies are deep.
    Value copy = v;
    // Non-const access returns the stored container itself, so this empties the list inside the
    // copy. The original must still have its two elements.
    copy.asValueMap()["list"].asValueVector().clear();
    EXPECT_EQ(v.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_NE(copy, v);

    // Assigning a value its own child must not read freed memory.
    Value tree(ValueMap{{"child", Value(ValueVector{Value(7)})}});
    tree = tree.asValueMap()["child"];
    ASSERT_EQ(tree.getType(), Value::Type::VECTOR);
    EXPECT_EQ(tree.asValueVector()[0].asInt(), 7);
    Value moved(ValueMap{{"child", Value("leaf")}});
    // The same overlap with a move: the source sits inside the map that the assignment replaces,
    // so it must be taken out before the map is destroyed.
    moved = std::move(moved.asValueMap()["child"]);
    EXPECT_EQ(moved.asString(), "leaf");

    EXPECT_TRUE(Value::Null.isNull());
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    // Equality compares the type as well as the number, so integer 1 and double 1.0 differ.
    EXPECT_NE(Value(1), Value(1.0));
}

TEST(FilesData, OwnershipOperations)
{
    const unsigned char bytes[] = {1, 2, 3, 4};
    Data a;
    EXPECT_TRUE(a.isNull());
    a.copy(bytes, sizeof(bytes));
    ASSERT_EQ(a.getSize(), 4u);
    EXPECT_EQ(std::memcmp(a.getBytes(), bytes, 4), 0);

    Data b = a; // deep copy
    EXPECT_NE(b.getBytes(), a.getBytes());
    Data c = std::move(a);
    // The source must let go of its pointer, or both objects would free the same buffer.
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(c.getSize(), 4u);

    // The buffer comes from malloc because ownership moves without a copy: fastSet adopts this
    // very pointer, takeBuffer hands it back and leaves the Data null, and the caller then has to
    // free it.
    auto* raw = static_cast<unsigned char*>(std::malloc(2));
    raw[0] = 9;
    raw[1] = 8;
    c.fastSet(raw, 2);
    EXPECT_EQ(c.getBytes(), raw);
    size_t size = 0;
    unsigned char* taken = c.takeBuffer(&size);
    EXPECT_EQ(taken, raw);
    EXPECT_EQ(size, 2u);
    EXPECT_TRUE(c.isNull());
    std::free(taken);

    // A null source with a non-zero size must not be read; it clears the four bytes held before.
    b.copy(nullptr, 10);
    EXPECT_TRUE(b.isNull());
}

TEST(FilesRefValues, ArrayAndDictionaryRetainTheirObjects)
{
    RefString* s = RefString::createWithFormat("%s-%d", "lv", 12);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getString(), "lv-12");
    // The new string is owned by the pool alone. This extra reference keeps it valid after the
    // pool is cleared, so its count can still be checked.
    s->retain(); // keep it past the pool

    {
        RefArray* array = RefArray::create();
        array->retain();
        array->addObject(s);
        array->addObject(RefInteger::create(3));
        EXPECT_EQ(s->getReferenceCount(), 3u); // ours, the pool's, the array's
        EXPECT_EQ(array->indexOfObject(s), 0);
        EXPECT_EQ(array->getObjectAtIndex(5), nullptr);
        array->removeObjectAtIndex(5); // logged, nothing happens
        EXPECT_EQ(array->count(), 2u);

        RefDictionary* dict = RefDictionary::create();
        dict->retain();
        dict->setObject(s, "name");
        dict->setObject(array, "list");
        EXPECT_EQ(dict->valueForKey("name"), s);
        EXPECT_EQ(dict->valueForKey("list"), nullptr); // not a string
        EXPECT_EQ(dict->objectForKey("missing"), nullptr);
        // Keys come back sorted, not in the order they were set: "name" was added first.
        EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"list", "name"}));
        // These drop just the test's own references. The pool still holds both containers, so the
        // string's count falls to 1 only after the clear below.
        dict->release();
        array->release();
    }
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(s->getReferenceCount(), 1u);
    // Gives up the last reference, so s must not be used afterwards.
    s->release();
}

TEST(FilesRefValues, DictionaryFromValueMap)
{
    ValueMap map{{"title", Value("Hi")},
                 {"count", Value(4)},
                 {"items", Value(ValueVector{Value("a"), Value(2.5)})},
                 {"sub", Value(ValueMap{{"k", Value(true)}})}};
    // Converts recursively: the number 4 becomes a string object that can be read as an integer, a
    // vector becomes a RefArray and a map a RefDictionary. The dynamic casts check the container
    // kinds.
    RefDictionary* dict = RefDictionary::createWithValueMap(map);
    ASSERT_NE(dict, nullptr);
    EXPECT_STREQ(dict->valueForKey("title")->getCString(), "Hi");
    EXPECT_EQ(dict->valueForKey("count")->intValue(), 4);
    auto* items = dynamic_cast<RefArray*>(dict->objectForKey("items"));
    ASSERT_NE(items, nullptr);
    EXPECT_FLOAT_EQ(static_cast<RefString*>(items->getObjectAtIndex(1))->floatValue(), 2.5f);
    auto* sub = dynamic_cast<RefDictionary*>(dict->objectForKey("sub"));
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->valueForKey("k")->boolValue());
    // The test retained nothing, so dict, items and sub must not be used once the pool is cleared.
    AutoreleasePool::getInstance()->clear();
}

} // namespace
