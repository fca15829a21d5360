// The settings popups of the level and the map, the exit confirmation and
// the rating prompt: one popup under tag 1031 at a time, the music and sound
// switches, the quit report, the exit road through the interstitial, the
// rating answers, and the close paths that take one Back key.
#include <algorithm>
#include <functional>
#include <utility>

#include "CtlAudioMgr.h"
#include "LyExitGame.h"
#include "LyMark.h"
#include "LySettings.h"
#include "LySettingsOut.h"
#include "MySwitchBtn.h"
#include "RidezLocalization.h"
#include "menu_fixture.h"

namespace {

using fenmo2d::Node;
using menu_test::MenuTest;
using popup_test::LevelReport;

class SettingsPopup : public MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        f().levelQuit = [this](const LevelReport& r) { quits.push_back(r); };
    }
    static LevelEndLinks::Fakes& f() { return LevelEndLinks::fakes(); }

    // The map's stand-in: a bare screen on the running scene.
    Node* mapScreen()
    {
        RIdezLayer* map = RIdezLayer::create();
        scene->addChild(map);
        return map;
    }
    LySettingsOut* openOut()
    {
        LySettingsOut* popup = LySettingsOut::open(mapScreen());
        EXPECT_NE(popup, nullptr);
        step(0.5f);
        return popup;
    }
    LySettings* openInLevel(int level)
    {
        if (!playLevel(level)) return nullptr;
        auto* button = dynamic_cast<RIdezBtn*>(lyGame->getByName("btnSetting"));
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        button->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
        step(0.5f);
        std::vector<LySettings*> popups = childrenOf<LySettings>(lyGame->getParent());
        EXPECT_EQ(popups.size(), 1u);
        return popups.empty() ? nullptr : popups[0];
    }
    static bool gone(Node* parent, Node* child)
    {
        for (Node* c : parent->getChildren())
            if (c == child) return false;
        return true;
    }

    std::vector<LevelReport> quits;
};

TEST_F(SettingsPopup, OnlyOnePopupUnderTheTagOpensOnAParent)
{
    // The level's settings button twice, then the map's settings with the level popup's tag taken.
    LySettings* first = openInLevel(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTag(), 1031);
    auto* button = dynamic_cast<RIdezBtn*>(lyGame->getByName("btnSetting"));
    EXPECT_TRUE(button->isArmed());
    button->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    step(0.5f);
    EXPECT_EQ(childrenOf<LySettings>(lyGame->getParent()).size(), 1u);
    EXPECT_EQ(LySettings::open(lyGame->getParent()), nullptr);

    Node* map = mapScreen();
    Node* levelPopup = Node::create();
    levelPopup->setTag(1031);
    map->addChild(levelPopup);
    EXPECT_EQ(LySettingsOut::open(map), nullptr);
    levelPopup->removeFromParent();
    EXPECT_NE(LySettingsOut::open(map), nullptr);
    EXPECT_EQ(LySettingsOut::open(map), nullptr);
    EXPECT_EQ(childrenOf<LySettingsOut>(map).size(), 1u);
    EXPECT_FALSE(contains("function:"));
}

// Each switch flips its own flag and shows it; the music switch never touches
// the sounds, the sound switch never the music; the click sound follows the new flag.
TEST_F(SettingsPopup, TheSwitchesFlipTheirOwnFlagOnly)
{
    struct Case
    {
        const char* button;
        bool musicBefore, soundBefore;
        bool musicAfter, soundAfter;
        const char* shown;
        bool clickHeard;
    };
    const Case cases[] = {
        {"btnSwitchMusic", true, true, false, true, "music off", true},
        {"btnSwitchMusic", false, false, true, false, "music on", false},
        {"btnSwitchSound", true, true, true, false, "sound off", false},
        {"btnSwitchSound", false, false, false, true, "sound on", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " -> " + c.shown);
        CtlAudioMgr* audio = CtlAudioMgr::getInstance();
        audio->setMusicEnabled(c.musicBefore);
        audio->setSoundEnabled(c.soundBefore);
        LySettingsOut* popup = openOut();
        ASSERT_NE(popup, nullptr);
        auto* music = dynamic_cast<MySwitchBtn*>(popup->getByName("btnSwitchMusic"));
        auto* sound = dynamic_cast<MySwitchBtn*>(popup->getByName("btnSwitchSound"));
        ASSERT_TRUE(music && sound);
        EXPECT_TRUE(music->isMusic());
        EXPECT_FALSE(sound->isMusic());
        // The look: the switch's own icon, crossed out while its flag is off.
        for (auto [button, on] : {std::pair{music, c.musicBefore}, std::pair{sound, c.soundBefore}}) {
            EXPECT_EQ(shown(button->getByName("iconMusic")), button == music);
            EXPECT_EQ(shown(button->getByName("iconSound")), button == sound);
            EXPECT_EQ(shown(button->getByName("iconOff")), !on);
        }
        auto* tapped = dynamic_cast<MySwitchBtn*>(popup->getByName(c.button));
        played.clear();
        click(popup, c.button);
        EXPECT_EQ(audio->getMusicEnabled(), c.musicAfter);
        EXPECT_EQ(audio->getSoundEnabled(), c.soundAfter);
        EXPECT_EQ(running(tapped), c.shown);
        EXPECT_TRUE(tapped->isArmed()) << "tappable again";
        EXPECT_EQ(std::count(played.begin(), played.end(), RIdezBtn::kClickSound) > 0, c.clickHeard);
        // A second tap flips it back.
        click(popup, c.button);
        EXPECT_EQ(audio->getMusicEnabled(), c.musicBefore);
        EXPECT_EQ(audio->getSoundEnabled(), c.soundBefore);
        popup->removeFromParent();
    }
    // The switch on its own, from its own file.
    EXPECT_NE(MySwitchBtn::Layer(), nullptr);
}

