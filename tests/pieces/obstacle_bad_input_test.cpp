// Obstacles a level describes badly: layered pieces of no layers, looks that
// have no scene file, collectables of no known kind, wash types that do not
// exist and makers that never make. Each is built and hit without a crash or
// a null child, says what is wrong in the log, and leaves the goal-piece
// counters where the board stands.
#include "CtlCandyFilbert.h"
#include "CtlCandyNum.h"
#include "GameCandyCoco.h"
#include "GameCandyGift.h"
#include "GameCandyIce.h"
#include "obstacles_fixture.h"

namespace {

using board_test::filled;
using board_test::Grid;
using obstacles_test::ObstacleTest;

class ObstacleBadInput : public ObstacleTest
{
  protected:
    void enter(const std::string& token, const std::string& more = "")
    {
        Grid pieces = filled("Ny");
        pieces[0] = token + " Ny Ny Ny Ny Ny Ny Ny Ny";
        setLevel(filled("o"), pieces, more);
        ASSERT_NE(enterBoard(), nullptr);
    }

    // No child of the piece is missing or null.
    static bool childrenPresent(GameCandy* piece)
    {
        for (fenmo2d::Node* child : piece->getChildren())
            if (!child) return false;
        return true;
    }
};

TEST_F(ObstacleBadInput, LayeredPiecesOfNoLayersAreReadAsOneLayer)
{
    struct Case
    {
        const char* token;
        CANDY_TYPE kind;
        const char* scene; // the look of one layer
        int units;         // goal units of the last layer
    };
    const Case cases[] = {
        {"K", CANDY_TYPE_COCO, "Candy_Init_10_0_1.scenova", 1},
        {"Kb", CANDY_TYPE_COCO, "Candy_Init_10_3_1.scenova", 1},
        {"Ir", CANDY_TYPE_ICE, "Candy_Init_25_1.scenova", 1},
        {"Qr", CANDY_TYPE_GIFT, "Candy_Init_33_1_1.scenova", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        clear();
        enter(c.token, "goal gift 1\nsetting gift min 1 max 2 interval 1\n");
        GameCandy* piece = keep(at(0, 0));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getType(), c.kind);
        EXPECT_EQ(count("has 0 layers; it is read as a piece of one layer"), 1);
        EXPECT_EQ(piece->getData(), 1);
        RIdezLayer* node = nullptr;
        for (fenmo2d::Node* child : piece->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child)) node = layer;
        EXPECT_TRUE(showsScene(node, c.scene, c.kind == CANDY_TYPE_ICE ? "ice_1" : ""));
        EXPECT_EQ(piece->getRealNum(), c.units);
        const int giftsBefore = CtlCandyNumGift::getInstance()->getCurrent();
        EXPECT_EQ(giftsBefore, c.kind == CANDY_TYPE_GIFT ? 1 : 0);
        hit(0, 0);
        EXPECT_TRUE(piece->isCandyDead()) << "one hit takes the only layer";
        GameCandy* left = at(0, 0);
        if (c.kind == CANDY_TYPE_ICE) {
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->getType(), CANDY_TYPE_NORMAL);
            EXPECT_EQ(left->getColor(), CANDY_COLOR_RED);
        } else {
            EXPECT_TRUE(!left || left == piece) << "nothing comes back";
        }
        EXPECT_EQ(CtlCandyNumGift::getInstance()->getCurrent(), 0) << "the gift left its counter";
    }
}

TEST_F(ObstacleBadInput, LooksWithoutASceneFileAreLoggedAndThePieceStillPlays)
{
    // A metal toaster, a blocker of five layers, a maker of data 0, a hat of
    // data 7 and a washer of wash type 3: none has a scene file of its own.
    const char* tokens[] = {"Tm", "K5", "M", "Ab7", "W3"};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        clear();
        enter(token, "hat Nr\n");
        GameCandy* piece = keep(at(0, 0));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(count("could not be read; the piece shows nothing"), 1);
        EXPECT_TRUE(childrenPresent(piece));
        for (int i = 0; i < 3 && at(0, 0) == piece; ++i)
            hit(0, 0);
    }
    EXPECT_EQ(count("incorrect wash type"), 3) << "the unknown wash type says so on every hit";
}

TEST_F(ObstacleBadInput, CollectablesOfNoKnownKindTakeNoPendingEntry)
{
    for (const char* token : {"F", "F9", "F200"}) {
        SCOPED_TRACE(token);
        clear();
        enter(token, "goal drop_1 2\nsetting collectable min 1 max 2 interval 1\n");
        CtlCandyFilbert* spawner = CtlCandyFilbert::getInstance();
        EXPECT_EQ(spawner->getPending().size(), 2u);
        EXPECT_EQ(spawner->getOnBoard(), 0);
        EXPECT_EQ(count("is not one of 1 to 8"), 1);
        GameCandy* piece = keep(at(0, 0));
        ASSERT_NE(piece, nullptr);
        hit(0, 0);
        EXPECT_FALSE(piece->isCandyDead()) << "no hit harms a collectable";
    }
}

} // namespace
