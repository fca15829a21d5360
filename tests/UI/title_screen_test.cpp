// The title: the launch interstitial shown once, at the first poll tick that
// finds it ready; the stored privacy box; the privacy link; one play tap
// leading through the loading overlay; Back doing nothing.
#include "DavLoading.h"
#include "DavMainLayer.h"
#include "base/UserDefault.h"
#include "menu_fixture.h"

namespace {

using menu_test::MenuTest;

// Runs a fresh title layer as the current scene and drives it with taps and stepped frames. Flags
// and stored values go in place before showTitle, because the title takes its starting state from
// them. What the title did is then read back from the layer itself, from the settings store and
// from the fixture's lists of shown pages, opened addresses and map requests.
class TitleScreen : public MenuTest
{
  protected:
    DavMainLayer* showTitle()
    {
        DavMainLayer* title = DavMainLayer::Layer();
        EXPECT_NE(title, nullptr);
        if (!title) return nullptr;
        runScene(title);
        return title;
    }
    // Gives nullptr both for a missing name and for a node that is not a RIdezBtn.
    static RIdezBtn* button(DavMainLayer* title, const char* name)
    {
        return dynamic_cast<RIdezBtn*>(title->getByName(name));
    }
};

TEST_F(TitleScreen, TheLaunchInterstitialShowsOnceAtTheTickThatFindsItReady)
{
    struct Case
    {
        const char* name;
        bool shownBefore;  // the flag at entry (the map's wait showed it)
        float readyAt;     // seconds after entry; < 0: never
        float playAt;      // seconds after entry; < 0: never
        bool shown;
        float shownAt;     // the poll tick that shows it
    };
    // Readiness at 1.01 s is noticed at the next poll tick, at 1.2 s. In the second case the play
    // tap at 0.5 s ends the polling and the loop stops there, before the 2.0 s are reached.
    const Case cases[] = {
        {"ready just after 1 s", false, 1.01f, -1.f, true, 1.2f},
        {"play before it is ready", false, 2.0f, 0.5f, false, 0.f},
        {"never ready", false, -1.f, -1.f, false, 0.f},
        {"already shown this run", true, 0.f, -1.f, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::_gameLunchShowed = c.shownBefore;
        beforeReady = false;
        shownPages.clear();
        DavMainLayer* title = showTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->isScheduled(DavMainLayer::kPollKey), !c.shownBefore);
        const float dt = 1.f / 100.f;
        float shownAt = -1.f;
        for (float t = 0.f; t < 3.f; t += dt) {
            if (c.readyAt >= 0.f && t >= c.readyAt - 1e-4f) beforeReady = true;
            // The window is half a frame wide, so the tap falls in one frame: 0.50 s is inside
            // 0.4999 to 0.505, 0.51 s is not. The 1e-4 makes up for the rounding error of adding
            // dt again and again.
            if (c.playAt >= 0.f && t >= c.playAt - 1e-4f && t < c.playAt + dt / 2) {
                RIdezBtn* play = button(title, "btnPlayGuest");
                ASSERT_NE(play, nullptr);
                title->onPlayAsGuest(play, 0);
                mapIsLevel = false;
                EXPECT_FALSE(title->isScheduled(DavMainLayer::kPollKey));
            }
            fenmo2d::Director::getInstance()->stepFrame(dt);
            // The page appeared during the step just taken, which ends at t + dt: a frame begun at
            // 1.19 s gives 1.2 s.
            if (shownAt < 0.f && !shownPages.empty()) shownAt = t + dt;
            if (c.playAt >= 0.f && t > c.playAt) break; // the overlay may have replaced the title
        }
        EXPECT_EQ(shownPages, c.shown ? std::vector<std::string>{"Before"} : std::vector<std::string>{});
        EXPECT_EQ(game::_gameLunchShowed, c.shown || c.shownBefore);
        // The shown case has no play tap, so the title is still on the scene and its pointer can
        // be used here.
        if (c.shown) {
            EXPECT_NEAR(shownAt, c.shownAt, 0.02f);
            EXPECT_FALSE(title->isScheduled(DavMainLayer::kPollKey));
        }
        for (const std::string& page : asked)
            EXPECT_EQ(page, "Before");
        mapIsLevel = true;
    }
}

TEST_F(TitleScreen, TheCheckBoxShowsAndStoresItsStateAndTwoTapsRestoreIt)
{
    struct Case
    {
        const char* name;
        int stored; // -1 missing, 0 false, 1 true
        bool shown;
    };
    const Case cases[] = {{"missing reads as checked", -1, true}, {"stored unchecked", 0, false}, {"stored checked", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* store = fenmo2d::UserDefault::getInstance();
        if (c.stored < 0)
            store->deleteValueForKey(DavMainLayer::kPrivacyKey);
        else
            store->setBoolForKey(DavMainLayer::kPrivacyKey, c.stored == 1);
        DavMainLayer* title = showTitle();
        ASSERT_NE(title, nullptr);
        RIdezBtn* box = button(title, "btnPrivacyCheck");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(title->isPrivacyChecked(), c.shown);
        EXPECT_EQ(running(box), c.shown ? "checked" : "unchecked");

        click(title, "btnPrivacyCheck");
        EXPECT_EQ(title->isPrivacyChecked(), !c.shown);
        EXPECT_EQ(running(box), !c.shown ? "checked" : "unchecked");
        // A restarted program reads the new state.
        fenmo2d::UserDefault::destroyInstance();
        // The default of true differs from the expected false whenever the box began checked, so a
        // tap that stored nothing would show up.
        EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getBoolForKey(DavMainLayer::kPrivacyKey, true), !c.shown);

        // The title outlived the store instance it was opened with, so this tap has to reach the
        // new one.
        click(title, "btnPrivacyCheck");
        EXPECT_EQ(title->isPrivacyChecked(), c.shown);
        EXPECT_EQ(running(box), c.shown ? "checked" : "unchecked");
        // The default is the opposite of the expected state, so a missing key fails here.
        EXPECT_EQ(fenmo2d::UserDefault::getInstance()->getBoolForKey(DavMainLayer::kPrivacyKey, !c.shown), c.shown);
    }
}

TEST_F(TitleScreen, ThePrivacyLinkOpensTheAddressOfTheSettingOrNothing)
{
    struct App : fenmo2d::Application
    {
        bool applicationDidFinishLaunching() override { return true; }
    } app;
    DavMainLayer* title = showTitle();
    ASSERT_NE(title, nullptr);
    DavMainLayer::setPrivacyPolicyUrl("");
    click(title, "btnPrivacyLink");
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(count("no privacy-policy address is set"), 1);

    DavMainLayer::setPrivacyPolicyUrl("https://plumora.example/privacy");
    click(title, "btnPrivacyLink"); // re-armed by the first tap
    // The address belongs to the class and not to this title, so it is cleared before the checks
    // and can't reach later tests.
    DavMainLayer::setPrivacyPolicyUrl("");
    EXPECT_EQ(urls, std::vector<std::string>{"https://plumora.example/privacy"});
    EXPECT_TRUE(button(title, "btnPrivacyLink")->isArmed());
}

// Back leaves the title as it is; one play tap, checked or not, puts one
// overlay to the map on the scene, and the map replaces the title.
TEST_F(TitleScreen, BackDoesNothingAndOnePlayTapLeadsToTheMap)
{
    fenmo2d::UserDefault::getInstance()->setBoolForKey(DavMainLayer::kPrivacyKey, false);
    DavMainLayer* title = showTitle();
    ASSERT_NE(title, nullptr);
    // Half a second after each Back leaves room for a delayed close, and the child count would
    // rise if a dialog came up.
    for (int i = 0; i < 2; ++i) {
        title->onKeyReleased(fenmo2d::EventKeyboard::KeyCode::KEY_BACK, nullptr);
        step(0.5f);
        EXPECT_EQ(onScreen<DavMainLayer>(), title);
        EXPECT_EQ(scene->getChildrenCount(), 1);
    }
    mapIsLevel = false;
    click(title, "btnPlayGuest");
    // This second tap must not add another overlay, which the count below checks.
    click(title, "btnPlayGuest");
    const std::vector<DavLoading*> overlays = childrenOf<DavLoading>(scene);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0]->getResType(), RES_LOAD_MAP);
    EXPECT_EQ(overlays[0]->getOpenId(), 0);
    step(2.f);
    EXPECT_EQ(onScreen<DavMainLayer>(), nullptr);
    EXPECT_EQ(mapRequests, (std::vector<MapRequest>{{false, 0}}));
    followRunningScene();
}

} // namespace
