// Loading a record for replay from its two sources: the per-level record
// file through the search paths, and the entries of a replay list in turn.
#include <fstream>

#include "actrec_fixture.h"

namespace {

using fenmo2d::Vec2;
using ActRecReplayTest = ActRecFixture;

// The record text of a level with the given taps.
std::string tapsText(CtlUserActRec* rec, std::initializer_list<Vec2> taps)
{
    rec->levelStart();
    for (Vec2 t : taps)
        rec->recordOneAction(t);
    rec->saveFile();
    return rec->getSavedStr();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(ActRecReplayTest, TheLevelsRecordFile)
{
    writeFile(dir + "recTxt_5.png", tapsText(rec, {{3, 7}, {1, 2}}));
    startLevel(5);
    EXPECT_EQ(rec->readFile(), 0);
    EXPECT_EQ(rec->popUsrAction(), Vec2(3, 7));
    EXPECT_EQ(rec->popUsrAction(), Vec2(1, 2));
    EXPECT_EQ(rec->popUsrAction(), Vec2(-1, -1));

    // Another level has no file; a damaged file reads nothing.
    startLevel(6);
    lines.clear();
    EXPECT_EQ(rec->readFile(), -1);
    EXPECT_TRUE(contains("recTxt_6.png"));
    writeFile(dir + "recTxt_6.png", "1,2,3,>");
    EXPECT_EQ(rec->readFile(), -1);
    EXPECT_EQ(rec->popUsrAction(), Vec2(-1, -1));
}

TEST_F(ActRecReplayTest, AReplayListIsTakenOneEntryPerLoad)
{
    const std::string first = tapsText(rec, {{4, 4}});
    const std::string second = tapsText(rec, {{0, 9}, {8, 0}});
    // The counter lives as long as the process: the entries go where the next loads look.
    const int next = rec->getReplayEntry() + 1;
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>";
    for (int i = 0; i < next; ++i)
        plist += "<string>not taken</string>";
    plist += "<string>" + first + "</string><string>#no record</string><integer>3</integer><string>" +
             second.substr(0, second.size() / 2) + "</string><string>" + second + "</string></array></plist>";
    std::filesystem::create_directories(dir + CtlUserActRec::kReplayListFolder);
    writeFile(dir + CtlUserActRec::kReplayListFolder + "gameVideo_level_5.plist", plist);

    rec->setLevelMode(true);
    struct Load
    {
        int result;
        std::vector<Vec2> taps;
    };
    const Load loads[] = {
        {0, {{4, 4}}}, {-1, {}}, {-1, {}}, {-1, {}}, {0, {{0, 9}, {8, 0}}}, {-1, {}},
    };
    for (const Load& l : loads) {
        const int entry = rec->getReplayEntry() + 1;
        EXPECT_EQ(rec->readFile(), l.result) << "entry " << entry;
        EXPECT_EQ(rec->getReplayEntry(), entry);
        for (Vec2 t : l.taps)
            EXPECT_EQ(rec->popUsrAction(), t) << "entry " << entry;
        EXPECT_EQ(rec->popUsrAction(), Vec2(-1, -1)) << "entry " << entry;
    }
    rec->setLevelMode(false);
}

} // namespace
