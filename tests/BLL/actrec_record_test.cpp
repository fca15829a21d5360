// The user-action record: cell and board codes, the packed record and its
// text, what levels are recorded, the step times, round trips through the
// text, and the limits of every list and of the write buffer.
#include <cstring>

#include "actrec_fixture.h"

namespace {

using fenmo2d::Vec2;

TEST(ActRecCodes, CellBytesAndBoardCodes)
{
    struct Cell
    {
        Vec2 cell;
        uint8_t byte;
    };
    // The row goes into the high four bits and the column into the low four: 7 × 16 + 3 = 115.
    // Fractions are cut off and not rounded, so (3.9, 7.9) gives the same byte.
    const Cell cells[] = {{{3, 7}, 115}, {{0, 0}, 0},   {{8, 0}, 8},
                          {{0, 9}, 144}, {{8, 9}, 152}, {{3.9f, 7.9f}, 115}};
    for (const Cell& c : cells)
        EXPECT_EQ(CtlUserActRec::cellByte(c.cell), c.byte) << c.cell.x << "," << c.cell.y;

    struct Code
    {
        int type;
        int colour;
        int data;
        uint32_t code;
    };
    // The type is the lowest byte, the colour the next, and the data the upper 16 bits. Each part
    // is cut to its width: 0x12345 keeps 0x2345, type 0x1ff keeps 0xff, and data -1 fills the
    // upper half with 0xffff.
    const Code codes[] = {
        {1, 3, 0, 0x00000301u},        {6, 99, 0, 0x00006306u}, {37, 7, 2, 0x00020725u},
        {10, 0, 0x12345, 0x2345000au}, {1, 1, -1, 0xffff0101u}, {0x1ff, 0x102, 0, 0x000002ffu},
    };
    for (const Code& c : codes)
        EXPECT_EQ(CtlUserActRec::candyCode(c.type, c.colour, c.data), c.code) << c.type << "/" << c.colour;
}

TEST(ActRecCodes, TextFormOfPackedBytes)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::string text;
    };
    // Four bytes make one little-endian signed word. A shorter tail is read without a sign: 0x02,
    // 0x03 gives 2 + 3 × 256 = 770, and three 0xff bytes give 16777215 where four give -1.
    const Case cases[] = {
        {{0x01, 0x00, 0x00, 0x00, 0x02, 0x03}, "1,770,>"},
        {{}, ">"},
        {{0xff}, "255,>"},
        {{0xff, 0xff, 0xff}, "16777215,>"},
        {{0xff, 0xff, 0xff, 0xff}, "-1,>"},
        {{0x00, 0x00, 0x00, 0x80, 0x05}, "-2147483648,5,>"},
        {{0xff, 0xff, 0xff, 0x7f}, "2147483647,>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtlUserActRec::recordText(c.bytes.data(), c.bytes.size()), c.text) << c.text;
}

using ActRecTest = ActRecFixture;

TEST_F(ActRecTest, OnlyLevelsOneToHundredAreRecorded)
{
    struct Case
    {
        int level;
        bool recorded;
    };
    // Both ends of the range are tried with their neighbours. -100 shows that the sign is not
    // dropped before the level is compared.
    const Case cases[] = {{1, true}, {100, true}, {101, false}, {0, false}, {-1, false}, {-100, false}};
    for (const Case& c : cases) {
        startLevel(c.level);
        EXPECT_EQ(rec->isRecording(), c.recorded) << c.level;
        rec->recordTapStep(Vec2(1, 1));
        rec->saveFile();
        EXPECT_EQ(rec->getSavedStr().empty(), !c.recorded) << c.level;
        // The clock has not moved since SetUp, so the tap leaves the step time at the start time.
        // An unrecorded level reports 0.
        EXPECT_EQ(rec->getStepTime(), c.recorded ? static_cast<int64_t>(kStartTime) : 0) << c.level;
        EXPECT_EQ(rec->intToString(-12), c.recorded ? "-12," : "") << c.level;
        EXPECT_EQ(rec->user_write("ab", 1, 2, nullptr), c.recorded ? 2u : 0u) << c.level;
    }
    // Nothing is handed out while off, not even what an earlier level left.
    startLevel(101);
    // 9 is a marker: it must still be there after the pop, since a pop that finds nothing leaves
    // the output alone.
    uint8_t kind = 9;
    uint32_t t = 9;
    EXPECT_EQ(rec->popUsrAction(), Vec2(-1, -1));
    EXPECT_EQ(rec->popBoostAction(&kind), Vec2(-1, -1));
    EXPECT_EQ(kind, 9);
    EXPECT_FALSE(rec->popMoveTime(&t));
    EXPECT_EQ(rec->popDropCandy(0), 0u);
    EXPECT_EQ(rec->popOneRandomCandyType(), 0);
    EXPECT_EQ(rec->popOneRandomCandyPos(), Vec2(-1, -1));
    EXPECT_EQ(rec->readDataFromString("0,>"), -1);
    EXPECT_EQ(rec->readFile(), -1);
}

TEST_F(ActRecTest, AnEmptyLevelIs407Bytes)
{
    rec->saveFile();
    // 90 board codes take 360 bytes and nine column counts 36. The tap count, two booster choices,
    // booster use count, move time count, type count and cell count add 1 + 2 + 1 + 4 + 1 + 2 =
    // 11.
    EXPECT_EQ(rec->getWritePosition(), 407u);
    // 101 whole words and the 3-byte tail, all zero.
    EXPECT_EQ(rec->getSavedStr(), zeros(102) + ">");
}

TEST_F(ActRecTest, OneTapLandsInWord99)
{
    rec->recordOneAction(Vec2(3, 7));
    rec->saveFile();
    // The tap brings the record to 102 whole words, so unlike the empty record it has no short
    // tail.
    EXPECT_EQ(rec->getWritePosition(), 408u);
    // Bytes 396-399: the tap count 1, the cell 115, the two booster choices 0: 1 + 115 × 256.
    EXPECT_EQ(rec->getSavedStr(), zeros(99) + "29441," + zeros(2) + ">");
    EXPECT_EQ(std::memcmp(rec->getWriteBuffer() + 396, "\x01\x73\x00\x00", 4), 0);
}

TEST_F(ActRecTest, BoosterChoicesKeepSixAndTwoBits)
{
    // The arguments are the two values and then the slot. Slot 7 ends up in slot 1, as the read
    // below shows.
    rec->recordOneBoost(5, 2, 7); // slot 1
    // 0xff does not fit six bits and is stored as 63.
    rec->recordOneBoost(0xff, 1, 0);
    uint8_t first = 0, second = 0;
    rec->getOneBoost(&first, &second, 1);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 2);
    rec->getOneBoost(&first, &second, 0);
    EXPECT_EQ(first, 63);
    EXPECT_EQ(second, 1);
    // Null outputs have to be accepted.
    rec->getOneBoost(nullptr, nullptr, 0);
    rec->saveFile();
    // No taps were recorded, so the choices follow directly after the tap count at byte 396. Each
    // byte is the first value plus 64 times the second.
    EXPECT_EQ(rec->getWriteBuffer()[397], 127); // 63 + 64
    EXPECT_EQ(rec->getWriteBuffer()[398], 133); // 5 + 64 × 2
}

