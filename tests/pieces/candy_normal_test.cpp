// The normal candy: its picture by data, the colour count, the crush event,
// the pooled death effect per strength, the flight into a merge, the lone-tap
// shake, the lit hint with its light, and the colour-bomb conversion look.
#include "2d/ParticleSystemQuad.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "BoardTestEnv.h"
#include "ClightSprite.h"
#include "CnormalMappedSprite.h"
#include "CtlGamePool.h"
#include "CtlSpawnRate.h"
#include "GameCandyNormal.h"
#include "SNVAnimationManager.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"

namespace {

using board_test::BoardTest;
using board_test::filled;
using fenmo2d::Vec2;

// Every test starts from the same checkerboard: a cell is blue when x + y is even and green when
// it is odd, so (3, 4) is green and (4, 4) blue. The tests rely on this when they expect a colour
// without setting one, and any change to the layout in SetUp shifts those expectations.
class CandyNormal : public BoardTest
{
  protected:
    // Alternating rows of blue and green candies: no group is bigger than a row.
    void SetUp() override
    {
        BoardTest::SetUp();
        board_test::Grid pieces;
        for (int y = 0; y < 10; ++y)
            pieces.push_back(y % 2 ? "Ng Nb Ng Nb Ng Nb Ng Nb Ng" : "Nb Ng Nb Ng Nb Ng Nb Ng Nb");
        setLevel(filled("o"), pieces);
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on to
        // use a board that was not made.
        ASSERT_NE(enterBoard(), nullptr);
    }

    // Looks the piece up anew on each call, so it gives whatever stands on the cell now. Null
    // means the piece there is of another class, or that there is none.
    GameCandyNormal* candy(int x, int y) const
    {
        return dynamic_cast<GameCandyNormal*>(board->getCandy(cell(x, y)));
    }

    // False for a null sprite and for a frame name the cache does not know, so a misspelt name
    // fails a check instead of passing it.
    static bool shows(fenmo2d::Sprite* sprite, const std::string& frame)
    {
        fenmo2d::SpriteFrame* f = fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    }

    // The death effects in the board's effect layer (its static layer while no level layer runs).
    std::vector<RIdezLayer*> effects() const
    {
        // The layers are told apart by content: one scene holds the nodes of all strengths, so
        // "node1" is found in it whichever strength was burst, and layers without that node are
        // left out.
        std::vector<RIdezLayer*> found;
        for (fenmo2d::Node* child : board->getLyStaticObj()->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child); layer && layer->getByName("node1"))
                found.push_back(layer);
        return found;
    }
};

TEST_F(CandyNormal, DataSelectsThePictureAndOutOfRangeDataShowsThePlainOne)
{
    GameCandyNormal* c = candy(0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getData(), 1) << "data 0 becomes 1";
    EXPECT_TRUE(shows(c->getPicture(), "candy_1_3_1.png"));
    struct Case
    {
        // Bad values come after good ones on purpose: 7 follows 4 and must give 1, so code that
        // merely ignored 7 and stayed at 4 would fail. The closing 3 shows that a good value still
        // works after bad ones.
        int asked, data;
    } cases[] = {{5, 5}, {2, 2}, {6, 6}, {4, 4}, {7, 1}, {0, 1}, {-3, 1}, {3, 3}};
    for (const Case& k : cases) {
        c->changeData(k.asked);
        EXPECT_EQ(c->getData(), k.data) << k.asked;
        EXPECT_TRUE(shows(c->getPicture(), "candy_1_3_" + std::to_string(k.data) + ".png")) << k.asked;
    }
}

