#pragma once

#include <sys/types.h>

#include "2d/Node.h"

namespace fenmo2d::extension {

// One cell of a TableView. The index is the data-source row it shows, -1
// while it waits in the table's reuse queue.
class TableViewCell : public Node
{
  public:
    static constexpr ssize_t INVALID_INDEX = -1;

    TableViewCell() = default;
    static TableViewCell* create();

    // Clears the index (the table calls this when it recycles the cell).
    virtual void reset() { _idx = INVALID_INDEX; }
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }

    std::string getDescription() const override;

  protected:
    ssize_t _idx = INVALID_INDEX;
};

} // namespace fenmo2d::extension
