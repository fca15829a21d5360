/*
 * Keeps one level's play as lists of packed codes and moves them to and from a text of
 * comma-separated numbers. While a level runs, the record methods append starting pieces, spawns,
 * taps, booster uses, step times and random picks; saveFile then packs the lists into bytes and
 * turns those into text. In the other direction readFile or readDataFromString parses such a text,
 * readDataFromData refills the same lists, and the pop methods hand the entries out from the
 * front. levelStart must run first: it sets _recording from the level number, and with that flag
 * off the recording, reading and popping methods do nothing or return their empty value.
 */
#include "CtlUserActRec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "2d/Node.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "LevelLinks.h"
#include "RIdezLayer.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Value.h"
#include "game.h"
#include "platform/FileUtils.h"

using fenmo2d::log;
using fenmo2d::Vec2;

namespace {

// Returned by the pop methods when nothing is left. Packed by cellByte it becomes -17, stored as
// 239, which cellOfByte reads back as (15, 14) and not as (-1, -1).
const Vec2 kNoCell(-1.0f, -1.0f);

// Inverse of cellByte: the low four bits are the column and the high four the row, so 53 (0x35)
// gives column 5, row 3.
Vec2 cellOfByte(uint8_t b)
{
    return Vec2(static_cast<float>(b & 15), static_cast<float>(b >> 4));
}

// A packed record read front to back. Reading past the end sets the sticky
// overflow flag and yields zeros; a count is checked against the bytes left
// before anything is taken for it.
class RecordReader
{
  public:
    // A null pointer counts as zero bytes, so the first read overflows instead of touching memory.
    RecordReader(const uint8_t* bytes, size_t size) : _bytes(bytes), _size(bytes ? size : 0) {}

    bool overflow() const { return _overflow; }
    size_t left() const { return _size - _pos; }