TEST_F(CandyNormal, TheBoardsColourCountFollowsCreationAndCrush)
{
    CtlSpawnRate* spawn = CtlSpawnRate::getInstance();
    // Even rows hold 5 blue and 4 green candies, odd rows the reverse: 5 x 5 + 5 x 4 = 45 of each
    // colour.
    EXPECT_EQ(spawn->getNorColorNum(CANDY_COLOR_BLUE), 45);
    EXPECT_EQ(spawn->getNorColorNum(CANDY_COLOR_GREEN), 45);
    // The new candy goes on a cell that held a blue one, yet blue still ends at 45 - 1 = 44 below:
    // replacing a piece does not lower its colour's count, only a crush does.
    board->createCandy(cell(0, 0), static_cast<CANDY_TYPE>(16), CANDY_COLOR_RED, 1);
    EXPECT_EQ(spawn->getNorColorNum(CANDY_COLOR_RED), 1) << "a generic kind counts as a normal candy";
    // The second argument of beat set to true is the flight into a merge. Both ways of dying are
    // tried, one on a green and one on a blue candy, and each lowers its own colour by one.
    candy(1, 0)->beat(false, false);
    candy(2, 0)->beat(false, true);
    EXPECT_EQ(spawn->getNorColorNum(CANDY_COLOR_GREEN), 44);
    EXPECT_EQ(spawn->getNorColorNum(CANDY_COLOR_BLUE), 44);
}

TEST_F(CandyNormal, ACrushTellsTheColourAndTheCell)
{
    std::vector<s_beat_color_candy> heard;
    auto* listener = fenmo2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GameCandyNormal::kEventBeatColorCandy, [&](fenmo2d::EventCustom* e) {
            // The record is copied during the call, so the list does not depend on how long the
            // sender keeps its data.
            heard.push_back(*static_cast<s_beat_color_candy*>(e->getUserData()));
        });
    candy(3, 4)->beat(false, false);
    candy(4, 4)->beat(false, true);
    // The listener holds a reference to the local list, so it has to go before the function can
    // return. The ASSERT below may return early, which is why the removal stands in front of it.
    fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].num, 1);
    EXPECT_EQ(heard[0].color, CANDY_COLOR_GREEN);
    EXPECT_EQ(heard[0].pos, cell(3, 4));
    EXPECT_EQ(heard[1].color, CANDY_COLOR_BLUE);
    EXPECT_EQ(heard[1].pos, cell(4, 4));
}

TEST_F(CandyNormal, TheDeathEffectBurstsTheNodesOfItsStrength)
{
    struct Case
    {
        int strength;
        // An inclusive range of node numbers. All strengths live in one scene, and a burst must
        // show its own range and keep every other listed node hidden.
        int first, last; // the particle nodes shown
        float seconds;   // the timeline's length
    } cases[] = {{0, 1, 9, 0.7f}, {1, 11, 19, 0.55f}, {2, 21, 24, 0.4f}};
    const int allNodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24};
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        GameCandyNormal* piece = candy(x++, 2);
        // Read before the crush, because the pool is checked under this colour long after the
        // candy has died.
        const CANDY_COLOR colour = piece->getColor();
        CtlGamePool::getInstance()->createCandyNormalDieEfx(colour);
        // Counted after the create call, so it is the number the pool must come back to when the
        // effect is returned.
        const size_t pooled = CtlGamePool::getInstance()->normalDieEfxCount(colour);
        // The strength has to be set before beat, which chooses the nodes by it.
        piece->setDeadLowEfx(c.strength);
        piece->beat(false, false);
        std::vector<RIdezLayer*> shown = effects();
        // Exactly one layer also proves that the effect of the previous case has left.
        ASSERT_EQ(shown.size(), 1u);
        RIdezLayer* efx = shown[0];
        EXPECT_EQ(efx->getLocalZOrder(), GameCandyNormal::kDeadEfxZOrder);
        // x was already advanced when the candy was fetched, so its column is x - 1.
        EXPECT_EQ(efx->getPosition(), board->getGridPosition(cell(x - 1, 2)));
        // A short run lets the emitters produce something; the particle count is checked right
        // after.
        step(0.05f);
        for (int n : allNodes) {
            fenmo2d::ParticleSystemQuad* p = efx->getParticle("node" + std::to_string(n));
            ASSERT_NE(p, nullptr) << n;
            const bool mine = n >= c.first && n <= c.last;
            EXPECT_EQ(p->isVisible(), mine) << "node" << n;
            if (mine) {
                EXPECT_GT(p->getParticleCount(), 0) << "node" << n;
            }
        }
        // Given back to the pool of its colour once its timeline has run.
        step(c.seconds - 0.1f);
        // For strength 0 the clock stands at 0.05 + 0.6 = 0.65 s, just short of its 0.7 s, and the
        // effect must still be there. The next step reaches 0.8 s, when it must be gone.
        EXPECT_EQ(effects().size(), 1u);
        step(0.15f);
        EXPECT_TRUE(effects().empty());
        EXPECT_EQ(CtlGamePool::getInstance()->normalDieEfxCount(colour), pooled);
    }
}

