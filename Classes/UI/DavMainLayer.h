#pragma once

// The title: one way in (play as guest, through the loading overlay to the
// map), a link that opens the privacy-policy page in the browser and a
// privacy check box whose state is stored (it gates nothing). While shown it
// waits for the launch interstitial and shows it once per run, as soon as
// one is ready. Back does nothing here. Main thread only.

#include <string>

#include "RIdezLayer.h"

class RIdezBtn;

class DavMainLayer : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "davMainLayer.scenova";
    static constexpr const char* kPrivacyKey = "user.privacy_policy_checked";
    static constexpr const char* kPollKey = "GameLunch_isReady_main";
    static constexpr float kPollInterval = 0.2f;
    static constexpr const char* kLaunchPage = "Before";
    static constexpr const char* kMusic = "sound_game_musicOut.mp3";
    static constexpr float kDesignWidth = 768.f;
    static constexpr float kDesignHeight = 1136.f;

    static DavMainLayer* create();
    // A new title read from kSceneFile, not yet in a parent; null (logged) when unreadable.
    static DavMainLayer* Layer();
    ~DavMainLayer() override;

    // The privacy-policy page's address, a setting of the application; empty opens nothing.
    static void setPrivacyPolicyUrl(const std::string& url) { privacyPolicyUrl() = url; }
    static const std::string& getPrivacyPolicyUrl() { return privacyPolicyUrl(); }

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Fits the screen, starts the launch-interstitial poll while none was shown and shows the box.
    void onEnter() override;
    void onKeyBack() override {}

    void onPlayAsGuest(RIdezBtn* button, int tag);
    void onClickPrivacyLink(RIdezBtn* button, int tag);
    void onCheckPrivacy(RIdezBtn* button, int tag);
    // Reads the stored state (true when missing), flips and stores it when asked, and shows it.
    void getPrivacyState(bool toggle);
    bool isPrivacyChecked() const { return _privacyChecked; }
    // One tick of the launch-interstitial poll.
    void pollLaunchInterstitial();

  protected:
    DavMainLayer() = default;

  private:
    static std::string& privacyPolicyUrl();

    RIdezBtn* _btnPlayGuest = nullptr;
    RIdezBtn* _btnPrivacyLink = nullptr;
    RIdezBtn* _btnPrivacyCheck = nullptr;
    bool _privacyChecked = true;
};

class DavMainLayerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(DavMainLayerLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    DavMainLayerLoader() = default;
};
