// The kind-7 family and its makers: the look of each data and colour, the
// egg's two stages, the doughnut's delayed sound and late removal, the jar,
// the real look a maker's pending piece takes when its picture lands, the
// makers' rhythm of hits, their flights, and a pending piece crushed before
// its picture lands.
#include <array>
#include <functional>

#include "2d/Sprite.h"
#include "CtlCandyNum.h"
#include "GameCandyDoughnut.h"
#include "GameCandyDoughnutMaker.h"
#include "GameCandyEggMaker.h"
#include "obstacles_fixture.h"

namespace {

using board_test::filled;
using fenmo2d::Vec2;
using obstacles_test::ObstacleTest;

// One class covers three pieces, told apart by data and colour: any data but 0 is an egg, data 0
// with a listed colour is a jar, and the rest are doughnuts. The value 99 stands for a piece whose
// maker's picture is still on its way, as colour for a doughnut and as data for an egg.
class Doughnuts : public ObstacleTest
{
  protected:
    // Yellow candies everywhere.
    void SetUp() override
    {
        ObstacleTest::SetUp();
        setLevel(filled("o"), filled("Ny"));
        ASSERT_NE(enterBoard(), nullptr);
    }

    // Takes the colour as a plain number, so that the cases can use values outside the listed
    // colours, such as 7.
    GameCandyDoughnut* place(int x, int y, int colour, int data)
    {
        return dynamic_cast<GameCandyDoughnut*>(
            board->createCandy(cell(x, y), CANDY_TYPE_DOUGHNUT, static_cast<CANDY_COLOR>(colour), data));
    }
};

TEST_F(Doughnuts, DataAndColourChooseThePieceAndItsLook)
{
    struct Case
    {
        int colour, data;
        bool egg;
        const char* scene;   // or null
        const char* picture; // or null
    } cases[] = {
        {0, 0, false, "Candy_Init_7_0.scenova", nullptr},
        {7, 0, false, "Candy_Init_7_0.scenova", nullptr}, // a colour not listed: a doughnut
        {3, 0, false, "Candy_Init_7_3.scenova", nullptr},
        {6, 0, false, "Candy_Init_7_6.scenova", nullptr},
        {99, 0, false, nullptr, "candy_7_99.png"},
        {0, 1, true, "Candy_Init_7_0_1.scenova", nullptr},
        {0, 2, true, "Candy_Init_7_0_2.scenova", nullptr},
        {0, 99, true, "Candy_Init_7_0_99.scenova", nullptr},
        {3, 1, true, nullptr, nullptr}, // an egg with a colour has no look
        {0, 5, true, nullptr, nullptr},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colour) + "/" + std::to_string(c.data));
        GameCandyDoughnut* piece = place(x % 9, x / 9, c.colour, c.data);
        ++x;
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->isEgg(), c.egg);
        EXPECT_EQ(piece->getColor(), c.colour);
        // Only an egg that is not at stage 1 counts for 0; a doughnut, a jar and a broken egg
        // count for 1.
        EXPECT_EQ(piece->getRealNum(), c.egg && c.data != 1 ? 0 : 1);
        EXPECT_EQ(piece->getBeatScore(), 100);
        if (c.scene) { EXPECT_TRUE(showsScene(piece->getSceneNode(), c.scene)); }
        // Compared both ways: a scene that should not be there fails just like one that is
        // missing.
        EXPECT_EQ(piece->getSceneNode() != nullptr, c.scene != nullptr);
        EXPECT_EQ(piece->getPicture() != nullptr, c.picture != nullptr);
        if (c.picture) { EXPECT_TRUE(showsFrame(piece->getPicture(), c.picture)); }
        EXPECT_EQ(piece->getChildrenCount(), (c.scene || c.picture) ? 1u : 0u) << "no empty node is added";
    }
}

