#pragma once

// One screen of the level map's strip: the template's background and a level
// button on each of its places. The node tag holds the template (0 to 10); a
// refresh gives the buttons the levels of the strip index the screen shows.
// Main thread only.

#include <vector>

#include "extension/TableViewCell.h"

class IG_LevelNormal;
class MapTemplates;

class CustomTableCell : public fenmo2d::extension::TableViewCell
{
  public:
    // Buttons are drawn above the background, at their place plus this offset.
    static constexpr int kButtonZOrder = 10;
    static constexpr float kButtonDx = 54.f;
    static constexpr float kButtonDy = 40.f;

    // A screen whose places come from `templates` (not retained; it outlives the screen).
    static CustomTableCell* create(MapTemplates* templates);

    // Builds the screen of template `tag`; the index is not used.
    virtual void initUIByTag(int index, int tag);
    // Gives the buttons the levels of strip index `index` and shows or hides them and their labels.
    virtual void refreshUI(int index);

    const std::vector<IG_LevelNormal*>& getIgLevelNormals() const { return _buttons; }

  protected:
    CustomTableCell() = default;

  private:
    MapTemplates* _templates = nullptr;
    std::vector<IG_LevelNormal*> _buttons; // children of the cell
};
