// A booster button's course: given its booster, selected (show copy, sound,
// board targeting), completed when "boost in" ends, used, cancelled on its
// copy, refused on a cell it does not take; a count of 0 and the clock
// booster without a clock; taps on other buttons while one is selected.
#include "boost_fixture.h"

namespace {

using namespace boost_test;

class BoostSelect : public BoostTest
{
  protected:
    // The frame of the "icon" sprite of a booster art layer.
    static fenmo2d::SpriteFrame* iconOf(Node* art)
    {
        auto* layer = dynamic_cast<RIdezLayer*>(art);
        fenmo2d::Sprite* icon = layer ? layer->getSprite("icon") : nullptr;
        return icon ? icon->getSpriteFrame() : nullptr;
    }
    static fenmo2d::SpriteFrame* frame(const char* name)
    {
        return fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

TEST_F(BoostSelect, TheArtOfAKindAndTheCountShown)
{
    struct Case
    {
        int kind;
        int count;
        const char* icon;
        const char* timeline;
    };
    const Case cases[] = {
        {BOOST_KIND_2_FORK, 2, "boost_icon_single.png", IG_Boost::kGetBoost},
        {BOOST_KIND_2_GLOVE, 1, "boost_icon_change.png", IG_Boost::kGetBoost},
        {BOOST_KIND_2_REROLL, 0, "boost_icon_reroll.png", IG_Boost::kNoBoost},
        {20, 3, "boost_icon_xcross.png", IG_Boost::kGetBoost},
        {-1, 1, "boost_icon_xcross.png", IG_Boost::kGetBoost},
    };
    ASSERT_TRUE(startLevel());
    for (const Case& c : cases) {
        IG_Boost* button = give(c.kind, c.count);
        EXPECT_EQ(iconOf(button->getBoostOutNd()), frame(c.icon)) << c.kind;
        EXPECT_EQ(button->getBoostNd()->getChildrenCount(), 1u) << "the art replaces the earlier one";
        EXPECT_EQ(button->getLabel("lbNum")->getString(), std::to_string(c.count));
        EXPECT_FALSE(button->getByName("imgIcon")->isVisible());
        EXPECT_EQ(running(button), c.timeline) << c.kind;
    }
    // The type changers show their special's own art.
    IG_Boost* button = give(BOOST_KIND_1_VER);
    auto* art = dynamic_cast<RIdezLayer*>(button->getBoostOutNd());
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->getSprite("body")->getSpriteFrame(), frame("candy_spe_v.png"));
}

struct SelectCase
{
    int kind;
    int stateAtTap;    // the board's touch state right after the tap
    int stateSelected; // once "boost in" ended
    float spentAfter;  // seconds after "boost in" until the use is spent; < 0: not by itself
};

constexpr float kChange = 1.1f; // "1" of the booster candy effect
const SelectCase kSelectCases[] = {
    {0, 1, 1, -1.f},    {1, 1, 1, -1.f},    {2, 1, 1, -1.f},    {3, 2, 2, -1.f},  {4, 1, 2, -1.f},
    {5, 2, 2, -1.f},    {7, 2, 2, -1.f},    {8, 2, 2, -1.f},    {9, 1, 1, -1.f},  {10, 2, 2, -1.f},
    {11, 2, 2, -1.f},   {12, 1, 1, -1.f},   {13, 1, 1, kChange}, {14, 1, 1, kChange}, {15, 1, 1, kChange},
    {16, 1, 1, 3.77f},  {17, 1, 1, -1.f},   {20, 1, 1, -1.f},
};

// One kind per test: each plays its own level through selection and completion.
class BoostSelectKind : public BoostTest, public ::testing::WithParamInterface<SelectCase>
{
  protected:
    int rerolls_ = 0;
};

TEST_P(BoostSelectKind, ThroughSelectionAndCompletion)
{
    const SelectCase& c = GetParam();
    ASSERT_TRUE(startLevel());
    LevelLinks::fakes().startReroll = [this] { ++rerolls_; };
    IG_Boost* button = give(c.kind);
    const int selectSounds = timesPlayed(IG_Boost::kSelectSound);
    tapButton(button);
    EXPECT_TRUE(button->isSelect());
    EXPECT_TRUE(game::_boostClickDisable);
    EXPECT_EQ(timesPlayed(IG_Boost::kSelectSound), selectSounds + 1);
    ASSERT_NE(button->getCopy(), nullptr);
    EXPECT_EQ(button->getCopy()->getParent(), lyGame->getForkBoostNode());
    EXPECT_EQ(button->getCopy()->getCopiedButton(), button);
    EXPECT_EQ(running(button->getCopy()), IG_Boost::kUseBoost);
    EXPECT_EQ(tiles_->getState(), c.stateAtTap);
    EXPECT_EQ(running(lyGame), IG_Boost::kBoostIn);

    const float in = lyGame->iAnimTime(IG_Boost::kBoostIn);
    step(in + 0.02f);
    EXPECT_EQ(tiles_->getState(), c.stateSelected);
    if (c.spentAfter < 0.f) {
        step(1.5f);
        EXPECT_TRUE(button->isSelect());
        EXPECT_EQ(button->getCount(), 1);
        EXPECT_NE(button->getCopy(), nullptr);
    } else {
        EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
        step(c.spentAfter - 0.08f);
        EXPECT_EQ(button->getCount(), 1) << "not spent yet";
        EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
        step(0.1f);
        EXPECT_EQ(button->getCount(), 0);
        EXPECT_FALSE(button->isSelect());
        EXPECT_EQ(button->getCopy(), nullptr);
        EXPECT_FALSE(inputHeldBy(CtlGameInput::kBoostUse));
        EXPECT_FALSE(game::_boostClickDisable);
        EXPECT_EQ(running(button), IG_Boost::kNoBoost);
        EXPECT_TRUE(button->getByName("imgIcon")->isVisible());
    }
    EXPECT_EQ(rerolls_, c.kind == BOOST_KIND_2_REROLL ? 1 : 0);
    leaveLevel();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BoostSelectKind, ::testing::ValuesIn(kSelectCases),
                         [](const ::testing::TestParamInfo<SelectCase>& info) {
                             return "kind" + std::to_string(info.param.kind);
                         });

TEST_F(BoostSelect, ACountOfZeroOrAClockBoosterWithoutClockOnlyMarksTheButton)
{
    struct Case
    {
        int kind;
        int count;
        bool clockOnBoard;
        bool proceeds;
    };
    const Case cases[] = {
        {BOOST_KIND_2_FORK, 0, false, false},  {BOOST_KIND_2_REROLL, 0, false, false},
        {BOOST_KIND_2_CLOCK, 1, false, false}, {BOOST_KIND_2_CLOCK, 1, true, true},
        {BOOST_KIND_2_CLOCK, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.count);
        ASSERT_TRUE(startLevel(c.clockOnBoard ? with(mixedPieces(), 6, 7, "Cg9") : mixedPieces()));
        IG_Boost* button = give(c.kind, c.count);
        const int sounds = timesPlayed(IG_Boost::kSelectSound);
        tapButton(button);
        EXPECT_TRUE(button->isSelect());
        EXPECT_EQ(button->getCopy() != nullptr, c.proceeds);
        EXPECT_EQ(timesPlayed(IG_Boost::kSelectSound) - sounds, c.proceeds ? 1 : 0);
        EXPECT_EQ(game::_boostClickDisable, c.proceeds);
        EXPECT_EQ(tiles_->getState(), 1);
        // Taps on it are ignored while it stays marked.
        tapButton(button);
        EXPECT_TRUE(button->isSelect());
        leaveLevel();
    }
}

TEST_F(BoostSelect, TappingTheCopyCancelsUnlessATargetIsBeingTaken)
{
    ASSERT_TRUE(startLevel(with(mixedPieces(), 2, 5, "F1")));
    IG_Boost* fork = select(BOOST_KIND_2_FORK, 2);
    IG_Boost* copy = fork->getCopy();
    ASSERT_NE(copy, nullptr);
    // A release on the falling collectable is refused: still selected, and the copy cancels again.
    tapCell(cell(2, 5));
    EXPECT_TRUE(fork->isSelect());
    EXPECT_FALSE(fork->getDisableBoostTap());
    EXPECT_FALSE(inputHeldBy(CtlGameInput::kBoostUse));
    // While a press is held the copy does not cancel.
    touch(0, cell(4, 4));
    EXPECT_TRUE(fork->getDisableBoostTap());
    tapButton(copy);
    EXPECT_TRUE(fork->isSelect());
    fork->setDisableBoostTap(false);

    tapButton(copy);
    EXPECT_FALSE(fork->isSelect());
    EXPECT_EQ(fork->getCount(), 2);
    EXPECT_EQ(fork->getCopy(), nullptr);
    EXPECT_EQ(timesPlayed(IG_Boost::kUnselectSound), 1);
    EXPECT_EQ(tiles_->getState(), 1);
    EXPECT_EQ(running(lyGame), IG_Boost::kBoostOut);
    step(lyGame->iAnimTime(IG_Boost::kBoostOut) + 0.05f);
    EXPECT_FALSE(game::_boostClickDisable);
    EXPECT_EQ(lyGame->getForkBoostNode()->getChildrenCount(), 0u);
    // It can be selected again.
    select(BOOST_KIND_2_FORK, 2);
    EXPECT_TRUE(fork->isSelect());
}

TEST_F(BoostSelect, WhileOneIsSelectedOtherButtonsIgnoreTaps)
{
    ASSERT_TRUE(startLevel());
    IG_Boost* fork = select(BOOST_KIND_2_FORK);
    IG_Boost* other = bar->getBoostArray()[1];
    other->initWithName(BOOST_KIND_2_CHERRY, 1);
    other->setVisible(true);
    tapButton(other);
    EXPECT_FALSE(other->isSelect());
    EXPECT_TRUE(fork->isSelect());
    // Disabled buttons and a running crush effect ignore taps too; a locked input refuses with its log line.
    fork->boostUnselect();
    game::_boostClickDisable = false;
    other->setEnable(false);
    tapButton(other);
    EXPECT_FALSE(other->isSelect());
    other->setEnable(true);
    CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kReroll);
    tapButton(other);
    EXPECT_FALSE(other->isSelect());
    EXPECT_EQ(count("input forbidden!"), 1);
    CtlGameInput::getInstance()->enableInput(true, CtlGameInput::kReroll);
    tapButton(other);
    EXPECT_TRUE(other->isSelect());
}

TEST_F(BoostSelect, AUseCountsDownAndTheButtonCanBeUsedAgainAfterTheTurn)
{
    ASSERT_TRUE(startLevel());
    IG_Boost* fork = select(BOOST_KIND_2_FORK, 2);
    tapCell(cell(4, 4));
    EXPECT_EQ(fork->getCount(), 1) << "the fork is spent at once";
    EXPECT_EQ(fork->getLabel("lbNum")->getString(), "1");
    EXPECT_FALSE(fork->isSelect());
    EXPECT_EQ(tiles_->getState(), 1);
    ASSERT_TRUE(waitIdle(8.f));
    EXPECT_EQ(boosterTurns(), 1);
    tapButton(fork);
    EXPECT_TRUE(fork->isSelect());
    EXPECT_NE(fork->getCopy(), nullptr);
}

TEST_F(BoostSelect, TheReplaySelectsWithoutCopyAndAppliesTheRecordedCell)
{
    ASSERT_TRUE(startLevel());
    IG_Boost* first = bar->getBoostArray()[0];
    first->initWithName(BOOST_KIND_2_FORK, 1);
    // The recorded value 2 picks the first button; 0.2 s later the cell is applied.
    LevelLinks::replayBoost(cell(3, 3), 2);
    EXPECT_TRUE(first->isSelect());
    EXPECT_EQ(first->getCopy(), nullptr);
    EXPECT_EQ(running(first), IG_Boost::kUseBoost);
    EXPECT_EQ(timesPlayed(IG_Boost::kSelectSound), 1);
    step(0.25f);
    EXPECT_EQ(first->getCount(), 0);
    EXPECT_TRUE(inputHeldBy(CtlGameInput::kBoostUse));
    step(1.4f);
    EXPECT_EQ(boosterTurns(), 1);
    ASSERT_TRUE(waitIdle(8.f));
    // A second replayed selection of a selected button deselects it.
    first->initWithName(BOOST_KIND_2_FORK, 1);
    first->playBoostSelected();
    first->playBoostSelected();
    EXPECT_FALSE(first->isSelect());
    EXPECT_EQ(timesPlayed(IG_Boost::kUnselectSound), 1);
}

} // namespace