TEST_F(Doughnuts, AnEggBreaksOnTheFirstHitAndIsCollectedOnTheSecond)
{
    // An egg still waiting for its picture must break exactly like a whole one, with the same
    // effect and the same broken egg after it.
    for (int data : {2, GameCandyDoughnut::kPendingEggStage}) {
        SCOPED_TRACE(data);
        GameCandyDoughnut* whole = place(4, 4, 0, data);
        // Counted anew in each round, since the sounds of the first round stay in the total.
        const int sounds = timesPlayed(GameCandyDoughnut::kEggSound);
        EXPECT_EQ(whole->getRealNum(), 0) << "a whole egg counts for nothing";
        hit(4, 4);
        EXPECT_TRUE(whole->isCandyDead());
        EXPECT_EQ(timesPlayed(GameCandyDoughnut::kEggSound), sounds + 1);
        ASSERT_FALSE(effectsAt(4, 4).empty());
        // The last effect is taken because those of the round before may still be at this cell.
        EXPECT_TRUE(showsScene(effectsAt(4, 4).back(), "efx_die_Candy_7_0_2.scenova"));
        auto* broken = as<GameCandyDoughnut>(4, 4);
        ASSERT_NE(broken, nullptr);
        // Breaking kills the whole egg and puts a new piece at stage 1 on the cell. A pointer to
        // the old egg therefore never becomes the broken one.
        EXPECT_NE(broken, whole);
        EXPECT_TRUE(broken->isEgg());
        EXPECT_EQ(broken->getData(), 1);
        EXPECT_EQ(broken->getColor(), CANDY_COLOR_NONE);
        EXPECT_TRUE(showsScene(broken->getSceneNode(), "Candy_Init_7_0_1.scenova"));
        EXPECT_EQ(broken->getRealNum(), 1);
        const size_t effects = effectsAt(4, 4).size();
        hit(4, 4);
        EXPECT_EQ(at(4, 4), nullptr);
        EXPECT_EQ(timesPlayed(GameCandyDoughnut::kEggSound), sounds + 2);
        ASSERT_EQ(effectsAt(4, 4).size(), effects + 1);
        EXPECT_TRUE(showsScene(effectsAt(4, 4).back(), "efx_die_Candy_7_0_1.scenova"));
    }
}

TEST_F(Doughnuts, ADoughnutSoundsLateAndLeavesTheTreeAfterASecond)
{
    GameCandyDoughnut* doughnut = place(2, 2, 0, 0);
    // Keeps the doughnut past its removal, so the last sample can still ask for its parent.
    doughnut->retain();
    hit(2, 2);
    // The cell is free at once, though the hidden node stays in the tree for another second.
    EXPECT_EQ(at(2, 2), nullptr);
    EXPECT_FALSE(doughnut->isVisible());
    ASSERT_EQ(effectsAt(2, 2).size(), 1u);
    EXPECT_TRUE(showsScene(effectsAt(2, 2)[0], "efx_die_Candy_7.scenova"));
    struct Sample
    {
        // The samples stand on both sides of each event: the sound falls between 0.35 and 0.45 s,
        // the removal between 0.95 and 1.05 s.
        float t;
        int sounds;
        bool inTree;
    } samples[] = {{0.f, 0, true}, {0.35f, 0, true}, {0.45f, 1, true}, {0.95f, 1, true}, {1.05f, 1, false}};
    float now = 0.f;
    for (const Sample& s : samples) {
        step(s.t - now);
        now = s.t;
        EXPECT_EQ(timesPlayed(GameCandyDoughnut::kDoughnutSound), s.sounds) << s.t;
        EXPECT_EQ(doughnut->getParent() != nullptr, s.inTree) << s.t;
    }
    doughnut->release();

    // A jar, and a doughnut whose maker's picture has not landed, sound at once.
    struct Jar
    {
        int colour;
        // A doughnut still waiting for its picture mixes the two: it has the doughnut's effect but
        // the jar's sound, with no delay.
        const char* effect;
    } jars[] = {{3, "efx_die_Candy_7_3.scenova"}, {99, "efx_die_Candy_7.scenova"}};
    for (const Jar& j : jars) {
        SCOPED_TRACE(j.colour);
        place(5, 5, j.colour, 0);
        const int sounds = timesPlayed(GameCandyDoughnut::kJarSound);
        hit(5, 5);
        EXPECT_EQ(timesPlayed(GameCandyDoughnut::kJarSound), sounds + 1);
        ASSERT_FALSE(effectsAt(5, 5).empty());
        EXPECT_TRUE(showsScene(effectsAt(5, 5).back(), j.effect));
        EXPECT_EQ(at(5, 5), nullptr);
    }
    step(0.5f);
    // Half a second is longer than the doughnut's delay, so a late sound from either of the two
    // pieces would have raised the count to 2.
    EXPECT_EQ(timesPlayed(GameCandyDoughnut::kDoughnutSound), 1) << "only the doughnut's sound is late";
}

