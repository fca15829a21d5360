#pragma once

// Shared helpers of the obstacle tests: a board fixture whose hit sounds are
// never held back by their minimum interval (the processor clock the interval
// counts jumps a second between hits), the effects that play in the level's
// effect layer at a cell, and the shape of a scene node: its node tree with the
// pictures its sprites show, compared with a fresh read of the file it should come from.

#include <ctime>
#include <string>
#include <typeinfo>
#include <vector>

#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "BoardTestEnv.h"
#include "GameCandy.h"
#include "GameTile.h"
#include "RIdezLayer.h"
#include "SNVAnimationManager.h"

namespace obstacles_test {

class ObstacleTest : public board_test::BoardTest
{
  protected:
    void SetUp() override
    {
        board_test::BoardTest::SetUp();
        fenmo2d::Clock::setProcessorClock([this] { return ticks; });
    }

    void TearDown() override
    {
        for (fenmo2d::Ref* piece : kept)
            piece->release();
        kept.clear();
        board_test::BoardTest::TearDown();
    }

    // The piece stays readable after it leaves the board (until the test ends).
    template <class T> T* keep(T* piece)
    {
        if (piece) {
            piece->retain();
            kept.push_back(piece);
        }
        return piece;
    }

    // A second of processor time passes: every hit sound may play again.
    void tick() { ticks += fenmo2d::Clock::kClocksPerSec; }

    // Hits the piece at the cell as a crush effect would, a second after the last hit.
    void hit(int x, int y)
    {
        tick();
        GameCandy* piece = at(x, y);
        ASSERT_NE(piece, nullptr) << "no piece at " << x << "," << y;
        piece->beat(true, false);
    }

    GameCandy* at(int x, int y) const { return board->getCandy(cell(x, y)); }
    template <class T> T* as(int x, int y) const { return dynamic_cast<T*>(at(x, y)); }

    // The scene layers in the level's effect layer (the board's static layer
    // while no level layer runs) standing at the cell, but for the paper picture.
    std::vector<RIdezLayer*> effectsAt(int x, int y) const
    {
        std::vector<RIdezLayer*> found;
        const fenmo2d::Vec2 position = board->getGridPosition(cell(x, y));
        for (fenmo2d::Node* child : board->getLyStaticObj()->getChildren())
            if (auto* layer = dynamic_cast<RIdezLayer*>(child);
                layer && layer->getPosition() == position && layer != paperAt(x, y))
                found.push_back(layer);
        return found;
    }

    fenmo2d::Node* paperAt(int x, int y) const
    {
        GameTile* tile = board->getTile(cell(x, y));
        return tile ? tile->getPaperPicture() : nullptr;
    }

    // The node tree's classes and the sprites' pictures, depth first.
    static std::string shape(fenmo2d::Node* node)
    {
        if (!node) return "null";
        std::string text = typeid(*node).name();
        if (auto* sprite = dynamic_cast<fenmo2d::Sprite*>(node)) {
            const fenmo2d::Rect& r = sprite->getTextureRect();
            text += "[" + std::to_string(int(r.origin.x)) + "," + std::to_string(int(r.origin.y)) + "," +
                    std::to_string(int(r.size.width)) + "," + std::to_string(int(r.size.height)) + "]";
        }
        text += "(";
        for (fenmo2d::Node* child : node->getChildren())
            text += shape(child) + " ";
        return text + ")";
    }

    // The node has the shape of a fresh read of the scene file.
    // With a timeline, the fresh read starts it too (its first keys may change pictures).
    static ::testing::AssertionResult showsScene(fenmo2d::Node* node, const std::string& file,
                                                 const std::string& timeline = "")
    {
        auto* reference = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
        if (!reference) return ::testing::AssertionFailure() << file << " cannot be read";
        if (!timeline.empty()) reference->iPlayAnim(timeline);
        if (shape(node) == shape(reference)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "shows " << shape(node) << "\n not " << file << ": " << shape(reference);
    }

    // The timeline the scene node plays, or "" when none runs.
    static std::string running(RIdezLayer* node)
    {
        if (!node || !node->getAnimManager()) return "";
        const char* name = node->getAnimManager()->getRunningSequenceName();
        return name ? name : "";
    }

    static bool showsFrame(fenmo2d::Sprite* sprite, const std::string& frame)
    {
        fenmo2d::SpriteFrame* f = fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    }

    // The pictures flying in the level's effect layer.
    std::vector<fenmo2d::Sprite*> flights() const
    {
        std::vector<fenmo2d::Sprite*> found;
        for (fenmo2d::Node* child : board->getLyStaticObj()->getChildren())
            if (auto* sprite = dynamic_cast<fenmo2d::Sprite*>(child)) found.push_back(sprite);
        return found;
    }

    // The pieces of a kind standing on the board.
    std::vector<GameCandy*> piecesOf(CANDY_TYPE type) const
    {
        std::vector<GameCandy*> found;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x)
                if (GameCandy* p = at(x, y); p && p->getType() == type) found.push_back(p);
        return found;
    }

    std::clock_t ticks = 0;
    std::vector<fenmo2d::Ref*> kept;
};

} // namespace obstacles_test
