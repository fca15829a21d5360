// The record's limits: list counts that stop where the format would read
// them wrong, the write buffer, column 9, a second save, the parse area, and
// damaged or hand-made record texts.
#include <algorithm>
#include <limits>

#include "actrec_fixture.h"

namespace {

using fenmo2d::Vec2;
using ActRecLimitTest = ActRecFixture;

// Packs a record with every list empty but the taps.
std::vector<uint8_t> recordWithTaps(const std::vector<uint8_t>& taps)
{
    // With no taps the result is 407 bytes: 360 of board codes, 36 of column counts, the tap count
    // and ten zeros. The tap count is a single byte, so at most 255 taps can be described.
    std::vector<uint8_t> bytes(396, 0); // the board and nine zero counts
    bytes.push_back(static_cast<uint8_t>(taps.size()));
    bytes.insert(bytes.end(), taps.begin(), taps.end());
    for (int i = 0; i < 2 + 1 + 4 + 1 + 2; ++i) // choices, booster uses, move times, types, cells
        bytes.push_back(0);
    return bytes;
}

TEST_F(ActRecLimitTest, CountsStopWhereTheFormatWouldReadThemWrong)
{
    struct Case
    {
        const char* list;
        std::function<bool(int)> record;
        int tries;
        int kept;
    };
    // Each row tries more entries than its list takes. Of 200 taps the first 127 are accepted and
    // the other 73 refused.
    const std::vector<Case> cases = {
        {"taps", [this](int i) { return rec->recordOneAction(Vec2(i % 9, i % 10)); }, 200, 127},
        {"booster uses", [this](int i) { return rec->recordOneBoostAction(Vec2(i % 9, 0), 3); }, 80, 63},
        {"random types",
         [this](int i) { return rec->recordOneRandomCandyType(static_cast<CANDY_TYPE>(2 + i % 2)); }, 300,
         255},
    };
    for (const Case& c : cases) {
        startLevel(5);
        // Cleared after the level start, so that the one line expected below comes from the
        // refusals.
        lines.clear();
        int kept = 0;
        for (int i = 0; i < c.tries; ++i)
            kept += c.record(i) ? 1 : 0;
        EXPECT_EQ(kept, c.kept) << c.list;
        EXPECT_EQ(lines.size(), 1u) << c.list; // one line per level, not one per refusal

        // Saved and read back, every kept entry is there.
        rec->saveFile();
        const std::string text = rec->getSavedStr();
        // Starting the level again empties the lists, so the equal text further down can only come
        // from what was read back.
        startLevel(5);
        ASSERT_EQ(rec->readDataFromString(text), 0) << c.list;
        rec->saveFile();
        EXPECT_EQ(rec->getSavedStr(), text) << c.list;
    }
    // A refused tap records no step time either, so taps and times stay paired.
    startLevel(5);
    for (int i = 0; i < 130; ++i)
        rec->recordTapStep(Vec2(1, 1));
    rec->saveFile();
    ASSERT_EQ(rec->readDataFromString(rec->getSavedStr()), 0);
    int times = 0;
    uint32_t t = 0;
    while (rec->popMoveTime(&t))
        ++times;
    // 130 steps were tried. More than 127 times would mean that a refused tap had left its time
    // behind, or that reading added to the lists instead of replacing them.
    EXPECT_EQ(times, 127);
}

TEST_F(ActRecLimitTest, TheRecordNeverOutgrowsTheWriteBuffer)
{
    int kept = 0;
    while (rec->recordOneDropCandy(nullptr, kept % 9))
        ++kept;
    // (12,336 - 407) / 4 codes fit; one byte is left over.
    EXPECT_EQ(kept, 2982);
    EXPECT_EQ(rec->packedSize(), 12335u);
    // A move time needs four bytes and only one is left. The random cell after it takes one byte
    // and fills the buffer to 12,336, so the tap that follows has no room.
    EXPECT_FALSE(rec->recordMoveTime(1));
    EXPECT_TRUE(rec->recordOneRandomCandyPos(Vec2(1, 1)));
    EXPECT_FALSE(rec->recordOneAction(Vec2(1, 1)));
    // Three refusals lie behind this one line: the drop that ended the loop, the move time and the
    // tap.
    EXPECT_EQ(count("past the write buffer"), 1);

    rec->saveFile();
    EXPECT_EQ(rec->getWritePosition(), CtlUserActRec::kWriteBufferSize);
    const std::string text = rec->getSavedStr();
    startLevel(5);
    ASSERT_EQ(rec->readDataFromString(text), 0);
    rec->saveFile();
    EXPECT_EQ(rec->getSavedStr(), text);
}

TEST_F(ActRecLimitTest, WritesPastTheBufferAreRefused)
{
    const std::vector<uint8_t> big(CtlUserActRec::kWriteBufferSize + 1, 7);
    EXPECT_EQ(rec->user_write(big.data(), 1, big.size(), nullptr), 0u);
    // The product of size and count does not fit a size_t, and the call still has to be refused.
    EXPECT_EQ(rec->user_write(big.data(), std::numeric_limits<size_t>::max(), 2, nullptr), 0u);
    EXPECT_EQ(rec->getWritePosition(), 0u);
    // The result counts bytes, not items: 4 × 3,000 = 12,000, which leaves 336. A write of 85 × 4
    // = 340 is refused whole and leaves the position alone, so 84 × 4 = 336 then fits exactly.
    EXPECT_EQ(rec->user_write(big.data(), 4, 3000, nullptr), 12000u);
    EXPECT_EQ(rec->user_write(big.data(), 4, 85, nullptr), 0u);
    EXPECT_EQ(rec->user_write(big.data(), 4, 84, nullptr), 336u);
    EXPECT_EQ(rec->user_write(big.data(), 1, 1, nullptr), 0u);
    EXPECT_EQ(rec->getWritePosition(), CtlUserActRec::kWriteBufferSize);
    EXPECT_EQ(rec->user_write(nullptr, 1, 0, nullptr), 0u);
}

TEST_F(ActRecLimitTest, SpawnsOutsideTheNineColumnsAreRefused)
{
    // 9 is the first column past the end. A refused spawn must not change the packed size, and
    // popping such a column gives the same 0 as an empty list.
    for (int column : {9, -1, 100}) {
        lines.clear();
        EXPECT_FALSE(rec->recordOneDropCandy(nullptr, column)) << column;
        EXPECT_EQ(rec->packedSize(), CtlUserActRec::kEmptyRecordSize) << column;
        EXPECT_EQ(rec->popDropCandy(column), 0u) << column;
    }
    // Column 8 is the last valid one, and its code adds four bytes.
    EXPECT_TRUE(rec->recordOneDropCandy(nullptr, 8));
    EXPECT_EQ(rec->packedSize(), CtlUserActRec::kEmptyRecordSize + 4);
}

TEST_F(ActRecLimitTest, ASecondSaveHoldsTheRecordOnce)
{
    rec->recordOneAction(Vec2(3, 7));
    rec->saveFile();
    const std::string once = rec->getSavedStr();
    rec->saveFile();
    EXPECT_EQ(rec->getSavedStr(), once);
    // The write position equals one packed record, so a save starts from the front of the buffer
    // and does not append to the last one.
    EXPECT_EQ(rec->getWritePosition(), rec->packedSize());

    // Played on and saved again: the text is the whole record of now, once.
    rec->recordOneAction(Vec2(4, 1));
    rec->saveFile();
    const std::string twice = rec->getSavedStr();
    // The text of a record ends in a single ">", so a second one would mean two records in a row.
    EXPECT_EQ(std::count(twice.begin(), twice.end(), '>'), 1);
    startLevel(5);
    rec->recordOneAction(Vec2(3, 7));
    rec->recordOneAction(Vec2(4, 1));
    rec->saveFile();
    EXPECT_EQ(rec->getSavedStr(), twice);
}

TEST_F(ActRecLimitTest, TextsAreDecodedUpToTheParseArea)
{
    struct Case
    {
        std::string text;
        std::vector<int32_t> words;
    };
    // A field without digits gives 0, "8x" gives 8, and nothing after ">" is read. Values wider
    // than 32 bits keep their low 32 bits: 4294967295 becomes -1, and 99999999999 - 23 ×
    // 4294967296 = 1215752191.
    const Case cases[] = {
        {"1,770,>", {1, 770}},
        {"1,770,", {1, 770}},
        {"1,770,12", {1, 770}}, // no closing ">": up to the last ","
        {"-5,+6, 7,abc,,8x,>9,", {-5, 6, 7, 0, 0, 8}},
        {"4294967295,-2147483648,99999999999,", {-1, std::numeric_limits<int32_t>::min(), 1215752191}},
        {">1,2,", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(rec->parseStrToIntArray(c.text), c.words.size()) << c.text;
        for (size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(rec->getParseArea()[i], c.words[i]) << c.text << " #" << i;
    }

    std::string longText;
    for (int i = 0; i < 4000; ++i)
        longText += std::to_string(i) + ",";
    lines.clear();
    EXPECT_EQ(rec->parseStrToIntArray(longText), CtlUserActRec::kParseWords);
    // Word i holds the value i, so 3083 in the last place means that 3,084 words were kept, the
    // first ones of the 4,000.
    EXPECT_EQ(rec->getParseArea()[CtlUserActRec::kParseWords - 1], 3083);
    EXPECT_EQ(count("cut there"), 1);
}

TEST_F(ActRecLimitTest, EveryCutOfARecordIsRefusedWithNothingRead)
{
    // The drop, tap, booster and random lists each get an entry, so that the cuts below also fall
    // inside filled lists and not just between zero counts.
    rec->recordOneDropCandy(nullptr, 4);
    rec->recordTapStep(Vec2(3, 7));
    rec->recordBoostStep(Vec2(2, 2), 5);
    rec->recordOneRandomCandyType(CANDY_TYPE_VER);
    rec->recordOneRandomCandyPos(Vec2(5, 5));
    rec->saveFile();
    const std::string text = rec->getSavedStr();
    ASSERT_EQ(rec->readDataFromString(text), 0);

    // The text ends in ",>", so the last comma sits at size - 2 and stops the loop. A cut there
    // would lose only the ">", and such a text still decodes in full. The loop also ends before
    // find can return npos.
    for (size_t cut = text.find(','); cut + 2 < text.size(); cut = text.find(',', cut + 1)) {
        const std::string part = text.substr(0, cut + 1);
        // Begins from empty lists, so an entry found after the refused read could only have come
        // from the partial text.
        startLevel(5);
        ASSERT_EQ(rec->readDataFromString(part), -1) << part.size();
        EXPECT_EQ(rec->popUsrAction(), Vec2(-1, -1));
        EXPECT_EQ(rec->popOneRandomCandyType(), 0);
        EXPECT_EQ(rec->getTileCandy(Vec2(0, 0)), 0u);
    }

    // Not records at all.
    const char* refused[] = {"", "#no record", "#"};
    for (const char* t : refused)
        EXPECT_EQ(rec->readDataFromString(t), -1) << t;

    // A count that would run far past the text: refused at once, nothing reserved for it.
    EXPECT_EQ(rec->readDataFromString(zeros(90) + "-1,5,>"), -1);
    // The 90 zeros fill the board, which puts -1 where the count of column 0 belongs. Its four
    // bytes are 0xffffffff, far more codes than the text holds.
    EXPECT_TRUE(contains("ends before its lists do"));
}

TEST_F(ActRecLimitTest, TapCountsAbove127AreReadWhole)
{
    std::vector<uint8_t> taps;
    // Row × 16 + column, as in cellByte: i = 37 gives row 7 and column 1, so 7 × 16 + 1 = 113.
    for (int i = 0; i < 200; ++i)
        taps.push_back(static_cast<uint8_t>((i % 10) * 16 + i % 9));
    // Built by hand because recordOneAction stops at 127 taps. The count byte is 200, which would
    // be negative if it were read as a signed byte.
    const std::vector<uint8_t> bytes = recordWithTaps(taps);
    ASSERT_EQ(rec->readDataFromString(CtlUserActRec::recordText(bytes.data(), bytes.size())), 0);
    EXPECT_TRUE(contains("above 127"));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(rec->popUsrAction(), Vec2(i % 9, i % 10)) << i;
    EXPECT_EQ(rec->popUsrAction(), Vec2(-1, -1));

    // The same bytes straight from memory; a null record is refused.
    EXPECT_TRUE(rec->readDataFromData(bytes.data(), bytes.size()));
    EXPECT_FALSE(rec->readDataFromData(nullptr, 100));
    // One byte short is refused too, although the missing byte is only a zero at the end.
    EXPECT_FALSE(rec->readDataFromData(bytes.data(), bytes.size() - 1));
}

} // namespace