TEST_F(Doughnuts, APlacedPieceTakesItsRealLookWhenItsPictureLands)
{
    struct Case
    {
        int placedColour, placedData;
        // The stage decides first: 0 makes a doughnut or a jar by its colour, anything else an
        // egg. The stage is kept as data even when it is unknown, so 7 stays 7 while the look is
        // that of stage 1. A landed jar gets a still picture, unlike one placed directly, which
        // gets a scene.
        int stage, colour;
        const char* scene;   // or null
        const char* picture; // or null
        int data;
    } cases[] = {
        {99, 0, 0, 0, "Candy_Init_7_0.scenova", nullptr, 0},
        {99, 0, 0, 4, nullptr, "candy_7_4.png", 0},
        {0, 99, 2, 0, "Candy_Init_7_0_2.scenova", nullptr, 2},
        {0, 99, 1, 0, "Candy_Init_7_0_1.scenova", nullptr, 1},
        {0, 99, 7, 0, "Candy_Init_7_0_1.scenova", nullptr, 7}, // an unknown stage looks like stage 1
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(x);
        GameCandyDoughnut* piece = place(x++, 3, c.placedColour, c.placedData);
        // Stands in for the landing, so the change of look is tested without a maker or a flight.
        piece->showCandy(c.stage, static_cast<CANDY_COLOR>(c.colour));
        EXPECT_EQ(piece->getColor(), c.colour);
        EXPECT_EQ(piece->getData(), c.data);
        if (c.scene) { EXPECT_TRUE(showsScene(piece->getSceneNode(), c.scene)); }
        EXPECT_EQ(piece->getSceneNode() != nullptr, c.scene != nullptr);
        if (c.picture) { EXPECT_TRUE(showsFrame(piece->getPicture(), c.picture)); }
        // A single child means that the new look has replaced the old one and was not added on top
        // of it.
        EXPECT_EQ(piece->getChildrenCount(), 1u) << "the old look is gone";
    }

    GameCandyDoughnut* dead = place(8, 8, 99, 0);
    hit(8, 8);
    // The picture can land after the piece has been crushed; a dead piece must then keep both its
    // look and its pending colour.
    dead->showCandy(0, CANDY_COLOR_NONE);
    EXPECT_TRUE(showsFrame(dead->getPicture(), "candy_7_99.png")) << "a dead piece keeps its look";
    EXPECT_EQ(dead->getColor(), CANDY_COLOR_PENDING);
}