TEST_F(CandyNormal, StrengthThreeShowsNothingAndOtherStrengthsGiveTheEffectBackAtOnce)
{
    GameCandyNormal* quiet = candy(5, 5);
    const CANDY_COLOR colour = quiet->getColor();
    CtlGamePool::getInstance()->createCandyNormalDieEfx(colour);
    const size_t pooled = CtlGamePool::getInstance()->normalDieEfxCount(colour);
    quiet->setDeadLowEfx(3);
    quiet->beat(false, false);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(CtlGamePool::getInstance()->normalDieEfxCount(colour), pooled);

    // This candy is blue like the first one (x + y is 12 and 10), so the count taken for the first
    // serves both.
    GameCandyNormal* odd = candy(7, 5);
    odd->setDeadLowEfx(9);
    odd->beat(false, false);
    // A strength without nodes still takes an effect out of the pool; a single frame later it is
    // back. Strength 3 differs in that it never touches the pool.
    EXPECT_EQ(CtlGamePool::getInstance()->normalDieEfxCount(odd->getColor()), pooled - 1);
    step(1.f / 32);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(CtlGamePool::getInstance()->normalDieEfxCount(odd->getColor()), pooled);
}

TEST_F(CandyNormal, ACandyFlyingIntoAMergeShrinksWithoutAnEffect)
{
    GameCandyNormal* piece = candy(6, 6);
    // Holds the candy past its removal from the tree, so that its parent can still be read at the
    // end.
    piece->retain();
    piece->beat(false, true);
    EXPECT_TRUE(piece->isCandyDead());
    EXPECT_TRUE(piece->isVisible());
    EXPECT_TRUE(effects().empty());
    step(0.3f);
    EXPECT_EQ(piece->getParent(), nullptr);
    piece->release();
}

TEST_F(CandyNormal, ALoneTapSoundsWrongAndWobbles)
{
    GameCandyNormal* piece = candy(4, 7);
    piece->candyShake();
    EXPECT_EQ(timesPlayed(GameCandyNormal::kShakeSound), 1);
    fenmo2d::Director::getInstance()->stepFrame(0.f); // the first frame shows the start
    // Squeeze to 0.9 in 0.015 s, then 20, 0, -20, 0 degrees at 0.03 s each, then back to 1.
    struct Sample
    {
        // Running totals of the phases: 0.015, then four times 0.03 up to 0.135, then 0.015 more.
        // Each sample sits on the end of a phase, where the values are exact and not in between.
        float t, scale, rotation;
    } samples[] = {{0.015f, 0.9f, 0.f},   {0.045f, 0.9f, 20.f}, {0.075f, 0.9f, 0.f},
                   {0.105f, 0.9f, -20.f}, {0.135f, 0.9f, 0.f},  {0.15f, 1.f, 0.f}};
    float now = 0.f;
    for (const Sample& s : samples) {
        // Advances by the gap between samples, for example 0.045 - 0.015 = 0.03 s.
        fenmo2d::Director::getInstance()->stepFrame(s.t - now);
        now = s.t;
        EXPECT_NEAR(piece->getScale(), s.scale, 0.01f) << s.t;
        EXPECT_NEAR(piece->getRotation(), s.rotation, 0.5f) << s.t;
    }
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0);
}

