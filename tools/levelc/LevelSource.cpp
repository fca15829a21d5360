/*
 * Converts levels between their line-based text and s_level_data, and packs or unpacks the piece
 * and tile words both sides use. parseLevel gives the text to a Parser, which splits it into lines
 * of tokens and then runs one statement at a time; grids and rule groups consume further lines
 * through the same cursor. The first error stops the run and is reported with its line. printLevel
 * writes the same statements from the same letter and name tables, so a change to a table affects
 * reading and printing together. Words that a readable token cannot express are written in
 * hexadecimal, which the parser also accepts.
 */
#include "LevelSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "GameTables.h"

namespace levelc {

namespace {

// Letters of the piece kinds that have a class of their own; any other kind is t<number>.
constexpr std::pair<char, int> kKindLetters[] = {
    {'N', kNormal},   {'H', kStripedHor}, {'V', kStripedVer},    {'B', kBomb},   {'R', kRainbow},
    {'D', kDoughnut}, {'K', kBlocker},    {'F', kCollectable},   {'C', kClock},  {'G', kGinger},
    {'I', kIce},      {'E', kIceEater},   {'T', kToaster},       {'P', kPiggy},  {'X', kColourChanger},
    {'A', kHat},      {'Q', kGift},       {'M', kDoughnutMaker}, {'W', kWasher}, {'U', kUfo},
    {'Y', kEggMaker},
};
// Colour letters 1 to 7; any other colour is c<number>.
constexpr char kColourLetters[] = "-rybgpom";

// The position in this table is the goal kind, so entries must not be reordered. A kind without a
// name is written and read as its number.
const char* const kGoalNames[kGoalKindCount] = {
    "red",
    "yellow",
    "blue",
    "green",
    "purple",
    "orange",
    "ginger",
    "paper",
    "drop_1",
    "drop_2",
    "drop_3",
    "drop_4",
    "drop_5",
    "doughnut",
    "coco",
    "hv",
    "lock",
    "rainbow",
    "generic_9",
    "bomb",
    "generic_4",
    "generic_17",
    "generic_23",
    "generic_22_red",
    "generic_22_yellow",
    "generic_22_blue",
    "generic_22_green",
    "generic_22_orange",
    "generic_22_purple",
    "",
    "ice_eat",
    "doughnut_color",
    "coco_color",
    "toast",
    "piggy",
    "swap_piggy",
    "variable_red",
    "variable_yellow",
    "variable_blue",
    "variable_green",
    "variable_purple",
    "variable_orange",
    "generic_31",
    "drop_6",
    "drop_7",
    "drop_8",
    "hat",
    "gift",
    "egg",
    "ufo",
    "coco_metal",
};

// Indexed by settings family. The parser and the printer loop from kLevelSettingFilbert upward, so
// each position must match its family constant.
const char* const kSettingNames[kLevelSettingLast + 1] = {"",    "collectable", "gift", "piggy", "doughnut",
                                                          "egg", "jar",         "ufo",  "soap"};

// Tile attribute letters, in the order the printer writes them (paper comes last, with its count).
constexpr std::pair<char, int> kTileLetters[] = {
    {'S', TILE_ATTR_BORN},
    {'X', TILE_ATTR_SPE_DROP_BOX},
    {'G', TILE_ATTR_GINGER_BORN},
    {'L', TILE_ATTR_LOCK},
};
// The low-half bits that a readable tile token can express. tileWordToken falls back to
// hexadecimal for any other low bit, so a new attribute needs an entry here and a letter above.
constexpr int kKnownTileBits = TILE_ATTR_EXIST | TILE_ATTR_PAPER | TILE_ATTR_LOCK | TILE_ATTR_BORN |
                               TILE_ATTR_SPE_DROP_BOX | TILE_ATTR_GINGER_BORN;

std::string hexWord(unsigned int word)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", word);
    return text;
}

// Succeeds only when the whole text is one number that fits: "12a", "+5", an empty text and an
// overflowing value all fail. "-5" is accepted, so callers check the range themselves.
bool parseNumber(const std::string& text, long long& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// A piece token: kind, optional colour, optional data. False when it is not one.
bool parsePieceToken(const std::string& token, long long& type, long long& colour, long long& data)
{
    size_t i = 0;
    // Reads a run of digits at the cursor and moves past it. It fails when there is no digit or
    // when the number overflows.
    auto digits = [&](long long& out) {
        const size_t start = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        return i > start && parseNumber(token.substr(start, i - start), out);
    };
    type = -1;
    if (token.empty()) return false;
    // A numeric kind takes all the digits that follow it: "t40c9:2" gives kind 40, colour 9, data
    // 2. Without the colon or a colour in between, data digits would be read as part of the kind.
    if (token[0] == 't') {
        ++i;
        if (!digits(type)) return false;
    } else {
        for (const auto& [letter, kind] : kKindLetters)
            if (token[0] == letter) type = kind;
        if (type < 0) return false;
        ++i;
    }
    colour = 0;
    data = 0;
    if (i < token.size() && token[i] == 'c') {
        ++i;
        if (!digits(colour)) return false;
    } else if (i < token.size()) {
        // The search starts after the placeholder in position 0, so '-' is not a colour. strchr
        // also finds the closing zero byte, which the second test rules out. In "Dr3" the 'r'
        // gives colour 1 and the 3 is left for the data.
        const char* letter = std::strchr(kColourLetters + 1, token[i]);
        if (letter && *letter) {
            colour = letter - kColourLetters;
            ++i;
        }
    }
    if (i < token.size() && token[i] == ':') ++i;
    if (i < token.size() && !digits(data)) return false;
    // Any leftover character makes the whole token invalid.
    return i == token.size();
}

std::string pieceToken(int type, int colour, long long data)
{
    std::string token;
    // Tracks whether data digits would run into an earlier number. Colour 9 with data 2 must be
    // written "c9:2", since "c92" would read back as colour 92; after a colour letter no colon is
    // needed, as in "r3".
    bool endsInDigit = false;
    auto kind = std::find_if(std::begin(kKindLetters), std::end(kKindLetters),
                             [type](const auto& entry) { return entry.second == type; });
    if (kind != std::end(kKindLetters)) {
        token += kind->first;
    } else {
        token += "t" + std::to_string(type);
        endsInDigit = true;
    }
    if (colour >= 1 && colour <= 7) {
        token += kColourLetters[colour];
        endsInDigit = false;
    } else if (colour != 0) {
        token += "c" + std::to_string(colour);
        endsInDigit = true;
    }
    if (data != 0) token += (endsInDigit ? ":" : "") + std::to_string(data);
    return token;
}

std::string pieceWordToken(unsigned int word)
{
    if (word == 0) return ".";
    if (word == 1) return "*";
    // The tests run from special to general. A group word with extra low bits, such as 0x30000005,
    // is not a clean "?2" and goes out in hexadecimal, which keeps those bits.
    const int group = randomFillGroup(word);
    if (group >= 0) return "?" + std::to_string(group);
    if (word >> kPieceGroupShift || pieceType(word) == 0) return hexWord(word);
    return pieceToken(pieceType(word), pieceColour(word), pieceData(word));
}

std::string tileWordToken(int word)
{
    if (word == 0) return ".";
    const unsigned int bits = static_cast<unsigned int>(word);
    const bool paper = (bits & TILE_ATTR_PAPER) != 0;
    // A readable token would lose information in each of these cases: no exist bit, the sign bit
    // set, an unknown low bit, or a count in the high half without the paper flag. Otherwise an
    // existing cell with two paper layers prints as "oP2".
    if (!(bits & TILE_ATTR_EXIST) || word < 0 ||
        (bits & 0xFFFF & ~static_cast<unsigned int>(kKnownTileBits)) || (!paper && (bits >> 16) != 0))
        return hexWord(bits);
    std::string token = "o";
    for (const auto& [letter, bit] : kTileLetters)
        if (bits & static_cast<unsigned int>(bit)) token += letter;
    if (paper) token += "P" + std::to_string(bits >> 16);
    return token;
}

// Fills the caller's level through a reference. _at is the shared cursor: statement() sees the
// line it points at, and grid() and ruleItems() move it on over the lines they consume.
class Parser
{
  public:
    Parser(const std::string& text, s_level_data& level) : _level(level)
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Everything from '#' to the end of the line is a remark. Blank lines are kept as
            // empty token lists, so that an index plus 1 is still the line number in the text.
            const size_t hash = line.find('#');
            if (hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            std::vector<std::string> tokens;
            std::string word;
            while (words >> word)
                tokens.push_back(word);
            _lines.push_back(std::move(tokens));
        }
    }

    // Clears the level first, so nothing from an earlier use survives. When it returns false, the
    // level may be partly filled and must not be used.
    bool run(std::string& error)
    {
        _level = s_level_data{};
        _level.lvId = 0;
        // The increment steps past the last line a statement consumed, which is why grid() and
        // ruleItems() leave the cursor on that line and not after it.
        for (_at = 0; _at < _lines.size() && _error.empty(); ++_at) {
            const auto& t = _lines[_at];
            if (t.empty()) continue;
            statement(t);
        }
        if (_error.empty()) {
            if (!_seenLevel)
                _error = "the level has no \"level\" line";
            else if (!_seenLimit)
                _error = "the level has no \"moves\" or \"time\" line";
            else if (_level.scoreTargets.empty())
                _error = "the level has no \"stars\" line";
            else if (!_seenTiles)
                _error = "the level has no \"tiles\" grid";
            else if (!_seenPieces)
                _error = "the level has no \"pieces\" grid";
            // A missing statement belongs to no line; 0 makes the message go out without a line
            // prefix.
            if (!_error.empty()) _errorLine = 0;
        }
        if (_error.empty()) return true;
        error = _errorLine ? "line " + std::to_string(_errorLine) + ": " + _error : _error;
        return false;
    }

  private:
    // Keeps the first message only, since later ones are often consequences of it. The constant
    // false result lets callers write "return fail(...)".
    bool fail(const std::string& message)
    {
        if (_error.empty()) {
            _error = message;
            _errorLine = _at + 1;
        }
        return false;
    }

    // Both bounds are inclusive. The output is already overwritten when the range test fails, so
    // it may be used only after a true result.
    bool number(const std::string& text, long long lo, long long hi, const std::string& what, long long& out)
    {
        if (!parseNumber(text, out)) return fail(what + " \"" + text + "\" is not a whole number");
        if (out < lo || out > hi)
            return fail(what + " " + text + " is outside " + std::to_string(lo) + " to " +
                        std::to_string(hi));
        return true;
    }

    // The expected size includes the keyword itself: "level 12" is checked with 2, while the
    // message counts values without the keyword.
    bool count(const std::vector<std::string>& t, size_t n)
    {
        if (t.size() == n) return true;
        return fail("\"" + t[0] + "\" takes " + std::to_string(n - 1) + " values, not " +
                    std::to_string(t.size() - 1));
    }

    bool once(bool& seen, const std::string& what)
    {
        if (seen) return fail("a second \"" + what + "\" line");
        seen = true;
        return true;
    }

    // "row,column" of a board cell.
    bool cell(const std::string& text, int& row, int& col)
    {
        const size_t comma = text.find(',');
        long long r = 0;
        long long c = 0;
        if (comma == std::string::npos) return fail("\"" + text + "\" is not a cell (row,column)");
        // The range is wider than the board, so a cell like 200,3 parses. Whether the cell exists
        // is checked by checkLevel.
        if (!number(text.substr(0, comma), 0, 255, "row", r) ||
            !number(text.substr(comma + 1), 0, 255, "column", c))
            return false;
        row = static_cast<int>(r);
        col = static_cast<int>(c);
        return true;
    }

    // A piece word of a grid cell or the hat list.
    bool pieceWordOf(const std::string& token, unsigned int& word)
    {
        long long type = 0;
        long long colour = 0;
        long long data = 0;
        if (token == ".") return word = 0, true;
        if (token == "*") return word = 1, true;
        if (token.size() > 1 && token[0] == '?') {
            long long group = 0;
            // Stops at 14 because the group is stored plus one in the top four bits, where 15 is
            // the largest value.
            if (!number(token.substr(1), 0, 14, "random-fill group", group)) return false;
            word = randomFillWord(static_cast<int>(group));
            return true;
        }
        // A raw word skips the kind, colour and data limits below. That is how words without a
        // readable form get back in.
        if (token.rfind("0x", 0) == 0) return rawWord(token, word);
        if (!parsePieceToken(token, type, colour, data)) return fail("\"" + token + "\" is not a piece");
        // pieceWord masks its arguments without complaint, so kind 64 would become 0. The three
        // range tests turn such a loss into an error.
        if (type < 1 || type > static_cast<long long>(kPieceTypeMask))
            return fail("piece \"" + token + "\": a map's piece kind is 1 to 63");
        if (colour > static_cast<long long>(kPieceColourMask))
            return fail("piece \"" + token + "\": a map's piece colour is 0 to 7");
        if (data > static_cast<long long>(kPieceDataMask))
            return fail("piece \"" + token + "\": a map's piece data is 0 to 524287");
        word = pieceWord(static_cast<int>(type), static_cast<int>(colour), static_cast<int>(data));
        return true;
    }

    bool rawWord(const std::string& token, unsigned int& word)
    {
        unsigned long long value = 0;
        const char* end = token.data() + token.size();
        // from_chars does not accept a "0x" prefix in base 16, so reading starts after it. The
        // value is read into 64 bits so that one above 32 bits can be refused.
        auto [ptr, ec] = std::from_chars(token.data() + 2, end, value, 16);
        if (ec != std::errc() || ptr != end || token.size() == 2 || value > 0xFFFFFFFFull)
            return fail("\"" + token + "\" is not a 32-bit word");
        word = static_cast<unsigned int>(value);
        return true;
    }

    bool tileWordOf(const std::string& token, int& word)
    {
        if (token == ".") return word = 0, true;
        if (token.rfind("0x", 0) == 0) {
            unsigned int raw = 0;
            if (!rawWord(token, raw)) return false;
            word = static_cast<int>(raw);
            return true;
        }
        if (token[0] != 'o') return fail("\"" + token + "\" is not a tile");
        int attributes = TILE_ATTR_EXIST;
        // -1 means that no paper was named, which keeps a tile with "P0" apart from one without
        // any 'P'.
        int paper = -1;
        for (size_t i = 1; i < token.size(); ++i) {
            const char c = token[i];
            if (c == 'P') {
                size_t end = i + 1;
                while (end < token.size() && token[end] >= '0' && token[end] <= '9')
                    ++end;
                long long layers = 0;
                // A second 'P' is caught before its number is read. The return then picks the
                // message: paper named twice is reported here, while a bad count was already
                // reported by number(). The limit 0x7FFF keeps the count, shifted by 16, out of
                // the sign bit.
                if (paper >= 0 ||
                    !number(token.substr(i + 1, end - i - 1), 0, 0x7FFF, "paper layers", layers))
                    return paper >= 0 ? fail("tile \"" + token + "\" names paper twice") : false;
                paper = static_cast<int>(layers);
                // The loop's own increment then lands on the first character after the digits.
                i = end - 1;
                continue;
            }
            auto found = std::find_if(std::begin(kTileLetters), std::end(kTileLetters),
                                      [c](const auto& entry) { return entry.first == c; });
            if (found == std::end(kTileLetters))
                return fail("tile \"" + token + "\": unknown attribute '" + c + "'");
            if (attributes & found->second) return fail("tile \"" + token + "\" names '" + c + "' twice");
            attributes |= found->second;
        }
        // tileWord leaves the paper flag out for 0 layers, so it is added again here. Otherwise
        // "oP0" would turn into "o".
        word = paper >= 0 ? tileWord(attributes, paper) | TILE_ATTR_PAPER : attributes;
        return true;
    }

    // Reads the next ten non-blank lines as rows of nine tokens and stores them row by row. The
    // reader callback reports a bad token through _error, which stops both loops.
    template <typename Word, typename Read>
    void grid(std::array<Word, kLevelCells>& cells, const char* name, Read read)
    {
        int row = 0;
        while (row < kLevelRows && _error.empty()) {
            // Moves off the keyword line, or off the row just read, before looking at the next. At
            // the end of the text the step is undone, so the message names the last line that
            // exists.
            if (++_at >= _lines.size()) {
                --_at;
                fail(std::string("the ") + name + " grid has " + std::to_string(row) + " rows, not 10");
                return;
            }
            const auto& t = _lines[_at];
            if (t.empty()) continue;
            if (t.size() != kLevelColumns) {
                fail(std::string("a row of the ") + name + " grid has " + std::to_string(t.size()) +
                     " cells, not 9");
                return;
            }
            for (int col = 0; col < kLevelColumns && _error.empty(); ++col)
                read(t[static_cast<size_t>(col)], cells[static_cast<size_t>(row * kLevelColumns + col)]);
            ++row;
        }
    }

    void ruleItems(s_rule_map::mapped_type& items)
    {
        // Looks one line ahead and moves only after deciding the line belongs to the group, so the
        // next statement's keyword is left for run(). The list has no length mark: a keyword or
        // the end of the text closes it.
        while (_at + 1 < _lines.size() && _error.empty()) {
            const auto& t = _lines[_at + 1];
            if (!t.empty() && isKeyword(t[0])) return;
            ++_at;
            if (t.empty()) continue;
            if (t.size() != 2) {
                fail("a rule item is a piece and its weight");
                return;
            }
            long long type = 0;
            long long colour = 0;
            long long data = 0;
            long long weight = 0;
            if (!parsePieceToken(t[0], type, colour, data)) {
                fail("\"" + t[0] + "\" is not a piece");
                return;
            }
            // Rule items are stored in separate fields and not packed into a word, so they allow
            // larger values than a grid piece: a colour of 9 is accepted here but refused on the
            // board.
            if (type > 255 || colour > 255 || data > 0xFFFFFFFFll) {
                fail("rule item \"" + t[0] + "\": kind and colour are 0 to 255, data fits 32 bits");
                return;
            }
            if (!number(t[1], 0, 0xFFFF, "rule item weight", weight)) return;
            s_drop_candy_mes m;
            m.type = static_cast<int>(type);
            m.color = static_cast<int>(colour);
            // The data passes through unsigned so that all 32 bits survive: 4294967295 is stored
            // as -1. printLevel makes the reverse cast.
            m.data = static_cast<int>(static_cast<unsigned int>(data));
            m.weight = static_cast<int>(weight);
            items.push_back(m);
        }
    }

    // Must name each keyword that statement() handles. One that is absent would be taken for a
    // rule item when it follows a rule group.
    static bool isKeyword(const std::string& word)
    {
        static const char* const keywords[] = {"level",   "moves",  "time",    "stars",  "drop",
                                               "newdrop", "goal",   "setting", "ginger", "tiles",
                                               "pieces",  "portal", "spawn",   "rule",   "hat"};
        return std::any_of(std::begin(keywords), std::end(keywords),
                           [&](const char* k) { return word == k; });
    }

    // Returns -1 when the text is no valid group, with the error already recorded, so callers just
    // stop.
    int ruleIndex(const std::string& text)
    {
        long long index = 0;
        if (!number(text, 0, static_cast<long long>(RULE_NAME.size()) - 1, "rule group", index)) return -1;
        return static_cast<int>(index);
    }

    // Runs one statement by its keyword. The && chains stop at the first failed check, which has
    // recorded its own message; nothing is returned because run() watches _error.
    void statement(const std::vector<std::string>& t)
    {
        const std::string& k = t[0];
        long long a = 0;
        long long b = 0;
        long long c = 0;
        if (k == "level") {
            if (once(_seenLevel, k) && count(t, 2) && number(t[1], 1, kLevelMaxId, "level id", a))
                _level.lvId = static_cast<int>(a);
        } else if (k == "moves" || k == "time") {
            // The odd text fits inside the quotes that once() adds and produces: a second "moves"
            // or "time" line. Both keywords share one flag, as a level has a single limit.
            if (once(_seenLimit, "moves\" or \"time") && count(t, 2) && number(t[1], 0, 255, k, a)) {
                _level.moveLimit = static_cast<int>(a);
                _level.timeLevel = k == "time";
            }
        } else if (k == "stars") {
            // A non-empty list doubles as the flag that stars were seen. The order of the scores
            // is not checked here; checkLevel requires them to rise.
            if (!_level.scoreTargets.empty())
                fail("a second \"stars\" line");
            else if (count(t, 4))
                for (size_t i = 1; i <= 3; ++i)
                    if (number(t[i], 0, 0xFFFF, "star score", a))
                        _level.scoreTargets.push_back(static_cast<float>(a));
        } else if (k == "drop") {
            if (once(_seenDrop, k) && count(t, 1)) _level.dropLevel = true;
        } else if (k == "newdrop") {
            if (!once(_seenNewDrop, k)) return;
            s_new_drop& nd = _level.newDrop;
            for (size_t i = 1; i < t.size(); ++i) {
                const std::string& w = t[i];
                // Switches may come in any order. A bad number after "low=" or "high=" falls
                // through to the last branch, where the test on _error keeps the more exact range
                // message.
                if (w == "early")
                    nd.dropFlag15 = 1;
                else if (w == "middle")
                    nd.dropFlag14 = 1;
                else if (w == "late")
                    nd.dropFlag13 = 1;
                else if (w == "flag12")
                    nd.dropFlag12 = 1;
                else if (w.rfind("low=", 0) == 0 && number(w.substr(4), 0, 63, "new-drop low value", a))
                    nd.dropValueLow = static_cast<int>(a);
                else if (w.rfind("high=", 0) == 0 && number(w.substr(5), 0, 63, "new-drop high value", a))
                    nd.dropValueHigh = static_cast<int>(a);
                else if (_error.empty())
                    fail("\"" + w + "\" is not a new-drop switch");
            }
        } else if (k == "goal") {
            if (!count(t, 3)) return;
            int kind = -1;
            // Names are tried first, then a number from 0 to 255. This keeps goal kinds without a
            // name readable.
            for (int i = 0; i < kGoalKindCount; ++i)
                if (t[1] == kGoalNames[i] && kGoalNames[i][0]) kind = i;
            if (kind < 0 && number(t[1], 0, 255, "goal kind", a)) kind = static_cast<int>(a);
            if (kind >= 0 && number(t[2], 0, 255, "goal count", b))
                _level.winConditions.push_back({kind, int(b)});
        } else if (k == "setting") {
            if (!count(t, 8)) return;
            int kind = -1;
            for (int i = kLevelSettingFilbert; i <= kLevelSettingLast; ++i)
                if (t[1] == kSettingNames[i]) kind = i;
            if (kind < 0) {
                fail("\"" + t[1] + "\" is not a settings family");
                return;
            }
            if (t[2] != "min" || t[4] != "max" || t[6] != "interval") {
                fail("a setting reads: setting <family> min <n> max <n> interval <n>");
                return;
            }
            if (number(t[3], 0, 31, "minimum", a) && number(t[5], 0, 31, "maximum", b) &&
                number(t[7], 0, 63, "interval", c)) {
                // The collectable family has a field of its own and the others share an array
                // offset by the first piece family. A later line for the same family replaces the
                // earlier values.
                s_candy_mes& m = kind == kLevelSettingFilbert
                                     ? _level.filbertMes
                                     : _level.candyMes[static_cast<size_t>(kind - kLevelSettingFirstPiece)];
                m = {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)};
            }
        } else if (k == "ginger") {
            if (!once(_seenGinger, k) || !count(t, 5)) return;
            if (t[1] != "max" || t[3] != "chance") {
                fail("the ginger line reads: ginger max <n> chance <percent>");
                return;
            }
            if (number(t[2], 0, 31, "ginger maximum", a) && number(t[4], 0, 2047, "ginger chance", b)) {
                _level.gingerMes.maxNum = static_cast<int>(a);
                // The text holds whole percent and the level holds a fraction: 5 becomes 0.05.
                _level.gingerMes.bornRate = static_cast<float>(b) / 100.0f;
            }
        } else if (k == "tiles") {
            if (once(_seenTiles, k) && count(t, 1))
                grid(_level.tileMap, "tiles", [this](const std::string& s, int& w) { tileWordOf(s, w); });
        } else if (k == "pieces") {
            if (once(_seenPieces, k) && count(t, 1))
                grid(_level.tileCandy, "pieces",
                     [this](const std::string& s, unsigned int& w) { pieceWordOf(s, w); });
        } else if (k == "portal") {
            if (t.size() < 4 || t.size() > 5 || t[2] != "->" || (t.size() == 5 && t[4] != "hidden")) {
                fail("a portal reads: portal <row>,<column> -> <row>,<column> [hidden]");
                return;
            }
            s_portal p;
            if (cell(t[1], p.entryRow, p.entryCol) && cell(t[3], p.exitRow, p.exitCol)) {
                // The fourth size is the plain form, so a portal is shown unless the word "hidden"
                // follows.
                p.shown = t.size() == 4;
                _level.portals.push_back(p);
            }
        } else if (k == "spawn") {
            if (t.size() != 6 || t[2] != "rule" || t[4] != "weight") {
                fail("a spawn cell reads: spawn <row>,<column> rule <group> weight <n>");
                return;
            }
            s_spawn_tile s;
            // A bad cell yields -1 without reading the group, so the rule is dropped and the
            // cell's message stands.
            const int group = cell(t[1], s.row, s.col) ? ruleIndex(t[3]) : -1;
            if (group >= 0 && number(t[5], 0, 2047, "spawn weight", a)) {
                // The level refers to groups by name, the text by position in RULE_NAME. The rule
                // statement uses the same names as keys, so spawn lines may come before or after
                // the groups they draw from.
                s.name = RULE_NAME[static_cast<size_t>(group)];
                s.weight = static_cast<int>(a);
                _level.spawnTiles.push_back(s);
            }
        } else if (k == "rule") {
            if (!count(t, 2)) return;
            const int group = ruleIndex(t[1]);
            if (group < 0) return;
            // The group is entered before its items are read, so a group without items still
            // exists as an empty one. A repeated number is refused and does not extend the first
            // group.
            auto [it, added] =
                _level.rules.emplace(RULE_NAME[static_cast<size_t>(group)], s_rule_map::mapped_type{});
            if (!added)
                fail("rule group " + t[1] + " is defined twice");
            else
                ruleItems(it->second);
        } else if (k == "hat") {
            // Several hat lines add to one list in order, which is how the printer splits a long
            // list.
            for (size_t i = 1; i < t.size() && _error.empty(); ++i) {
                unsigned int word = 0;
                if (pieceWordOf(t[i], word)) _level.hats.push_back(word);
            }
        } else {
            fail("\"" + k + "\" is not a level statement");
        }
    }

