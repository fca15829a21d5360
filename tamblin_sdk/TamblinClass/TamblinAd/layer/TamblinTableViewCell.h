#pragma once

#include <string>

#include "HouseAdLayoutOwner.h"
#include "extension/TableViewCell.h"

// One cell of the house-ad icon strip, the layout "TamblinTableViewCell.ccbi":
// holds one house ad's icon in its node "nodeIconAd". It resolves no
// callbacks and ignores timeline ends.
class TamblinTableViewCell : public fenmo2d::extension::TableViewCell,
                             public HouseAdLayoutOwner
{
  public:
    static constexpr const char* kLayoutFile = "TamblinTableViewCell.ccbi";
    static constexpr const char* kNodeType = "TamblinTableViewCell";

    static TamblinTableViewCell* create();
    // One cell, or null when its layout is missing or unreadable.
    static TamblinTableViewCell* Layer();
    ~TamblinTableViewCell() override;

    // Puts the icon of the layout at that path into the cell; a missing icon leaves it empty.
    void setContent(const std::string& ccbiPath);
    void onEnter() override;
    void onExit() override;

    fenmo2d::Node* getIconHost() const { return _nodeIconAd; }

    void onNodeLoaded(fenmo2d::Node* node, fenmobuilder::BuilderNodeLoader* loader) override;
    bool onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& name, fenmo2d::Node* node) override;

  private:
    TamblinTableViewCell() = default;

    fenmo2d::Node* _nodeIconAd = nullptr;
};
