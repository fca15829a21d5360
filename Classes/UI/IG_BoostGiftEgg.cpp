/*
 * Builds the egg from its layout, keeps a plain pointer to the gift box bound inside it, and
 * starts the waiting timeline again on every enter, so a timeline chosen before entering does not
 * last.
 */
#include "IG_BoostGiftEgg.h"

#include <new>

#include "IG_BoostGiftBox.h"

IG_BoostGiftEgg* IG_BoostGiftEgg::create()
{
    auto* egg = new (std::nothrow) IG_BoostGiftEgg();
    if (egg && egg->init()) {
        egg->autorelease();
        return egg;
    }
    delete egg;
    return nullptr;
}

void IG_BoostGiftEgg::onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _giftBox = bindMember<IG_BoostGiftBox>("giftbox", __func__, __LINE__);
}

void IG_BoostGiftEgg::onEnter()
{
    RIdezLayer::onEnter();
    iPlayAnim(kWaitTimeline);
}

fenmo2d::Node* IG_BoostGiftEggLoader::createNode(fenmo2d::Node*, scenova::SNVReader*)
{
    return IG_BoostGiftEgg::create();
}