TEST_F(Doughnuts, IdleAnimations)
{
    GameCandyDoughnut* doughnut = place(0, 0, 0, 0);
    GameCandyDoughnut* egg = place(1, 0, 0, 2);
    GameCandyDoughnut* pendingEgg = place(2, 0, 0, 99);
    GameCandyDoughnut* jar = place(3, 0, 5, 0);
    doughnut->doughnutPlayAnimate();
    egg->eggPlayAnimate();
    pendingEgg->eggPlayAnimate();
    EXPECT_EQ(running(doughnut->getSceneNode()), "doughnutAnim");
    EXPECT_EQ(running(egg->getSceneNode()), "efx");
    EXPECT_EQ(running(pendingEgg->getSceneNode()), "") << "only stages 1 and 2 animate";
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        jar->candyjarPlayAnimate();
        seen.insert(running(jar->getSceneNode()));
    }
    // The jar chooses between two sequences. Both have to turn up within the 20 tries, and no
    // other name may.
    EXPECT_EQ(seen, (std::set<std::string>{"efx", "efx_1"}));
    hit(0, 0);
    doughnut->doughnutPlayAnimate(); // dead: nothing, and no crash
}

TEST_F(Doughnuts, MakersMakeAPieceEverySoManyHits)
{
    struct Case
    {
        CANDY_TYPE maker;
        int data;
        // A maker works every data - 1 hits: 3 gives every second hit, 4 every third, and 5 just
        // the fourth of seven. Data 1 and 0 never make anything. Of 19 only the low four bits
        // count, 19 & 15 = 3, so it keeps the rhythm of 3 although it has no scene.
        std::set<int> makingHits; // of hits 1 to 7
        const char* scene;        // or null when the level set has none for that data
    } cases[] = {
        {CANDY_TYPE_DOUGHNUT_MAKER, 3, {2, 4, 6}, "Candy_Init_34_0_3.scenova"},
        {CANDY_TYPE_DOUGHNUT_MAKER, 2, {1, 2, 3, 4, 5, 6, 7}, "Candy_Init_34_0_2.scenova"},
        {CANDY_TYPE_DOUGHNUT_MAKER, 4, {3, 6}, "Candy_Init_34_0_4.scenova"},
        {CANDY_TYPE_DOUGHNUT_MAKER, 1, {}, nullptr},
        {CANDY_TYPE_DOUGHNUT_MAKER, 0, {}, nullptr},
        {CANDY_TYPE_DOUGHNUT_MAKER, 16 + 3, {2, 4, 6}, nullptr}, // the low four bits count
        {CANDY_TYPE_EGG_MAKER, 3, {2, 4, 6}, "Candy_Init_37_0_3.scenova"},
        {CANDY_TYPE_EGG_MAKER, 5, {4}, "Candy_Init_37_0_5.scenova"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maker) + "/" + std::to_string(c.data));
        // Each case puts its maker on the same cell, in place of the one before. Blue is asked for
        // to show that a maker drops its colour.
        GameCandy* maker = board->createCandy(cell(4, 9), c.maker, CANDY_COLOR_BLUE, c.data);
        ASSERT_NE(maker, nullptr);
        EXPECT_EQ(maker->getColor(), CANDY_COLOR_NONE);
        EXPECT_TRUE(maker->isFixed());
        EXPECT_EQ(maker->getBeatScore(), 0);
        // The scene is read as the first child, because both kinds of maker are handled here
        // through the common piece class.
        auto* scene =
            dynamic_cast<RIdezLayer*>(maker->getChildrenCount() ? maker->getChildren().at(0) : nullptr);
        if (c.scene)
            EXPECT_TRUE(showsScene(scene, c.scene));
        else
            EXPECT_EQ(maker->getChildrenCount(), 0u) << "a missing scene adds nothing";
        for (int n = 1; n <= 7; ++n) {
            // Each piece made uses up a yellow candy. All cases together make 19, well below the
            // 89 at hand, so no turn is lost for want of a candy.
            const size_t before = piecesOf(CANDY_TYPE_DOUGHNUT).size();
            hit(4, 9);
            EXPECT_EQ(at(4, 9), maker) << "a maker never dies";
            EXPECT_FALSE(maker->isCandyDead());
            // Looking the hit up in the set gives 1 or 0, which is just the number of new pieces
            // expected.
            EXPECT_EQ(piecesOf(CANDY_TYPE_DOUGHNUT).size() - before, c.makingHits.count(n)) << "hit " << n;
            if (c.maker == CANDY_TYPE_EGG_MAKER && scene) { EXPECT_EQ(running(scene), "efx") << "every hit"; }
        }
    }
}

