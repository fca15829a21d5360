/*
 * Loads the frame picture once, works out the rectangles of all its pieces in create, and then
 * hands out a new sprite per request. pieceRect picks between the normal and the top rectangle,
 * and getPalaces turns the result into a piece that shares the one texture.
 */
#include "Game9PalacesFactory.h"

#include <new>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace {

// The top-variant slot of a position, or -1.
int topSlot(PALACES_POS position)
{
    // The slot numbers must match the order in which create fills _topRects.
    switch (position) {
    case PALACES_POS_OUTER_TOP_LEFT:
        return 0;
    case PALACES_POS_OUTER_TOP:
        return 1;
    case PALACES_POS_OUTER_TOP_RIGHT:
        return 2;
    case PALACES_POS_INNER_BOTTOM_LEFT:
        return 3;
    case PALACES_POS_INNER_BOTTOM_RIGHT:
        return 4;
    default:
        return -1;
    }
}

} // namespace

Game9PalacesFactory* Game9PalacesFactory::create(const char* file)
{
    fenmo2d::Texture2D* texture =
        file ? fenmo2d::Director::getInstance()->getTextureCache()->addImage(file) : nullptr;
    if (!texture) {
        fenmo2d::log("Game9PalacesFactory: the frame picture %s could not be loaded", file ? file : "(none)");
        return nullptr;
    }
    auto* factory = new (std::nothrow) Game9PalacesFactory();
    if (!factory) return nullptr;
    factory->autorelease();
    // Retained only once the factory exists, so the early returns above have nothing to give back.
    texture->retain();
    factory->_texture = texture;
    factory->_size = texture->getContentSize();
    const float w = factory->_size.width / kColumns;
    const float h = factory->_size.height / kRows;
    // Column and row become a rectangle. In a picture of 810 by 270 each piece is 90 by 90, so
    // position 5 (column 2, row 1) starts at (180, 90) and position 14, its inner counterpart, at
    // (450, 90).
    auto cell = [w, h](int column, int row) { return fenmo2d::Rect(column * w, row * h, w, h); };
    for (int p = 0; p < 9; ++p) {
        factory->_rects[p] = cell(p % 3, p / 3);
        factory->_rects[9 + p] = cell(3 + p % 3, p / 3);
    }
    factory->_topRects[0] = cell(6, 0);
    factory->_topRects[1] = cell(7, 0);
    factory->_topRects[2] = cell(8, 0);
    factory->_topRects[3] = cell(6, 1);
    factory->_topRects[4] = cell(8, 1);
    return factory;
}

Game9PalacesFactory::~Game9PalacesFactory()
{
    if (_texture) _texture->release();
}

fenmo2d::Rect Game9PalacesFactory::pieceRect(PALACES_POS position, bool top) const
{
    if (position < 0 || position >= PALACES_POS_COUNT) return {};
    // A position without a top variant gives -1 and falls back to its normal rectangle, so callers
    // may set top for any position.
    const int slot = top ? topSlot(position) : -1;
    return slot >= 0 ? _topRects[slot] : _rects[position];
}

GamePalace* Game9PalacesFactory::getPalaces(PALACES_POS position, bool top) const
{
    if (position < 0 || position >= PALACES_POS_COUNT) return nullptr;
    // The piece comes back autoreleased; a caller that keeps it must retain it or add it to a
    // parent.
    GamePalace* piece = GamePalace::createWithTexture(_texture, pieceRect(position, top));
    if (piece) piece->setPalacePosition(position);
    return piece;
}
