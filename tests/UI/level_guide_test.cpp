// The tutorial of the early levels on the level screen: its step laid over
// the level when the first drop has ended, taking the taps beside its button,
// closed by one tap on its button,
// which ends the tutorial and arms the idle hint anew; none on other levels;
// a step file without its button or that does not load; a level left half
// way through its tutorial; init twice; the record and booster look-ups.
#include <string>
#include <vector>

#include "CtlCandyIdel.h"
#include "CtlGameGuide.h"
#include "CtlGameLoop.h"
#include "CtlTileMap.h"
#include "RIdezBtn.h"
#include "base/EventListenerCustom.h"
#include "level_screen_fixture.h"
#include "platform/FileUtils.h"

namespace {

using fenmo2d::Node;
using fenmo2d::Vec2;
using level_screen_test::LevelScreenTest;

constexpr const char* kStartEvent = "EVENT_GAME_START";

class LevelGuide : public LevelScreenTest
{
  protected:
    void SetUp() override
    {
        LevelScreenTest::SetUp();
        startListener = fenmo2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            kStartEvent, [this](fenmo2d::EventCustom*) { started = true; });
    }
    void TearDown() override
    {
        if (startListener)
            fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(startListener);
        startListener = nullptr;
        LevelScreenTest::TearDown();
    }

    // The level screen of that level id entered (a level of our own under that id).
    void enter(int lvId)
    {
        game::_lvId = lvId;
        started = false;
        setLevelLines("moves 20\ngoal red 3");
        ASSERT_NE(enterLevelScene(), nullptr);
    }
    // Frames until the level's first drop has ended.
    void waitForStart()
    {
        for (int frame = 0; !started && frame < 64 * 20; ++frame)
            step(1.f / 64.f);
        ASSERT_TRUE(started) << "the first drop of level " << game::_lvId << " did not end";
    }
    void enterUntilStart(int lvId)
    {
        enter(lvId);
        waitForStart();
    }

    static CtlGameGuide* guide() { return CtlGameGuide::getInstance(); }

    // The level layer's children that hold a tutorial button.
    std::vector<RIdezLayer*> stepsShown() const
    {
        std::vector<RIdezLayer*> steps;
        if (!lyGame) return steps;
        for (Node* child : lyGame->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child))
                if (layer->getByName(CtlGameGuide::kButton)) steps.push_back(layer);
        return steps;
    }

    // A tap released on the step's button and its 0.1 s until the click.
    static void tapButton(RIdezLayer* step)
    {
        auto* button = dynamic_cast<RIdezBtn*>(step->getByName(CtlGameGuide::kButton));
        ASSERT_NE(button, nullptr);
        button->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        BoardTest::step(0.15f);
    }

    static std::string title(RIdezLayer* step)
    {
        fenmo2d::Label* label = step ? step->getLabel("title") : nullptr;
        return label ? label->getString() : "<none>";
    }

    fenmo2d::EventListenerCustom* startListener = nullptr;
    bool started = false;
};