    s_level_data& _level;
    std::vector<std::vector<std::string>> _lines;
    // Zero-based index of the current line, also used by fail() to work out the reported line.
    size_t _at = 0;
    // An empty text means no error so far; the loops test it to know when to stop.
    std::string _error;
    // Counted from 1, with 0 for an error that concerns the whole level.
    size_t _errorLine = 0;
    bool _seenLevel = false;
    bool _seenLimit = false;
    bool _seenDrop = false;
    bool _seenNewDrop = false;
    bool _seenGinger = false;
    bool _seenTiles = false;
    bool _seenPieces = false;
};

// One row per line, each column as wide as its widest token.
template <typename Word>
void printGrid(std::ostringstream& out, const char* name, const std::array<Word, kLevelCells>& cells,
               std::string (*token)(Word))
{
    std::vector<std::string> tokens;
    // The widths depend on all the tokens of a column, so the cells are turned into text before
    // any row is written.
    size_t width[kLevelColumns] = {};
    for (int cell = 0; cell < kLevelCells; ++cell) {
        tokens.push_back(token(cells[static_cast<size_t>(cell)]));
        width[cell % kLevelColumns] = std::max(width[cell % kLevelColumns], tokens.back().size());
    }
    out << name << "\n";
    for (int row = 0; row < kLevelRows; ++row) {
        std::string line;
        for (int col = 0; col < kLevelColumns; ++col) {
            const std::string& t = tokens[static_cast<size_t>(row * kLevelColumns + col)];
            line += "  " + t + std::string(width[col] - t.size(), ' ');
        }
        // The padding of the last column would otherwise leave spaces at the ends of lines.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
    }
}