// Leaving the level from its settings reports the quit (level, skill score,
// drop rate in percent, action record up to level 100), then the overlay
// takes the player to the map, which reopens the level's popup on retry.
TEST_F(SettingsPopup, LeavingTheLevelReportsTheQuitAndGoesThroughTheOverlay)
{
    struct Case
    {
        const char* name;
        int level;
        bool retry;
        float dropRate;
        int dropPercent;
        bool recorded;
    };
    const Case cases[] = {
        {"retry on level 37", 37, true, 1.f, 100, true},
        {"back to the map from level 150", 150, false, 1.f, 100, false},
        {"back to the map from level 100", 100, false, 0.987f, 98, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quits.clear();
        mapRequests.clear();
        game::_showNextLvInMap = true;
        PlayerData::getInstance()->updateBalanceDropRate(c.dropRate);
        LySettings* popup = openInLevel(c.level);
        ASSERT_NE(popup, nullptr);
        mapIsLevel = false;
        click(popup, c.retry ? "btnRetry" : "btnBackToMap");
        ASSERT_EQ(quits.size(), 1u);
        EXPECT_EQ(quits[0].levelId, c.level);
        EXPECT_EQ(quits[0].levelType, game::_levelType);
        EXPECT_EQ(quits[0].dropRatePercent, c.dropPercent);
        EXPECT_EQ(quits[0].skillScore, CtlGameScore::getInstance()->getSkillScore());
        EXPECT_EQ(!quits[0].actionRecord.empty(), c.recorded);
        EXPECT_FALSE(game::_showNextLvInMap);
        step(1.6f);
        EXPECT_EQ(mapRequests, (std::vector<MapRequest>{{false, c.retry ? c.level : 0}}));
        EXPECT_EQ(quits.size(), 1u);
        followRunningScene();
        mapIsLevel = true;
    }
}

// With the power system off the quit waits for the confirmation: a cancel reports nothing.
TEST_F(SettingsPopup, WithoutThePowerSystemOnlyAConfirmedQuitIsReported)
{
    struct Case
    {
        const char* button;
        bool confirm;
        int kind;
    };
    const Case cases[] = {{"btnBackToMap", false, LyConfirm::kKindBackToMap}, {"btnRetry", true, LyConfirm::kKindRetry}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.confirm ? " confirmed" : " cancelled"));
        quits.clear();
        LySettings* popup = openInLevel(12);
        ASSERT_NE(popup, nullptr);
        Node* parent = popup->getParent();
        game::_powerSystemEnable = false;
        click(popup, c.button);
        EXPECT_TRUE(gone(parent, popup));
        LyConfirm* confirm = onScreen<LyConfirm>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getConfirmKind(), c.kind);
        step(0.5f);
        EXPECT_TRUE(quits.empty());
        if (c.confirm)
            confirm->onConfirm(nullptr, 0);
        else
            confirm->onCancel(nullptr, 0);
        EXPECT_EQ(quits.size(), c.confirm ? 1u : 0u);
        game::_powerSystemEnable = true;
        step(1.6f);
        followRunningScene();
    }
}

