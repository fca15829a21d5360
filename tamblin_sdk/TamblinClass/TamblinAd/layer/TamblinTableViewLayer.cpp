#include "TamblinTableViewLayer.h"

#include <new>

#include "2d/SpriteFrameCache.h"
#include "OrvAdLayerController.h"
#include "TamblinClass/TamblinAd/TamblinAd.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinTableViewCell.h"
#include "base/Log.h"
#include "builder/BuilderLoaders.h"

using fenmo2d::Node;
using fenmo2d::extension::TableView;
using fenmo2d::extension::TableViewCell;

TamblinTableViewLayer* TamblinTableViewLayer::create()
{
    auto* layer = new (std::nothrow) TamblinTableViewLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

TamblinTableViewLayer::~TamblinTableViewLayer()
{
    detachDelegate(this);
}

TamblinTableViewLayer* TamblinTableViewLayer::Layer()
{
    auto* layer = readHouseAdLayout<TamblinTableViewLayer>(
        kLayoutFile, kNodeType,
        fenmobuilder::BuilderClassLoader<TamblinTableViewLayer, fenmobuilder::BuilderLayerLoader>::create(), true);
    if (layer) layer->setContent();
    return layer;
}

void TamblinTableViewLayer::setContent()
{
    _table.clear();
    _records.clear();
    OrvAdLayerController* controller = OrvAdLayerController::getInstance();
    TamblinAd* model = controller->getTamblinAd();
    if (!model) {
        setVisible(false);
        return;
    }
    model->updateIconCcbiPathArray();
    std::vector<IconCcbiPathData> records = model->getIconCcbiPathArray();
    if (records.size() < 2) {
        setVisible(false);
        return;
    }
    setVisible(true);
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it->adIndex != controller->getCurAdIndex()) continue;
        records.erase(it);
        break;
    }
    // The records stay in step with the cells: a cell that cannot be built takes its record with it.
    for (const IconCcbiPathData& record : records) {
        TamblinTableViewCell* cell = TamblinTableViewCell::Layer();
        if (!cell) continue;
        fenmo2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(record.plistPath);
        cell->setContent(record.ccbiPath);
        _table.addCell(cell);
        _records.push_back(record);
    }
    if (_table.getCellCount() == 0) {
        setVisible(false);
        return;
    }
    _table.show(_nodeSlide, this, kSlideSeconds);
}

void TamblinTableViewLayer::onEnter()
{
    fenmo2d::Layer::onEnter();
    runAutoPlayWhenIdle();
}

void TamblinTableViewLayer::onExit()
{
    detachDelegate(this);
    fenmo2d::Layer::onExit();
}

void TamblinTableViewLayer::tableCellTouched(TableView*, TableViewCell* cell)
{
    const ssize_t idx = cell ? cell->getIdx() : -1;
    TamblinTool::AdLog("tableCellTouched:%zd", idx);
    if (idx < 0 || idx >= static_cast<ssize_t>(_records.size())) return;
    OrvAdLayerController::getInstance()->changeInterstitialAdIndexLayer(_records[static_cast<size_t>(idx)].adIndex);
}

void TamblinTableViewLayer::onNodeLoaded(Node* node, fenmobuilder::BuilderNodeLoader*)
{
    if (node == this) FENMO_ASSERT(_nodeSlide);
}

bool TamblinTableViewLayer::onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& name, Node* node)
{
    if (target != this || name != "nodeSlide") return false;
    _nodeSlide = node;
    return true;
}