TEST_F(ActRecTest, StepsRecordTheSecondsBetweenThemAndWhetherTheyWereTaps)
{
    now += 7.9;
    rec->recordTapStep(Vec2(3, 7)); // 7 s after the level start
    // The clock now stands at 11.1 s after the start. Whole seconds are subtracted, 11 - 7 = 4,
    // where the raw gap of 3.2 s would give 3.
    now += 3.2;
    rec->recordBoostStep(Vec2(4, 2), 11); // 11 - 7 whole seconds of the clock
    now -= 100.0;
    rec->recordTapStep(Vec2(0, 0)); // a clock set back gives 0
    // The step time followed the clock back, so this gap is measured from the earlier time and
    // comes to 200. Measured from the step before the clock was set back, it would be 100.
    now += 200.0;
    rec->recordTapStep(Vec2(1, 0));
    EXPECT_EQ(rec->getStepTime(), static_cast<int64_t>(now));

    rec->saveFile();
    ASSERT_EQ(rec->readDataFromString(rec->getSavedStr()), 0);
    uint32_t t = 0;
    // The top bit marks a tap and the lower bits hold the seconds. The booster step has the bit
    // clear and reads as plain 4.
    const uint32_t expected[] = {0x80000007u, 4u, 0x80000000u, 0x80000000u | 200u};
    for (uint32_t want : expected) {
        ASSERT_TRUE(rec->popMoveTime(&t));
        EXPECT_EQ(t, want);
    }
    EXPECT_FALSE(rec->popMoveTime(&t));
    uint8_t kind = 0;
    EXPECT_EQ(rec->popBoostAction(&kind), Vec2(4, 2));
    EXPECT_EQ(kind, 11);
}

