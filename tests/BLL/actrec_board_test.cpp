// The action record on a real board: the starting pieces' codes, and the
// replay's tap marker on the effect layer.
#include "BoardTestEnv.h"
#include "CtlUserActRec.h"
#include "GameCandy.h"
#include "SNVAnimationManager.h"
#include "level_hooks_fixture.h"

namespace {

using board_test::filled;
using fenmo2d::Vec2;

class ActRecBoard : public board_test::BoardTest
{
  protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        savedLevel = game::_lvId;
        game::_lvId = 5;
        rec = CtlUserActRec::getInstance();
        rec->levelStart();
    }

    void TearDown() override
    {
        LevelLayerHooks::install(nullptr);
        game::_lvId = 101;
        rec->levelStart();
        game::_lvId = savedLevel;
        BoardTest::TearDown();
    }

    // A board whose starting taps are recorded, saved and read back for replay.
    void replayTaps(std::initializer_list<Vec2> taps)
    {
        for (Vec2 t : taps)
            rec->recordOneAction(t);
        rec->saveFile();
        ASSERT_EQ(rec->readDataFromString(rec->getSavedStr()), 0);
    }

    static std::string timeline(fenmo2d::Node* marker)
    {
        auto* layer = dynamic_cast<RIdezLayer*>(marker);
        const char* name =
            layer && layer->getAnimManager() ? layer->getAnimManager()->getRunningSequenceName() : nullptr;
        return name ? name : "";
    }

    CtlUserActRec* rec = nullptr;
    int savedLevel = 1;
};

TEST_F(ActRecBoard, TheStartingBoardIsRecordedAsTheBoardIsLaidOut)
{
    board_test::Grid pieces = filled("Nr");
    pieces[0] = "Nb K3 H Rg Nr Nr Nr Nr Nr";
    pieces[9] = "Nr Nr Nr Nr Nr Nr Nr Nr Ny";
    setLevel(filled("o"), pieces);
    ASSERT_NE(enterBoard(), nullptr);

    // Codes as the pieces were made: a normal candy made with data 0 takes data 1.
    struct Case
    {
        Vec2 cell;
        uint32_t code; // type | colour << 8 | data << 16
    };
    const Case cases[] = {
        {{0, 0}, 0x00010301u}, {{1, 0}, 0x0003000au}, {{2, 0}, 0x00000002u},
        {{3, 0}, 0x00000406u}, {{4, 5}, 0x00010101u}, {{8, 9}, 0x00010201u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rec->getTileCandy(c.cell), c.code) << c.cell.x << "," << c.cell.y;
    // The code of a piece now: the blocker and the specials keep what they were made with.
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(rec->conversionCandy(board->getCandy(Vec2(x, 0))), cases[x].code) << x;
    EXPECT_EQ(rec->conversionCandy(nullptr), 0u);
    EXPECT_EQ(rec->getTileCandy(Vec2(9, 0)), 0u);
    EXPECT_EQ(rec->getTileCandy(Vec2(-1, 0)), 0u);

    // Cells past the board's edge fold onto its last column and row; cells before it are refused.
    GameCandy* blue = board->getCandy(Vec2(0, 0));
    rec->RecordOneTileCandy(blue, Vec2(12, 15));
    EXPECT_EQ(rec->getTileCandy(Vec2(8, 9)), rec->conversionCandy(blue));
    lines.clear();
    rec->RecordOneTileCandy(blue, Vec2(-1, 3));
    EXPECT_TRUE(contains("off the board"));
    EXPECT_EQ(rec->getTileCandy(Vec2(0, 3)), 0x00010101u);

    // Spawned pieces go to their column's list in order.
    rec->recordOneDropCandy(blue, 4);
    rec->recordOneDropCandy(board->getCandy(Vec2(1, 0)), 4);
    rec->saveFile();
    ASSERT_EQ(rec->readDataFromString(rec->getSavedStr()), 0);
    EXPECT_EQ(rec->popDropCandy(4), rec->conversionCandy(blue));
    EXPECT_EQ(rec->popDropCandy(4), 0x0003000au);
    EXPECT_EQ(rec->popDropCandy(4), 0u);
    EXPECT_EQ(rec->getTileCandy(Vec2(1, 0)), 0x0003000au);
}

TEST_F(ActRecBoard, TheTapMarkerShowsTheNextTap)
{
    setLevel(filled("o"), filled("Nr"));
    ASSERT_NE(enterBoard(), nullptr);
    replayTaps({{3, 7}, {4, 1}});
    fenmo2d::Node* efx = board->getLyStaticObj(); // the effect layer until the level layer exists

    rec->playNextClick();
    fenmo2d::Node* first = rec->getTapMarker();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), efx);
    EXPECT_EQ(first->getPosition(), board->getGridPosition(Vec2(3, 7)));
    EXPECT_EQ(timeline(first), CtlUserActRec::kTapMarkerTimeline);

    // The tap is taken; the next marker replaces the first one.
    EXPECT_EQ(rec->popUsrAction(), Vec2(3, 7));
    EXPECT_EQ(first->getParent(), efx);
    first->retain();
    rec->playNextClick();
    fenmo2d::Node* second = rec->getTapMarker();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    EXPECT_EQ(second->getPosition(), board->getGridPosition(Vec2(4, 1)));

    rec->removeClickAnim();
    EXPECT_EQ(rec->getTapMarker(), nullptr);
    EXPECT_EQ(rec->popUsrAction(), Vec2(4, 1));
    rec->playNextClick(); // no tap left
    EXPECT_EQ(rec->getTapMarker(), nullptr);
}

TEST_F(ActRecBoard, AMarkerOutlivesItsLayerSafely)
{
    setLevel(filled("o"), filled("Nr"));
    ASSERT_NE(enterBoard(), nullptr);
    FakeLevelLayer layer;
    layer.efx = fenmo2d::Node::create();
    scene->addChild(layer.efx);
    LevelLayerHooks::install(&layer);
    replayTaps({{2, 2}});

    rec->playNextClick();
    fenmo2d::Node* marker = rec->getTapMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getParent(), layer.efx);
    // The level's layers go first (the level ends); the recorder lets go of the marker later.
    layer.efx->removeFromParent();
    layer.efx = nullptr;
    step(0.1f);
    rec->removeClickAnim();
    EXPECT_EQ(rec->getTapMarker(), nullptr);
}

TEST_F(ActRecBoard, ABoosterUseShowsAMarkerThatIsNotKept)
{
    setLevel(filled("o"), filled("Nr"));
    ASSERT_NE(enterBoard(), nullptr);
    rec->recordOneBoostAction(Vec2(6, 5), 3);
    rec->saveFile();
    ASSERT_EQ(rec->readDataFromString(rec->getSavedStr()), 0);
    fenmo2d::Node* efx = board->getLyStaticObj();
    const size_t before = efx->getChildrenCount();
    uint8_t kind = 0;
    EXPECT_EQ(rec->popBoostAction(&kind), Vec2(6, 5));
    EXPECT_EQ(kind, 3);
    ASSERT_EQ(efx->getChildrenCount(), before + 1);
    fenmo2d::Node* marker = efx->getChildren().back();
    EXPECT_EQ(marker->getPosition(), board->getGridPosition(Vec2(6, 5)));
    EXPECT_EQ(rec->getTapMarker(), nullptr);
}

} // namespace
