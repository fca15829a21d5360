/*
 * Checks the text form of a level and the rules a playable level has to meet, with every case
 * built from one good level text. The helpers change a single cell or phrase of that text,
 * parseLevel turns the result into an s_level_data, and the tests then compare words, print the
 * level and read it back, or hand it to checkLevel. Parser tests expect a refusal with a telling
 * message; checker tests need a text that parses, because their problem lies in the board it
 * describes. No state passes from one case to the next.
 */
#include <sstream>

#include "LevelCheck.h"
#include "LevelSource.h"
#include "levels_fixture.h"

namespace {

using namespace levels_test;

std::string readText(const std::string& path)
{
    const Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// tests/data/levels/main/0002.level: a full board, one rule group, one goal.
std::string plainLevel()
{
    return readText(std::string(PLUMORA_TEST_DATA) + "/levels/main/0002.level");
}

// The text with one grid cell replaced.
std::string withCell(const std::string& text, const std::string& grid, int row, int col,
                     const std::string& token)
{
    // Copies the text line by line and rebuilds one row of one grid on the way. The grid's name
    // has to fill a whole line; if no line equals it, no row is counted and nothing is replaced.
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    // -1 means the header has not been met. After it the value is the number of the next grid row,
    // and once it reaches kLevelRows the remaining lines pass through untouched, so a spawn or
    // rule line is not taken for a row.
    int gridRow = -1;
    while (std::getline(in, line)) {
        if (line == grid)
            gridRow = 0;
        else if (gridRow >= 0 && gridRow < kLevelRows && !line.empty()) {
            if (gridRow == row) {
                std::istringstream cells(line);
                std::vector<std::string> t;
                for (std::string c; cells >> c;)
                    t.push_back(c);
                // The column has to exist in the row, since the index is not checked. The token
                // may contain a space: "o o" put into a row of 9 cells makes it one of 10, which
                // is how the parser test gets a row of the wrong length.
                t[static_cast<size_t>(col)] = token;
                // Only the changed row gets new spacing, two blanks before each cell; the other
                // rows keep theirs.
                line.clear();
                for (const std::string& c : t)
                    line += "  " + c;
            }
            // Blank lines do not get here, so one inside a grid would not shift the row numbers.
            ++gridRow;
        }
        out << line << "\n";
    }
    return out.str();
}

// Changes the first match only, so the phrase must be long enough to hit the right place: "rule
// 0\n" finds the header of the group, while "rule 0" alone would hit a spawn line before it. A
// phrase that is missing fails the test and leaves the text as it was.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest return without a value and do
    // not compile in a function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text with every cell of the bottom row an exit for falling collectables.
std::string exitRow(std::string text)
{
    // Row 9 is the bottom row. Each pass replaces the whole token, so a case that wants another
    // tile in this row has to set it after this call.
    for (int col = 0; col < kLevelColumns; ++col)
        text = withCell(text, "tiles", 9, col, "oX");
    return text;
}

// A parse error is reported but does not stop the caller, which goes on with whatever the parser
// left in the level.
s_level_data parsed(const std::string& text)
{
    s_level_data level;
    std::string error;
    EXPECT_TRUE(levelc::parseLevel(text, level, error)) << error;
    return level;
}

// Follows a token to its word, back to its printed form and through the parser again. The kind
// takes bits 0 to 5, the colour 6 to 8, the data 9 to 27, and a random-fill group is stored plus
// one in bits 28 to 31. So "Cb12" is 12 + 192 + 6144 = 6348, and "?7" is 8 << 28 = 0x80000000.
TEST(LevelSource, PieceTokensAndTheirWords)
{
    struct Case
    {
        const char* token;
        unsigned int word; // type | colour << 6 | data << 9, or the random-fill forms
        const char* printed;
    };
    // Several spellings can give one word, and the printer picks one: "K:3" loses its colon, "D0"
    // its zero, and "Nc7" gets the letter for colour 7. A word that no token expresses stays in
    // hex, such as 0x2000000F with both group and kind bits set, while 0x00000041 comes back as
    // "Nr".
    const Case cases[] = {
        {".", 0, "."},
        {"*", 1, "*"},
        {"?0", 0x10000000, "?0"},
        {"?7", 0x80000000, "?7"},
        {"?14", 0xF0000000, "?14"},
        {"Nr", 0x41, "Nr"},
        {"Cb12", 12 | 3 << 6 | 12 << 9, "Cb12"},
        {"K3", 10 | 3 << 9, "K3"},
        {"Km2", 10 | 7 << 6 | 2 << 9, "Km2"},
        {"Nc7", 1 | 7 << 6, "Nm"},
        {"K:3", 10 | 3 << 9, "K3"},
        {"t22o5", 22 | 6 << 6 | 5 << 9, "t22o5"},
        {"t26:3", 26 | 3 << 9, "t26:3"},
        {"t63c0:524287", 63u | 524287u << 9, "t63:524287"},
        {"D0", 7, "D"},
        {"Pp17", 29 | 5 << 6 | 17 << 9, "Pp17"},
        {"0x2000000F", 0x2000000F, "0x2000000F"},
        {"0x00000040", 0x40, "0x00000040"}, // no kind: only a raw word says it
        {"0x00000041", 0x41, "Nr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const s_level_data level = parsed(withCell(plainLevel(), "pieces", 0, 0, c.token));
        // Cell 0,0 is index 0 of the array and also the first cell printed under the grid's name,
        // which the search below relies on.
        EXPECT_EQ(level.tileCandy[0], c.word);
        const std::string text = levelc::printLevel(level);
        // The blank at the end of the search text closes the token, so an expected "K3" does not
        // match a printed "K30".
        EXPECT_NE(text.find("pieces\n  " + std::string(c.printed) + " "), std::string::npos) << text;
        // Comparing whole levels also shows that printing kept the parts the token did not touch.
        EXPECT_EQ(parsed(text), level);
    }
}

// The same round trip for tiles. The cell itself is bit value 1, P is 2, L is 4, S is 8, X is 32
// and G is 64, with the paper count from bit 16 upwards. So "oP2L" is 1 + 2 + 4 + 131072 = 131079.
TEST(LevelSource, TileTokensAndTheirWords)
{
    struct Case
    {
        const char* token;
        int word;
        const char* printed;
    };
    // Letters may come in another order than the printed one, so "oLXGS" turns into "oSXGL". "oP0"
    // keeps its zero, because the paper bit without layers (word 3) differs from no paper (word
    // 1). A count of 32767 fills bits 16 to 30; with bit 31 set the word is negative as an int and
    // is printed in hex.
    const Case cases[] = {
        {".", 0, "."},
        {"o", 1, "o"},
        {"oS", 9, "oS"},
        {"oGS", 1 | 8 | 64, "oSG"},
        {"oLXGS", 1 | 4 | 8 | 32 | 64, "oSXGL"},
        {"oP3", 1 | 2 | 3 << 16, "oP3"},
        {"oP0", 3, "oP0"},
        {"oP2L", 1 | 2 | 4 | 2 << 16, "oLP2"},
        {"oP32767", 3 | 32767 << 16, "oP32767"},
        {"0x00000011", 0x11, "0x00000011"},    // bit 4 has no letter
        {"0x00010001", 0x10001, "0x00010001"}, // a count without the paper bit
        {"0x80000003", static_cast<int>(0x80000003u), "0x80000003"},
        {"0x00000009", 9, "oS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const s_level_data level = parsed(withCell(plainLevel(), "tiles", 0, 0, c.token));
        EXPECT_EQ(level.tileMap[0], c.word);
        const std::string text = levelc::printLevel(level);
        EXPECT_NE(text.find("tiles\n  " + std::string(c.printed) + " "), std::string::npos) << text;
        EXPECT_EQ(parsed(text), level);
    }
}

// Each text has to be refused with a message that contains the given fragment. Where the fragment
// holds no line number, the case does not pin down which line is named.
TEST(LevelSource, ErrorsNameTheLineAndTheProblem)
{
    const std::string base = plainLevel();
    // Several cases use the first number that no longer fits its field: 65536 for 16 bits, 524288
    // for 19, 2048 for 11 and 32 for 5. A change to a field's width has to move these numbers too.
    struct Case
    {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"no level line", replaced(base, "level 2\n", ""), "no \"level\" line"},
        {"no limit", replaced(base, "moves 25\n", ""), "no \"moves\" or \"time\" line"},
        {"two limits", replaced(base, "moves 25\n", "moves 25\ntime 30\n"),
         "line 4: a second \"moves\" or \"time\""},
        {"two star scores", replaced(base, "stars 1000 2000 3000", "stars 1000 2000"),
         "line 4: \"stars\" takes 3"},
        {"a star past 16 bits", replaced(base, "stars 1000", "stars 65536"),
         "star score 65536 is outside 0 to 65535"},
        {"a word for a number", replaced(base, "moves 25", "moves many"), "\"many\" is not a whole number"},
        {"an unknown goal", replaced(base, "goal red 20", "goal grapes 20"), "goal kind \"grapes\""},
        {"an unknown statement", replaced(base, "goal red 20", "gaol red 20"),
         "line 5: \"gaol\" is not a level"},
        {"a short grid row", withCell(base, "tiles", 3, 0, "o o"),
         "line 11: a row of the tiles grid has 10 cells"},
        {"an unknown piece", withCell(base, "pieces", 0, 0, "Z1"), "\"Z1\" is not a piece"},
        {"a kind past 63 in a map", withCell(base, "pieces", 0, 0, "t64"), "piece kind is 1 to 63"},
        {"a colour past 7 in a map", withCell(base, "pieces", 0, 0, "Nc8"), "piece colour is 0 to 7"},
        {"data past 19 bits", withCell(base, "pieces", 0, 0, "N524288"), "piece data is 0 to 524287"},
        {"a group past 14", withCell(base, "pieces", 0, 0, "?15"), "random-fill group 15"},
        {"a bad raw word", withCell(base, "pieces", 0, 0, "0x1G"), "not a 32-bit word"},
        {"a raw word past 32 bits", withCell(base, "tiles", 0, 0, "0x100000000"), "not a 32-bit word"},
        {"an unknown tile letter", withCell(base, "tiles", 0, 0, "oQ"), "unknown attribute 'Q'"},
        {"a tile letter twice", withCell(base, "tiles", 0, 0, "oSS"), "names 'S' twice"},
        {"paper without a count", withCell(base, "tiles", 0, 0, "oP"), "paper layers \"\""},
        {"paper twice", withCell(base, "tiles", 0, 0, "oP1P2"), "names paper twice"},
        {"a missing grid row", replaced(base, "  ?0 ?0 ?0 ?0 ?0 ?0 ?0 ?0 ?0\n\nspawn", "\nspawn"),
         "a row of the pieces grid has 6 cells"},
        {"a portal without its arrow", replaced(base, "spawn 0,0", "portal 1,2 3,4\nspawn 0,0"),
         "a portal reads"},
        {"a cell without a comma", replaced(base, "spawn 0,0 rule", "spawn 00 rule"), "\"00\" is not a cell"},
        {"a spawn weight past 11 bits",
         replaced(base, "spawn 0,0 rule 0 weight 100", "spawn 0,0 rule 0 weight 2048"), "spawn weight 2048"},
        {"a group outside RULE_NAME", replaced(base, "rule 0\n", "rule 8\n"),
         "rule group 8 is outside 0 to 7"},
        {"a group defined twice", base + "rule 0\n  Nb 5\n", "rule group 0 is defined twice"},
        {"a rule item without weight", replaced(base, "  Nb 100", "  Nb"),
         "a rule item is a piece and its weight"},
        {"an unknown setting",
         replaced(base, "goal red 20", "goal red 20\nsetting pony min 1 max 1 interval 1"),
         "\"pony\" is not a settings family"},
        {"a setting past 5 bits",
         replaced(base, "goal red 20", "goal red 20\nsetting gift min 1 max 32 interval 1"),
         "maximum 32 is outside 0 to 31"},
        {"a ginger chance past 11 bits",
         replaced(base, "goal red 20", "goal red 20\nginger max 1 chance 2048"), "ginger chance 2048"},
        {"an unknown new-drop switch", replaced(base, "goal red 20", "goal red 20\nnewdrop soon"),
         "\"soon\" is not a new-drop switch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so an error text left by an earlier case cannot satisfy the
        // search below.
        s_level_data level;
        std::string error;
        EXPECT_FALSE(levelc::parseLevel(c.text, level, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Each change leaves a text that still parses but describes a board with a problem in it, and that
// problem has to be among those reported.
TEST(LevelCheck, BoardProblemsAreFound)
{
    const std::string base = plainLevel();
    // The unchanged level must have no problems, otherwise a match below could not be put down to
    // the change. The ASSERT ends the test here if it has.
    ASSERT_TRUE(levelc::checkLevel(parsed(base)).empty());
    // Cells are written as row,column from 0, so 0,8 is the last cell of the top row and 9,0 the
    // first of the bottom row.
    struct Case
    {
        const char* name;
        std::string text;
        const char* problem;
    };
    // A hole at 5,4 cuts off cell 6,4 beneath it, and a toaster at 4,3 does the same to 5,3. Goals
    // are held against what the level can offer: "oP2" gives two layers of paper for a goal of 3,
    // and rule group 0 has only Nr, Ny, Nb and Ng, so orange counts 0. The exit cases add "F1 5"
    // to that group, so that the goal has a source and only the exits are in question.
    const Case cases[] = {
        {"a hole starves the cells below", withCell(base, "tiles", 5, 4, "."), "cell 6,4 is never refilled"},
        {"a spawn cell below another cell", withCell(base, "tiles", 1, 0, "oS"),
         "spawn cell 1,0 is not at the top of its column"},
        {"a column without spawn cell", withCell(base, "tiles", 0, 3, "o"), "cell 0,3 is never refilled"},
        {"a toaster that starves its column", withCell(base, "pieces", 4, 3, "T"),
         "cell 5,3 is never refilled"},
        {"a maker on a spawn cell", withCell(base, "pieces", 0, 3, "M3"),
         "spawn cell 0,3 is taken by a piece"},
        {"a piece off the board", withCell(withCell(base, "tiles", 9, 0, "."), "pieces", 9, 0, "Nr"),
         "cell 9,0 holds a piece but does not exist"},
        {"attributes without the cell", withCell(base, "tiles", 9, 0, "0x00000004"),
         "cell 9,0 has tile attributes but does not exist"},
        {"a lock over an empty cell", withCell(withCell(base, "tiles", 5, 5, "oL"), "pieces", 5, 5, "."),
         "cell 5,5 is locked but starts without a piece"},
        {"a lock over a cell a drop level leaves empty",
         replaced(withCell(base, "tiles", 5, 5, "oL"), "goal red 20", "goal red 20\ndrop"),
         "cell 5,5 is locked but starts without a piece"},
        {"a cell of group Initialization", withCell(base, "pieces", 2, 2, "*"), "group \"Initialization\""},
        {"a cell of an undefined group", withCell(base, "pieces", 2, 2, "?3"), "fills from rule group 3"},
        {"a cell of a group past RULE_NAME", withCell(base, "pieces", 2, 2, "?9"), "outside RULE_NAME"},
        {"a piece word without kind", withCell(base, "pieces", 2, 2, "0x00000040"),
         "piece word without a kind"},
        {"a spawn rule off the spawn cells", base + "spawn 5,5 rule 0 weight 10\n", "not on a spawn cell"},
        {"a spawn cell without weight",
         replaced(base, "spawn 0,8 rule 0 weight 100", "spawn 0,8 rule 0 weight 0"),
         "spawn cell 0,8 has no weighted rule group"},
        {"a spawn group nobody defines", replaced(base, "spawn 0,8 rule 0", "spawn 0,8 rule 5"),
         "spawn cell 0,8 draws from a group"},
        {"a portal to nowhere", withCell(base, "tiles", 9, 8, ".") + "portal 8,8 -> 9,8\n",
         "joins a cell that"},
        {"a portal to itself", base + "portal 3,3 -> 3,3\n", "leads to its own entry"},
        {"two portals from one cell", base + "portal 3,3 -> 5,5\nportal 3,3 -> 6,6\n", "shares its entry"},
        {"stars that fall", replaced(base, "stars 1000 2000 3000", "stars 3000 2000 1000"), "must rise"},
        {"stars from zero", replaced(base, "stars 1000 2000 3000", "stars 0 0 3000"), "must rise"},
        {"no move", replaced(base, "moves 25", "moves 0"), "allows no move"},
        {"no goal", replaced(base, "goal red 20\n", ""), "no goal, so it cannot be won"},
        {"a goal of nothing", replaced(base, "goal red 20", "goal red 0"), "asks for nothing"},
        {"a goal twice", replaced(base, "goal red 20", "goal red 20\ngoal red 3"), "appears twice"},
        {"a colour nobody spawns", replaced(base, "goal red 20", "goal orange 20"), "offers 0"},
        {"more paper than the board has",
         replaced(withCell(base, "tiles", 3, 3, "oP2"), "goal red 20", "goal paper 3"),
         "goal paper asks for 3 but the level offers 2"},
        {"more locks than the board has", replaced(base, "goal red 20", "goal lock 1"), "offers 0"},
        {"a goal kind without pieces", replaced(base, "goal red 20", "goal 29 1"), "goal 29 asks for 1"},
        {"collectables without exits",
         replaced(replaced(base, "goal red 20", "goal drop_1 2\nsetting collectable min 1 max 2 interval 1"),
                  "  Ng 100", "  Ng 100\n  F1 5"),
         "needs exit cells"},
        {"collectables without a maximum",
         replaced(withCell(base, "tiles", 9, 4, "oX"), "goal red 20", "goal drop_1 2\n"),
         "needs a collectable setting"},
        {"a toaster on an exit cell",
         replaced(replaced(withCell(exitRow(base), "pieces", 9, 4, "T"), "goal red 20",
                           "goal drop_1 2\nsetting collectable min 1 max 2 interval 1"),
                  "  Ng 100", "  Ng 100\n  F1 5"),
         "exit cell 9,4 is covered by a piece that never leaves"},
        {"a column that ends without an exit",
         replaced(replaced(withCell(base, "tiles", 9, 0, "oX"), "goal red 20",
                           "goal drop_1 2\nsetting collectable min 1 max 2 interval 1"),
                  "  Ng 100", "  Ng 100\n  F1 5"),
         "collectables stop at cell 9,1, which is no exit"},
        {"a gift that spawns only beside doughnuts",
         replaced(base, "goal red 20",
                  "goal gift 5\ngoal doughnut 3\nsetting gift min 1 max 3 interval 2\n"
                  "setting doughnut min 1 max 3 interval 2") +
             "rule 2\n  Q1 10\n  D 10\nspawn 0,0 rule 2 weight 10\n",
         "goal gift spawns only from rule groups that also hold pieces of the doughnut counter"},
        {"jars that the doughnut counter stops though they spawn alone",
         base + "rule 3\n  Dr 10\nrule 4\n  D 10\nspawn 0,0 rule 3 weight 5\nspawn 0,1 rule 4 weight 5\n" +
             "goal doughnut_color 4\ngoal doughnut 3\nsetting jar min 1 max 3 interval 2\n"
             "setting doughnut min 1 max 3 interval 2\n",
         "goal doughnut_color spawns only from rule groups that also hold pieces of the doughnut counter"},
        {"a goal on pieces dressed as candies",
         replaced(withCell(base, "pieces", 4, 4, "t9r"), "goal red 20", "goal generic_9 1"),
         "a player cannot tell them apart"},
        {"gingers without birth cells", replaced(base, "goal red 20", "goal red 20\nginger max 2 chance 30"),
         "no cell is a ginger birth cell"},
        {"five goals",
         replaced(base, "goal red 20", "goal red 20\ngoal blue 1\ngoal green 1\ngoal yellow 1\ngoal hv 1"),
         "more than four goals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = levelc::checkLevel(parsed(c.text));
        // One change may bring up several problems, so they are joined and searched as one text;
        // further problems do not fail the case.
        std::string all;
        for (const std::string& p : problems)
            all += p + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

// The counterpart of the test above: several goals here ask for more than the board holds at the
// start, but a maker, a spawn or a birth cell keeps supplying it, so the checker has to stay
// silent.
TEST(LevelCheck, GoalsThatTheLevelRenewsAreAlwaysOffered)
{
    const std::string base = plainLevel();
    struct Case
    {
        const char* name;
        std::string text;
    };
    // Makers, washer and toasters stand at 9,4 in the bottom row, where they have no cell beneath
    // them to starve. In the collectable case the nesting order matters: the row becomes exits,
    // 9,4 goes back to "o", 8,4 becomes an exit, and then the toaster takes 9,4, so column 4 ends
    // at the exit above it. The gift case passes because Q1 and D sit in two groups, not in one as
    // above.
    const Case cases[] = {
        {"doughnuts from a maker",
         replaced(withCell(base, "pieces", 9, 4, "M3"), "goal red 20", "goal doughnut 40")},
        {"eggs from the spawns",
         replaced(replaced(base, "goal red 20", "goal egg 30"), "  Ng 100", "  Ng 100\n  D2 5")},
        {"paper from a washer",
         replaced(withCell(base, "pieces", 9, 4, "W1"), "goal red 20", "goal paper 99")},
        {"toasts from a toaster",
         replaced(withCell(base, "pieces", 9, 4, "T"), "goal red 20", "goal toast 50")},
        {"stripes from big groups", replaced(base, "goal red 20", "goal hv 9")},
        {"gingers born on the bottom row", replaced(withCell(base, "tiles", 9, 4, "oG"), "goal red 20",
                                                    "goal ginger 9\nginger max 2 chance 30")},
        {"a colour-changer's list",
         replaced(withCell(base, "pieces", 4, 4, "Xr209"), "goal red 20", "goal variable_blue 1")},
        {"a metal blocker of one layer",
         replaced(withCell(base, "pieces", 4, 4, "Km1"), "goal red 20", "goal coco_metal 1")},
        {"a gift group apart from the doughnuts",
         replaced(base, "goal red 20",
                  "goal gift 5\ngoal doughnut 3\nsetting gift min 1 max 3 interval 2\n"
                  "setting doughnut min 1 max 3 interval 2") +
             "rule 2\n  Q1 10\nrule 3\n  D 10\nspawn 0,0 rule 2 weight 10\nspawn 0,0 rule 3 weight 5\n"},
        {"collectables beside a toaster whose column has its own exit",
         replaced(replaced(withCell(withCell(withCell(exitRow(base), "tiles", 9, 4, "o"), "tiles", 8, 4, "oX"),
                                            "pieces", 9, 4, "T"),
                           "goal red 20", "goal drop_1 2\nsetting collectable min 1 max 2 interval 1"),
                  "  Ng 100", "  Ng 100\n  F1 5")},
        {"a metal blocker of two leaves a plain one",
         replaced(withCell(base, "pieces", 4, 4, "Km2"), "goal red 20", "goal coco 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = levelc::checkLevel(parsed(c.text));
        // Any problem fails the case here, whatever its text; the failure message shows only the
        // first.
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
    }
}

} // namespace
