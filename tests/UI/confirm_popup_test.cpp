// The confirm popup on the level scene: the hearts by the lives left (the
// breaking one with its sound on the board 0.8 s later), cancel or Back
// making the breaking heart whole again and removing the popup, and confirm carrying
// out its kind (retry with or without lives and network, back to the map,
// nothing for an unknown kind).
#include "QJAVA.h"
#include "platform/JniHelper.h"
#include "popup_fixture.h"

namespace {

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using popup_test::PopupTest;

class ConfirmPopup : public PopupTest
{
  protected:
    void TearDown() override
    {
        JniHelper::unregisterStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z");
        PopupTest::TearDown();
    }

    // The popup of that kind on the running level scene, with `lives` left.
    LyConfirm* open(int lives, int kind = LyConfirm::kKindRetry)
    {
        PlayerData::getInstance()->setLife(lives);
        LyConfirm* popup = LyConfirm::Layer();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        popup->setLyConfirmCallback(kind);
        played.clear();
        scene->addChild(popup);
        step(0.f);
        return popup;
    }
    // The timeline each heart plays, left to right.
    static std::vector<std::string> hearts(LyConfirm* popup)
    {
        std::vector<std::string> states;
        for (int i = 1; i <= LyConfirm::kHearts; ++i)
            states.push_back(running(popup->getHeart(i)));
        return states;
    }
    void setNetwork(bool on)
    {
        JniHelper::registerStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()Z",
                                        [on](const std::vector<JniValue>&) -> JniValue { return on; });
    }
};

TEST_F(ConfirmPopup, TheHeartsShowTheLivesLeftAndTheOneTheLevelTook)
{
    const std::string W = "whole", B = "broken", X = "wholeToBroken";
    struct Case
    {
        int lives;
        std::vector<std::string> hearts;
    };
    const Case cases[] = {
        {5, {W, W, W, W, W}}, {4, {W, W, W, W, X}}, {3, {W, W, W, X, B}},
        {1, {W, X, B, B, B}}, {0, {X, B, B, B, B}},
    };
    ASSERT_NE(playLevel(6), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        LyConfirm* popup = open(c.lives);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(hearts(popup), c.hearts);
        EXPECT_EQ(timesPlayed(LyConfirm::kWindowSound), 1);
        // The breaking heart's sound comes 0.8 s later, from the board: also when the popup has closed.
        popup->removeFromParent();
        step(0.75f);
        EXPECT_EQ(timesPlayed(LyConfirm::kHeartSound), 0);
        step(0.1f);
        EXPECT_EQ(timesPlayed(LyConfirm::kHeartSound), c.lives < 5 ? 1 : 0);
    }
}

TEST_F(ConfirmPopup, CancelOrBackMakesTheBreakingHeartWholeAndRemovesThePopup)
{
    ASSERT_NE(playLevel(6), nullptr);
    for (const char* way : {"btnCancel", "Back"})
        for (int lives : {3, 5, 0}) {
            SCOPED_TRACE(std::string(way) + " with lives " + std::to_string(lives));
            LyConfirm* popup = open(lives);
            int confirmed = 0;
            popup->setOnConfirmed([&confirmed] { ++confirmed; });
            const std::vector<std::string> before = hearts(popup);
            popup->retain();
            if (std::string(way) == "Back")
                pressBack();
            else
                click(popup, way);
            std::vector<std::string> expected = before;
            if (lives < 5) expected[lives] = "whole";
            EXPECT_EQ(hearts(popup), expected);
            EXPECT_EQ(running(popup), "out");
            step(popup->iAnimTime("out") + 0.05f);
            EXPECT_EQ(popup->getParent(), nullptr);
            popup->release();
            EXPECT_TRUE(mapOpened.empty());
            EXPECT_EQ(confirmed, 0);
            // The popup never changes the lives itself.
            EXPECT_EQ(PlayerData::getInstance()->getLife(), lives);
        }
}

TEST_F(ConfirmPopup, ConfirmCarriesOutItsKind)
{
    struct Case
    {
        const char* what;
        int kind, lives;
        bool network;
        std::vector<int> opened;
        bool gift;
    };
    const Case cases[] = {
        {"retry with lives", 1, 2, true, {6}, false},
        {"retry without lives, online", 1, 0, true, {}, true},
        {"retry without lives, offline", 1, 0, false, {0}, false},
        {"back to the map", 2, 3, true, {0}, false},
        {"no kind", 0, 3, true, {}, false},
        {"an unknown kind", 3, 3, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setNetwork(c.network);
        mapOpened.clear();
        ASSERT_NE(playLevel(6), nullptr);
        LyConfirm* popup = open(c.lives, c.kind);
        click(popup, "btnOk");
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(mapOpened, c.opened);
        EXPECT_EQ(heartGift() != nullptr, c.gift);
        if (c.gift) {
            // The gift gives the life and then retries the level.
            click(heartGift()->getHeartGiftBox(), "btnOpenGift");
            step(2.f);
            EXPECT_EQ(PlayerData::getInstance()->getLife(), 1);
            EXPECT_EQ(mapOpened, std::vector<int>{6});
        }
        leaveLevel();
    }
}

} // namespace