    // Little-endian 32-bit word.
    uint32_t u32()
    {
        // take has already moved _pos past the word, hence the step back by 4 below.
        if (!take(4)) return 0;
        const uint8_t* p = _bytes + _pos - 4;
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    uint8_t u8() { return take(1) ? _bytes[_pos - 1] : 0; }
    // False (and overflow) when fewer than count entries of `width` bytes are left.
    bool fits(uint64_t count, size_t width)
    {
        // The product is taken in 64 bits: a count of 0x40000000 with width 4 gives 4294967296 and
        // is refused, where 32 bits would wrap to 0 and pass.
        if (count * width <= left()) return true;
        _overflow = true;
        _pos = _size;
        return false;
    }

  private:
    bool take(size_t n)
    {
        // Comparing with the bytes left avoids a sum that could wrap. Moving _pos to the end makes
        // every later read of one byte or more fail too, so a caller can check overflow once at
        // the end.
        if (n > left()) {
            _overflow = true;
            _pos = _size;
            return false;
        }
        _pos += n;
        return true;
    }

    const uint8_t* _bytes;
    size_t _size;
    size_t _pos = 0;
    bool _overflow = false;
};

// Appends count entries, 4 bytes each when wide and 1 byte otherwise. If they are not all there
// the list stays as it was and the reader is marked as overflowed.
template <typename T> void readList(RecordReader& in, uint64_t count, std::deque<T>& list, bool wide)
{
    if (!in.fits(count, wide ? 4 : 1)) return;
    for (uint64_t i = 0; i < count; ++i)
        list.push_back(static_cast<T>(wide ? in.u32() : in.u8()));
}

// A decimal number at the start of text (spaces, then an optional sign and
// digits); 0 when there is none. Only the low 32 bits are kept.
int32_t parseNumber(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    uint64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + static_cast<uint64_t>(*p - '0'); // wraps: the low bits stay exact
    uint32_t low = static_cast<uint32_t>(value);
    // Negating as unsigned is defined for every value: "-1" gives 0xFFFFFFFF, and "-2147483648"
    // gives 0x80000000, which has no positive int32_t counterpart. The memcpy then keeps the bits
    // unchanged.
    if (negative) low = 0u - low;
    int32_t word = 0;
    std::memcpy(&word, &low, sizeof word);
    return word;
}

// Writes the low byte first whatever the host's byte order, matching RecordReader::u32.
void appendU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

// Created on first use and never deleted. The allocation does not throw, so a failed one leaves a
// null instance for good.
CtlUserActRec* CtlUserActRec::getInstance()
{
    static CtlUserActRec* instance = new (std::nothrow) CtlUserActRec();
    return instance;
}

// Type in bits 0 to 7, colour in bits 8 to 15, data in bits 16 to 31. Type 1, colour 3, data 2
// gives 0x00020301. Higher bits are cut off, so a negative value keeps only its low 8 or 16 bits.
uint32_t CtlUserActRec::candyCode(int type, int colour, int data)
{
    return (static_cast<uint32_t>(type) & 0xffu) | (static_cast<uint32_t>(colour) & 0xffu) << 8 |
           (static_cast<uint32_t>(data) & 0xffffu) << 16;
}

// Row times 16 plus column: column 5, row 3 gives 53. Only columns and rows from 0 to 15 survive
// the round trip through cellOfByte.
uint8_t CtlUserActRec::cellByte(const Vec2& cell)
{
    return static_cast<uint8_t>(static_cast<int>(cell.y) * 16 + static_cast<int>(cell.x));
}

void CtlUserActRec::levelStart()
{
    // Done before the level check, so the reference to the last level's marker is released even
    // when the new level is not recorded.
    forgetTapMarker();
    _recording = game::_lvId >= kFirstRecordedLevel && game::_lvId <= kLastRecordedLevel;
    if (!_recording) return;
    clearLists();
    _stepTime = nowSeconds();
    std::fill(_parseArea.begin(), _parseArea.end(), 0);
    std::fill(_writeBuffer.begin(), _writeBuffer.end(), 0);
    _savedText.clear();
    _writePos = 0;
    _refused = 0;
}

void CtlUserActRec::clearLists()
{
    _tileCandy.fill(0);
    for (auto& list : _dropCandy)
        list.clear();
    _userAction.clear();
    _boost.fill(0);
    _boostAction.clear();
    _moveTime.clear();
    _randomType.clear();
    _randomPos.clear();
}

void CtlUserActRec::setStepTime(int64_t seconds)
{
    if (_recording) _stepTime = seconds;
}

int64_t CtlUserActRec::getStepTime() const
{
    return _recording ? _stepTime : 0;
}

int64_t CtlUserActRec::nowSeconds() const
{
    return static_cast<int64_t>(fenmo2d::Clock::time());
}

// Size of the record saveFile would write now: 4 bytes for each spawn code and step time, 1 for
// each other list entry, on top of the empty record. Two spawns, three taps and three step times
// add 8 + 3 + 12 = 23 bytes. A change to saveFile's layout has to be made here too, because fits
// relies on this sum.
size_t CtlUserActRec::packedSize() const
{
    size_t size = kEmptyRecordSize;
    for (const auto& list : _dropCandy)
        size += 4 * list.size();
    return size + _userAction.size() + _boostAction.size() + 4 * _moveTime.size() + _randomType.size() +
           _randomPos.size();
}

void CtlUserActRec::refuse(Refusal reason, const char* what)
{
    // The reason's bit stays set until levelStart clears the mask, so a reason is logged once per
    // level however many entries it turns away.
    if (_refused & reason) return;
    _refused |= reason;
    log("CtlUserActRec: %s left out of the record", what);
}

// Tests the whole packed record plus the new entry, not just one list, so what has been accepted
// can still be saved.
bool CtlUserActRec::fits(size_t bytes)
{
    if (packedSize() + bytes <= kWriteBufferSize) return true;
    refuse(kRefusedBuffer, "entries past the write buffer are");
    return false;
}

bool CtlUserActRec::below(size_t used, size_t limit, Refusal reason, const char* what)
{
    if (used < limit) return true;
    refuse(reason, what);
    return false;
}

void CtlUserActRec::RecordOneTileCandy(GameCandy* piece, const Vec2& cell)
{
    if (!_recording) return;
    // Tested before the casts, which round toward zero and would turn -0.5 into column 0.
    if (cell.x < 0.0f || cell.y < 0.0f) {
        refuse(kRefusedCell, "a starting piece off the board is");
        return;
    }
    // A cell past the right or bottom edge is moved onto the last column or row: (9, 2) is stored
    // at 8 + 9 * 2 = 26, replacing what that slot held.
    const int column = std::min(static_cast<int>(cell.x), kColumns - 1);
    const int row = std::min(static_cast<int>(cell.y), kRows - 1);
    _tileCandy[column + kColumns * row] = conversionCandy(piece);
}

bool CtlUserActRec::recordOneDropCandy(GameCandy* piece, int column)
{
    if (!_recording) return false;
    if (column < 0 || column >= kColumns) {
        refuse(kRefusedColumn, "a spawn outside the columns 0 to 8 is");
        return false;
    }
    if (!fits(4)) return false;
    _dropCandy[column].push_back(conversionCandy(piece));
    return true;
}

bool CtlUserActRec::recordOneAction(const Vec2& cell)
{
    // The cap is tested before the room in the buffer, so a full tap list is reported as such. It
    // also keeps the count within the single byte saveFile gives it.
    if (!_recording || !below(_userAction.size(), kMaxTaps, kRefusedTaps, "taps past 127 are") || !fits(1))
        return false;
    _userAction.push_back(cellByte(cell));
    return true;
}

bool CtlUserActRec::recordOneBoostAction(const Vec2& cell, uint8_t kind)
{
    if (!_recording ||
        !below(_boostAction.size(), kMaxBoostBytes, kRefusedBoosts, "booster uses past 63 are") || !fits(2))
        return false;
    // Cell first, then kind: popBoostAction takes the pair in this order. The cap above therefore
    // counts bytes, two for each use.
    _boostAction.push_back(cellByte(cell));
    _boostAction.push_back(kind);
    return true;
}

void CtlUserActRec::recordOneBoost(uint8_t first, uint8_t second, uint8_t slot)
{
    if (!_recording) return;
    // The low six bits hold first and the top two hold second: 5 and 2 give 5 + 128 = 133. The
    // cast drops all but second's low two bits, so a second of 5 reads back as 1. A slot above 1
    // is stored as slot 1.
    _boost[std::min<uint8_t>(slot, 1)] = static_cast<uint8_t>((first & 63) + 64 * second);
}

bool CtlUserActRec::recordMoveTime(uint32_t t)
{
    if (!_recording || !fits(4)) return false;
    _moveTime.push_back(t);
    return true;
}

bool CtlUserActRec::recordOneRandomCandyType(CANDY_TYPE type)
{
    if (!_recording ||
        !below(_randomType.size(), kMaxRandomTypes, kRefusedRandomTypes, "random types past 255 are") ||
        !fits(1))
        return false;
    _randomType.push_back(static_cast<uint8_t>(type));
    return true;
}

bool CtlUserActRec::recordOneRandomCandyPos(const Vec2& cell)
{
    if (!_recording ||
        !below(_randomPos.size(), kMaxRandomCells, kRefusedRandomCells, "random cells past 65535 are") ||
        !fits(1))
        return false;
    _randomPos.push_back(cellByte(cell));
    return true;
}

// No piece becomes 0, the same value popDropCandy and getTileCandy return when they have nothing
// to give.
uint32_t CtlUserActRec::conversionCandy(GameCandy* piece) const
{
    return piece ? candyCode(piece->getType(), piece->getColor(), piece->getData()) : 0;
}

// Stores the whole seconds since the previous step, with kTapStepFlag telling a tap from a booster
// use, then makes now the start of the next step. Steps at 1000 and 1007 store 7 for the second
// one.
void CtlUserActRec::recordStepTime(bool tap)
{
    const int64_t now = nowSeconds();
    // A clock set back gives 0, not a value that runs into the flag bit.
    const int64_t seconds = std::clamp<int64_t>(now - _stepTime, 0, kMaxStepSeconds);
    recordMoveTime(static_cast<uint32_t>(seconds) | (tap ? kTapStepFlag : 0u));
    setStepTime(now);
}

void CtlUserActRec::recordTapStep(const Vec2& cell)
{
    // The time is added only after the action was accepted, so a refused action leaves no step
    // time behind that would pair with a later one.
    if (recordOneAction(cell)) recordStepTime(true);
}

void CtlUserActRec::recordBoostStep(const Vec2& cell, uint8_t kind)
{
    if (recordOneBoostAction(cell, kind)) recordStepTime(false);
}

// Takes its arguments like fwrite, with the stream ignored, but returns bytes and not items. It
// copies everything or nothing.
size_t CtlUserActRec::user_write(const void* ptr, size_t size, size_t count, void*)
{
    if (!_recording || !ptr) return 0;
    // Dividing the room left avoids overflow in size * count; the test for zero keeps the division
    // valid. With 10 bytes left and a count of 4, sizes up to 2 pass.
    if (count != 0 && size > (kWriteBufferSize - _writePos) / count) {
        log("CtlUserActRec: %zu bytes do not fit the write buffer at %zu", size * count, _writePos);
        return 0;
    }
    std::memcpy(_writeBuffer.data() + _writePos, ptr, size * count);
    _writePos += size * count;
    return size * count;
}

// The order of the sections is the format: readDataFromData reads them back in exactly this order,
// each variable list preceded by its count. Change both together.
void CtlUserActRec::saveFile()
{
    if (!_recording) return;
    std::vector<uint8_t> record;
    record.reserve(packedSize());
    for (uint32_t code : _tileCandy)
        appendU32(record, code);
    for (const auto& list : _dropCandy) {
        appendU32(record, static_cast<uint32_t>(list.size()));
        for (uint32_t code : list)
            appendU32(record, code);
    }
    record.push_back(static_cast<uint8_t>(_userAction.size()));
    record.insert(record.end(), _userAction.begin(), _userAction.end());
    record.push_back(_boost[0]);
    record.push_back(_boost[1]);
    record.push_back(static_cast<uint8_t>(_boostAction.size()));
    record.insert(record.end(), _boostAction.begin(), _boostAction.end());
    appendU32(record, static_cast<uint32_t>(_moveTime.size()));
    for (uint32_t t : _moveTime)
        appendU32(record, t);
    record.push_back(static_cast<uint8_t>(_randomType.size()));
    record.insert(record.end(), _randomType.begin(), _randomType.end());
    // The count of random cells takes two bytes, low byte first: 300 is written as 44, then 1.
    record.push_back(static_cast<uint8_t>(_randomPos.size() & 0xff));
    record.push_back(static_cast<uint8_t>(_randomPos.size() >> 8));
    record.insert(record.end(), _randomPos.begin(), _randomPos.end());

    // The buffer holds the latest save alone, so a second save does not repeat the record.
    _writePos = 0;
    std::fill(_writeBuffer.begin(), _writeBuffer.end(), 0);
    if (user_write(record.data(), 1, record.size(), nullptr) != record.size()) {
        log("CtlUserActRec: the record of %zu bytes is not saved", record.size());
        _writePos = 0;
        // After a failed write getSavedStr returns an empty string and not the text of an earlier
        // save.
        _savedText.clear();
        return;
    }

    _savedText = recordText(_writeBuffer.data(), _writePos);
}

// Each four bytes become one signed number followed by a comma, and ">" closes the text. Bytes 01
// 00 00 00 02 give "1,2,>", and four bytes of FF give "-1,".
std::string CtlUserActRec::recordText(const uint8_t* bytes, size_t size)
{
    std::string text;
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        const uint32_t word = static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
                              static_cast<uint32_t>(bytes[i + 2]) << 16 |
                              static_cast<uint32_t>(bytes[i + 3]) << 24;
        int32_t value = 0;
        std::memcpy(&value, &word, sizeof value);
        text += std::to_string(value) + ",";
    }
    // One to three bytes remain. Read back, they fill a whole word, so the record gains up to
    // three zero bytes at its end, which readDataFromData leaves unread.
    if (i < size) {
        uint32_t tail = 0;
        for (size_t k = 0; i + k < size; ++k)
            tail |= static_cast<uint32_t>(bytes[i + k]) << (8 * k);
        text += std::to_string(tail) + ",";
    }
    return text + ">";
}

std::string CtlUserActRec::getSavedStr() const
{
    return _recording ? _savedText : std::string();
}

std::string CtlUserActRec::intToString(int n) const
{
    return _recording ? std::to_string(n) + "," : std::string();
}

// Fills _parseArea from its start and returns how many words are valid; words past that may be
// left from an earlier text. Parsing ends at ">" or at a number without a comma after it: "12,7,"
// gives two words, "12,7" only one. Nothing between two commas counts as 0.
size_t CtlUserActRec::parseStrToIntArray(const std::string& text)
{
    size_t words = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && *p != '>') {
        const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
        if (!comma) break;
        if (words == kParseWords) {
            log("CtlUserActRec: a record text of more than %zu numbers is cut there", kParseWords);
            break;
        }
        _parseArea[words++] = parseNumber(p, comma);
        p = comma + 1;
    }
    return words;
}

