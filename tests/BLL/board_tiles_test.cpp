// Tiles and their pictures: a tile only where the cell exists, the lock and
// paper pictures in their layers, hits that take the lock first and then one
// paper layer each, and the portal markers of shown portals.
#include <ctime>
#include <set>

#include "BoardTestEnv.h"
#include "GameCandy.h"
#include "GameTile.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using board_test::Grid;
using fenmo2d::Node;
using fenmo2d::Vec2;

// Both helpers tell the children of the static layer apart by z-order alone: portal markers stand
// at kPortalZ, paper at 107 and played effects at 0. Another kind of node added at one of these
// depths would be counted along with them.
class BoardTiles : public BoardTest
{
  protected:
    // The scene roots in the static layer at the portal markers' z-order.
    std::vector<Node*> markers() const
    {
        std::vector<Node*> found;
        for (Node* child : board->getLyStaticObj()->getChildren())
            if (child->getLocalZOrder() == CtlTileMap::kPortalZ) found.push_back(child);
        return found;
    }
    // The effects played at cells: children of the effect layer that are not paper or markers.
    int effectsAt(const Vec2& cell) const
    {
        // The position has to equal the grid position of the cell exactly, so an effect that is
        // offset from its cell is not counted.
        int n = 0;
        for (Node* child : board->getLyStaticObj()->getChildren())
            if (child->getLocalZOrder() == 0 && child->getPosition() == board->getGridPosition(cell)) ++n;
        return n;
    }
};

TEST_F(BoardTiles, TilesExistOnlyWhereBitZeroIsSet)
{
    Grid tiles = filled(".");
    // The raw words show which bit matters. 0x08 and 0x02 leave bit 0 clear and make no tile; 0x21
    // has bits 0 and 5 set, so column 6 gets a tile, and isSpeDropBox is true for it just as for
    // the oX in column 5.
    tiles[0] = "o 0x00000008 0x00000002 oS . oX 0x00000021 . o";
    setLevel(tiles, filled("."));
    ASSERT_NE(enterBoard(), nullptr);
    const bool expected[9] = {true, false, false, true, false, true, true, false, true};
    for (int x = 0; x < 9; ++x) {
        GameTile* tile = board->getTile(cell(x, 0));
        EXPECT_EQ(tile != nullptr, expected[x]) << x;
        // A column without a tile has nothing more to check, and the calls below would go through
        // a null pointer.
        if (!tile) continue;
        EXPECT_EQ(tile->getLogicPos(), cell(x, 0));
        EXPECT_EQ(tile->getParent(), board->getLyCandy());
        EXPECT_EQ(tile->getLocalZOrder(), 0);
        EXPECT_EQ(tile->isSpeDropBox(), x == 5 || x == 6) << x;
    }
    EXPECT_EQ(board->getTile(cell(0, 1)), nullptr);
}

