#pragma once

// The level map's strip: a smooth table view whose free screens are reused
// only for a screen of the same template (the cell's tag), and on which a
// short tap starts the level whose number label lies under the finger at the
// touch's start and end. Main thread only.

#include "extension/TableViewSmooth.h"

class CustomTableView : public fenmo2d::extension::TableViewSmooth
{
  public:
    // A touch whose end lies farther than this from its start, in x or in y, is a slide.
    static constexpr float kTapSlop = 50.f;

    static CustomTableView* create();
    static CustomTableView* create(fenmo2d::extension::TableViewDataSourceSmooth* dataSource,
                                   const fenmo2d::Size& size);
    static CustomTableView* create(fenmo2d::extension::TableViewDataSourceSmooth* dataSource,
                                   const fenmo2d::Size& size, fenmo2d::Node* container);
    ~CustomTableView() override;

    // The first free screen with this tag, taken out of the free list (autoreleased); null when none.
    fenmo2d::extension::TableViewCell* dequeueCell(int tag);
    using TableViewSmooth::dequeueCell;

    bool onTouchBegan(fenmo2d::Touch* touch, fenmo2d::Event* event) override;
    void onTouchMoved(fenmo2d::Touch* touch, fenmo2d::Event* event) override;
    void onTouchEnded(fenmo2d::Touch* touch, fenmo2d::Event* event) override;

    const fenmo2d::Vec2& getTouchStart() const { return _touchStart; }

  protected:
    CustomTableView() = default;

  private:
    // Where the current touch began, in the window's coordinates; (-1, -1) before any.
    fenmo2d::Vec2 _touchStart{-1.f, -1.f};
};