// Replaces all lists. Reads past the end yield zeros, so the sections are read straight through
// and the overflow flag is checked once at the end; on failure the partly filled lists are emptied
// again.
bool CtlUserActRec::readDataFromData(const uint8_t* bytes, size_t size)
{
    if (!_recording) return false;
    clearLists();
    RecordReader in(bytes, size);
    for (uint32_t& code : _tileCandy)
        code = in.u32();
    for (auto& list : _dropCandy)
        readList(in, in.u32(), list, true);
    // The two counts the format reads as signed bytes are taken whole: 128 to 255 entries
    // are all there.
    const uint8_t taps = in.u8();
    if (taps > kMaxTaps) log("CtlUserActRec: %u taps read as a count above 127", taps);
    readList(in, taps, _userAction, false);
    _boost[0] = in.u8();
    _boost[1] = in.u8();
    const uint8_t boostBytes = in.u8();
    if (boostBytes > kMaxBoostBytes)
        log("CtlUserActRec: %u booster bytes read as a count above 127", boostBytes);
    readList(in, boostBytes, _boostAction, false);
    readList(in, in.u32(), _moveTime, true);
    readList(in, in.u8(), _randomType, false);
    // The low byte is read in its own statement because the two operands of one | expression may
    // be evaluated in either order, which could swap the bytes.
    const uint32_t cells = in.u8();
    readList(in, cells | static_cast<uint32_t>(in.u8()) << 8, _randomPos, false);
    if (!in.overflow()) return true;
    log("CtlUserActRec: the record ends before its lists do; nothing is read");
    clearLists();
    return false;
}