TEST_F(BoardTiles, LockAndPaperPicturesSitInTheirLayers)
{
    Grid tiles = filled("o");
    // The letters combine: L locks the cell and P with a digit lays that many layers of paper, so
    // oLP2 has both. oP0 is paper with no layers, which still gets a picture.
    tiles[3] = "oL oL oP3 oLP2 oP0 o o o o";
    Grid pieces = filled("Nr");
    // Columns 0 and 1 have the same locked tile and differ only in the piece. The V in column 1 is
    // what brings the second, special lock picture.
    pieces[3] = "Nr V Nr Nr Nr Nr Nr Nr Nr";
    setLevel(tiles, pieces);
    ASSERT_NE(enterBoard(), nullptr);
    struct Case
    {
        int x;
        bool lock, specialLock;
        int paper;
        bool paperPicture;
    } cases[] = {{0, true, false, 0, false},
                 {1, true, true, 0, false},
                 {2, false, false, 3, true},
                 {3, true, false, 2, true},
                 {4, false, false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        GameTile* tile = board->getTile(cell(c.x, 3));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->isLock(), c.lock);
        EXPECT_EQ(tile->getPaperNum(), c.paper);
        const Vec2 at = board->getGridPosition(cell(c.x, 3));
        Node* lock = tile->getLockPicture();
        EXPECT_EQ(lock != nullptr, c.lock);
        if (lock) {
            EXPECT_EQ(lock->getParent(), board->getLyCandy());
            // For row 3 this gives 25, and the special lock picture below gets 42 - 9 = 33, so it
            // has the higher z-order of the two.
            EXPECT_EQ(lock->getLocalZOrder(), 34 - 3 * 3);
            EXPECT_EQ(lock->getPosition(), at);
        }
        Node* extra = tile->getSpecialLockPicture();
        EXPECT_EQ(extra != nullptr, c.specialLock);
        if (extra) {
            EXPECT_EQ(extra->getLocalZOrder(), 42 - 3 * 3);
        }
        Node* paper = tile->getPaperPicture();
        EXPECT_EQ(paper != nullptr, c.paperPicture);
        if (paper) {
            EXPECT_EQ(paper->getParent(), board->getLyStaticObj());
            EXPECT_EQ(paper->getLocalZOrder(), 107);
            // The tag is the cell's index, row * 9 + column, plus 2000. The paper at column 2 of
            // row 3 has 27 + 2 + 2000 = 2029.
            EXPECT_EQ(paper->getTag(), 3 * 9 + c.x + 2000);
            EXPECT_EQ(paper->getPosition(), at);
            EXPECT_TRUE(paper->isVisible());
        }
    }
    // A lock stops its piece falling; the locked special still scores nothing.
    EXPECT_TRUE(board->getCandy(cell(1, 3))->isLock());
    EXPECT_EQ(board->getCandy(cell(1, 3))->getBeatScore(), 0);
}

TEST_F(BoardTiles, HitsTakeTheLockFirstThenOnePaperLayerEach)
{
    Grid tiles = filled("o");
    // The hits below run in order on this one row, so each expected value builds on the hits
    // before it. Column 0 goes from a lock over two layers to two layers, one, none, and then a
    // hit that changes nothing.
    tiles[5] = "oLP2 oP3 oP0 oL o o o o o";
    setLevel(tiles, filled("Ng"));
    ASSERT_NE(enterBoard(), nullptr);
    struct Hit
    {
        int x;
        bool locked;
        int paper;
        bool lockEffect, paperEffect;
    } hits[] = {
        {0, false, 2, true, false},                              // the lock goes, the paper stays
        {0, false, 1, false, false}, {0, false, 0, false, true}, // the last layer plays its effect
        {0, false, 0, false, false},                             // nothing left: nothing happens
        {1, false, 2, false, false}, {1, false, 1, false, false},
        {1, false, 0, false, true},  {2, false, 0, false, false}, // paper of no layers has nothing to lose
        {3, false, 0, true, false},
    };
    // The lock sound's minimum interval counts processor time: a second passes between hits.
    std::clock_t ticks = 0;
    // The clock reads the local counter by reference, so adding to ticks in the loop is enough to
    // move the time on.
    fenmo2d::Clock::setProcessorClock([&ticks] { return ticks; });
    int lockSounds = 0;
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.x);
        GameTile* tile = board->getTile(cell(h.x, 5));
        // Effects of earlier hits on the same cell may still be in the layer, so only the
        // difference across this hit is compared.
        const int effectsBefore = effectsAt(cell(h.x, 5));
        // The second has to pass before the hit. Without it a lock sound could fall inside the
        // minimum interval of the one before, and the count of sounds would stay behind the count
        // of locks.
        ticks += fenmo2d::Clock::kClocksPerSec;
        tile->beat(true, true);
        EXPECT_EQ(tile->isLock(), h.locked);
        EXPECT_EQ(tile->getPaperNum(), h.paper);
        // A picture goes with its last layer. Column 2 began with no layers, so no hit takes a
        // last one there and its picture stays.
        EXPECT_EQ(tile->getPaperPicture() != nullptr, h.paper > 0 || h.x == 2);
        EXPECT_EQ(effectsAt(cell(h.x, 5)) - effectsBefore, (h.lockEffect ? 1 : 0) + (h.paperEffect ? 1 : 0));
        lockSounds += h.lockEffect;
        EXPECT_EQ(timesPlayed(GameTile::kLockSound), lockSounds);
    }
}

