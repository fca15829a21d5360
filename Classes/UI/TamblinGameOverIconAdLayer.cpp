#include "TamblinGameOverIconAdLayer.h"

#include <new>

#include "2d/SpriteFrameCache.h"
#include "TamblinClass/TamblinAd/TamblinTableViewAdController.h"
#include "TamblinClass/TamblinAd/layer/OrvAdLayerController.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinGameOverIconAdCell.h"
#include "base/Log.h"

using fenmo2d::Node;
using fenmo2d::extension::TableView;
using fenmo2d::extension::TableViewCell;

TamblinGameOverIconAdLayer* TamblinGameOverIconAdLayer::create()
{
    auto* layer = new (std::nothrow) TamblinGameOverIconAdLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

TamblinGameOverIconAdLayer::~TamblinGameOverIconAdLayer()
{
    dropCells();
    detachDelegate(this);
}

TamblinGameOverIconAdLayer* TamblinGameOverIconAdLayer::Layer()
{
    return readHouseAdScene<TamblinGameOverIconAdLayer>(kSceneFile, kNodeType,
                                                        TamblinGameOverIconAdLayerLoader::create(), false);
}

float TamblinGameOverIconAdLayer::slideSeconds(int count)
{
    float seconds = 0.f;
    for (int i = 1; i <= count; ++i)
        seconds += kSlideStep / static_cast<float>(i);
    return seconds;
}

void TamblinGameOverIconAdLayer::setAnimationManager(scenova::SNVAnimationManager* manager)
{
    keepAnimationManager(manager, this);
}

TamblinGameOverIconAdCell* TamblinGameOverIconAdLayer::getCell(size_t i) const
{
    return static_cast<TamblinGameOverIconAdCell*>(_table.getCell(i));
}

void TamblinGameOverIconAdLayer::dropCells()
{
    // A cell delegates to its manager, which keeps it alive until it lets go.
    for (size_t i = 0; i < _table.getCellCount(); ++i)
        getCell(i)->setAnimationManager(nullptr);
    _table.clear();
    _recordOfCell.clear();
}

void TamblinGameOverIconAdLayer::onEnter()
{
    fenmo2d::Layer::onEnter();
    setAnimationManager(scenova::SNVAnimationManager::fromNode(this));
    setContent();
}

void TamblinGameOverIconAdLayer::onExit()
{
    fenmo2d::Layer::onExit();
    detachDelegate(this);
}

void TamblinGameOverIconAdLayer::setContent()
{
    dropCells();
    TamblinAd* model = TamblinTableViewAdController::getInstance()->getTamblin();
    if (!model) return;
    model->updateIconCcbiPathArray();
    const std::vector<IconCcbiPathData> records = model->getIconCcbiPathArray();
    setVisible(!records.empty());
    if (records.empty()) return;
    for (size_t i = 0; i < records.size(); ++i) {
        TamblinGameOverIconAdCell* cell = TamblinGameOverIconAdCell::Layer();
        if (!cell) continue;
        fenmo2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(records[i].plistPath);
        cell->setContent(records[i].ccbiPath);
        _table.addCell(cell);
        _recordOfCell.push_back(static_cast<int>(i));
    }
    _table.show(_nodeSlide, this, slideSeconds(static_cast<int>(_table.getCellCount())));
}

void TamblinGameOverIconAdLayer::tableCellTouched(TableView*, TableViewCell* cell)
{
    const ssize_t idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || idx >= static_cast<ssize_t>(_recordOfCell.size())) return;
    OrvAdLayerController::getInstance()->openTableViewAdLayer(_recordOfCell[static_cast<size_t>(idx)]);
}

void TamblinGameOverIconAdLayer::onUrlClick(fenmo2d::Ref*, fenmo2d::extension::Control::EventType)
{
    TamblinTool::getInstance()->openTamblinWebUrl();
}

void TamblinGameOverIconAdLayer::onNodeLoaded(Node* node, scenova::NodeLoader*)
{
    if (node == this && !_nodeSlide)
        fenmo2d::log("%s function:%s line:%d", __FILE__, "onAssignSNVMemberVariable", __LINE__);
}

bool TamblinGameOverIconAdLayer::onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& name, Node* node)
{
    if (target != this || name != "nodeSlide") return false;
    _nodeSlide = node;
    return true;
}

scenova::SEL_ControlHandler TamblinGameOverIconAdLayer::onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                                                     const std::string& name)
{
    if (target == this && name == "onUrlClick") return snv_control_selector(TamblinGameOverIconAdLayer::onUrlClick);
    return nullptr;
}

void TamblinGameOverIconAdLayer::completedAnimationSequenceNamed(const char* name)
{
    if (std::string(name) == "close") removeFromParent();
}
