/*
 * Walks the 9 by 10 cells and, for each cell the query holds for, reads its eight neighbours to
 * choose the frame pieces around its corners. buildAtPos makes the choice, place makes and records
 * the piece, and share writes its id into neighbours that meet at the same corner. Those corner
 * records are what a later test for a taken corner reads. The queries and the layer have to be set
 * before build, since an unset query answers false and leaves the board without pieces.
 */
#include "Game9PalacesConstruct.h"

#include <new>

#include "2d/Node.h"
#include "CtlTileMap.h"
#include "OrvUtil.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

namespace {

// Guards the per-cell arrays: their 90 entries cover columns 0 to 8 and rows 0 to 9, and an index
// from outside would hit a wrong entry or none.
bool onBoard(const Vec2& cell)
{
    return cell.x >= 0.f && cell.x < 9.f && cell.y >= 0.f && cell.y < 10.f;
}

// Row by row: cell (3, 2) gives 2 * 9 + 3 = 21, and the last cell (8, 9) gives 89.
int indexOf(const Vec2& cell)
{
    return static_cast<int>(cell.y) * 9 + static_cast<int>(cell.x);
}

} // namespace

Game9PalacesConstruct* Game9PalacesConstruct::create(const char* file, bool mode)
{
    Game9PalacesFactory* factory = Game9PalacesFactory::create(file);
    if (!factory) return nullptr;
    auto* builder = new (std::nothrow) Game9PalacesConstruct();
    if (!builder) return nullptr;
    builder->autorelease();
    // The factory arrives autoreleased, so the builder takes its own reference, given back in the
    // destructor.
    factory->retain();
    builder->_factory = factory;
    builder->_mode = mode;
    return builder;
}

Game9PalacesConstruct::~Game9PalacesConstruct()
{
    for (auto& [id, piece] : _pieces)
        piece->release();
    if (_factory) _factory->release();
}

GamePalace* Game9PalacesConstruct::piece(int id) const
{
    auto it = _pieces.find(id);
    return it == _pieces.end() ? nullptr : it->second;
}

void Game9PalacesConstruct::build()
{
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 10; ++y)
            buildAtPos(Vec2(static_cast<float>(x), static_cast<float>(y)));
}

// A corner nobody filled holds 0, and ids start at 1, so 0 is not found in the map and counts as
// free.
bool Game9PalacesConstruct::cornerTaken(int cellIndex, Corner corner) const
{
    return _pieces.count(_corners[cellIndex][corner]) != 0;
}

int Game9PalacesConstruct::place(const Vec2& c, Corner corner, PALACES_POS position)
{
    bool top = askTop(c);
    // This inner piece also takes its top variant when the cell up and to the right is not part of
    // the board, whatever the top question says.
    if (position == PALACES_POS_INNER_BOTTOM_LEFT && !ask(OrvUtil::upRight(c))) top = true;
    GamePalace* piece = _factory->getPalaces(position, top);
    if (!piece) return 0;
    CtlTileMap* board = game::_ctlTileMap;
    // Without a board the cell centre is worked out from 90-point cells with row 0 at the top:
    // cell (0, 0) lies at (45, 855), and its top left corner at (0, 900).
    Vec2 at = board ? board->getGridPosition(c) : Vec2((c.x + 0.5f) * 90.f, (10.f - c.y - 0.5f) * 90.f);
    switch (corner) {
    case CORNER_TOP_LEFT:
        at += Vec2(-kHalfCell, kHalfCell);
        break;
    case CORNER_TOP_RIGHT:
        at += Vec2(kHalfCell, kHalfCell);
        break;
    case CORNER_BOTTOM_LEFT:
        at += Vec2(-kHalfCell, -kHalfCell);
        break;
    case CORNER_BOTTOM_RIGHT:
        at += Vec2(kHalfCell, -kHalfCell);
        break;
    }
    piece->setPosition(at);
    piece->setPalacePosition(position);
    piece->setLocalZOrder(_z);
    if (_layer) _layer->addChild(piece, _z);
    // The map's own reference keeps the piece valid for lookups by id even if the layer lets go of
    // it.
    piece->retain();
    _pieces[piece->id()] = piece;
    const int index = indexOf(c);
    _cellPieces[index].push_back(piece->id());
    _corners[index][corner] = piece->id();
    return piece->id();
}

void Game9PalacesConstruct::share(const Vec2& neighbour, Corner corner, int id)
{
    // An id of 0 means place made nothing, so the neighbour's corner stays free.
    if (!id || !onBoard(neighbour)) return;
    const int index = indexOf(neighbour);
    _corners[index][corner] = id;
    _cellPieces[index].push_back(id);
}