TEST_F(BoardTiles, ARemovedLockShrinksAwayAndItsEffectRemovesItself)
{
    Grid tiles = filled("o");
    tiles[0] = "oL o o o o o o o o";
    setLevel(tiles, filled("Nb"));
    ASSERT_NE(enterBoard(), nullptr);
    // This count includes the lock picture. Removing the lock swaps that picture for a shrinking
    // one, which leaves the number unchanged until the shrinking one removes itself within 0.3 s.
    const size_t before = board->getLyCandy()->getChildrenCount();
    GameTile* tile = board->getTile(cell(0, 0));
    tile->removeLock();
    EXPECT_EQ(tile->getLockPicture(), nullptr);
    EXPECT_EQ(board->getLyCandy()->getChildrenCount(), before) << "a fresh lock picture shrinks in its place";
    step(0.3f);
    EXPECT_EQ(board->getLyCandy()->getChildrenCount(), before - 1);
    // With neither lock nor paper left, a hit must not take the paper count below 0.
    tile->beat(false, false);
    EXPECT_EQ(tile->getPaperNum(), 0);
}

TEST_F(BoardTiles, PaperAddedAndRemoved)
{
    setLevel(filled("o"), filled("Nb"));
    ASSERT_NE(enterBoard(), nullptr);
    GameTile* tile = board->getTile(cell(4, 4));
    tile->addPaper(1);
    EXPECT_EQ(tile->getPaperNum(), 1);
    ASSERT_NE(tile->getPaperPicture(), nullptr);
    EXPECT_EQ(tile->getPaperPicture()->getParent(), board->getLyStaticObj());
    // Both log lines carry the count from before the change: adding the first layer logs 0, and
    // removing it logs 1.
    EXPECT_TRUE(contains("<<<<<<add paper x: 4, y: 4, paper: 0"));
    tile->removePaper();
    EXPECT_EQ(tile->getPaperNum(), 0);
    EXPECT_EQ(tile->getPaperPicture(), nullptr);
    EXPECT_TRUE(contains(">>>>>>>remove paper x: 4, y: 4, paper: 1"));
    // A crushed candy on a paper cell takes one layer with its death.
    tile->addPaper(2);
    // The hit goes to the candy and not to the tile; the candy passes it on to the paper under it,
    // which goes from 2 to 1.
    board->getCandy(cell(4, 4))->beat(false, false);
    EXPECT_EQ(tile->getPaperNum(), 1);
}

TEST_F(BoardTiles, OnlyShownPortalsGetMarkersAtBothEnds)
{
    Grid tiles = filled("o");
    tiles[4] = ". . . . . . . . .";
    // The source writes portal ends as row,column while cell() takes x,y, so "3,1 -> 5,1" joins
    // cell(1, 3) and cell(1, 5). The portal in column 4 is hidden and must add no marker.
    setLevel(tiles, filled("Nr"), "portal 3,1 -> 5,1\nportal 3,4 -> 5,4 hidden\nportal 3,7 -> 5,7\n");
    ASSERT_NE(enterBoard(), nullptr);
    std::vector<Node*> found = markers();
    // Two shown portals with two ends each make four. The number is checked on the list because
    // the set below would merge two markers at the same place.
    ASSERT_EQ(found.size(), 4u);
    std::set<std::pair<float, float>> places;
    for (Node* m : found)
        places.insert({m->getPositionX(), m->getPositionY()});
    // Comparing sets leaves the order in which the markers were added out of the test.
    std::set<std::pair<float, float>> expected;
    for (Vec2 c : {cell(1, 3), cell(1, 5), cell(7, 3), cell(7, 5)}) {
        const Vec2 p = board->getGridPosition(c);
        expected.insert({p.x, p.y});
    }
    EXPECT_EQ(places, expected);
}

} // namespace