TEST_F(CandyNormal, TheHintRocksTheLitPictureUnderASweepingLight)
{
    GameCandyNormal* piece = candy(2, 8);
    // Set before the hint starts, since the lit picture's file name carries the data: the 5 in
    // candy_1_3_5_tip.png.
    piece->changeData(5);
    piece->tipAnim(0);
    fenmo2d::Director::getInstance()->stepFrame(0.f); // the first frame shows the start
    ens::ClightSprite* light = piece->getLight();
    ens::CnormalMappedSprite* tip = piece->getTipSprite();
    ASSERT_TRUE(light && tip);
    EXPECT_EQ(light->getParent(), piece);
    EXPECT_EQ(tip->getParent(), piece);
    EXPECT_EQ(light->getPosition(), Vec2(-50.f, 92.f));
    EXPECT_FLOAT_EQ(light->getZ(), 50.f);
    // The light is never drawn; it serves only as a moving position for the lit picture.
    EXPECT_FALSE(light->isVisible());
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(piece->getPicture()->isVisible());
    EXPECT_EQ(piece->getPngTipName(piece->getType(), piece->getColor(), 1), "candy_1_3_5_tip.png");
    EXPECT_EQ(piece->getPngTipName(piece->getType(), piece->getColor(), 0), "candy_1_3_tip.png");
    ASSERT_NE(tip->getNormalMap(), nullptr);
    EXPECT_FLOAT_EQ(tip->getMaterialAmbient().r, 0.5f);

    // The light: right 100 in 0.15 s, back, left 100, back, a 1.5 s rest; the picture rocks 20 degrees.
    step(0.15f, 0.0375f);
    // Started at x = -50, the light is at 50 after the first leg. At 0.45 s it has gone back and
    // on to -150. The last step covers the way back, the rest and the first leg of the next round,
    // which ends at 50 again. Frames of 0.0375 s divide a leg into four, so each check falls on
    // the end of a leg.
    EXPECT_NEAR(light->getPositionX(), 50.f, 1.f);
    EXPECT_NEAR(tip->getRotation(), 20.f, 0.5f);
    step(0.3f, 0.0375f);
    EXPECT_NEAR(light->getPositionX(), -150.f, 1.f);
    EXPECT_NEAR(tip->getRotation(), -20.f, 0.5f);
    step(0.15f + 1.5f + 0.15f, 0.0375f);
    EXPECT_NEAR(light->getPositionX(), 50.f, 1.f) << "and again";

    // A new hint replaces the lit picture and keeps the light.
    tip->retain();
    // The old lit picture was retained just before, because the new hint takes it out of the tree
    // and its parent is read afterwards.
    piece->tipAnim(0);
    EXPECT_NE(piece->getTipSprite(), tip);
    EXPECT_EQ(piece->getLight(), light);
    EXPECT_EQ(tip->getParent(), nullptr);
    tip->release();

    // Stopping hides the lit picture and the light and ends their actions, but both nodes stay
    // reachable through their getters.
    piece->tipAnimStop();
    EXPECT_TRUE(piece->getPicture()->isVisible());
    EXPECT_FALSE(piece->getTipSprite()->isVisible());
    EXPECT_FALSE(light->isVisible());
    EXPECT_EQ(light->getNumberOfRunningActions(), 0);
    EXPECT_EQ(piece->getTipSprite()->getNumberOfRunningActions(), 0);
}

TEST_F(CandyNormal, TheLitPictureSeesTheLightInItsOwnSpace)
{
    GameCandyNormal* piece = candy(3, 8);
    piece->tipAnim(0);
    ens::CnormalMappedSprite* tip = piece->getTipSprite();
    ens::ClightSprite* light = piece->getLight();
    ASSERT_TRUE(tip && light);
    float before[4], after[4];
    tip->lightPosInLocalSpace(before);
    // No frame has run since tipAnim, so the picture is not yet turned and a shift of 100 in the
    // parent is a shift of 100 along its own x axis. Height and depth must not move.
    light->setPositionX(light->getPositionX() + 100.f);
    tip->lightPosInLocalSpace(after);
    EXPECT_NEAR(after[0] - before[0], 100.f, 1e-3f);
    EXPECT_NEAR(after[1], before[1], 1e-3f);
    EXPECT_FLOAT_EQ(after[2], 50.f);
    EXPECT_FLOAT_EQ(after[3], 1.f);
    // Rotated a quarter turn clockwise, the sprite sees a light to its parent's right as above it.
    tip->stopAllActions();
    // The rocking action was stopped first, as it would otherwise write the rotation too.
    tip->setRotation(90.f);
    light->setPosition(Vec2(100.f, 0.f));
    float turned[4];
    tip->lightPosInLocalSpace(turned);
    // The sprite's own space starts at its lower left corner, so the centre is subtracted to get
    // the offset from the middle: (100, 0) in the parent becomes (0, 100).
    const fenmo2d::Vec2 centre(tip->getContentSize().width / 2, tip->getContentSize().height / 2);
    EXPECT_NEAR(turned[0] - centre.x, 0.f, 1e-2f);
    EXPECT_NEAR(turned[1] - centre.y, 100.f, 1e-2f);
    // Every lit picture shares the program of slot 0.
    GameCandyNormal* other = candy(4, 8);
    other->tipAnim(0);
    EXPECT_EQ(other->getTipSprite()->getProgram(), tip->getProgram());
    EXPECT_EQ(tip->getProgram(), game::getShaderGLProgram(0));
}

