#include <filesystem>

#include "levels_fixture.h"

namespace {

using namespace levels_test;
namespace fs = std::filesystem;

const std::string kLevelc = PLUMORA_LEVELC;
const std::string kFixtures = std::string(PLUMORA_TEST_DATA) + "/levels/main";

class LevelTools : public LevelsTest
{
  protected:
    // Runs levelc with the arguments; its exit code, and its messages in `output`.
    int levelc(const std::string& args)
    {
        // File names are appended to dir without a separator, so dir has to end with one.
        const std::string log = dir + "levelc.txt";
        // Both output streams go to one log, which each run overwrites, so output holds the
        // messages of the latest call only.
        const int code = run(kLevelc + " " + args + " > " + log + " 2>&1");
        const Bytes bytes = readBytes(log);
        output.assign(bytes.begin(), bytes.end());
        return code;
    }

    void copyFixtures(const std::string& to)
    {
        // copy_file throws if the target exists, so the folder must not hold an earlier copy.
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(kFixtures))
            fs::copy_file(entry.path(), to + "/" + entry.path().filename().string());
    }

    std::string output;
};

// Compares both files byte for byte, so the text form must carry everything the binary form does,
// down to the order of the records.
TEST_F(LevelTools, DecompilingAndCompilingAgainGivesTheSameBytes)
{
    struct Case
    {
        const char* name;
        std::string data;
        std::string index;
    };
    const Case cases[] = {
        {"fixtures", std::string(PLUMORA_LEVEL_PKG) + "/assets/levels_1630.png",
         std::string(PLUMORA_LEVEL_PKG) + "/assets/levelsIndex_1630.png"},
        {"type-4-fixtures", std::string(PLUMORA_LEVEL_PKG) + "/assets/levels_1630_new150.png",
         std::string(PLUMORA_LEVEL_PKG) + "/assets/levelsIndex_1630_new150.png"},
        {"game-levels", std::string(PLUMORA_PACKAGE_DIR) + "/assets/levels_1630.png",
         std::string(PLUMORA_PACKAGE_DIR) + "/assets/levelsIndex_1630.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case keeps the levels of one package from being compiled
        // with those of another.
        const std::string source = dir + c.name;
        ASSERT_EQ(levelc("decompile " + c.data + " " + c.index + " " + source), 0) << output;
        ASSERT_EQ(levelc("compile " + source + " " + dir + "d.png " + dir + "i.png"), 0) << output;
        EXPECT_EQ(readBytes(dir + "d.png"), readBytes(c.data));
        EXPECT_EQ(readBytes(dir + "i.png"), readBytes(c.index));
    }
}

TEST_F(LevelTools, DecompiledFixturesKeepTheirContent)
{
    ASSERT_EQ(levelc("decompile " + std::string(PLUMORA_LEVEL_PKG) + "/assets/levels_1630.png " +
                     std::string(PLUMORA_LEVEL_PKG) + "/assets/levelsIndex_1630.png " + dir + "out"),
              0);
    const Bytes bytes = readBytes(dir + "out/0002.level");
    const std::string text(bytes.begin(), bytes.end());
    for (const char* line :
         {"level 2\n", "moves 25\n", "stars 1000 2000 3000\n", "goal red 20\n",
          "spawn 0,8 rule 0 weight 100\n", "rule 0\n  Nr 100\n  Ny 100\n  Nb 100\n  Ng 100\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(text.find("portal"), std::string::npos);
    // Rules out more than the "drop" statement: "newdrop" and a "drop_1" goal would match as well.
    EXPECT_EQ(text.find("drop"), std::string::npos);
}

TEST_F(LevelTools, CompileErrorsWriteNothing)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the folder
        // reaches them as an argument. Those that append a line use a temporary stream, which
        // closes at the end of the statement, so the line is on disk before levelc starts.
        void (*change)(const std::string& folder);
        const char* message;
    };
    const Case cases[] = {
        {"a parse error",
         [](const std::string& f) { std::ofstream(f + "/0002.level", std::ios::app) << "portal sideways\n"; },
         "0002.level: line 45: a portal reads"},
        {"a board problem",
         [](const std::string& f) { std::ofstream(f + "/0002.level", std::ios::app) << "goal lock 3\n"; },
         "0002.level: goal lock asks for 3 but the level offers 0"},
        {"a missing level", [](const std::string& f) { fs::remove(f + "/0001.level"); },
         "level 1 is missing"},
        {"a level twice", [](const std::string& f) { fs::copy_file(f + "/0002.level", f + "/0003.level"); },
         "level 2 is also in"},
        {"no level at all",
         [](const std::string& f) {
             fs::remove(f + "/0001.level");
             fs::remove(f + "/0002.level");
         },
         "no .level file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "src";
        // Each case starts from fresh fixtures, since the previous one has removed, added or
        // changed files here.
        fs::remove_all(folder);
        copyFixtures(folder);
        c.change(folder);
        // Clears both outputs first, so that the checks after the run speak about this run alone.
        fs::remove(dir + "d.png");
        fs::remove(dir + "i.png");
        EXPECT_EQ(levelc("compile " + folder + " " + dir + "d.png " + dir + "i.png"), 1);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(dir + "d.png"));
        EXPECT_FALSE(fs::exists(dir + "i.png"));
    }
}

TEST_F(LevelTools, DecompileRefusesFilesItCannotRead)
{
    const std::string data = std::string(PLUMORA_LEVEL_PKG) + "/assets/levels_1630.png";
    const std::string index = std::string(PLUMORA_LEVEL_PKG) + "/assets/levelsIndex_1630.png";
    Bytes cut = readBytes(data);
    ASSERT_FALSE(cut.empty());
    // Dropping one byte makes the last record, level 2, run past the end of the data.
    cut.pop_back();
    writeBytes(dir + "cut.png", cut);
    Bytes odd = readBytes(index);
    // One byte less leaves 3n - 1 bytes, which is no multiple of the 3-byte entry.
    odd.pop_back();
    writeBytes(dir + "odd.png", odd);
    struct Case
    {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {dir + "cut.png " + index, "level 2: [ERROR] level 2: the record runs past the end"},
        {data + " " + dir + "odd.png", "a whole number of 3-byte entries"},
        {dir + "none.png " + index, "cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(levelc("decompile " + c.args + " " + dir + "out"), 1);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    // Wrong usage gives exit code 2, apart from the 1 for input that was understood but refused.
    EXPECT_EQ(levelc("compile only-two-args"), 2);
    EXPECT_NE(output.find("usage: levelc"), std::string::npos);
}

} // namespace