void Game9PalacesConstruct::buildAtPos(const Vec2& c)
{
    if (_mode) {
        fenmo2d::log("Game9PalacesConstruct: the cover mode is not built; (%d, %d) gets no pieces",
                     static_cast<int>(c.x), static_cast<int>(c.y));
        return;
    }
    if (!onBoard(c) || !ask(c)) return;
    const Vec2 n = OrvUtil::up(c), s = OrvUtil::down(c), w = OrvUtil::left(c), e = OrvUtil::right(c);
    const Vec2 ne = OrvUtil::upRight(c), nw = OrvUtil::upLeft(c), se = OrvUtil::downRight(c),
               sw = OrvUtil::downLeft(c);
    // Neighbours of an edge cell can lie off the board, such as column -1 or 9, and are asked
    // about without a bounds check, so the query must be able to answer for them.
    const bool N = ask(n), S = ask(s), W = ask(w), E = ask(e), NE = ask(ne), NW = ask(nw), SE = ask(se),
               SW = ask(sw);
    const int i = indexOf(c);
    auto fresh = [&](Corner corner) { return !cornerTaken(i, corner); };

    // A straight edge belongs to two cells. For (3, 0) and (4, 0) with nothing above, the piece
    // goes to the top right of (3, 0) and its id also to the top left of (4, 0).
    if (!N && E && !NE && fresh(CORNER_TOP_RIGHT))
        share(e, CORNER_TOP_LEFT, place(c, CORNER_TOP_RIGHT, PALACES_POS_OUTER_TOP));
    if (E && !S && !SE && fresh(CORNER_BOTTOM_RIGHT)) {
        // The bottom edge mirrors the top one. The draw that once picked an inner piece here (dots
        // under the board that changed with the seed) stays, so that every draw after it, and
        // with it the game a seed plays, is what it was.
        static_cast<void>(OrvUtil::rand());
        share(e, CORNER_BOTTOM_LEFT, place(c, CORNER_BOTTOM_RIGHT, PALACES_POS_OUTER_BOTTOM));
    }
    if (!E && S && !SE && fresh(CORNER_BOTTOM_RIGHT))
        share(s, CORNER_TOP_RIGHT, place(c, CORNER_BOTTOM_RIGHT, PALACES_POS_INNER_LEFT));
    if (!W && S && !SW && fresh(CORNER_BOTTOM_LEFT))
        share(s, CORNER_TOP_LEFT, place(c, CORNER_BOTTOM_LEFT, PALACES_POS_INNER_RIGHT));
    // All four cells around the corner are present, so one centre piece is recorded in all four.
    if (E && S && SE && fresh(CORNER_BOTTOM_RIGHT)) {
        const int id = place(c, CORNER_BOTTOM_RIGHT, PALACES_POS_OUTER_CENTRE);
        share(s, CORNER_TOP_RIGHT, id);
        share(e, CORNER_BOTTOM_LEFT, id);
        share(se, CORNER_TOP_LEFT, id);
    }
    // Outward corners: the other three cells around the corner are absent, so there is nobody to
    // share with. A lone cell gets exactly these four pieces.
    if (!N && !W && !NW && fresh(CORNER_TOP_LEFT)) place(c, CORNER_TOP_LEFT, PALACES_POS_OUTER_TOP_LEFT);
    if (!N && !E && !NE && fresh(CORNER_TOP_RIGHT)) place(c, CORNER_TOP_RIGHT, PALACES_POS_OUTER_TOP_RIGHT);
    if (!W && !S && !SW && fresh(CORNER_BOTTOM_LEFT))
        place(c, CORNER_BOTTOM_LEFT, PALACES_POS_OUTER_BOTTOM_LEFT);
    if (!E && !S && !SE && fresh(CORNER_BOTTOM_RIGHT))
        place(c, CORNER_BOTTOM_RIGHT, PALACES_POS_OUTER_BOTTOM_RIGHT);
    // Inward corners are placed by the lower cell of a diagonal pair, looking up. If the pair
    // touches only diagonally, two of these lines place a piece at the same corner; both ids go
    // into the lists and the later one stays in the corner record.
    if (!W && NW) share(nw, CORNER_BOTTOM_RIGHT, place(c, CORNER_TOP_LEFT, PALACES_POS_INNER_TOP_RIGHT));
    if (!E && NE) share(ne, CORNER_BOTTOM_LEFT, place(c, CORNER_TOP_RIGHT, PALACES_POS_INNER_TOP_LEFT));
    if (!N && NE) share(ne, CORNER_BOTTOM_LEFT, place(c, CORNER_TOP_RIGHT, PALACES_POS_INNER_BOTTOM_RIGHT));
    if (!N && NW) share(nw, CORNER_BOTTOM_RIGHT, place(c, CORNER_TOP_LEFT, PALACES_POS_INNER_BOTTOM_LEFT));
}