// Copies the words back into record bytes; on a little-endian host this restores the order
// recordText packed them in. Returns 0 when the record was read and -1 otherwise.
int CtlUserActRec::readParseArea(size_t words)
{
    std::vector<uint8_t> bytes(words * 4);
    if (words) std::memcpy(bytes.data(), _parseArea.data(), bytes.size());
    return readDataFromData(bytes.data(), bytes.size()) ? 0 : -1;
}

// Unlike readFile this does not call levelStart, so _recording must already be on for the current
// level.
int CtlUserActRec::readDataFromString(const std::string& text)
{
    if (!_recording) return -1;
    if (text.empty()) {
        log("CtlUserActRec: an empty record text");
        return -1;
    }
    if (text[0] == '#') return -1;
    return readParseArea(parseStrToIntArray(text));
}

int CtlUserActRec::readFile()
{
    levelStart();
    if (!_recording) return -1;
    const std::string id = std::to_string(game::_lvId);
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    std::string text;
    if (_levelMode) {
        // Moves on before reading, so each call takes the next entry, and a failed read uses its
        // entry up as well. Starting from -1, the first call reads entry 0.
        ++_replayEntry;
        const std::string path =
            files->getWritablePath() + kReplayListFolder + "gameVideo_level_" + id + ".plist";
        const fenmo2d::ValueVector list = files->getValueVectorFromFile(path);
        if (_replayEntry < 0 || static_cast<size_t>(_replayEntry) >= list.size() ||
            list[_replayEntry].getType() != fenmo2d::Value::Type::STRING) {
            log("CtlUserActRec: %s has no record text at entry %d", path.c_str(), _replayEntry);
            return -1;
        }
        text = list[_replayEntry].asString();
    } else {
        // Read as plain text in the same number format, despite the extension.
        const std::string file = "recTxt_" + id + ".png";
        text = files->getStringFromFile(file);
        if (text.empty()) {
            log("CtlUserActRec: no record in %s", file.c_str());
            return -1;
        }
    }
    // An empty list entry passes this test, as text[0] is then the null character; it parses to no
    // words and fails as a record that ends early.
    if (text[0] == '#') return -1;
    return readParseArea(parseStrToIntArray(text));
}

