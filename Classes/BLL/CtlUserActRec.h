#pragma once

// The record of how one of the levels 1 to 100 was played: the starting
// board, every tap and booster use with the seconds between them, the candies
// spawned into each column and the random draws of the colour bomb. saveFile
// packs it into a compact text for the level statistics; the replay side
// reads such a text back and hands the steps out in order. Main thread only;
// one instance for the whole process.
//
// Packed record, little-endian, no header: 90 uint32 board codes; per column
// 0 to 8 a uint32 count and its codes; uint8 tap count and cell bytes; two
// booster-choice bytes; uint8 booster-use byte count and (cell, kind) pairs;
// uint32 move-time count and values; uint8 random-type count and types;
// uint16 random-cell count and cell bytes. The text writes the record as
// signed 32-bit words in decimal, each followed by ",", the last 1 to 3 bytes
// b0 + 256 b1 + 65536 b2 as one more number, and ends with ">".

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "CandyKinds.h"
#include "math/Vec2.h"

class GameCandy;

namespace fenmo2d {
class Node;
}

class CtlUserActRec
{
  public:
    static constexpr int kFirstRecordedLevel = 1;
    static constexpr int kLastRecordedLevel = 100;
    static constexpr int kColumns = 9;
    static constexpr int kRows = 10;
    static constexpr int kBoardCells = kColumns * kRows;
    // A recording (one save) must fit the write buffer, a record text the parse area.
    static constexpr size_t kWriteBufferSize = 12336;
    static constexpr size_t kParseWords = kWriteBufferSize / 4;
    // The tap and booster-use counts are read back as signed bytes: they stop at 127
    // and 126 (63 uses); the random-type count at 255, the random-cell count at 65535.
    static constexpr size_t kMaxTaps = 127;
    static constexpr size_t kMaxBoostBytes = 126;
    static constexpr size_t kMaxRandomTypes = 255;
    static constexpr size_t kMaxRandomCells = 65535;
    // Bytes of a record with empty lists.
    static constexpr size_t kEmptyRecordSize = 360 + 9 * 4 + 1 + 2 + 1 + 4 + 1 + 2;
    // Bit 31 of a move time: the step was a tap (clear: a booster use).
    static constexpr uint32_t kTapStepFlag = 0x80000000u;
    static constexpr uint32_t kMaxStepSeconds = 0x7fffffffu;
    static constexpr const char* kTapMarkerFile = "efxWave.scenova";
    static constexpr const char* kTapMarkerTimeline = "breath";
    // Replay sources: "recTxt_<id>.png" through the search paths, and with the level mode
    // set the property-list array kReplayListFolder/"gameVideo_level_<id>.plist" under
    // the writable path.
    static constexpr const char* kReplayListFolder = "gameVideo/";

    static CtlUserActRec* getInstance();

    // Board code of a piece: bits 0-7 the type, 8-15 the colour, 16-31 the low 16 bits of its data.
    static uint32_t candyCode(int type, int colour, int data);
    // The text form of a packed record.
    static std::string recordText(const uint8_t* bytes, size_t size);
    // Cell byte: row × 16 + column.
    static uint8_t cellByte(const fenmo2d::Vec2& cell);

    // Recording: all of these do nothing while recording is off (levels outside 1 to 100).
    // An entry that would pass its count's limit or the write buffer is left out, logged once
    // per level; the record operations answer whether the entry was kept.

    // A level's screen is built: recording is on for the levels 1 to 100, and then
    // everything is emptied and the step time set to now.
    void levelStart();
    bool isRecording() const { return _recording; }
    void setStepTime(int64_t seconds);
    int64_t getStepTime() const;
    void RecordOneTileCandy(GameCandy* piece, const fenmo2d::Vec2& cell);
    bool recordOneDropCandy(GameCandy* piece, int column);
    bool recordOneAction(const fenmo2d::Vec2& cell);
    bool recordOneBoostAction(const fenmo2d::Vec2& cell, uint8_t kind);
    // Slot min(slot, 1) := (first & 63) + 64 × second.
    void recordOneBoost(uint8_t first, uint8_t second, uint8_t slot);
    bool recordMoveTime(uint32_t t);
    bool recordOneRandomCandyType(CANDY_TYPE type);
    bool recordOneRandomCandyPos(const fenmo2d::Vec2& cell);
    uint32_t conversionCandy(GameCandy* piece) const;

    // The two kinds of step: the cell (and kind), then the whole seconds since the previous
    // step (bit 31 set for a tap), then the step time := now.
    void recordTapStep(const fenmo2d::Vec2& cell);
    void recordBoostStep(const fenmo2d::Vec2& cell, uint8_t kind);