TEST_F(Doughnuts, TheDoughnutsPictureJumpsFromTheMakerAfterAWait)
{
    auto* maker = dynamic_cast<GameCandyDoughnutMaker*>(
        board->createCandy(cell(4, 9), CANDY_TYPE_DOUGHNUT_MAKER, CANDY_COLOR_NONE, 2));
    // Counted before the hit, which with data 2 already makes a doughnut out of one of these
    // candies.
    const int yellows = static_cast<int>(piecesOf(CANDY_TYPE_NORMAL).size());
    hit(4, 9);
    EXPECT_EQ(running(maker->getSceneNode()), "efx");
    std::vector<GameCandy*> made = piecesOf(CANDY_TYPE_DOUGHNUT);
    ASSERT_EQ(made.size(), 1u);
    auto* doughnut = dynamic_cast<GameCandyDoughnut*>(made[0]);
    EXPECT_EQ(static_cast<int>(piecesOf(CANDY_TYPE_NORMAL).size()), yellows - 1) << "a candy was taken";
    // The doughnut takes its cell at once in a pending state; only its look waits for the flying
    // picture.
    EXPECT_EQ(doughnut->getColor(), CANDY_COLOR_PENDING);
    EXPECT_TRUE(showsFrame(doughnut->getPicture(), "candy_7_99.png"));
    ASSERT_EQ(flights().size(), 1u);
    fenmo2d::Sprite* flying = flights()[0];
    EXPECT_TRUE(showsFrame(flying, "candy_7_0.png"));
    const Vec2 from = board->getGridPosition(cell(4, 9));
    const Vec2 to = board->getGridPosition(doughnut->getLogicPos());
    step(0.45f);
    // The wait lasts 0.5 s, so at 0.45 s the picture is in place but scaled to nothing.
    EXPECT_EQ(flying->getScale(), 0.f) << "hidden while it waits";
    EXPECT_EQ(flying->getPosition(), from);
    // Halfway across, the jump stands 100 above the straight line.
    ASSERT_NE(to.x, from.x) << "the seed should pick a candy in another column";
    float now = 0.45f;
    while (flying->getParent() && std::abs(flying->getPositionX() - from.x) < std::abs(to.x - from.x) / 2 &&
           now < 1.2f) {
        // Very fine frames stop the picture close to the middle, where its height is compared. The
        // loop also ends if the picture lands or 1.2 s pass, so a wrong flight fails the checks
        // below instead of hanging.
        step(1.f / 320, 1.f / 320);
        now += 1.f / 320;
    }
    EXPECT_EQ(flying->getScale(), 1.f);
    // The flight takes 0.65 s after the wait of 0.5 s, so the middle is at 0.825 s and the landing
    // at 1.15 s. The two steps below stop at 1.1 and 1.2 s, on either side of the landing.
    EXPECT_NEAR(now, 0.5f + 0.65f / 2, 0.05f);
    EXPECT_NEAR(flying->getPositionY(), (from.y + to.y) / 2 + 100.f, 2.f);
    EXPECT_EQ(doughnut->getColor(), CANDY_COLOR_PENDING);
    step(1.1f - now);
    EXPECT_EQ(flights().size(), 1u) << "still in the air";
    step(0.1f);
    EXPECT_TRUE(flights().empty());
    // Landing turns the pending colour into none and trades the still picture for the doughnut's
    // scene.
    EXPECT_EQ(doughnut->getColor(), CANDY_COLOR_NONE);
    EXPECT_EQ(doughnut->getPicture(), nullptr);
    EXPECT_TRUE(showsScene(doughnut->getSceneNode(), "Candy_Init_7_0.scenova"));
}

