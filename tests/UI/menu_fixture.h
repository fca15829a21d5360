#pragma once

// The title, the loading overlay, the first-launch pages and the settings,
// exit and rating popups in the package's scenes, over the end popups'
// recorders (ad facade, statistics). The way into the map is recorded:
// which roots were asked for, with which automatic start and level popup;
// the stand-in (a level scene) still runs unless a test records only.
// Addresses and the rating page are recorded in place of the browser.

#include <string>
#include <vector>

#include "2d/Scene.h"
#include "MapEntry.h"
#include "QJAVA.h"
#include "platform/Application.h"
#include "platform/JniHelper.h"
#include "popup_fixture.h"

namespace menu_test {

using fenmo2d::Node;

class MenuTest : public popup_test::PopupTest
{
  protected:
    struct MapRequest
    {
        bool autoStart;
        int openId;
        bool operator==(const MapRequest& o) const { return autoStart == o.autoStart && openId == o.openId; }
    };

    void SetUp() override
    {
        PopupTest::SetUp();
        saved = {game::_gameLunchShowed, game::_firstLaunchCnt};
        game::_gameLunchShowed = false;
        game::_firstLaunchCnt = 1;
        // The loading overlay runs for real.
        LevelEndLinks::fakes().loadMap = nullptr;
        MapEntry::hooks().buildMapScene = [this](bool autoStart, int openId) -> Node* {
            mapRequests.push_back({autoStart, openId});
            if (!mapIsLevel) return RIdezLayer::create();
            return MapEntry::levelScene(openId > 0 ? openId : 1);
        };
        MapEntry::hooks().ratingClosed = [this] { ++ratingClosedCount; };
        fenmo2d::Application::setUrlOpener([this](const std::string& url) {
            urls.push_back(url);
            return true;
        });
        fenmo2d::JniHelper::registerStaticMethod(QJAVA::kUtilsClass, "Java_showEvaluateGame", "()V",
                                                 [this](const std::vector<fenmo2d::JniValue>&) -> fenmo2d::JniValue {
                                                     ++ratingPages;
                                                     return {};
                                                 });
    }

    void TearDown() override
    {
        fenmo2d::JniHelper::unregisterStaticMethod(QJAVA::kUtilsClass, "Java_showEvaluateGame", "()V");
        fenmo2d::Application::setUrlOpener(nullptr);
        MapEntry::resetHooks();
        game::_gameLunchShowed = saved.launchShown;
        game::_firstLaunchCnt = saved.firstLaunch;
        PopupTest::TearDown();
    }

    // The first child of the running scene of type T; null when none.
    template <class T> static T* onScreen()
    {
        fenmo2d::Scene* running = fenmo2d::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        for (Node* child : running->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    // Every child of `parent` of type T.
    template <class T> static std::vector<T*> childrenOf(Node* parent)
    {
        std::vector<T*> found;
        if (parent)
            for (Node* child : parent->getChildren())
                if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
    // A new scene holding `root` replaces the running one, as the screens do it; `root` entered.
    void runScene(Node* root)
    {
        ASSERT_NE(root, nullptr);
        fenmo2d::Scene* next = fenmo2d::Scene::create();
        next->addChild(root);
        fenmo2d::Director::getInstance()->replaceScene(next);
        step(0.f);
        scene = next;
    }
    // The level popup's way in: the running scene is the one `root` was put on.
    void followRunningScene() { scene = fenmo2d::Director::getInstance()->getRunningScene(); }

    std::vector<MapRequest> mapRequests;
    // Whether the recorded map road still enters a level scene (level openId, else 1).
    bool mapIsLevel = true;
    int ratingClosedCount = 0;
    int ratingPages = 0;
    std::vector<std::string> urls;

  private:
    struct Saved
    {
        bool launchShown;
        int firstLaunch;
    };
    Saved saved{};
};

} // namespace menu_test