TEST_F(LevelGuide, TheFirstDropsEndShowsTheLevelsStepAndOneTapEndsTheTutorial)
{
    // The titles written in the four step files.
    const struct
    {
        int level;
        const char* file;
        const char* title;
    } cases[] = {{1, "guide_candy_normal.scenova", "Crush Candies!"},
                 {3, "guide_candy_hor.scenova", "Striped Candy!"},
                 {7, "guide_candy_bomb.scenova", "Candy Bomb!"},
                 {9, "guide_candy_killall.scenova", "Colour Bomb!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        clear();
        enter(c.level);
        // Before the first drop has ended the tutorial only listens.
        EXPECT_TRUE(guide()->isListening());
        EXPECT_TRUE(stepsShown().empty());
        waitForStart();

        // The step lies over the level, drawn last.
        const std::vector<RIdezLayer*> steps = stepsShown();
        ASSERT_EQ(steps.size(), 1u);
        RIdezLayer* shown = steps.front();
        EXPECT_EQ(shown, lyGame->getChildren().back());
        EXPECT_EQ(guide()->getStep(), shown);
        EXPECT_EQ(title(shown), c.title);
        EXPECT_EQ(count("新手a_next _guideIndex = 0"), 1);
        EXPECT_EQ(count("新手引导开始 level = " + std::to_string(c.level)), 1);
        EXPECT_EQ(count(std::string("新手b_next _guideIndex = 1, ") + c.file), 1);

        // The hint armed by the first drop's end would show 3 s after it; the
        // tap 2 s after that end arms it anew.
        CtlCandyIdel* idle = CtlCandyIdel::getInstance();
        EXPECT_TRUE(idle->isTipArmed());
        step(2.f);
        EXPECT_TRUE(idle->getTipCells().empty());
        // The step takes a tap beside its button: the board under it sees none.
        CtlTileMap* board = game::_ctlTileMap;
        const fenmo2d::Vec2 middle =
            board->getLyTouch()->convertToWorldSpace(board->getGridPosition(fenmo2d::Vec2(4.f, 5.f)));
        touchPoint(0, middle);
        touchPoint(2, middle);
        EXPECT_EQ(count("pox1"), 0);
        EXPECT_EQ(count("交换流程开始!"), 0);
        tapButton(shown);
        EXPECT_TRUE(stepsShown().empty());
        EXPECT_EQ(guide()->getStep(), nullptr);
        EXPECT_FALSE(guide()->isListening());
        EXPECT_EQ(count("新手c_next _guideIndex = 1"), 1);
        EXPECT_EQ(count("新手a_next _guideIndex = 1"), 1);
        EXPECT_EQ(count("新手引导结束 level = " + std::to_string(c.level)), 1);
        EXPECT_TRUE(idle->isTipArmed());
        EXPECT_TRUE(game::_ctlTileMap->isScheduled(CtlCandyIdel::kTipKey));
        step(1.5f); // 3.65 s after the first arming
        EXPECT_TRUE(idle->getTipCells().empty()) << "the hint kept its first wait";
        step(1.6f); // 3.1 s after the tap's
        EXPECT_FALSE(idle->getTipCells().empty()) << "no hint 3 s after the tutorial ended";

        // A later start event finds no listener.
        dispatch(kStartEvent);
        EXPECT_TRUE(stepsShown().empty());
        EXPECT_EQ(count("新手a_next"), 2);
        leaveLevel();
    }
}

TEST_F(LevelGuide, LevelsWithoutATutorialRegisterAndShowNothing)
{
    for (int level : {2, 4, 10}) {
        SCOPED_TRACE(level);
        enterUntilStart(level);
        EXPECT_EQ(guide()->getGuide(), nullptr);
        EXPECT_FALSE(guide()->isListening());
        dispatch(kStartEvent);
        EXPECT_TRUE(stepsShown().empty());
        EXPECT_EQ(count("新手"), 0);
        leaveLevel();
    }
}

TEST_F(LevelGuide, ALevelLeftHalfWayLeavesNoListenerForTheNextLevel)
{
    const struct
    {
        int first;
        bool leaveWithStepShown;
        int second;
        const char* secondTitle; // nullptr: no tutorial on the second level
    } cases[] = {{1, false, 3, "Striped Candy!"},
                 {1, true, 3, "Striped Candy!"},
                 {7, true, 2, nullptr},
                 {9, false, 2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) +
                     (c.leaveWithStepShown ? " with its step" : " before its step") + ", then " +
                     std::to_string(c.second));
        if (c.leaveWithStepShown) {
            enterUntilStart(c.first);
            ASSERT_EQ(stepsShown().size(), 1u);
        } else {
            enter(c.first);
            EXPECT_TRUE(guide()->isListening());
        }
        leaveLevel();
        EXPECT_FALSE(guide()->isListening());
        EXPECT_EQ(guide()->getStep(), nullptr);

        clear();
        enterUntilStart(c.second);
        // One listener: the start event ran next() once.
        EXPECT_EQ(count("新手a_next"), c.secondTitle ? 1 : 0);
        const std::vector<RIdezLayer*> steps = stepsShown();
        if (c.secondTitle) {
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_EQ(title(steps.front()), c.secondTitle);
            tapButton(steps.front());
            EXPECT_EQ(count("新手引导结束 level = " + std::to_string(c.second)), 1);
        } else {
            EXPECT_TRUE(steps.empty());
            EXPECT_EQ(count("新手"), 0);
        }
        leaveLevel();
    }
}

