// The timed gift bag of the level scene: which levels get a gift, the
// countdown on the bar, the taps that do nothing, the reveal and its hand-over
// to the booster bar's next free slot, the reveal taking every touch over the
// board, the replayed opening, and the objects
// that go while the countdown, the reveal or the replay still point at them.
#include <filesystem>

#include "2d/ProgressTimer.h"
#include "CtlGameGiftBag.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "IG_BoostGiftBag.h"
#include "LyBoostColorShow.h"
#include "PlayerData.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "boost_fixture.h"
#include "platform/JniHelper.h"
#include "renderer/Renderer.h"

namespace {

using namespace boost_test;
using fenmo2d::JniHelper;
using fenmo2d::JniValue;

constexpr auto kTap = fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE;

class GiftBag : public BoostTest
{
  protected:
    void TearDown() override
    {
        JniHelper::unregisterStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z");
        CtlGameGiftBag::getInstance()->setEnable(true);
        BoostTest::TearDown();
    }

    static void setNetwork(bool on)
    {
        JniHelper::registerStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z",
                                        [on](const std::vector<JniValue>&) -> JniValue { return on; });
    }

    // Level `level` (fixed pieces without a group) entered with the highest level `maxLevel`
    // and these boosters brought in; the gift bag the player sees, if any.
    IG_BoostGiftBag* enter(int maxLevel, int level = 2, std::vector<s_boost_cfg> brought = {})
    {
        setMaxLevel(maxLevel);
        game::_lvId = level;
        game::_boostCandyFreeArray = std::move(brought);
        LevelLinks::fakes().startReroll = [] {};
        setLevelLines("moves 20\ngoal red 50", board_test::filled("o"), mixedPieces());
        if (!enterLevelScene()) return nullptr;
        bar = game::_igBoostBar;
        tiles_ = game::_ctlTileMap;
        return lyGame->getShownGiftBag();
    }
    // Frames until the bag may be opened; false after 15 s.
    static bool waitReady(IG_BoostGiftBag* bag)
    {
        for (float t = 0.f; t < 15.f; t += 1.f / 64.f) {
            if (bag->isReady()) return true;
            step(1.f / 64.f);
        }
        return false;
    }
    // Level 2 entered by a player past level 16, its bag full and tapped: the reveal it shows.
    LyBoostColorShow* openReveal()
    {
        setNetwork(true);
        IG_BoostGiftBag* bag = enter(17);
        EXPECT_NE(bag, nullptr);
        if (!bag || !waitReady(bag) || !waitIdle(5.f)) return nullptr;
        bag->onBoostTapped(nullptr, kTap);
        return reveal();
    }
    LyBoostColorShow* reveal() const
    {
        LyBoostColorShow* popup = nullptr;
        for (Node* child : lyGame->getChildren())
            if (auto* p = dynamic_cast<LyBoostColorShow*>(child)) popup = p;
        return popup;
    }
    // The network notices on the running scene.
    int networkNotices() const
    {
        int n = 0;
        for (Node* child : fenmo2d::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child))
                n += layer->getByName("toast") && layer->getByName("icon") &&
                     !dynamic_cast<DavGameLayer*>(layer);
        return n;
    }
    static void clickOk(LyBoostColorShow* popup)
    {
        ASSERT_NE(popup, nullptr);
        popup->getOkButton()->OnClickCCBButton(nullptr, kTap);
        step(0.15f);
    }
    static bool shown(Node* node)
    {
        for (Node* n = node; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return node != nullptr;
    }
    const s_boost_cfg& gift() const { return CtlGameGiftBag::getInstance()->getBoostGiftArray().front(); }
};

