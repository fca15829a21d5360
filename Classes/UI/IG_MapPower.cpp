/*
 * Keeps a label equal to the player's life count and records where the counter's background lies
 * on screen. The listener attached in init() calls updateLb() on each life event, and
 * onNodeLoaded() calls it once after binding, so the label is right before the first event.
 */
#include "IG_MapPower.h"

#include <new>
#include <string>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "PlayerData.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

IG_MapPower* IG_MapPower::create()
{
    auto* widget = new (std::nothrow) IG_MapPower();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

IG_MapPower* IG_MapPower::Layer()
{
    // A root of another type ends as null, just like a file that cannot be read.
    auto* widget =
        dynamic_cast<IG_MapPower*>(readScene(kSceneFile, {{"IG_MapPower", IG_MapPowerLoader::create()}}));
    if (!widget) fenmo2d::log("IG_MapPower: %s holds no lives counter", kSceneFile);
    return widget;
}

bool IG_MapPower::init()
{
    if (!RIdezLayer::init()) return false;
    _lifeListener.attach(PlayerData::kEventLifeChange, 1, [this](fenmo2d::EventCustom*) { updateLb(); });
    return true;
}

void IG_MapPower::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _lbLife = bindMember<fenmo2d::Label>("lbLife", __func__, __LINE__);
    _spLbBg = bindMember<fenmo2d::Sprite>("sp_lbBg", __func__, __LINE__);
    updateLb();
}

void IG_MapPower::onEnter()
{
    RIdezLayer::onEnter();
    // Converted through the parent, whose space the position is in; without a background the
    // previously published point stays.
    if (_spLbBg && _spLbBg->getParent())
        game::_ig_mapPower_wldpos = _spLbBg->getParent()->convertToWorldSpace(_spLbBg->getPosition());
}

void IG_MapPower::updateLb()
{
    if (_lbLife) _lbLife->setString(std::to_string(PlayerData::getInstance()->getLife()));
}

Node* IG_MapPowerLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_MapPower::create();
}
