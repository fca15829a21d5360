#include "TamblinTableViewCell.h"

#include <new>

#include "TamblinIconLayer.h"
#include "base/Log.h"

using fenmo2d::Node;

TamblinTableViewCell* TamblinTableViewCell::create()
{
    auto* cell = new (std::nothrow) TamblinTableViewCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

TamblinTableViewCell::~TamblinTableViewCell()
{
    detachDelegate(this);
}

TamblinTableViewCell* TamblinTableViewCell::Layer()
{
    return readHouseAdLayout<TamblinTableViewCell>(kLayoutFile, kNodeType,
                                                   fenmobuilder::BuilderClassLoader<TamblinTableViewCell>::create(), true);
}

void TamblinTableViewCell::setContent(const std::string& ccbiPath)
{
    TamblinIconLayer* icon = TamblinIconLayer::Layer(ccbiPath);
    if (icon && _nodeIconAd) icon->toParentLayer(_nodeIconAd);
}

void TamblinTableViewCell::onEnter()
{
    fenmo2d::extension::TableViewCell::onEnter();
    runAutoPlayWhenIdle();
}

void TamblinTableViewCell::onExit()
{
    detachDelegate(this);
    fenmo2d::extension::TableViewCell::onExit();
}

void TamblinTableViewCell::onNodeLoaded(Node* node, fenmobuilder::BuilderNodeLoader*)
{
    if (node == this) FENMO_ASSERT(_nodeIconAd);
}

bool TamblinTableViewCell::onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& name, Node* node)
{
    if (target != this || name != "nodeIconAd") return false;
    _nodeIconAd = node;
    return true;
}
