/*
 * Builds a map screen once from its template and then relabels it for whatever strip index it is
 * shown at. initUIByTag must come first: it stores the tag and creates the buttons that refreshUI
 * relies on. The number labels belong to the map, not to this cell, and are looked up by level at
 * each refresh.
 */
#include "CustomTableCell.h"

#include <new>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "GameTables.h"
#include "IG_LevelNormal.h"
#include "LyMap.h"
#include "MapTemplates.h"
#include "PlayerData.h"
#include "base/Log.h"
#include "game.h"

CustomTableCell* CustomTableCell::create(MapTemplates* templates)
{
    auto* cell = new (std::nothrow) CustomTableCell();
    if (!cell || !cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->_templates = templates;
    cell->autorelease();
    return cell;
}

// Meant for one call per cell, as each call adds another background and appends further buttons.
void CustomTableCell::initUIByTag(int, int tag)
{
    setTag(tag);
    if (fenmo2d::Sprite* bg = fenmo2d::Sprite::create(MapTemplates::backgroundFile(tag))) {
        bg->setAnchorPoint(fenmo2d::Vec2::ZERO);
        bg->setPosition(fenmo2d::Vec2::ZERO);
        addChild(bg);
    } else {
        fenmo2d::log("CustomTableCell: no background %s", MapTemplates::backgroundFile(tag).c_str());
    }
    if (!_templates) return;
    for (const fenmo2d::Vec2& place : _templates->places(tag)) {
        IG_LevelNormal* button = IG_LevelNormal::Layer();
        if (!button) continue;
        button->setPosition(place.x + kButtonDx, place.y + kButtonDy);
        addChild(button, kButtonZOrder);
        // The order matters: refreshUI derives a button's level from its position in this list.
        _buttons.push_back(button);
    }
}

namespace {

// A gift level whose number stays hidden until it has been passed.
bool hidesItsNumber(int level, int maxLevel)
{
    // For a gift at level 20 the number is hidden while the highest level is 20 or less, and may
    // show from 21 on.
    for (int i = 0; i < boost_in_gift_suipian_len(); ++i)
        if (level == BOOST_IN_GIFT_SUIPIAN[i] && maxLevel <= level) return true;
    const int lastOutGift = BOOST_OUT_GIFT_SUIPIAN[boost_out_gift_suipian_len() - 1];
    return level == lastOutGift && maxLevel <= lastOutGift;
}

} // namespace

void CustomTableCell::refreshUI(int index)
{
    setLocalZOrder(index);
    const int first = LyMap::firstLevel(LyMap::cycleOfIndex(index), getTag());
    const int maxLevel = PlayerData::getInstance()->getMaxLevel();
    for (size_t j = 0; j < _buttons.size(); ++j) {
        // firstLevel gives the number before the screen's first level: with 40, the first button
        // gets level 41.
        const int level = first + static_cast<int>(j) + 1;
        IG_LevelNormal* button = _buttons[j];
        button->initLevel(level);
        fenmo2d::Label* label = game::_lyMap ? game::_lyMap->getLevelLabel(level) : nullptr;
        if (level <= game::_game_level_len) {
            // Shown explicitly because a reused screen may have had this button hidden at the end
            // of the levels.
            button->setVisible(true);
            if (label && !hidesItsNumber(level, maxLevel)) label->setVisible(true);
        } else {
            button->setVisible(false);
            if (label) label->setVisible(false);
        }
    }
}
