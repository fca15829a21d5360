// The engine log's levels: what reaches stderr at each shown level, that the
// sink still hears every line, and the level names the settings accept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"

using namespace fenmo2d;

namespace {

// The level, the sink and the quiet flag belong to the whole process, so each test starts from a
// known state and hands the level and the sink back.
class LogLevels : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        savedLevel = getLogLevel();
        // setLogSink returns the sink it replaces. With none installed, a test sees only what it
        // sets up itself.
        savedSink = setLogSink(nullptr);
        setLogQuiet(false);
    }
    void TearDown() override
    {
        setLogLevel(savedLevel);
        setLogSink(std::move(savedSink));
    }

    // One line at each level, in the order error, warning, info, debug; what stderr got.
    static std::string writeOneOfEach()
    {
        ::testing::internal::CaptureStderr();
        // Each call has its own letter and number, so the captured text shows which levels got
        // through and in what order.
        logError("e %d", 1);
        logWarning("w %d", 2);
        log("i %d", 3);
        logDebug("d %d", 4);
        return ::testing::internal::GetCapturedStderr();
    }

    LogLevel savedLevel = LogLevel::Info;
    LogSink savedSink;
};

TEST_F(LogLevels, StderrShowsTheChosenLevelAndTheMoreImportantOnes)
{
    EXPECT_EQ(getLogLevel(), LogLevel::Info) << "info and above by default";
    struct Case
    {
        LogLevel shown;
        const char* written;
    };
    const Case cases[] = {
        {LogLevel::Error, "e 1\n"},
        {LogLevel::Warning, "e 1\nw 2\n"},
        {LogLevel::Info, "e 1\nw 2\ni 3\n"},
        {LogLevel::Debug, "e 1\nw 2\ni 3\nd 4\n"},
    };
    // The four levels run in one test because each call to writeOneOfEach captures stderr afresh.
    for (const Case& c : cases) {
        setLogLevel(c.shown);
        EXPECT_EQ(writeOneOfEach(), c.written) << static_cast<int>(c.shown);
    }
}

TEST_F(LogLevels, TheSinkHearsEveryLineWhateverIsShownOrQuiet)
{
    std::vector<std::string> heard;
    setLogSink([&heard](const std::string& line) { heard.push_back(line); });
    setLogLevel(LogLevel::Error);
    EXPECT_EQ(writeOneOfEach(), "e 1\n");
    setLogQuiet(true);
    EXPECT_EQ(writeOneOfEach(), "");
    setLogQuiet(false);
    // The sink gets the formatted line without the newline that stderr shows. It hears four lines
    // from the run at Error level and the same four from the quiet run, eight in all.
    const std::vector<std::string> once = {"e 1", "w 2", "i 3", "d 4"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(heard, twice);
}

TEST_F(LogLevels, LevelNames)
{
    struct Case
    {
        const char* name;
        bool known;
        LogLevel level;
    };
    const Case cases[] = {
        {"error", true, LogLevel::Error},  {"warning", true, LogLevel::Warning},
        {"info", true, LogLevel::Info},    {"debug", true, LogLevel::Debug},
        {"DEBUG", true, LogLevel::Debug},  {"Warning", true, LogLevel::Warning},
        {"warn", false, LogLevel::Info},   {"", false, LogLevel::Info},
        {"debug ", false, LogLevel::Info}, {"verbose", false, LogLevel::Info},
    };
    for (const Case& c : cases) {
        // Names match in upper or lower case but must be whole: "warn" and "debug " with its
        // trailing space are refused. On a refusal the level must still read Info, its starting
        // value.
        LogLevel level = LogLevel::Info;
        EXPECT_EQ(parseLogLevel(c.name, &level), c.known) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
    }
}

} // namespace
