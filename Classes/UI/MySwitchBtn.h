#pragma once

// The music or sound switch of the settings popups: it shows the current
// flag when it enters and flips it on every tap (the flags belong to the
// audio manager, which stores them). The music switch never touches the
// sound effects and the sound switch never the music. Main thread only.

#include "RIdezBtn.h"

class MySwitchBtn : public RIdezBtn
{
  public:
    static constexpr const char* kSceneFile = "btnMusicAndSound.scenova";

    static MySwitchBtn* create();
    // A switch on its own, read from kSceneFile; null (logged) when unreadable.
    static MySwitchBtn* Layer();

    // true: the music switch; false: the sound switch.
    void setMusic(bool music) { _isMusic = music; }
    bool isMusic() const { return _isMusic; }

    // Shows the current flag ("init_music_on" ... "init_sound_off") before entering.
    void onEnter() override;
    // Flips the flag and shows it, calls the click callback, then the click sound.
    void clickBtnSechel(float dt) override;

  protected:
    MySwitchBtn() = default;

  private:
    bool _isMusic = false;
};

class MySwitchBtnLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(MySwitchBtnLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    MySwitchBtnLoader() = default;
};