// The exit button: "out", the launch page's interstitial, and once it closes
// the exit confirmation in the popup's place; a popup already gone by then
// gets nothing.
TEST_F(SettingsPopup, ExitShowsTheConfirmationOnlyWhileThePopupLives)
{
    for (bool removedFirst : {false, true}) {
        SCOPED_TRACE(removedFirst ? "popup gone before the ad closed" : "popup still there");
        holdAds = true;
        heldAds.clear();
        shownPages.clear();
        LySettingsOut* popup = openOut();
        ASSERT_NE(popup, nullptr);
        popup->retain();
        Node* map = popup->getParent();
        click(popup, "btnExit");
        EXPECT_TRUE(shownPages.empty()) << "not before \"out\"";
        step(popup->iAnimTime("out"));
        EXPECT_EQ(shownPages, std::vector<std::string>{"Before"});
        ASSERT_EQ(heldAds.size(), 1u);
        if (removedFirst) popup->removeFromParent();
        popup->release();
        popup = nullptr;
        heldAds[0]();
        step(0.1f);
        EXPECT_EQ(onScreen<LyExitGame>() != nullptr, !removedFirst);
        EXPECT_TRUE(childrenOf<LySettingsOut>(map).empty());
        if (LyExitGame* exit = onScreen<LyExitGame>()) exit->removeFromParent();
    }
}

// Both answers count as answering and open the rating page once each; the
// prompt stays. Closing it hands back to the map only when the map opened it.
TEST_F(SettingsPopup, TheRatingAnswersAreStoredAndTheMapHearsOnlyItsOwnPrompt)
{
    for (const char* answer : {"btnUp", "btnDown"}) {
        SCOPED_TRACE(answer);
        PlayerData::getInstance()->setPlayerMarked(false);
        ratingPages = 0;
        LySettingsOut* popup = openOut();
        ASSERT_NE(popup, nullptr);
        click(popup, "btnMark");
        std::vector<LyMark*> marks = childrenOf<LyMark>(popup);
        ASSERT_EQ(marks.size(), 1u);
        step(0.5f);
        EXPECT_EQ(marks[0]->getLabel("lbStr")->getString(), RidezLocalization::getInstance()->getString("rate_content"));
        EXPECT_FALSE(marks[0]->getLabel("lbStr")->getString().empty());
        click(marks[0], answer);
        EXPECT_EQ(ratingPages, 1);
        EXPECT_TRUE(PlayerData::getInstance()->isPlayerMarked());
        EXPECT_EQ(childrenOf<LyMark>(popup).size(), 1u) << "the prompt stays";
        popup->removeFromParent();
        // A restarted program keeps the answer.
        restart();
        EXPECT_TRUE(PlayerData::getInstance()->isPlayerMarked());
    }
    for (bool fromMap : {false, true}) {
        SCOPED_TRACE(fromMap ? "opened by the map" : "opened from the settings");
        ratingClosedCount = 0;
        LyMark* mark = LyMark::Layer();
        ASSERT_NE(mark, nullptr);
        mark->setCallbackEnable(fromMap);
        scene->addChild(mark);
        step(0.5f);
        click(mark, "btnClose");
        step(mark->iAnimTime("out"));
        EXPECT_EQ(onScreen<LyMark>(), nullptr);
        EXPECT_EQ(ratingClosedCount, fromMap ? 1 : 0);
    }
}

// Back closes each popup once: a second Back during "out" neither closes
// again nor delays the removal.
TEST_F(SettingsPopup, ASecondBackDuringOutIsIgnored)
{
    struct Case
    {
        const char* name;
        std::function<RIdezLayer*()> open;
    };
    const std::vector<Case> cases = {
        {"map settings", [this]() -> RIdezLayer* { return openOut(); }},
        {"level settings", [this]() -> RIdezLayer* { return openInLevel(3); }},
        {"exit", [this]() -> RIdezLayer* { auto* p = LyExitGame::Layer(); scene->addChild(p); step(0.5f); return p; }},
        {"rating", [this]() -> RIdezLayer* { auto* p = LyMark::Layer(); scene->addChild(p); step(0.5f); return p; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RIdezLayer* popup = c.open();
        ASSERT_NE(popup, nullptr);
        Node* parent = popup->getParent();
        const float out = popup->iAnimTime("out");
        ASSERT_GT(out, 0.1f);
        backKey(popup);
        step(out * 0.6f);
        backKey(popup);
        step(out * 0.5f);
        EXPECT_TRUE(gone(parent, popup));
    }
}

TEST_F(SettingsPopup, TheExitConfirmationEndsTheGameOrCloses)
{
    for (const char* close : {"btnClose", "btnCloseX"}) {
        SCOPED_TRACE(close);
        LyExitGame* exit = LyExitGame::Layer();
        ASSERT_NE(exit, nullptr);
        scene->addChild(exit);
        step(0.5f);
        click(exit, close);
        step(exit->iAnimTime("out"));
        EXPECT_EQ(onScreen<LyExitGame>(), nullptr);
        EXPECT_FALSE(fenmo2d::Director::getInstance()->isEnded());
    }
    LyExitGame* exit = LyExitGame::Layer();
    ASSERT_NE(exit, nullptr);
    scene->addChild(exit);
    step(0.5f);
    click(exit, "btnConfirm");
    EXPECT_TRUE(fenmo2d::Director::getInstance()->isEnded());
    EXPECT_FALSE(contains("function:"));
}

} // namespace
