// The level popup's gift box: the network and level rule of its opening,
// the draw of DEFAULT_BOOST_GIFT through the game's random source (one
// booster, its kinds and count ranges), what the reveal shows and where,
// the hand it moves to play, and a completion that comes back after its
// popup has gone (also while another popup's box is open).
#include <cstdlib>
#include <map>

#include "CtlLevelData.h"
#include "DavLoading.h"
#include "IG_BoostBar.h"
#include "OrvUtil.h"
#include "map_popup_fixture.h"

namespace {

using fenmo2d::Node;
using map_popup_test::MapPopupTest;

class GiftBox : public MapPopupTest
{
  protected:
    // The popup of `level` at the highest level 14, entered.
    IG_BoostGiftBox* openBox(int level)
    {
        storeMaxLevel(14);
        popup = openPopup(level);
        if (!popup || !popup->getEgg()) return nullptr;
        step(0.6f);
        return popup->getEgg()->getGiftBox();
    }
    static void tapBox(IG_BoostGiftBox* box) { click(box, "btnOpenGift"); }
    static RIdezBtn* button(IG_BoostGiftBox* box)
    {
        return dynamic_cast<RIdezBtn*>(box->getByName("btnOpenGift"));
    }

    LyPopupLevel* popup = nullptr;
};

TEST_F(GiftBox, OpensByNetworkAndLevel)
{
    struct Case
    {
        bool network;
        int level;
        bool opens; // the interstitial is asked for and the gift drawn
    };
    // The gift level never checks the network.
    const Case cases[] = {{true, 12, true}, {false, 12, false}, {false, 8, true}, {true, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.network) + " level " + std::to_string(c.level));
        setNetwork(c.network);
        shownPages.clear();
        IG_BoostGiftBox* box = openBox(c.level);
        ASSERT_NE(box, nullptr);
        tapBox(box);
        EXPECT_EQ(shownPages, c.opens ? std::vector<std::string>{"LuckOut"} : std::vector<std::string>{});
        EXPECT_EQ(game::_boostCandyFreeArray.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(running(box), c.opens ? "open" : "waitopen");
        EXPECT_EQ(notices(scene), c.opens ? 0 : 1);
        // Only the no-network refusal leaves the box usable.
        EXPECT_EQ(button(box)->isArmed(), !c.opens);
        // The popup celebrates the reveal on the gift level, still in its entry "in1" until then.
        if (c.level == 8) {
            EXPECT_EQ(running(popup), c.opens ? "in2" : "in1");
        }
        leaveLevel();
    }
}

TEST_F(GiftBox, DrawsOneBoosterOfTheTableThroughTheGamesRandomSource)
{
    // 400 draws: exactly one booster each, of the four kinds and their ranges, each kind about 1 in 4.
    const std::map<int, std::pair<int, int>> ranges = {{3, {1, 3}}, {7, {1, 1}}, {8, {1, 1}}, {4, {1, 2}}};
    std::map<int, int> kinds;
    std::map<int, std::map<int, int>> counts;
    OrvUtil::seedRandom(1630);
    for (int i = 0; i < 400; ++i) {
        const std::vector<s_boost_cfg> drawn = IG_BoostGiftBox::drawGift(DEFAULT_BOOST_GIFT);
        ASSERT_EQ(drawn.size(), 1u);
        const s_boost_cfg& b = drawn[0];
        ASSERT_TRUE(ranges.count(b.boostId)) << b.boostId;
        EXPECT_GE(b.cnt, ranges.at(b.boostId).first);
        EXPECT_LE(b.cnt, ranges.at(b.boostId).second);
        EXPECT_EQ(b.minCnt, ranges.at(b.boostId).first);
        kinds[b.boostId] += 1;
        counts[b.boostId][b.cnt] += 1;
    }
    for (const auto& [kind, n] : kinds)
        EXPECT_GT(n, 60) << kind;
    EXPECT_EQ(counts[3].size(), 3u);
    EXPECT_EQ(counts[4].size(), 2u);

    // The same seed gives the same draw whatever the C library's generator does meanwhile.
    OrvUtil::seedRandom(77);
    const s_boost_cfg first = IG_BoostGiftBox::drawGift(DEFAULT_BOOST_GIFT).at(0);
    OrvUtil::seedRandom(77);
    std::srand(12345);
    (void)std::rand();
    const s_boost_cfg again = IG_BoostGiftBox::drawGift(DEFAULT_BOOST_GIFT).at(0);
    EXPECT_EQ(again.boostId, first.boostId);
    EXPECT_EQ(again.cnt, first.cnt);

    // A table that asks for more boosters than it has gives each kind once.
    s_boost_gift greedy = DEFAULT_BOOST_GIFT;
    greedy.head0 = greedy.head1 = 6;
    std::vector<s_boost_cfg> all = IG_BoostGiftBox::drawGift(greedy);
    ASSERT_EQ(all.size(), 4u);
    std::map<int, int> seen;
    for (const s_boost_cfg& b : all)
        seen[b.boostId] += 1;
    EXPECT_EQ(seen, (std::map<int, int>{{3, 1}, {4, 1}, {7, 1}, {8, 1}}));
}

TEST_F(GiftBox, TheRevealShowsTheDrawnBoosterAndMovesTheHandToPlay)
{
    IG_BoostGiftBox* box = openBox(12);
    ASSERT_NE(box, nullptr);
    Node* boosters = box->getByName("boostNd1");
    fenmo2d::Label* count = box->getLabel("boost_gift_lbNum1");
    const float labelX = count->getPositionX();
    ASSERT_TRUE(shown(popup->getGiftHandHolder()));
    tapBox(box);
    ASSERT_EQ(game::_boostCandyFreeArray.size(), 1u);
    const s_boost_cfg drawn = game::_boostCandyFreeArray[0];
    EXPECT_EQ(drawn.rate, 1.f);
    // Its picture, 70 to the right of the booster node, and its count "x<n>" moved with it.
    ASSERT_EQ(boosters->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(boosters->getChildren().at(0)->getPositionX(), 70.f);
    EXPECT_FLOAT_EQ(count->getPositionX(), labelX + 70.f);
    EXPECT_EQ(count->getString(), "x" + std::to_string(drawn.cnt));
    EXPECT_TRUE(count->isVisible());
    EXPECT_FALSE(box->getLabel("boost_gift_lbNum2")->isVisible());
    EXPECT_FALSE(shown(popup->getGiftHandHolder()));
    // The play hand 0.3 s after the reveal.
    step(0.25f);
    EXPECT_FALSE(shown(popup->getPlayHandHolder()));
    step(0.1f);
    EXPECT_TRUE(shown(popup->getPlayHandHolder()));
    EXPECT_EQ(running(popup->getPlayHand()), "Init in");
    // The box opens once: its button stays disarmed.
    tapBox(box);
    EXPECT_EQ(game::_boostCandyFreeArray.size(), 1u);
    // The free booster goes with the level that play enters.
    click(popup, "btnPlay");
    step(0.4f);
    EXPECT_EQ(gameLoaded, std::vector<int>{12});
    EXPECT_EQ(game::_boostCandyFreeArray.size(), 1u);
}

TEST_F(GiftBox, TheDrawnBoosterReachesTheLevelThatPlayEnters)
{
    // The level of the package's set, entered through the loading overlay.
    LevelEndLinks::fakes().loadGame = nullptr;
    IG_BoostGiftBox* box = openBox(12);
    ASSERT_NE(box, nullptr);
    tapBox(box);
    ASSERT_EQ(game::_boostCandyFreeArray.size(), 1u);
    const s_boost_cfg drawn = game::_boostCandyFreeArray[0];
    click(popup, "btnPlay");
    step(0.4f);
    bool overlay = false;
    for (Node* child : scene->getChildren())
        overlay = overlay || dynamic_cast<DavLoading*>(child) != nullptr;
    EXPECT_TRUE(overlay);
    for (int frames = 0; !game::_lyGame && frames < 400; ++frames)
        step(1.f / 64.f);
    ASSERT_NE(game::_lyGame, nullptr);
    EXPECT_EQ(CtlLevelData::getInstance()->getLvId(), 12);
    EXPECT_EQ(game::_lyPopupLevel, nullptr);
    ASSERT_NE(game::_igBoostBar, nullptr);
    ASSERT_EQ(game::_igBoostBar->getBoostOutArray().size(), 1u);
    EXPECT_EQ(game::_igBoostBar->getBoostOutArray()[0].boostId, drawn.boostId);
    EXPECT_EQ(game::_igBoostBar->getBoostOutArray()[0].cnt, drawn.cnt);
}

TEST_F(GiftBox, ACompletionAfterItsPopupWentDoesNothing)
{
    // A: the box opened, the interstitial still showing, the popup closed.
    holdAds = true;
    IG_BoostGiftBox* boxA = openBox(12);
    ASSERT_NE(boxA, nullptr);
    tapBox(boxA);
    ASSERT_EQ(heldAds.size(), 1u);
    click(popup, "btnX");
    step(0.5f);
    ASSERT_EQ(game::_lyPopupLevel, nullptr);
    // B: another popup with its own box, not opened.
    LyPopupLevel* popupB = openPopup(13);
    ASSERT_NE(popupB, nullptr);
    step(0.6f);
    IG_BoostGiftBox* boxB = popupB->getEgg()->getGiftBox();
    // A's interstitial closes now.
    heldAds[0]();
    EXPECT_TRUE(game::_boostCandyFreeArray.empty());
    EXPECT_EQ(running(boxB), "waitopen");
    EXPECT_TRUE(shown(popupB->getGiftHandHolder()));
    step(0.5f);
    EXPECT_FALSE(shown(popupB->getPlayHandHolder()));
    // B's own opening still works.
    tapBox(boxB);
    ASSERT_EQ(heldAds.size(), 2u);
    heldAds[1]();
    EXPECT_EQ(game::_boostCandyFreeArray.size(), 1u);
    EXPECT_EQ(running(boxB), "open");
}

} // namespace