std::string ruleLabel(const std::string& name)
{
    for (size_t i = 0; i < RULE_NAME.size(); ++i)
        if (RULE_NAME[i] == name) return std::to_string(i);
    return name; // not a RULE_NAME group: the parser refuses it
}

} // namespace

// Packs the three values into their bit fields and leaves the group bits at 0. Values that are too
// large are cut by the masks, so the caller must check the ranges first, as the parser does.
unsigned int pieceWord(int type, int colour, int data)
{
    return (static_cast<unsigned int>(type) & kPieceTypeMask) |
           (static_cast<unsigned int>(colour) & kPieceColourMask) << kPieceColourShift |
           (static_cast<unsigned int>(data) & kPieceDataMask) << kPieceDataShift;
}

// Stores the group plus one, because 0 in the top bits means no random fill. Group 0 becomes
// 0x10000000 and group 14 becomes 0xF0000000.
unsigned int randomFillWord(int group)
{
    return static_cast<unsigned int>(group + 1) << kPieceGroupShift;
}

// Meaningful only for a piece word. On a random fill or the word 1 it still returns the low bits,
// so callers rule those out first.
int pieceType(unsigned int word)
{
    return static_cast<int>(word & kPieceTypeMask);
}

int pieceColour(unsigned int word)
{
    // The shift binds tighter than the mask, so the field is moved down before it is cut out.
    return static_cast<int>(word >> kPieceColourShift & kPieceColourMask);
}