TEST_F(GiftBag, TheGiftComesOnceTheHighestLevelIsPastSixteen)
{
    struct Case
    {
        int maxLevel;
        int level;
        bool gift;
    };
    const Case cases[] = {
        {16, 2, false}, {16, 16, false}, {17, 17, true}, {17, 2, true}, {40, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("highest " + std::to_string(c.maxLevel) + ", level " + std::to_string(c.level));
        IG_BoostGiftBag* bag = enter(c.maxLevel, c.level);
        ASSERT_NE(lyGame, nullptr);
        Node* placeholder = lyGame->getBoostGiftBag();
        EXPECT_FALSE(placeholder->isVisible());
        EXPECT_EQ(CtlGameGiftBag::getInstance()->getBoostGiftArray().size(), c.gift ? 1u : 0u);
        EXPECT_EQ(tiles_->isScheduled(CtlGameGiftBag::kScheduleKey), c.gift);
        EXPECT_EQ(bag != nullptr, c.gift);
        if (bag) {
            EXPECT_EQ(bag->getParent(), placeholder->getParent());
            EXPECT_EQ(bag->getPosition(), placeholder->getPosition());
            EXPECT_TRUE(shown(bag));
            EXPECT_EQ(CtlGameGiftBag::getInstance()->getSurplusTime(), 10);
        }
        EXPECT_EQ(assertionLines(), 0) << joined();
        leaveLevel();
    }
}

TEST_F(GiftBag, TheBarFillsOverTenSecondsAndTheBagOpens)
{
    IG_BoostGiftBag* bag = enter(17);
    ASSERT_NE(bag, nullptr);
    struct Second
    {
        const char* label;
        float percent;
    };
    const Second seconds[] = {{"10s", 10}, {"9s", 20}, {"8s", 30}, {"7s", 40}, {"6s", 50},
                              {"5s", 60},  {"4s", 70}, {"3s", 80}, {"2s", 90}, {"1s", 100}};
    fenmo2d::ProgressTimer* timer = bag->getProgressBar();
    ASSERT_NE(timer, nullptr);
    float previousY = -1e9f;
    step(0.5f);
    for (const Second& s : seconds) {
        SCOPED_TRACE(s.label);
        ASSERT_NE(bag->getTimeLabel(), nullptr);
        EXPECT_EQ(bag->getTimeLabel()->getString(), s.label);
        EXPECT_FLOAT_EQ(bag->getBarPercent(), s.percent);
        // Half way through the second's fill.
        EXPECT_GT(timer->getPercentage(), s.percent - 10.f);
        EXPECT_LT(timer->getPercentage(), s.percent);
        // The label rides up with the bar.
        EXPECT_GT(bag->getTimeLabel()->getPositionY(), previousY);
        previousY = bag->getTimeLabel()->getPositionY();
        EXPECT_FALSE(bag->isReady());
        if (s.percent < 100.f) {
            step(1.f);
            continue;
        }
        // At the end of the last second the label stands on the full bar's top, less 5.
        step(0.45f);
        EXPECT_NEAR(bag->getTimeLabel()->getPositionY(),
                    timer->getPositionY() + 0.5f * timer->getContentSize().height - 5.f, 1.f);
        step(0.55f);
    }
    // The tenth second is over: the label has gone and the bag opens.
    EXPECT_EQ(bag->getTimeLabel(), nullptr);
    EXPECT_EQ(bag->getLabel("lbTime"), nullptr);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
    EXPECT_EQ(running(bag), "finish");
    EXPECT_FALSE(tiles_->isScheduled(CtlGameGiftBag::kScheduleKey));
    EXPECT_EQ(CtlGameGiftBag::getInstance()->getSurplusTime(), 0);
    step(bag->iAnimTime("finish"));
    EXPECT_TRUE(bag->isReady());
    EXPECT_EQ(running(bag), "ready");
    step(5.f);
    EXPECT_EQ(CtlGameGiftBag::getInstance()->getSurplusTime(), 0);
}

TEST_F(GiftBag, ATapOpensTheBagOnlyWhenItMay)
{
    IG_BoostGiftBag* bag = enter(17);
    ASSERT_NE(bag, nullptr);
    setNetwork(true);
    step(5.f);
    bag->onBoostTapped(nullptr, kTap);
    EXPECT_EQ(reveal(), nullptr) << "not full yet";
    ASSERT_TRUE(waitReady(bag));
    ASSERT_TRUE(waitIdle(5.f));

    struct Case
    {
        const char* what;
        std::function<void()> before;
        std::function<void()> after;
    };
    CtlGameInput* input = CtlGameInput::getInstance();
    const Case refused[] = {
        {"input locked by a booster", [input] { input->enableInput(false, CtlGameInput::kBoostUse); },
         [input] { input->enableInput(true, CtlGameInput::kBoostUse); }},
        {"input locked by a turn", [input] { input->enableInput(false, CtlGameInput::kGameLoop); },
         [input] { input->enableInput(true, CtlGameInput::kGameLoop); }},
        {"boosters disabled", [this] { bar->enableAllBoost(false); }, [this] { bar->enableAllBoost(true); }},
        {"no network", [] { setNetwork(false); }, [] { setNetwork(true); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        c.before();
        bag->onBoostTapped(nullptr, kTap);
        step(0.1f);
        EXPECT_EQ(reveal(), nullptr);
        c.after();
    }
    // Only the missing network showed its notice, which goes by itself.
    EXPECT_EQ(networkNotices(), 1);
    step(2.5f);
    EXPECT_EQ(networkNotices(), 0);
    EXPECT_TRUE(CtlGameGiftBag::getInstance()->getEnable());

    // The bag's own button, touched through the view.
    Node* button = bag->getByName("btnBag");
    ASSERT_NE(button, nullptr);
    const Vec2 centre = button->convertToWorldSpace(
        Vec2(button->getContentSize().width / 2.f, button->getContentSize().height / 2.f));
    touchPoint(0, centre);
    touchPoint(2, centre);
    step(0.f);
    LyBoostColorShow* popup = reveal();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBoostType(), gift().boostId);
    // A second tap while the reveal shows opens no second one.
    bag->onBoostTapped(nullptr, kTap);
    step(0.1f);
    int popups = 0;
    for (Node* child : lyGame->getChildren())
        popups += dynamic_cast<LyBoostColorShow*>(child) != nullptr;
    EXPECT_EQ(popups, 1);
}

TEST_F(GiftBag, TheGiftTakesTheNextFreeSlot)
{
    const s_boost_cfg hammer{BOOST_KIND_1_BOMB, 1, 1, 1.f, 1};
    struct Case
    {
        int brought;
        int slot; // list index
    };
    // After the slots in use; past four the second slot; moved on past the brought-in booster's third.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {5, 1}};
    setNetwork(true);
    for (const Case& c : cases) {
        SCOPED_TRACE("brought in " + std::to_string(c.brought));
        IG_BoostGiftBag* bag = enter(17, 2, std::vector<s_boost_cfg>(static_cast<size_t>(c.brought), hammer));
        ASSERT_NE(bag, nullptr);
        ASSERT_TRUE(waitReady(bag));
        ASSERT_TRUE(waitIdle(5.f));
        const int kind = gift().boostId;
        const int count = gift().cnt;
        IG_Boost* button = bar->getBoostArray()[static_cast<size_t>(c.slot)];
        const float buttonY = button->getPositionY();
        bag->onBoostTapped(nullptr, kTap);
        clickOk(reveal());

        EXPECT_EQ(reveal(), nullptr);
        EXPECT_EQ(bar->getBoostLen(), c.brought + 1);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->getKind(), kind);
        EXPECT_EQ(button->getLabel("lbNum")->getString(), std::to_string(count));
        // Under the bag, at the button's own height.
        const Vec2 bagWorld = bag->convertToWorldSpace(Vec2::ZERO);
        EXPECT_NEAR(button->convertToWorldSpace(Vec2::ZERO).x, bagWorld.x, 0.5f);
        EXPECT_FLOAT_EQ(button->getPositionY(), buttonY);
        // The bag's container goes; the booster bar stays.
        EXPECT_FALSE(bag->getParent()->isVisible());
        EXPECT_TRUE(shown(bar));
        uint8_t first = 0, second = 0;
        CtlUserActRec::getInstance()->getOneBoost(&first, &second, 0);
        EXPECT_EQ(first, kind);
        EXPECT_EQ(second, count);
        leaveLevel();
    }
}

TEST_F(GiftBag, TheRevealOverTheBoardTakesEveryTouchOnItButItsButtonsStillWork)
{
    LyBoostColorShow* popup = openReveal();
    ASSERT_NE(popup, nullptr);
    step(0.1f);
    clear();
    for (const Vec2& at : {cell(4, 4), cell(0, 9), cell(8, 0)})
        tapCell(at);
    step(0.5f);
    EXPECT_EQ(count("交换流程开始!"), 0) << "no tap under the popup starts a turn";
    EXPECT_EQ(count("pox1"), 0) << "the board saw no touch";
    // A touch on its OK button, through the view, still hands the gift over.
    Node* ok = popup->getOkButton();
    const Vec2 okAt = ok->getParent()->convertToWorldSpace(ok->getPosition());
    touchPoint(0, okAt);
    touchPoint(2, okAt);
    step(0.3f);
    EXPECT_EQ(reveal(), nullptr);
    EXPECT_EQ(bar->getBoostLen(), 1);
    // With the popup gone the board takes taps again.
    clear();
    tapCell(cell(4, 4));
    EXPECT_EQ(count("交换流程开始!"), 1);
}

TEST_F(GiftBag, WithEverySlotHoldingABoosterTheGiftStaysInItsBag)
{
    setNetwork(true);
    IG_BoostGiftBag* bag = enter(17);
    ASSERT_NE(bag, nullptr);
    for (IG_Boost* button : bar->getBoostArray())
        button->initWithName(BOOST_KIND_2_FORK, 1);
    ASSERT_TRUE(waitReady(bag));
    ASSERT_TRUE(waitIdle(5.f));
    bag->onBoostTapped(nullptr, kTap);
    clickOk(reveal());
    EXPECT_EQ(count("the gift stays in its bag"), 1);
    EXPECT_EQ(bar->getBoostLen(), 0);
    EXPECT_TRUE(shown(bag));
    for (IG_Boost* button : bar->getBoostArray())
        EXPECT_EQ(button->getKind(), BOOST_KIND_2_FORK);
    // The bag can be opened again once a slot is free.
    bag->onBoostTapped(nullptr, kTap);
    EXPECT_NE(reveal(), nullptr);
}

TEST_F(GiftBag, AReplayedOpeningHandsTheGiftOverAfterOneAndAHalfSeconds)
{
    IG_BoostGiftBag* bag = enter(17);
    ASSERT_NE(bag, nullptr);
    // No network check on a replay; before the bag is full nothing happens.
    setNetwork(false);
    step(3.f);
    LevelLinks::replayGiftBagTap();
    EXPECT_EQ(reveal(), nullptr);
    ASSERT_TRUE(waitReady(bag));
    ASSERT_TRUE(waitIdle(5.f));
    const int kind = gift().boostId;
    LevelLinks::replayGiftBagTap();
    // The bag the player sees opened, not the hidden placeholder.
    ASSERT_NE(reveal(), nullptr);
    EXPECT_EQ(bag->getRevealPopup(), reveal());
    EXPECT_EQ(reveal()->getBoostType(), kind);
    step(1.4f);
    EXPECT_NE(reveal(), nullptr);
    EXPECT_EQ(bar->getBoostLen(), 0);
    step(0.2f);
    EXPECT_EQ(reveal(), nullptr);
    EXPECT_EQ(bar->getBoostLen(), 1);
    EXPECT_EQ(bar->getBoostArray()[0]->getKind(), kind);
    EXPECT_FALSE(bag->getParent()->isVisible());
}

TEST_F(GiftBag, AReplayedOpeningWithoutAGiftDoesNothing)
{
    ASSERT_EQ(enter(16), nullptr);
    step(12.f);
    LevelLinks::replayGiftBagTap();
    step(2.f);
    EXPECT_EQ(reveal(), nullptr);
    EXPECT_EQ(bar->getBoostLen(), 0);
}

TEST_F(GiftBag, NothingComesBackAfterTheLevelWentMidCountdown)
{
    ASSERT_NE(enter(17), nullptr);
    step(5.5f);
    EXPECT_EQ(CtlGameGiftBag::getInstance()->getSurplusTime(), 5);
    leaveLevel();
    step(8.f);
    // The countdown went with the board.
    EXPECT_EQ(CtlGameGiftBag::getInstance()->getSurplusTime(), 5);
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        CtlGameGiftBag::kEventRefresh);
}

