#include "MySwitchBtn.h"

#include <new>

#include "CtlAudioMgr.h"
#include "base/Log.h"

using fenmo2d::Node;

MySwitchBtn* MySwitchBtn::create()
{
    auto* button = new (std::nothrow) MySwitchBtn();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

MySwitchBtn* MySwitchBtn::Layer()
{
    auto* button = dynamic_cast<MySwitchBtn*>(readScene(kSceneFile, {{"MySwitchBtn", MySwitchBtnLoader::create()}}));
    if (!button) fenmo2d::log("MySwitchBtn: %s holds no switch", kSceneFile);
    return button;
}

void MySwitchBtn::onEnter()
{
    CtlAudioMgr* audio = CtlAudioMgr::getInstance();
    if (_isMusic)
        iPlayAnim(audio->getMusicEnabled() ? "init_music_on" : "init_music_off");
    else
        iPlayAnim(audio->getSoundEnabled() ? "init_sound_on" : "init_sound_off");
    RIdezBtn::onEnter();
}

void MySwitchBtn::clickBtnSechel(float dt)
{
    CtlAudioMgr* audio = CtlAudioMgr::getInstance();
    if (_isMusic) {
        const bool on = !audio->getMusicEnabled();
        audio->setMusicEnabled(on);
        iPlayAnim(on ? "music on" : "music off");
    } else {
        const bool on = !audio->getSoundEnabled();
        audio->setSoundEnabled(on);
        iPlayAnim(on ? "sound on" : "sound off");
    }
    // The callback may remove the switch's popup: the sound does not touch the switch.
    RIdezBtn::clickBtnSechel(dt);
    audio->playEffect(kClickSound);
}

Node* MySwitchBtnLoader::createNode(Node*, scenova::SNVReader*)
{
    return MySwitchBtn::create();
}