TEST_F(Doughnuts, TheEggsPictureJumpsAtOnceAndLandsAsAWholeEgg)
{
    board->createCandy(cell(0, 0), CANDY_TYPE_EGG_MAKER, CANDY_COLOR_NONE, 2);
    hit(0, 0);
    std::vector<GameCandy*> made = piecesOf(CANDY_TYPE_DOUGHNUT);
    ASSERT_EQ(made.size(), 1u);
    auto* egg = dynamic_cast<GameCandyDoughnut*>(made[0]);
    EXPECT_TRUE(egg->isEgg());
    EXPECT_EQ(egg->getData(), GameCandyDoughnut::kPendingEggStage);
    ASSERT_EQ(flights().size(), 1u);
    EXPECT_TRUE(showsFrame(flights()[0], "candy_7_0_2.png"));
    // Full size right after the hit, where the doughnut's picture would still be hidden in its
    // wait.
    EXPECT_EQ(flights()[0]->getScale(), 1.f);
    step(0.2f);
    EXPECT_NE(flights()[0]->getPosition(), board->getGridPosition(cell(0, 0))) << "already on its way";
    // Brings the clock to 0.45 s, by which time the egg must have landed.
    step(0.25f);
    EXPECT_TRUE(flights().empty());
    // The pending stage has given way to 2, a whole egg, which still counts for nothing until it
    // is broken.
    EXPECT_EQ(egg->getData(), 2);
    EXPECT_TRUE(showsScene(egg->getSceneNode(), "Candy_Init_7_0_2.scenova"));
    EXPECT_EQ(egg->getRealNum(), 0);
}

TEST_F(Doughnuts, APendingPieceCrushedBeforeItsPictureLandsIsLeftAlone)
{
    board->createCandy(cell(4, 9), CANDY_TYPE_DOUGHNUT_MAKER, CANDY_COLOR_NONE, 2);
    hit(4, 9);
    std::vector<GameCandy*> made = piecesOf(CANDY_TYPE_DOUGHNUT);
    ASSERT_EQ(made.size(), 1u);
    // Kept as a copy, because the cell is needed after the piece on it has been crushed.
    const Vec2 target = made[0]->getLogicPos();
    hit(static_cast<int>(target.x), static_cast<int>(target.y));
    // A jar takes the cell meanwhile; the landing must not make it a doughnut.
    GameCandyDoughnut* jar = place(static_cast<int>(target.x), static_cast<int>(target.y), 3, 0);
    step(1.3f); // past the crushed piece's removal (1.0 s) and the landing (1.15 s)
    EXPECT_TRUE(flights().empty());
    // Colour 3 as placed. A landing that looked up the cell instead of its own piece would have
    // cleared it.
    EXPECT_EQ(jar->getColor(), CANDY_COLOR_BLUE);
    EXPECT_TRUE(showsScene(jar->getSceneNode(), "Candy_Init_7_3.scenova"));
}

TEST_F(Doughnuts, WithoutANormalCandyTheMakersTurnPassesAndItsCountRestarts)
{
    // Every candy becomes a jar: nothing is left to turn into a doughnut.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x)
            at(x, y)->beat(false, false), place(x, y, 1, 0);
    // Data 3 makes the second hit the one that should produce a doughnut.
    auto* maker = dynamic_cast<GameCandyDoughnutMaker*>(
        board->createCandy(cell(4, 9), CANDY_TYPE_DOUGHNUT_MAKER, CANDY_COLOR_NONE, 3));
    // Jars share the doughnut's type, so this number is large from the start and only its staying
    // the same matters.
    const size_t before = piecesOf(CANDY_TYPE_DOUGHNUT).size();
    hit(4, 9);
    hit(4, 9);
    EXPECT_TRUE(contains("makes nothing"));
    EXPECT_EQ(piecesOf(CANDY_TYPE_DOUGHNUT).size(), before);
    // The counter is back at the maker's data. The lost turn is not made up on the next hit; the
    // maker needs two more hits to try again.
    EXPECT_EQ(maker->getHitCounter(), 3);
    EXPECT_TRUE(flights().empty());
}

} // namespace

