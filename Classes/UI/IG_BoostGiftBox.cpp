/*
 * A tap on the bound button leads to openGift, which hands rollGiftBoosts to the interstitial as
 * its completion, wrapped by _alive. That step draws the boosters with drawGift, appends them to
 * game::_boostCandyFreeArray, and lets showBoosts place pictures and counts by reading that array.
 * The surrounding level popup is looked up through the parent chain whenever it is needed, so no
 * pointer to it is kept.
 */
#include "IG_BoostGiftBox.h"

#include <cstddef>
#include <iterator>
#include <new>
#include <string>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "LevelEndLinks.h"
#include "LyPopupLevel.h"
#include "NoNetworkNotice.h"
#include "OrvUtil.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

// Allocation failure and a failed init share one exit, since deleting null does nothing. The
// returned box is autoreleased: a caller that neither adds it to a parent nor retains it loses it.
IG_BoostGiftBox* IG_BoostGiftBox::create()
{
    auto* box = new (std::nothrow) IG_BoostGiftBox();
    if (box && box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

void IG_BoostGiftBox::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnOpenGift = bindMember<RIdezBtn>("btnOpenGift", __func__, __LINE__);
    // The places' decoration is the layout's own: bound only to report a file without it.
    for (const char* place : {"boost_gift1", "boost_gift1_top", "boost_gift2", "boost_gift2_top"})
        (void)bindMember<fenmo2d::Sprite>(place, __func__, __LINE__);
    _lbNum[0] = bindMember<fenmo2d::Label>("boost_gift_lbNum1", __func__, __LINE__);
    _lbNum[1] = bindMember<fenmo2d::Label>("boost_gift_lbNum2", __func__, __LINE__);
    _boostNd1 = bindMember<Node>("boostNd1", __func__, __LINE__);
    (void)bindMember<Node>("boostNd2", __func__, __LINE__);
    if (_btnOpenGift) _btnOpenGift->clickCallback = [this](RIdezBtn*, int) { openGift(); };
}

void IG_BoostGiftBox::openGift()
{
    // The gift level skips the network test, so the box opens offline there. Elsewhere the button
    // has to be reset before returning, or the tap that disarmed it would leave the box unusable.
    if (!QJAVA::isNetwork() && game::_lvId != LyPopupLevel::giftLevel()) {
        if (_btnOpenGift) _btnOpenGift->ResetButton();
        NoNetworkNotice::show("IG_BoostGiftBox");
        return;
    }
    LevelEndLinks::showInterstitial(kInterstitialPage, _alive.guard([this] { rollGiftBoosts(); }));
}

std::vector<s_boost_cfg> IG_BoostGiftBox::drawGift(const s_boost_gift& gift)
{
    // A working copy, so that erasing picked entries leaves the gift table untouched.
    std::vector<s_boost_cfg> candidates(std::begin(gift.boosts), std::end(gift.boosts));
    std::vector<s_boost_cfg> drawn;
    const int count = OrvUtil::randomInt(gift.head0, gift.head1);
    // The empty check ends the draw early when the count exceeds the candidates, and it also keeps
    // the modulo below from dividing by zero.
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        // With 5 candidates left, a random value of 17 picks index 2.
        const size_t index = static_cast<size_t>(OrvUtil::rand()) % candidates.size();
        s_boost_cfg boost = candidates[index];
        boost.cnt = OrvUtil::randomInt(boost.minCnt, boost.maxCnt);
        drawn.push_back(boost);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return drawn;
}

LyPopupLevel* IG_BoostGiftBox::popup() const
{
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* popup = dynamic_cast<LyPopupLevel*>(n)) return popup;
    return nullptr;
}

void IG_BoostGiftBox::rollGiftBoosts()
{
    if (LyPopupLevel* owner = popup()) {
        if (Node* giftHand = owner->getGiftHandHolder()) giftHand->setVisible(false);
        if (game::_lvId == LyPopupLevel::giftLevel()) owner->iPlayAnim("in2");
        // The popup is looked up again when the delay ends instead of being captured, because it
        // may have begun leaving or lost the box by then.
        scheduleOnce(
            [this](float) {
                LyPopupLevel* shown = popup();
                if (!shown || shown->isLeaving()) return;
                if (Node* holder = shown->getPlayHandHolder()) holder->setVisible(true);
                if (RIdezLayer* hand = shown->getPlayHand()) hand->iPlayAnim("Init in");
            },
            kPlayHandDelay, kPlayHandKey);
    } else {
        fenmo2d::log("IG_BoostGiftBox: no level popup around the box; no hand points at play");
    }
    // Both labels start hidden; showBoosts turns on just those that receive a count.
    for (fenmo2d::Label* label : _lbNum)
        if (label) label->setVisible(false);

    const std::vector<s_boost_cfg> drawn = drawGift(DEFAULT_BOOST_GIFT);
    // The append has to come before showBoosts, which reads its boosters from this array.
    game::_boostCandyFreeArray.insert(game::_boostCandyFreeArray.end(), drawn.begin(), drawn.end());
    showBoosts(static_cast<int>(drawn.size()));
    iPlayAnim(kOpenTimeline);
}

void IG_BoostGiftBox::showBoosts(int drawn)
{
    // One drawn booster moves 140 - 70 = 70 to the right; two give a shift of 0 and stay where the
    // layout puts them.
    const float shift = kShiftBase - kShiftStep * static_cast<float>(drawn);
    const std::vector<s_boost_cfg>& boosts = game::_boostCandyFreeArray;
    for (size_t i = 0; i < boosts.size(); ++i) {
        const int kind = boosts[i].boostId;
        // The negative test comes first, because a negative kind cast to size_t would turn into a
        // huge index.
        if (kind < 0 || static_cast<size_t>(kind) >= BOOST_CCBI.size()) {
            fenmo2d::log("IG_BoostGiftBox: booster kind %d has no picture", kind);
            continue;
        }
        Node* picture = _boostNd1 ? RIdezLayer::Layer(BOOST_CCBI[static_cast<size_t>(kind)]) : nullptr;
        if (picture) {
            _boostNd1->addChild(picture);
            picture->setPositionX(picture->getPositionX() + shift);
        }
        if (i >= static_cast<size_t>(kCountLabels)) {
            fenmo2d::log("IG_BoostGiftBox: booster %zu of the gift has no count label", i + 1);
            continue;
        }
        if (fenmo2d::Label* label = _lbNum[i]) {
            label->setPositionX(label->getPositionX() + shift);
            label->setString("x" + std::to_string(boosts[i].cnt));
            label->setVisible(true);
        }
    }
}

Node* IG_BoostGiftBoxLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_BoostGiftBox::create();
}