TEST_F(LevelGuide, InitTwiceListensOnce)
{
    enter(3);
    guide()->init();
    guide()->init();
    waitForStart();
    EXPECT_EQ(count("新手a_next"), 1);
    ASSERT_EQ(stepsShown().size(), 1u);
    tapButton(stepsShown().front());
    EXPECT_EQ(count("新手引导结束 level = 3"), 1);
    EXPECT_FALSE(guide()->isListening());
}

TEST_F(LevelGuide, AStepThatCannotBeClosedOrReadEndsTheTutorialUnshown)
{
    // Fixture files found after the package's.
    fenmo2d::FileUtils::getInstance()->addSearchPath(PLUMORA_UI_SCENES, false);
    const struct
    {
        const char* file;
        const char* why;
    } cases[] = {{"guide_no_button.scenova", "has no button callbackBtn"},
                 {"guide_plain_button.scenova", "has no button callbackBtn"}, // a node, not a button
                 {"guide_not_there.scenova", "does not load"}};
    enterUntilStart(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clear();
        const s_guide_lv_infos record{2, "EVENT_TEST_GUIDE", {{0, c.file}}};
        guide()->start(&record);
        dispatch("EVENT_TEST_GUIDE");
        EXPECT_TRUE(stepsShown().empty());
        EXPECT_EQ(guide()->getStep(), nullptr);
        EXPECT_EQ(
            count(std::string("CtlGameGuide: the step ") + c.file + " " + c.why + "; the tutorial ends"), 1);
        EXPECT_EQ(count("新手引导结束 level = 2"), 1);
        EXPECT_FALSE(guide()->isListening());
        EXPECT_TRUE(CtlCandyIdel::getInstance()->isTipArmed());
        guide()->leaveLevel();
    }
}

TEST_F(LevelGuide, ARecordWithTwoStepsShowsThemInTurn)
{
    enterUntilStart(2);
    const s_guide_lv_infos record{
        2, "EVENT_TEST_GUIDE", {{0, "guide_candy_hv.scenova"}, {0, "guide_candy_rainbow_hv.scenova"}}};
    guide()->start(&record);
    dispatch("EVENT_TEST_GUIDE");
    ASSERT_EQ(stepsShown().size(), 1u);
    EXPECT_EQ(title(stepsShown().front()), "Cross Blast!");
    tapButton(stepsShown().front());
    // The button showed the second step, then removed its own.
    ASSERT_EQ(stepsShown().size(), 1u);
    EXPECT_EQ(title(stepsShown().front()), "Super Combo!");
    EXPECT_EQ(count("新手引导结束"), 0);
    EXPECT_TRUE(guide()->isListening());
    tapButton(stepsShown().front());
    EXPECT_TRUE(stepsShown().empty());
    EXPECT_EQ(count("新手引导结束 level = 2"), 1);
    EXPECT_EQ(count("新手c_next _guideIndex = 1"), 1);
    EXPECT_EQ(count("新手c_next _guideIndex = 2"), 1);
    guide()->leaveLevel();
}

