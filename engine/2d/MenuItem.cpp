/*
 * Implements menu entries in three layers: a base item with flags and a callback, one that shows a
 * node for its current state, and one that builds those nodes from picture files or sprite frames.
 * Changes to the selected or enabled flag, and replaced images, all lead to
 * updateImagesVisibility, which picks the one image to show. The image pointers are not retained
 * separately; the child list keeps the nodes alive, so slots must change only through
 * replaceImage.
 */
#include "2d/MenuItem.h"

#include <cstdio>
#include <new>

#include "2d/Sprite.h"
#include "base/Log.h"

namespace fenmo2d {

// ---- MenuItem ---------------------------------------------------------------

MenuItem* MenuItem::create()
{
    // An empty callback is valid: the item can be selected, but activate does nothing.
    return create(MenuCallback());
}

MenuItem* MenuItem::create(const MenuCallback& callback)
{
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init()
{
    return initWithCallback(MenuCallback());
}

bool MenuItem::initWithCallback(const MenuCallback& callback)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

// The position marks the anchor point, so the origin is found by stepping back from it: position
// (100, 50), size 80 by 20 and anchor (0.5, 0.5) give the origin (60, 40). Scale and rotation are
// not included.
Rect MenuItem::rect() const
{
    return Rect(_position.x - _contentSize.width * _anchorPoint.x,
                _position.y - _contentSize.height * _anchorPoint.y, _contentSize.width, _contentSize.height);
}

void MenuItem::activate()
{
    if (!_enabled || !_callback) return;
    // The callback may drop the last other reference to the item.
    retain();
    _callback(this);
    release();
}

void MenuItem::selected()
{
    _selected = true;
}

void MenuItem::unselected()
{
    _selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    _enabled = enabled;
}

std::string MenuItem::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<MenuItem | tag = %d>", _tag);
    return buf;
}

// ---- MenuItemSprite ---------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite)
{
    return create(normalSprite, selectedSprite, disabledSprite, MenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const MenuCallback& callback)
{
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const MenuCallback& callback)
{
    auto* item = new (std::nothrow) MenuItemSprite();
    if (item && item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const MenuCallback& callback)
{
    // The base init runs first because the setters below add children and read the _enabled and
    // _selected flags it sets.
    if (!MenuItem::initWithCallback(callback)) return false;
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    // Lets a tint or fade applied to the item reach its images, which are separate child nodes.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag)
{
    // Without this test, setting the same node again would be refused below with a log message,
    // since it already has this item as parent.
    if (image == slot) return;
    // Checked before the old image is removed, so a refused image leaves the slot as it was. One
    // node cannot fill two slots: passed as both normal and selected image, it is accepted for the
    // first and refused for the second, and the item then shows the normal image in both states.
    if (image && image->getParent()) {
        log("MenuItemSprite: image already has a parent");
        return;
    }
    // The old image may be destroyed here, so the slot is overwritten at once, before
    // updateImagesVisibility reads it.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, 0, tag);
        // Anchor and position at zero line up the image's lower-left corner with the item's own.
        image->setAnchorPoint(Vec2(0.f, 0.f));
        image->setPosition(Vec2(0.f, 0.f));
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(_normalImage, image, NORMAL_TAG);
    // The item's size, and with it the touch area, follows the normal image alone. Clearing that
    // image keeps the last size.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(_selectedImage, image, SELECTED_TAG);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(_disabledImage, image, DISABLED_TAG);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    // An unchanged flag needs no new choice of image.
    if (_enabled == enabled) return;
    // The selected flag is left alone, so an item disabled while pressed shows its selected image
    // again if enabled before the touch lets go.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Being disabled outranks being selected: a pressed item that is disabled shows its disabled image
// or, lacking one, the normal one. If the chosen image is null, as when only a selected image
// exists and the item is not pressed, the others are hidden and nothing shows.
void MenuItemSprite::updateImagesVisibility()
{
    Node* shown = _normalImage;
    if (!_enabled) {
        if (_disabledImage) shown = _disabledImage;
    } else if (_selected && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->setVisible(image == shown);
}

// ---- MenuItemImage ----------------------------------------------------------

MenuItemImage* MenuItemImage::create()
{
    auto* item = new (std::nothrow) MenuItemImage();
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage)
{
    return create(normalImage, selectedImage, "", MenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage)
{
    return create(normalImage, selectedImage, disabledImage, MenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const MenuCallback& callback)
{
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const MenuCallback& callback)
{
    auto* item = new (std::nothrow) MenuItemImage();
    if (item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::init()
{
    // Gives an item without images; they can be supplied later through the sprite frame setters.
    return initWithNormalImage("", "", "", MenuCallback());
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const MenuCallback& callback)
{
    // A null result simply leaves its slot empty, so one picture that fails to load does not fail
    // the whole item.
    auto load = [](const std::string& file) -> Node* {
        if (file.empty()) return nullptr;
        Sprite* sprite = Sprite::create(file);
        if (!sprite) logWarning("MenuItemImage: cannot load image '%s'", file.c_str());
        return sprite;
    };
    return initWithNormalSprite(load(normalImage), load(selectedImage), load(disabledImage), callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame)
{
    // The frame is wrapped in a new sprite, which replaces the old image and resizes the item. The
    // null test matters because a null image passed to setNormalImage would clear the slot.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame)
{
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame)
{
    // Shows at once if the item is already disabled, since replacing an image also refreshes
    // visibility.
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

} // namespace fenmo2d