int pieceData(unsigned int word)
{
    return static_cast<int>(word >> kPieceDataShift & kPieceDataMask);
}

// Returns -1 unless the group bits are the only ones set: 0x30000000 gives 2, 0x30000001 gives -1.
// This is stricter than checkLevel, which ignores the lower bits of a group word.
int randomFillGroup(unsigned int word)
{
    const unsigned int g = word >> kPieceGroupShift;
    if (g == 0 || (word & ((1u << kPieceGroupShift) - 1)) != 0) return -1;
    return static_cast<int>(g) - 1;
}

// The layer count sits in the upper half of the word: 2 layers add 0x20000 and the paper flag.
// With 0 layers or fewer the attributes come back unchanged.
int tileWord(int attributes, int layers)
{
    return layers > 0 ? attributes | TILE_ATTR_PAPER | layers << 16 : attributes;
}

// The upper half is read as a count only under the paper flag; without it the answer is 0.
int paperLayers(int word)
{
    return (word & TILE_ATTR_PAPER) ? word >> 16 : 0;
}

// Gives an empty text for a kind out of range or without a name. Callers test for that and show
// the number instead.
std::string goalName(int kind)
{
    return kind >= 0 && kind < kGoalKindCount ? kGoalNames[kind] : "";
}

std::string settingName(int kind)
{
    return kind >= 1 && kind <= kLevelSettingLast ? kSettingNames[kind] : "";
}

