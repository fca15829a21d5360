#pragma once

#include <string>
#include <vector>

#include "2d/Layer.h"
#include "HouseAdIconTable.h"
#include "HouseAdLayoutOwner.h"
#include "TamblinClass/TamblinAd/IconCcbiPathData.h"

// The strip of further house ads inside the full-screen house ad, the layout
// "TamblinTableViewLayer.ccbi": a horizontal table in its node "nodeSlide" of
// the placement's other ready icons, which slides in from the left; touching
// one switches the full-screen ad to it.
class TamblinTableViewLayer : public fenmo2d::Layer,
                              public fenmo2d::extension::TableViewDelegate,
                              public HouseAdLayoutOwner
{
  public:
    static constexpr const char* kLayoutFile = "TamblinTableViewLayer.ccbi";
    static constexpr const char* kNodeType = "TamblinTableViewLayer";
    // Seconds the slide-in takes.
    static constexpr float kSlideSeconds = 0.3f;

    static TamblinTableViewLayer* create();
    // The strip, or null when its layout is missing or unreadable.
    static TamblinTableViewLayer* Layer();
    ~TamblinTableViewLayer() override;

    // Fills the strip with the other ready icons of the ad on screen (hidden below two).
    void setContent();
    void onEnter() override;
    void onExit() override;

    fenmo2d::extension::TableView* getTableView() const { return _table.getTableView(); }
    size_t getCellCount() const { return _table.getCellCount(); }
    fenmo2d::extension::TableViewCell* getCell(size_t i) const { return _table.getCell(i); }
    // The icons of the cells, in the same order.
    const std::vector<IconCcbiPathData>& getRecords() const { return _records; }

    void tableCellTouched(fenmo2d::extension::TableView* table, fenmo2d::extension::TableViewCell* cell) override;
    void scrollViewDidScroll(fenmo2d::extension::ScrollView*) override {}
    void scrollViewDidZoom(fenmo2d::extension::ScrollView*) override {}

    void onNodeLoaded(fenmo2d::Node* node, fenmobuilder::BuilderNodeLoader* loader) override;
    bool onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node* node) override;

  private:
    TamblinTableViewLayer() = default;

    fenmo2d::Node* _nodeSlide = nullptr;
    HouseAdIconTable _table;
    std::vector<IconCcbiPathData> _records;
};
