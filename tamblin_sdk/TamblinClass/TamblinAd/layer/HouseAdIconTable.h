#pragma once

#include "base/RefVector.h"
#include "extension/TableView.h"

// The horizontal table of the house-ad icon lists: prebuilt cells (retained)
// shown in a host node, sliding in from the left. It is the table's data
// source: every index has the size of the first cell, and the cell at index
// i is the i-th prebuilt one (the table's reuse queue is consulted and its
// answer not used). Main thread only.
class HouseAdIconTable : public fenmo2d::extension::TableViewDataSource
{
  public:
    ~HouseAdIconTable() override;

    // Drops the cells and takes the table out of its host.
    void clear();
    void addCell(fenmo2d::extension::TableViewCell* cell);
    size_t getCellCount() const { return _cells.size(); }
    fenmo2d::extension::TableViewCell* getCell(size_t i) const { return _cells.at(i); }
    fenmo2d::extension::TableView* getTableView() const { return _table; }

    // Shows the cells in a new table the size of the host, telling `delegate`
    // of touches; its content starts one row's length left (the integer part)
    // and moves to 0 over `seconds`.
    fenmo2d::extension::TableView* show(fenmo2d::Node* host, fenmo2d::extension::TableViewDelegate* delegate,
                                        float seconds);

    fenmo2d::Size tableCellSizeForIndex(fenmo2d::extension::TableView* table, ssize_t idx) override;
    fenmo2d::extension::TableViewCell* tableCellAtIndex(fenmo2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(fenmo2d::extension::TableView* table) override;

  private:
    fenmo2d::Vector<fenmo2d::extension::TableViewCell*> _cells;
    fenmo2d::extension::TableView* _table = nullptr; // owned by its host
    fenmo2d::Size _cellSize;
};