Vec2 CtlUserActRec::popUsrAction()
{
    if (!_recording || _userAction.empty()) return kNoCell;
    const uint8_t b = _userAction.front();
    _userAction.pop_front();
    return cellOfByte(b);
}

// Takes cell and kind together, so the list stays aligned on pairs. The marker shown here is not
// kept in _tapMarker, so removeClickAnim does not remove it.
Vec2 CtlUserActRec::popBoostAction(uint8_t* kind)
{
    if (!_recording || _boostAction.size() < 2) return kNoCell;
    const Vec2 cell = cellOfByte(_boostAction[0]);
    if (kind) *kind = _boostAction[1];
    _boostAction.pop_front();
    _boostAction.pop_front();
    // Cells that cannot be on the board get no marker, such as the (15, 14) that a packed (-1, -1)
    // turns into.
    if (cell.x <= 9 && cell.y <= 9) showTapMarker(cell);
    return cell;
}

// The result tells an empty list from a stored time of 0, which is a valid entry.
bool CtlUserActRec::popMoveTime(uint32_t* t)
{
    if (!_recording || _moveTime.empty()) return false;
    if (t) *t = _moveTime.front();
    _moveTime.pop_front();
    return true;
}

uint32_t CtlUserActRec::popDropCandy(int column)
{
    if (!_recording || column < 0 || column >= kColumns || _dropCandy[column].empty()) return 0;
    const uint32_t code = _dropCandy[column].front();
    _dropCandy[column].pop_front();
    return code;
}