TEST_F(LevelGuide, EveryStepFileHasItsButtonAndItsTextOnTheScreen)
{
    std::vector<std::string> files = {CANDY_HV_GUIDE[0].ccbi, CANDY_RAINBOWHV_GUIDE[0].ccbi};
    for (const auto* records : {&GAME_GUIDE_INFO, &BOOST_GUIDE_INFO})
        for (const s_guide_lv_infos& record : *records)
            for (const s_guide_ccbi& s : record.steps)
                files.push_back(s.ccbi);
    ASSERT_EQ(files.size(), 17u);
    const fenmo2d::Rect screen(0.f, 0.f, kDesignWidth, kDesignHeight);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto* layer = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        step(layer->iAnimTime("in") + 0.05f);
        auto* button = dynamic_cast<RIdezBtn*>(layer->getByName(CtlGameGuide::kButton));
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->getByName(RIdezBtn::kButtonMember), nullptr);
        for (const char* member : {"title", "text1", "text2"}) {
            fenmo2d::Label* label = layer->getLabel(member);
            ASSERT_NE(label, nullptr) << member;
            EXPECT_FALSE(label->getString().empty()) << member;
            const fenmo2d::Rect box = fenmo2d::RectApplyTransform(
                fenmo2d::Rect(Vec2::ZERO, label->getContentSize()), label->getNodeToWorldTransform());
            EXPECT_TRUE(screen.containsPoint(Vec2(box.getMinX(), box.getMinY())) &&
                        screen.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
                << member << " " << label->getString();
        }
        EXPECT_EQ(assertionLines(), 0);
        layer->removeFromParent();
    }
}

TEST(GuideLookup, TheLastOfSeveralRecordsOfAnIdIsTaken)
{
    const std::vector<s_guide_lv_infos> records = {{5, "A", {{0, "first.scenova"}}},
                                                   {6, "B", {{0, "other.scenova"}}},
                                                   {5, "C", {{0, "second.scenova"}}}};
    const s_guide_lv_infos* found = CtlGameGuide::findIn(records, 5);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->event, "C");
    EXPECT_EQ(found, &records[2]);
    EXPECT_EQ(CtlGameGuide::findIn(records, 6), &records[1]);
    EXPECT_EQ(CtlGameGuide::findIn(records, 7), nullptr);
    EXPECT_EQ(CtlGameGuide::findIn({}, 5), nullptr);
}

TEST(GuideLookup, BoosterTutorialsByKind)
{
    const struct
    {
        int kind;
        const char* file; // nullptr: no tutorial
    } cases[] = {{3, "guide_boost_1_fork.scenova"},    {4, "guide_boost_1_glove.scenova"},
                 {5, "guide_boost_2_straw.scenova"},   {7, "guide_boost_2_hor.scenova"},
                 {8, "guide_boost_2_ver.scenova"},     {10, "guide_boost_2_cherry.scenova"},
                 {11, "guide_boost_2_xcross.scenova"}, {13, "guide_boost_1_hor.scenova"},
                 {14, "guide_boost_1_ver.scenova"},    {15, "guide_boost_1_boom.scenova"},
                 {16, "guide_boost_2_reroll.scenova"}, {6, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const s_guide_lv_infos* found = CtlGameGuide::findBoostGuide(c.kind);
        if (!c.file) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id, c.kind);
        EXPECT_EQ(found->event, "EVENT_GAME_START_BOOSTGUIDE");
        ASSERT_EQ(found->steps.size(), 1u);
        EXPECT_EQ(found->steps[0].ccbi, c.file);
    }
    for (int level : {1, 3, 7, 9})
        EXPECT_NE(CtlGameGuide::findGuide(level), nullptr) << level;
    EXPECT_EQ(CtlGameGuide::findGuide(2), nullptr);
}

TEST_F(LevelGuide, ABoosterTutorialStartsOnItsOwnEvent)
{
    enterUntilStart(2);
    guide()->boostGuide(6); // no tutorial
    EXPECT_FALSE(guide()->isListening());
    guide()->boostGuide(16);
    EXPECT_TRUE(guide()->isListening());
    dispatch(kStartEvent);
    EXPECT_TRUE(stepsShown().empty());
    dispatch("EVENT_GAME_START_BOOSTGUIDE");
    ASSERT_EQ(stepsShown().size(), 1u);
    EXPECT_EQ(title(stepsShown().front()), "Shuffle");
    tapButton(stepsShown().front());
    EXPECT_TRUE(stepsShown().empty());
    EXPECT_FALSE(guide()->isListening());
}

} // namespace