bool parseLevel(const std::string& text, s_level_data& level, std::string& error)
{
    Parser parser(text, level);
    return parser.run(error);
}

// Writes the statements in a fixed order, whatever order a source text had, and drops its remarks.
// Optional lines are left out when all their values are zero.
std::string printLevel(const s_level_data& level)
{
    std::ostringstream out;
    out << "level " << level.lvId << "\n";
    out << (level.timeLevel ? "time " : "moves ") << level.moveLimit << "\n";
    out << "stars";
    for (float t : level.scoreTargets)
        out << " " << static_cast<long long>(t);
    out << "\n";
    if (level.dropLevel) out << "drop\n";
    const s_new_drop& nd = level.newDrop;
    if (nd.dropFlag12 || nd.dropFlag13 || nd.dropFlag14 || nd.dropFlag15 || nd.dropValueLow ||
        nd.dropValueHigh) {
        out << "newdrop";
        if (nd.dropFlag15) out << " early";
        if (nd.dropFlag14) out << " middle";
        if (nd.dropFlag13) out << " late";
        if (nd.dropFlag12) out << " flag12";
        if (nd.dropValueLow) out << " low=" << nd.dropValueLow;
        if (nd.dropValueHigh) out << " high=" << nd.dropValueHigh;
        out << "\n";
    }
    for (const s_win_condition& g : level.winConditions) {
        const std::string name = goalName(g.kind);
        out << "goal " << (name.empty() ? std::to_string(g.kind) : name) << " " << g.count << "\n";
    }
    for (int kind = kLevelSettingFilbert; kind <= kLevelSettingLast; ++kind) {
        const s_candy_mes& m = kind == kLevelSettingFilbert
                                   ? level.filbertMes
                                   : level.candyMes[static_cast<size_t>(kind - kLevelSettingFirstPiece)];
        if (m.minNum || m.maxNum || m.interval)
            out << "setting " << kSettingNames[kind] << " min " << m.minNum << " max " << m.maxNum
                << " interval " << m.interval << "\n";
    }
    if (level.gingerMes.maxNum || level.gingerMes.bornRate != 0.0f)
        out << "ginger max " << level.gingerMes.maxNum << " chance "
            << std::lround(level.gingerMes.bornRate * 100.0f) << "\n";
    out << "\n";
    printGrid<int>(out, "tiles", level.tileMap, tileWordToken);
    printGrid<unsigned int>(out, "pieces", level.tileCandy, pieceWordToken);
    if (!level.portals.empty()) out << "\n";
    for (const s_portal& p : level.portals)
        out << "portal " << p.entryRow << "," << p.entryCol << " -> " << p.exitRow << "," << p.exitCol
            << (p.shown ? "" : " hidden") << "\n";
    if (!level.spawnTiles.empty()) out << "\n";
    for (const s_spawn_tile& s : level.spawnTiles)
        out << "spawn " << s.row << "," << s.col << " rule " << ruleLabel(s.name) << " weight " << s.weight
            << "\n";
    for (const auto& [name, items] : level.rules) {
        out << "\nrule " << ruleLabel(name) << "\n";
        // Negative data is printed as its unsigned value, so -1 gives 4294967295. The token syntax
        // has no minus sign, and the parser turns that number back into -1.
        for (const s_drop_candy_mes& m : items)
            out << "  " << pieceToken(m.type, m.color, static_cast<unsigned int>(m.data)) << " " << m.weight
                << "\n";
    }
    // Eight words to a line keep long lists readable. The blank line goes before the first one
    // only, and each line repeats the keyword because every statement stands on its own line.
    for (size_t i = 0; i < level.hats.size(); i += 8) {
        out << (i == 0 ? "\nhat" : "hat");
        for (size_t j = i; j < level.hats.size() && j < i + 8; ++j)
            out << " " << pieceWordToken(level.hats[j]);
        out << "\n";
    }
    return out.str();
}

} // namespace levelc