    // Packs the record and makes its text the saved text; a later save replaces it.
    void saveFile();
    // The saved text; empty while recording is off.
    std::string getSavedStr() const;

    // Replay: all of these answer their empty value while recording is off.

    void setLevelMode(bool replayList) { _levelMode = replayList; }
    // levelStart, then reads the current level's record from its source: 0 when loaded,
    // -1 when the source has no record (a missing file or entry, an entry beginning with
    // "#", a damaged record).
    int readFile();
    // Reads a record text: 0 when loaded; -1 for an empty text, one beginning with "#",
    // or a damaged record.
    int readDataFromString(const std::string& text);
    // Reads a packed record of size bytes into the lists (replacing what they held); false,
    // logged, with every list empty when the record ends early.
    bool readDataFromData(const uint8_t* bytes, size_t size);
    // Decodes a record text into the parse area, up to kParseWords numbers; answers how many.
    size_t parseStrToIntArray(const std::string& text);
    // Appends size × count bytes at the write position; 0 (nothing written) when they would
    // not fit, or while recording is off.
    size_t user_write(const void* ptr, size_t size, size_t count, void* stream);
    // n in decimal followed by ",".
    std::string intToString(int n) const;

    fenmo2d::Vec2 popUsrAction();
    // Also shows a tap marker (not kept) at the cell when its column and row are at most 9.
    fenmo2d::Vec2 popBoostAction(uint8_t* kind);
    bool popMoveTime(uint32_t* t);
    uint32_t popDropCandy(int column);
    CANDY_TYPE popOneRandomCandyType();
    fenmo2d::Vec2 popOneRandomCandyPos();
    // The starting-board code of a cell on the board; 0 elsewhere.
    uint32_t getTileCandy(const fenmo2d::Vec2& cell) const;
    void getOneBoost(uint8_t* first, uint8_t* second, uint8_t slot) const;
    // Shows the tap marker at the next tap's cell (replacing a marker shown before).
    void playNextClick();
    void removeClickAnim();

    // Read access for tests and tools.
    size_t getWritePosition() const { return _writePos; }
    const uint8_t* getWriteBuffer() const { return _writeBuffer.data(); }
    const int32_t* getParseArea() const { return _parseArea.data(); }
    fenmo2d::Node* getTapMarker() const { return _tapMarker; }
    // Index of the last entry taken from a replay list (0 before the first).
    int getReplayEntry() const { return _replayEntry; }
    // Bytes the packed record of the present lists takes.
    size_t packedSize() const;

  private:
    // Reasons an entry was left out, each logged once per level.
    enum Refusal
    {
        kRefusedTaps = 1,
        kRefusedBoosts = 2,
        kRefusedRandomTypes = 4,
        kRefusedRandomCells = 8,
        kRefusedBuffer = 16,
        kRefusedCell = 32,
        kRefusedColumn = 64,
    };

    CtlUserActRec() = default;

    // Empties the lists, the board and the booster choices.
    void clearLists();
    // False, logged once per level, when `bytes` more would not fit the write buffer.
    bool fits(size_t bytes);
    // False, logged once per level, when the count `used` has reached `limit`.
    bool below(size_t used, size_t limit, Refusal reason, const char* what);
    void refuse(Refusal reason, const char* what);
    // Reads the record from the first `words` words of the parse area.
    int readParseArea(size_t words);
    // Builds the tap marker at a cell of the effect layer; null when it cannot.
    fenmo2d::Node* showTapMarker(const fenmo2d::Vec2& cell);
    void forgetTapMarker();
    int64_t nowSeconds() const;
    void recordStepTime(bool tap);

    int64_t _stepTime = 0;
    std::array<uint32_t, kBoardCells> _tileCandy{};
    std::array<std::deque<uint32_t>, kColumns> _dropCandy;
    std::deque<uint8_t> _userAction;
    std::array<uint8_t, 2> _boost{};
    std::deque<uint8_t> _boostAction; // cell byte, kind byte, ...
    std::deque<uint32_t> _moveTime;
    std::deque<uint8_t> _randomType;
    std::deque<uint8_t> _randomPos;
    std::vector<int32_t> _parseArea = std::vector<int32_t>(kParseWords);
    std::vector<uint8_t> _writeBuffer = std::vector<uint8_t>(kWriteBufferSize);
    std::string _savedText;
    size_t _writePos = 0;
    bool _recording = false;
    int _replayEntry = 0;
    bool _levelMode = false;
    fenmo2d::Node* _tapMarker = nullptr; // retained while kept
    unsigned _refused = 0;               // Refusal bits logged in this level
};
