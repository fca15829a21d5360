#pragma once

#include <functional>
#include <string>

#include "2d/Node.h"

namespace fenmo2d {

class SpriteFrame;

// Called with the activated item as sender.
using MenuCallback = std::function<void(Ref* sender)>;

// A touchable entry of a Menu. The menu drives selected/unselected while a
// touch is over the item and activate when it ends there.
class MenuItem : public Node
{
  public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);

    bool init() override;
    virtual bool initWithCallback(const MenuCallback& callback);

    // The item's rectangle in its parent's space (the touch area).
    virtual Rect rect() const;
    // Calls the callback with this item when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }

    void setCallback(const MenuCallback& callback) { _callback = callback; }

    std::string getDescription() const override;

  protected:
    MenuItem() = default;

    bool _selected = false;
    bool _enabled = false;
    MenuCallback _callback;
};

// A menu item showing one of three nodes: the normal one, the selected one
// while pressed, the disabled one while disabled (each falls back to the
// normal image when absent). The images are children placed at the item's
// origin; the item takes the normal image's size.
class MenuItemSprite : public MenuItem
{
  public:
    static constexpr int NORMAL_TAG = 0x1;
    static constexpr int SELECTED_TAG = 0x2;
    static constexpr int DISABLED_TAG = 0x3;

    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const MenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const MenuCallback& callback);

    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const MenuCallback& callback);

    Node* getNormalImage() const { return _normalImage; }
    virtual void setNormalImage(Node* image);
    Node* getSelectedImage() const { return _selectedImage; }
    virtual void setSelectedImage(Node* image);
    Node* getDisabledImage() const { return _disabledImage; }
    virtual void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemSprite() = default;
    // Swaps one image slot: the old child goes, the new one is added hidden at the origin.
    void replaceImage(Node*& slot, Node* image, int tag);
    virtual void updateImagesVisibility();

    // Children of the item (kept alive by the child list).
    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

// A MenuItemSprite whose images are sprites made from picture files or frames.
class MenuItemImage : public MenuItemSprite
{
  public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const MenuCallback& callback);

    bool init() override;
    // Empty names leave that image out; a name that does not load is logged and left out.
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const MenuCallback& callback);

    // A null frame is ignored.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

  protected:
    MenuItemImage() = default;
};

} // namespace fenmo2d
