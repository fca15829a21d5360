#include "TamblinGameOverIconAdCell.h"

#include <new>

#include "TamblinClass/TamblinAd/layer/TamblinIconLayer.h"
#include "base/Log.h"

using fenmo2d::Node;

TamblinGameOverIconAdCell* TamblinGameOverIconAdCell::create()
{
    auto* cell = new (std::nothrow) TamblinGameOverIconAdCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

TamblinGameOverIconAdCell::~TamblinGameOverIconAdCell()
{
    detachDelegate(this);
}

TamblinGameOverIconAdCell* TamblinGameOverIconAdCell::Layer()
{
    return readHouseAdScene<TamblinGameOverIconAdCell>(kSceneFile, kNodeType, TamblinGameOverIconAdCellLoader::create(),
                                                       true);
}

void TamblinGameOverIconAdCell::setAnimationManager(scenova::SNVAnimationManager* manager)
{
    keepAnimationManager(manager, this);
}

void TamblinGameOverIconAdCell::setContent(const std::string& ccbiPath)
{
    TamblinIconLayer* icon = TamblinIconLayer::Layer(ccbiPath);
    if (!icon || !_nodeIconAd) return;
    setVisible(true);
    icon->toParentLayer(_nodeIconAd);
}

void TamblinGameOverIconAdCell::onExit()
{
    fenmo2d::extension::TableViewCell::onExit();
    detachDelegate(this);
}

void TamblinGameOverIconAdCell::onNodeLoaded(Node* node, scenova::NodeLoader*)
{
    if (node == this && !_nodeIconAd)
        fenmo2d::log("%s function:%s line:%d", __FILE__, "onAssignSNVMemberVariable", __LINE__);
}

bool TamblinGameOverIconAdCell::onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& name, Node* node)
{
    if (target != this || name != "nodeIconAd") return false;
    _nodeIconAd = node;
    return true;
}

void TamblinGameOverIconAdCell::completedAnimationSequenceNamed(const char* name)
{
    if (std::string(name) == "close") removeFromParent();
}