TEST_F(ActRecTest, ARecordComesBackFromItsText)
{
    // Column c gets c + 1 codes, so no two columns have the same length and a swapped or skipped
    // list would show in the counts.
    for (int column = 0; column < 9; ++column)
        for (int k = 0; k <= column; ++k)
            rec->recordOneDropCandy(nullptr, column); // no piece: code 0
    const Vec2 taps[] = {{3, 7}, {8, 9}, {0, 0}, {5, 1}};
    for (Vec2 t : taps)
        rec->recordOneAction(t);
    rec->recordOneBoost(3, 1, 0);
    rec->recordOneBoost(9, 3, 1);
    rec->recordOneBoostAction(Vec2(2, 6), 4);
    rec->recordOneBoostAction(Vec2(7, 3), 17);
    // Times go in as raw words here. The largest value and 0 have to survive the trip through
    // signed text.
    const uint32_t times[] = {0x80000003u, 12u, 0xffffffffu, 0u};
    for (uint32_t t : times)
        rec->recordMoveTime(t);
    for (CANDY_TYPE type : {CANDY_TYPE_HOR, CANDY_TYPE_VER, CANDY_TYPE_BOMB})
        rec->recordOneRandomCandyType(type);
    rec->recordOneRandomCandyPos(Vec2(6, 8));
    rec->saveFile();
    const std::string text = rec->getSavedStr();
    EXPECT_EQ(rec->getWritePosition(), rec->packedSize());
    EXPECT_NE(text.find("-1,"), std::string::npos); // 0xffffffff is a negative word

    // Column c's count is the word after the board and the lists before it: 90 + c(c+1)/2 + c.
    const std::vector<std::string> words = numbers(text);
    // For column 2 the index is 90 + 3 + 2 = 95: words 90 to 94 hold count 1 with one code and
    // count 2 with two codes, so word 95 holds the count 3.
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(words.at(90 + column * (column + 1) / 2 + column), std::to_string(column + 1)) << column;

    // Read back, the lists pack into the same text again.
    startLevel(5);
    ASSERT_EQ(rec->readDataFromString(text), 0);
    rec->saveFile();
    EXPECT_EQ(rec->getSavedStr(), text);

    // The save just above has not used up the lists. Entries still come out in the order they were
    // recorded, and (-1, -1) marks the end.
    for (Vec2 t : taps)
        EXPECT_EQ(rec->popUsrAction(), t);
    EXPECT_EQ(rec->popUsrAction(), Vec2(-1, -1));
    uint8_t first = 0, second = 0;
    rec->getOneBoost(&first, &second, 0);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);
    rec->getOneBoost(&first, &second, 1);
    EXPECT_EQ(first, 9);
    EXPECT_EQ(second, 3);
    uint8_t kind = 0;
    EXPECT_EQ(rec->popBoostAction(&kind), Vec2(2, 6));
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(rec->popBoostAction(&kind), Vec2(7, 3));
    EXPECT_EQ(kind, 17);
    EXPECT_EQ(rec->popBoostAction(&kind), Vec2(-1, -1));
    uint32_t t = 0;
    for (uint32_t want : times) {
        ASSERT_TRUE(rec->popMoveTime(&t));
        EXPECT_EQ(t, want);
    }
    EXPECT_FALSE(rec->popMoveTime(&t));
    // The types come back as plain numbers, with 0 for an empty list.
    EXPECT_EQ(rec->popOneRandomCandyType(), 2);
    EXPECT_EQ(rec->popOneRandomCandyType(), 3);
    EXPECT_EQ(rec->popOneRandomCandyType(), 5);
    EXPECT_EQ(rec->popOneRandomCandyType(), 0);
    EXPECT_EQ(rec->popOneRandomCandyPos(), Vec2(6, 8));
    EXPECT_EQ(rec->popOneRandomCandyPos(), Vec2(-1, -1));
}
} // namespace
