/*
 * Checks the packing of a 90-cell map into a palette of distinct words plus a stream of indices
 * into it, in both directions. map_encode fills an s_map_cfg from an array of words and map_decode
 * turns it back; some tests make the round trip, others build the packed form by hand so that an
 * error shared by both functions cannot hide. The palette size alone decides how many bits an
 * index has, so it must be set before a hand-made index stream means anything. No level files or
 * holder are involved.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "levels_fixture.h"

namespace {

using namespace levels_test;

// Rebuilds entry i from its four little-endian bytes; 00 00 00 10 gives 0x10000000. The top byte
// is cast before the shift because a uint8_t would be promoted to a signed int, and shifting by 24
// could reach its sign bit.
uint32_t paletteEntry(const s_map_cfg& map, int i)
{
    const uint8_t* p = map.palette + 4 * i;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

TEST(LevelMaps, PaletteSizeSetsTheIndexWidthAndBlockSize)
{
    struct Case
    {
        int entries;
        int bits;
        int indexBytes; // ceil(90 * bits / 8)
    };
    // The pairs sit on both sides of each change of width. With 17 entries an index takes 5 bits,
    // and 90 * 5 = 450 bits need 57 bytes. One entry still takes 1 bit per cell, so the stream is
    // never empty.
    const Case cases[] = {{1, 1, 12}, {2, 1, 12},  {3, 2, 23},  {4, 2, 23},  {5, 3, 34},  {8, 3, 34},
                          {9, 4, 45}, {16, 4, 45}, {17, 5, 57}, {32, 5, 57}, {33, 6, 68}, {63, 6, 68}};
    fenmo2d::test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        unsigned int words[kLevelCells];
        for (int i = 0; i < kLevelCells; ++i)
            words[i] =
                0xC0DE0000u + static_cast<unsigned int>((i * 89) % c.entries); // 89 is prime: all n come
        // Left uninitialised on purpose of the check below: the zero bytes past the stream have to
        // come from map_encode.
        s_map_cfg map;
        ASSERT_EQ(map_encode(&map, words), 0);
        EXPECT_EQ(map_index_bits(c.entries), c.bits);
        EXPECT_EQ(map.paletteSize, 4 * c.entries);
        EXPECT_EQ(map.indexSize, c.indexBytes);
        // Entries in order of first occurrence: cell i brings (89 i) mod n.
        std::vector<uint32_t> expected;
        // With 3 entries, 89 mod 3 is 2, so the cells bring 0, 2, 1, 0 and so on; a palette sorted
        // by value would fail here.
        for (int i = 0; i < kLevelCells && static_cast<int>(expected.size()) < c.entries; ++i) {
            const uint32_t w = words[i];
            if (std::find(expected.begin(), expected.end(), w) == expected.end()) expected.push_back(w);
        }
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.entries));
        for (int i = 0; i < c.entries; ++i)
            EXPECT_EQ(paletteEntry(map, i), expected[static_cast<size_t>(i)]);
        for (int i = c.indexBytes; i < kLevelMaxIndexBytes; ++i)
            EXPECT_EQ(map.index[i], 0) << "byte " << i << " past the stream";
        unsigned int back[kLevelCells];
        ASSERT_EQ(map_decode(&map, back), 0);
        EXPECT_TRUE(std::equal(words, words + kLevelCells, back));
    }
}

// Eight words in 3-bit indices: cell i holds index i for i < 8, the rest index 0.
// The stream 000 100 010 110 001 101 011 111 (lowest bit first) is the bytes 88 C6 FA.
TEST(LevelMaps, IndicesRunLowestBitFirstAndStraddleBytes)
{
    // Eight distinct words are the most that 3-bit indices can address, so the first 24 bits of
    // the stream show each index value once.
    unsigned int words[kLevelCells];
    for (int i = 0; i < kLevelCells; ++i)
        words[i] = i < 8 ? 0x100u + static_cast<unsigned int>(i) : 0x100u;
    s_map_cfg map;
    fenmo2d::test::LogCapture log;
    ASSERT_EQ(map_encode(&map, words), 0);
    ASSERT_EQ(map.indexSize, 34);
    // Index 1 at bits 3-5 gives 0x08, and the low two bits of index 2 at bits 6-7 give 0x80.
    EXPECT_EQ(map.index[0], 0x88);
    EXPECT_EQ(map.index[1], 0xC6);
    EXPECT_EQ(map.index[2], 0xFA);
    for (int i = 3; i < 34; ++i)
        EXPECT_EQ(map.index[i], 0);

    // Decoding single indices placed by hand: index 7 of cell 7 is bits 5-7 of
    // byte 2; index 2 of cell 2 (bits 6-8) sets bit 7 of byte 0 and leaves byte 1 clear.
    struct Case
    {
        int cell;
        int index;
        uint8_t bytes[3];
    };
    const Case cases[] = {
        {7, 7, {0x00, 0x00, 0xE0}},
        {2, 2, {0x80, 0x00, 0x00}},
        {2, 5, {0x40, 0x01, 0x00}}, // 5 at bits 6-8: bit 6 of byte 0, bit 0 of byte 1
        {0, 1, {0x01, 0x00, 0x00}},
        {5, 3, {0x00, 0x80, 0x01}}, // 3 at bits 15-17: bit 7 of byte 1, bit 0 of byte 2
    };
    for (const Case& c : cases) {
        // The trace number joins cell and index: 25 is cell 2 with index 5.
        SCOPED_TRACE(c.cell * 10 + c.index);
        s_map_cfg hand;
        std::memset(&hand, 0, sizeof(hand));
        // 32 bytes are eight entries, which makes the decoder read 3-bit indices.
        hand.paletteSize = 32;
        for (int i = 0; i < 8; ++i)
            hand.palette[4 * i] = static_cast<uint8_t>(0x50 + i);
        hand.indexSize = 34;
        std::memcpy(hand.index, c.bytes, 3);
        unsigned int out[kLevelCells];
        ASSERT_EQ(map_decode(&hand, out), 0);
        // Cells without a hand-placed index hold index 0 and read as the first entry, 0x50, so a
        // bit that leaks into a neighbour shows up.
        for (int i = 0; i < kLevelCells; ++i)
            EXPECT_EQ(out[i], i == c.cell ? 0x50u + c.index : 0x50u) << "cell " << i;
    }
}

TEST(LevelMaps, AMapOfOneWordIsOneEntryAndTwelveZeroBytes)
{
    unsigned int words[kLevelCells];
    std::fill(words, words + kLevelCells, 0x10000000u);
    s_map_cfg map;
    fenmo2d::test::LogCapture log;
    ASSERT_EQ(map_encode(&map, words), 0);
    EXPECT_EQ(map.paletteSize, 4);
    EXPECT_EQ(paletteEntry(map, 0), 0x10000000u);
    EXPECT_EQ(map.indexSize, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(map.index[i], 0);
    EXPECT_TRUE(log.contains("idx num : 1"));
}

TEST(LevelMaps, MoreThanSixtyThreeDistinctWordsAreRefused)
{
    unsigned int words[kLevelCells];
    // Cells 0 to 63 bring 64 different words, one more than the limit.
    for (int i = 0; i < kLevelCells; ++i)
        words[i] = static_cast<unsigned int>(i % 64);
    s_map_cfg map;
    fenmo2d::test::LogCapture log;
    EXPECT_EQ(map_encode(&map, words), -1);
    // A refused map is left with no palette, a state map_decode turns down as well.
    EXPECT_EQ(map.paletteSize, 0);
    EXPECT_TRUE(log.contains("[ERROR] a map of 64 distinct words cannot be stored"));
}

TEST(LevelMaps, DecodeRefusesBlocksItCannotRead)
{
    struct Case
    {
        const char* name;
        uint8_t paletteSize;
        uint8_t indexSize;
        uint8_t firstIndexByte;
        int result;
    };
    // Three entries need 2-bit indices, which can also express 3, an entry that does not exist. A
    // palette size of 6 counts as one whole entry, the two bytes left over being ignored.
    const Case cases[] = {
        {"index 3 of a three-entry palette", 12, 23, 0x03, -1},
        {"no palette", 0, 12, 0x00, -1},
        {"palette past its room", 255, 23, 0x00, -1},
        {"index block past its room", 12, 97, 0x00, -1},
        {"stray palette bytes are ignored", 6, 12, 0x00, 0},
        {"index 2 of a three-entry palette", 12, 23, 0x02, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_map_cfg map;
        std::memset(&map, 0, sizeof(map));
        map.paletteSize = c.paletteSize;
        // Sets only the low byte of each word, so the 63 entries read 1 to 63.
        for (int i = 0; i < 63; ++i)
            map.palette[4 * i] = static_cast<uint8_t>(i + 1);
        map.indexSize = c.indexSize;
        map.index[0] = c.firstIndexByte;
        unsigned int out[kLevelCells] = {};
        EXPECT_EQ(map_decode(&map, out), c.result);
    }
}

TEST(LevelMaps, BytesPastTheIndexBlockReadAsZero)
{
    s_map_cfg map;
    std::memset(&map, 0, sizeof(map));
    // The full stream would be 12 bytes, but the block states 1. Decoding must succeed and go by
    // that size: the 0xFF bytes behind it would otherwise turn cells 8 to 89 into 0xBB.
    map.paletteSize = 8; // two entries, 1-bit indices
    map.palette[0] = 0xAA;
    map.palette[4] = 0xBB;
    map.indexSize = 1;
    map.index[0] = 0x81;                  // cells 0 and 7
    std::memset(map.index + 1, 0xFF, 11); // not part of the block
    unsigned int out[kLevelCells];
    ASSERT_EQ(map_decode(&map, out), 0);
    for (int i = 0; i < kLevelCells; ++i)
        EXPECT_EQ(out[i], i == 0 || i == 7 ? 0xBBu : 0xAAu) << "cell " << i;
}

TEST(LevelMaps, MatchInArrayFindsTheFirstEqualElement)
{
    const unsigned int values[] = {5, 7, 5, 0};
    struct Case
    {
        unsigned int count;
        unsigned int value;
        int index;
    };
    // The value 0 sits at position 3, so a count of 3 must not find it; a count of 0 looks at
    // nothing and gives -1.
    const Case cases[] = {{4, 5, 0}, {4, 7, 1}, {4, 0, 3}, {4, 9, -1}, {3, 0, -1}, {0, 5, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(match_in_array(values, c.count, c.value), c.index) << c.count << " " << c.value;
}

} // namespace