CANDY_TYPE CtlUserActRec::popOneRandomCandyType()
{
    if (!_recording || _randomType.empty()) return CANDY_TYPE_NONE;
    const auto type = static_cast<CANDY_TYPE>(_randomType.front());
    _randomType.pop_front();
    return type;
}

Vec2 CtlUserActRec::popOneRandomCandyPos()
{
    if (!_recording || _randomPos.empty()) return kNoCell;
    const uint8_t b = _randomPos.front();
    _randomPos.pop_front();
    return cellOfByte(b);
}

uint32_t CtlUserActRec::getTileCandy(const Vec2& cell) const
{
    if (!_recording || cell.x < 0.0f || cell.y < 0.0f || cell.x >= kColumns || cell.y >= kRows) return 0;
    return _tileCandy[static_cast<int>(cell.x) + kColumns * static_cast<int>(cell.y)];
}

// Undoes recordOneBoost: 133 gives first 5 and second 2. Both are 0 while recording is off.
void CtlUserActRec::getOneBoost(uint8_t* first, uint8_t* second, uint8_t slot) const
{
    const uint8_t v = _recording ? _boost[std::min<uint8_t>(slot, 1)] : 0;
    if (first) *first = v & 63;
    if (second) *second = v >> 6;
}

// The effect layer holds the marker once it is added; the returned pointer carries no reference of
// its own, so a caller that keeps it must retain it.
fenmo2d::Node* CtlUserActRec::showTapMarker(const Vec2& cell)
{
    fenmo2d::Node* efx = LevelLinks::effectLayer();
    if (!efx || !game::_ctlTileMap) {
        log("CtlUserActRec: no board to show the tap marker on");
        return nullptr;
    }
    fenmo2d::Node* marker = RIdezLayer::Layer(kTapMarkerFile);
    if (!marker) {
        log("CtlUserActRec: no tap marker from %s", kTapMarkerFile);
        return nullptr;
    }
    efx->addChild(marker);
    marker->setPosition(game::_ctlTileMap->getGridPosition(cell));
    if (auto* anim = dynamic_cast<RIdezLayer*>(marker)) anim->iPlayAnim(kTapMarkerTimeline);
    return marker;
}

// Only looks at the next tap; popUsrAction still returns it afterwards. The old marker is removed
// once the new one exists, so it stays when no new one can be shown.
void CtlUserActRec::playNextClick()
{
    if (!_recording || _userAction.empty()) return;
    const Vec2 cell = cellOfByte(_userAction.front());
    if (cell.x > 9 || cell.y > 9) return;
    fenmo2d::Node* marker = showTapMarker(cell);
    if (!marker) return;
    removeClickAnim();
    // Keeps the pointer valid even if the effect layer drops the marker first; forgetTapMarker
    // gives this reference back.
    marker->retain();
    _tapMarker = marker;
}

void CtlUserActRec::removeClickAnim()
{
    if (!_recording || !_tapMarker) return;
    _tapMarker->removeFromParent();
    forgetTapMarker();
}

// Gives up the reference without taking the marker off its parent, which removeClickAnim does
// beforehand.
void CtlUserActRec::forgetTapMarker()
{
    if (_tapMarker) _tapMarker->release();
    _tapMarker = nullptr;
}
