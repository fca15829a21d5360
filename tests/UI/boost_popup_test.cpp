// The booster reveal popup (the art of its kind, the icons hidden, the
// interstitial asked for, the OK button's callback) and the booster candy
// effect's two looks.
#include "IG_BoostCandyEfx.h"
#include "LevelEndLinks.h"
#include "LyBoostColorShow.h"
#include "RIdezBtn.h"
#include "boost_fixture.h"

namespace {

using namespace boost_test;

// Icons are compared as sprite frame pointers: the art is right when its icon holds the very frame
// object that the cache returns for the expected name.
class BoostPopup : public BoostTest
{
  protected:
    static fenmo2d::SpriteFrame* iconOfFirstChild(Node* holder)
    {
        // Exactly one child is required, so an empty holder, or one where a second piece of art
        // was added, gives null instead of a frame.
        if (!holder || holder->getChildrenCount() != 1) return nullptr;
        auto* art = dynamic_cast<RIdezLayer*>(holder->getChildren().at(0));
        fenmo2d::Sprite* icon = art ? art->getSprite("icon") : nullptr;
        return icon ? icon->getSpriteFrame() : nullptr;
    }
    static fenmo2d::SpriteFrame* frame(const char* name)
    {
        return fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

TEST_F(BoostPopup, TheRevealShowsItsBoosterAndHandsTheTapToItsOwner)
{
    struct Case
    {
        int kind;
        const char* icon;
    };
    const Case cases[] = {{BOOST_KIND_2_REROLL, "boost_icon_reroll.png"},
                          {BOOST_KIND_2_XCROSS, "boost_icon_xcross.png"},
                          {BOOST_KIND_2_STRAW, "boost_icon_samecolor.png"}};
    // One level serves all the cases, so each popup has to be gone before the next one is added to
    // the same layer.
    ASSERT_TRUE(startLevel());
    std::vector<std::string> pages;
    // The fake notes the page and drops the callback uncalled, so everything checked below happens
    // without the interstitial reporting back.
    LevelEndLinks::fakes().showInterstitial = [&pages](const std::string& page, LevelEndLinks::Callback) {
        pages.push_back(page);
    };
    for (const Case& c : cases) {
        LyBoostColorShow* popup = LyBoostColorShow::Layer();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(assertionLines(), 0) << joined();
        // The kind is set before addChild, because the art is already checked after a step of zero
        // seconds.
        popup->setBoostType(c.kind);
        int taps = 0;
        popup->registerCallBack([&taps, popup](RIdezBtn* button, int) {
            ++taps;
            EXPECT_EQ(button, popup->getOkButton());
            // Taking the popup away is left to the registered callback; the captured pointer is
            // not followed after this.
            popup->removeFromParent();
        });
        pages.clear();
        lyGame->addChild(popup);
        step(0.f);
        EXPECT_EQ(pages, std::vector<std::string>{"LuckOut"}) << "asked of the ad facade once, as it opens";
        EXPECT_FALSE(popup->getByName("imgIcon")->isVisible());
        EXPECT_FALSE(popup->getByName("imgIcon1")->isVisible());
        EXPECT_EQ(iconOfFirstChild(popup->getBoostNd()), frame(c.icon)) << c.kind;
        EXPECT_TRUE(popup->getOkButton()->isVisible());
        // The popup stays until its owner takes it away.
        step(1.f);
        EXPECT_EQ(popup->getParent(), lyGame);
        popup->getOkButton()->OnClickCCBButton(nullptr,
                                               fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        step(0.2f);
        EXPECT_EQ(taps, 1);
        // The popup may be freed by now, so its address is only compared with the remaining
        // children and never dereferenced.
        bool gone = true;
        for (Node* child : lyGame->getChildren())
            gone = gone && child != popup;
        EXPECT_TRUE(gone);
    }
}

TEST_F(BoostPopup, TheCandyEffectShowsTheBroughtInBoosterOrTheExtraMoves)
{
    for (bool brought : {false, true}) {
        // Two boosters are brought in, but the effect is expected to show a single piece of art.
        ASSERT_TRUE(startLevel(board_test::filled("o"), mixedPieces(),
                               brought ? std::vector<s_boost_cfg>{{BOOST_KIND_2_CHERRY, 1, 1, 1.f, 1},
                                                                  {BOOST_KIND_2_FORK, 1, 1, 1.f, 1}}
                                       : std::vector<s_boost_cfg>{}));
        // The flight after the goal tip is over by now.
        step(3.f);
        IG_BoostCandyEfx* plain = IG_BoostCandyEfx::Layer();
        ASSERT_NE(plain, nullptr);
        lyGame->getLyEfx()->addChild(plain);
        step(0.f);
        EXPECT_EQ(plain->getBoostOutNd()->getChildrenCount(), brought ? 1u : 0u);
        // With nothing brought in, the holder stays empty and no timeline runs.
        EXPECT_EQ(running(plain), brought ? IG_BoostCandyEfx::kInit : "");
        if (brought) {
            EXPECT_EQ(iconOfFirstChild(plain->getBoostOutNd()), frame("boost_icon_bigboom.png"));
        }

        const int sounds = timesPlayed(IG_BoostCandyEfx::kStepSound);
        // The trailing underscore keeps the name apart from the fixture's step, which is still
        // called below.
        IG_BoostCandyEfx* step_ = IG_BoostCandyEfx::Layer();
        // Once this is set, the same picture is expected in both passes, so boosters brought in do
        // not affect this look.
        step_->setIsStepBoost(true);
        lyGame->getLyEfx()->addChild(step_);
        step(0.f);
        ASSERT_EQ(step_->getBoostOutNd()->getChildrenCount(), 1u);
        // The extra moves are shown by a bare Sprite, not by a RIdezLayer with an icon inside, so
        // iconOfFirstChild would give null here.
        auto* picture = dynamic_cast<fenmo2d::Sprite*>(step_->getBoostOutNd()->getChildren().at(0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getSpriteFrame(), frame(IG_BoostCandyEfx::kStepFrame));
        EXPECT_EQ(running(step_), IG_BoostCandyEfx::kInit);
        EXPECT_EQ(timesPlayed(IG_BoostCandyEfx::kStepSound) - sounds, 1);
        EXPECT_GT(step_->getAnimTime(), 0.f);
        leaveLevel();
    }
}

} // namespace