TEST_F(GiftBag, TheRevealOrTheReplayOutlivingTheLevelHandsNothingOver)
{
    LyBoostColorShow* popup = openReveal();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    auto ok = popup->getOkButton()->clickCallback;
    leaveLevel();
    ASSERT_TRUE(ok);
    ok(nullptr, 0);
    popup->release();

    // The replay's hand-over is pending when the level goes.
    IG_BoostGiftBag* bag = enter(17);
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(waitReady(bag));
    ASSERT_TRUE(waitIdle(5.f));
    LevelLinks::replayGiftBagTap();
    ASSERT_NE(reveal(), nullptr);
    step(0.5f);
    leaveLevel();
    step(2.f);
    EXPECT_EQ(game::_igBoostBar, nullptr);
}

TEST_F(GiftBag, GoldenTheBagCountingDown)
{
    // Level 2 has no tutorial step to cover the screen.
    ASSERT_NE(enter(20, 2), nullptr);
    // Six seconds left, the bar near the end of its fill to 50 %.
    step(4.95f);
    ASSERT_EQ(goalTip(), nullptr);
    IG_BoostGiftBag* bag = lyGame->getShownGiftBag();
    ASSERT_EQ(bag->getTimeLabel()->getString(), "6s");
    const fenmo2d::RgbaImage image = fenmo2d::test::GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
        scene->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
    });
    const std::string out = std::string(PLUMORA_TEST_OUT) + "/level_screen/";
    std::filesystem::create_directories(out);
    fenmo2d::Screenshot::writePng(out + "gift_bag_counting_down.png", image);
    const fenmo2d::test::GoldenResult golden =
        fenmo2d::test::compareWithGolden(fenmo2d::test::halfSize(image), "level_screen_gift_bag", {3, 60});
    EXPECT_TRUE(golden.ok) << golden.message;
}

} // namespace
