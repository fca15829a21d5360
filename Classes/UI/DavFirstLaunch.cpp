/*
 * Shows the first-launch pages one after another and then the map, each in a scene of its own.
 * Layer picks a page by the shared counter and advances it, onEnter plays the page's animation,
 * and its end calls nextStep, which reads the counter to choose between a further page and the
 * map.
 */
#include "DavFirstLaunch.h"

#include <new>

#include "2d/Scene.h"
#include "MapEntry.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Node;

DavFirstLaunch* DavFirstLaunch::create()
{
    auto* layer = new (std::nothrow) DavFirstLaunch();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

const char* DavFirstLaunch::fileFor(int counter)
{
    return counter >= 1 && counter <= kPages ? kPageFiles[counter - 1] : kPageFiles[0];
}

DavFirstLaunch* DavFirstLaunch::Layer()
{
    // Chosen before the counter moves on: at 1 the first page is read and 2 is left for nextStep.
    const char* file = fileFor(game::_firstLaunchCnt);
    game::_firstLaunchCnt += 1;
    auto* page = dynamic_cast<DavFirstLaunch*>(readScene(file, {{"DavFirstLaunch", DavFirstLaunchLoader::create()}}));
    if (page) return page;
    fenmo2d::log("DavFirstLaunch: %s holds no page; it moves on at once", file);
    return create();
}

void DavFirstLaunch::onEnter()
{
    RIdezLayer::onEnter();
    iPlayAnim(
        "in", [this](float) { nextStep(); }, kInKey);
}

void DavFirstLaunch::nextStep()
{
    // The counter already names the page to come, so the last page is still shown when it equals
    // kPages. The cast gives both branches the same type.
    Node* root = game::_firstLaunchCnt < kPages + 1 ? static_cast<Node*>(Layer()) : MapEntry::buildMapScene(true, 0);
    fenmo2d::Scene* scene = root ? fenmo2d::Scene::create() : nullptr;
    if (!scene) {
        fenmo2d::log("DavFirstLaunch: the next scene cannot be built; the page stays");
        return;
    }
    scene->addChild(root);
    fenmo2d::Director::getInstance()->replaceScene(scene);
}

Node* DavFirstLaunchLoader::createNode(Node*, scenova::SNVReader*)
{
    return DavFirstLaunch::create();
}