TEST_F(CandyNormal, NormalMapsByDataAndColour)
{
    struct Case
    {
        // With data 1 the colour picks the map. Data 2, 3, 5 and 6 pick their own map though the
        // candy is blue. Data 4 and a missing colour both end at the red map.
        CANDY_COLOR colour;
        int data;
        const char* map;
    } cases[] = {{CANDY_COLOR_RED, 1, "candy_red_normal.png"},
                 {CANDY_COLOR_YELLOW, 1, "candy_yellow_normal.png"},
                 {CANDY_COLOR_BLUE, 1, "candy_blue_normal.png"},
                 {CANDY_COLOR_GREEN, 1, "candy_green_normal.png"},
                 {CANDY_COLOR_PURPLE, 1, "candy_purple_normal.png"},
                 {CANDY_COLOR_ORANGE, 1, "candy_orange_normal.png"},
                 {CANDY_COLOR_BLUE, 2, "candy_h_normal.png"},
                 {CANDY_COLOR_BLUE, 3, "candy_v_normal.png"},
                 {CANDY_COLOR_BLUE, 5, "candy_bomb_normal.png"},
                 {CANDY_COLOR_BLUE, 6, "candy_rainbow_normal.png"},
                 {CANDY_COLOR_GREEN, 4, "candy_red_normal.png"},
                 {CANDY_COLOR_NONE, 1, "candy_red_normal.png"}};
    for (const Case& c : cases) {
        // The cast also shows that this generic kind is built as the same class as a normal candy.
        auto* piece = dynamic_cast<GameCandyNormal*>(
            board->createCandy(cell(0, 9), CANDY_TYPE_GENERIC_4, c.colour, c.data));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getPngNormalName(), c.map) << c.colour << "/" << c.data;
    }
}

TEST_F(CandyNormal, TheConversionLookLiftsTheCandyIntoItsGlow)
{
    GameCandyNormal* piece = candy(5, 3);
    fenmo2d::Sprite* picture = piece->getPicture();
    // The hint is started first so that the conversion has a lit picture to hide.
    piece->tipAnim(0);
    piece->setWaitForDeadForSpe();
    EXPECT_EQ(piece->getLocalZOrder(), GameCandyNormal::kConversionZOrder);
    auto* conversion = dynamic_cast<RIdezLayer*>(piece->getConversionNode());
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(conversion->getParent(), piece);
    // The picture is moved, not copied: the sprite fetched before the call now hangs under the
    // conversion's own node.
    EXPECT_EQ(picture->getParent(), conversion->getByName("candyNd"));
    EXPECT_FALSE(piece->getTipSprite()->isVisible());
    EXPECT_FALSE(piece->isWaitForDead()) << "not marked as waiting";
    ASSERT_NE(conversion->getAnimManager(), nullptr);
    EXPECT_STREQ(conversion->getAnimManager()->getRunningSequenceName(), "init");
    // Dead candies keep their look.
    GameCandyNormal* gone = candy(6, 3);
    gone->beat(false, false);
    gone->setWaitForDeadForSpe();
    EXPECT_EQ(gone->getConversionNode(), nullptr);
}

} // namespace
