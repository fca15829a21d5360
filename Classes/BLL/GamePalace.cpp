/*
 * Makes one frame sprite from a rectangle of a shared texture and numbers it.
 */
#include "GamePalace.h"

#include <new>

#include "renderer/Texture2D.h"

namespace {

int s_nextPalaceId = 1;

} // namespace

GamePalace* GamePalace::createWithTexture(fenmo2d::Texture2D* texture, const fenmo2d::Rect& rect)
{
    if (!texture) return nullptr;
    auto* piece = new (std::nothrow) GamePalace();
    if (!piece || !piece->initWithTexture(texture, rect)) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    // This changes the shared texture, so it affects everything drawn with it.
    texture->setAliasTexParameters();
    // Numbered last, so failed attempts use up no id.
    piece->_id = s_nextPalaceId++;
    return piece;
}