namespace {

// Each of the three families has its own counter, filled from its goal and its setting line: 5
// doughnuts, 4 jars and 3 eggs, with the same limits for all.
class DoughnutCounters : public ObstacleTest
{
  protected:
    void SetUp() override
    {
        ObstacleTest::SetUp();
        setLevel(filled("o"), filled("Ny"),
                 "goal doughnut 5\ngoal doughnut_color 4\ngoal egg 3\n"
                 "setting doughnut min 1 max 3 interval 2\nsetting jar min 1 max 3 interval 2\n"
                 "setting egg min 1 max 3 interval 2\n");
        ASSERT_NE(enterBoard(), nullptr);
    }

    // Always in the order doughnuts, jars, eggs. Comparing all three at once also catches a piece
    // that registers with the wrong family.
    static std::array<int, 3> current()
    {
        return {CtlCandyNumDoughnut::getInstance()->getCurrent(),
                CtlCandyNumCandyjar::getInstance()->getCurrent(),
                CtlCandyNumEgg::getInstance()->getCurrent()};
    }
};

TEST_F(DoughnutCounters, EachPieceRegistersWithItsFamilyAndLeavesItWhenCollected)
{
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::array<int, 3> after; // doughnuts, jars, eggs on the board
    };
    auto placeAt = [this](int x, int colour, int data, CANDY_FAKE fake = CANDY_FAKE_NONE) {
        // The inner function runs later, when the arguments of the outer one are gone, so it must
        // hold copies of them; a capture by reference would dangle.
        return [=, this] {
            board->createCandyWithFake(cell(x, 0), CANDY_TYPE_DOUGHNUT, static_cast<CANDY_COLOR>(colour),
                                       data, fake);
        };
    };
    auto hitAt = [this](int x) { return [=, this] { hit(x, 0); }; };
    // The steps share one board and build on each other, so each row gives the totals after all
    // rows before it and the order cannot be changed. Every piece has its own column in row 0, by
    // which the later hits find it. Column 2 is hit twice: the first hit only breaks the egg, and
    // the second takes it off the count.
    const Step steps[] = {
        {"doughnut", placeAt(0, 0, 0), {1, 0, 0}},
        {"jar", placeAt(1, 2, 0), {1, 1, 0}},
        {"whole egg", placeAt(2, 0, 2), {1, 1, 1}},
        {"egg shown by the glove", placeAt(3, 0, 2, CANDY_FAKE_DISPLAY), {1, 1, 1}},
        {"doughnut of a maker", placeAt(4, CANDY_COLOR_PENDING, 0), {2, 1, 1}},
        {"egg of a maker", placeAt(5, 0, GameCandyDoughnut::kPendingEggStage), {2, 1, 2}},
        {"doughnut collected", hitAt(0), {1, 1, 2}},
        {"jar collected", hitAt(1), {1, 0, 2}},
        {"egg broken: the same egg", hitAt(2), {1, 0, 2}},
        {"egg collected", hitAt(2), {1, 0, 1}},
        // Registered as a doughnut, it leaves the doughnuts (not the jars) when
        // crushed before its picture lands.
        {"maker's doughnut crushed in flight", hitAt(4), {0, 0, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(current(), s.after);
    }
    // Counts placements, not what is left on the board: the plain doughnut and the maker's one
    // give 5 - 2 = 3, though both have been crushed by now.
    EXPECT_EQ(CtlCandyNumDoughnut::getInstance()->getAvailable(), 3) << "two of five doughnuts placed";
    // Two eggs of three were placed. Neither the display copy nor the broken egg that replaced a
    // whole one used up another.
    EXPECT_EQ(CtlCandyNumEgg::getInstance()->getAvailable(), 1);
}

} // namespace
