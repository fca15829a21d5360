#pragma once

// Crush effects watched on a fine clock: a level on the checkerboard with a
// few tokens put in, played by the headless player with frames of kFrame
// seconds, and after a tap the time (from the tap) at which each cell first
// entered the kill map and the order in which normal candies were crushed.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EfxCandyDie.h"
#include "GameTile.h"
#include "LevelLayerHooks.h"
#include "TurnTestEnv.h"

namespace efx_test {

using fenmo2d::Vec2;
using namespace turn_test;

class EffectTest : public TurnTest
{
  protected:
    static constexpr float kFrame = 0.005f;

    void SetUp() override
    {
        TurnTest::SetUp();
        auto* events = fenmo2d::Director::getInstance()->getEventDispatcher();
        beatListener = events->addCustomEventListener(
            GameCandyNormal::kEventBeatColorCandy, [this](fenmo2d::EventCustom* e) {
                const auto* beaten = static_cast<s_beat_color_candy*>(e->getUserData());
                crushed.push_back(beaten->pos);
            });
    }

    void TearDown() override
    {
        fenmo2d::Director::getInstance()->getEventDispatcher()->removeEventListener(beatListener);
        TurnTest::TearDown();
    }

    // The checkerboard (no group anywhere) with the tokens put in, over these tiles.
    bool startWith(const std::vector<std::pair<Vec2, std::string>>& tokens, const Grid& tiles = filled("o"),
                   float frame = kFrame)
    {
        Grid pieces = checker();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x)
                if (tileToken(tiles, x, y) == ".") put(pieces, x, y, ".");
        for (const auto& [at, token] : tokens)
            put(pieces, static_cast<int>(at.x), static_cast<int>(at.y), token);
        levelplay::Options options;
        options.levelSource = source(tiles, pieces);
        options.seed = kSeed;
        options.frame = frame;
        options.settleSeconds = 30.f;
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
        const bool started = player->start();
        board = player->board();
        mergeEnds.clear();
        dropEnds.clear();
        crushed.clear();
        return started;
    }

    // Taps the cell and steps frames until the tap's pass has ended (or `seconds`
    // have passed), noting when each cell entered the kill map and calling
    // `eachFrame` after every frame. Returns the seconds from the tap to the
    // pass's end (-1 when it did not end).
    float tapAndWatch(int x, int y, float seconds = 6.f, const std::function<void()>& eachFrame = {})
    {
        hitAt.clear();
        crushed.clear();
        mergeEnds.clear();
        tapAt(x, y);
        float t = 0.f;
        note(t);
        const float frame = player->options().frame;
        while (mergeEnds.empty() && t < seconds) {
            player->stepFrames(1);
            t += frame;
            note(t);
            if (eachFrame) eachFrame();
        }
        return mergeEnds.empty() ? -1.f : t;
    }

    // Seconds from the tap at which the cell entered the kill map; -1 when it did not.
    float hitTime(int x, int y) const
    {
        auto it = hitAt.find({x, y});
        return it == hitAt.end() ? -1.f : it->second;
    }

    // Effects now in the level's effect layer.
    std::vector<EfxCandyDie*> effects() const
    {
        std::vector<EfxCandyDie*> found;
        for (fenmo2d::Node* child : LevelLayerHooks::current()->getLyEfx()->getChildren())
            if (auto* effect = dynamic_cast<EfxCandyDie*>(child)) found.push_back(effect);
        return found;
    }

    std::map<std::pair<int, int>, float> hitAt;
    std::vector<Vec2> crushed; // cells of the normal candies crushed, in order

  private:
    static std::string tileToken(const Grid& tiles, int x, int y)
    {
        std::string word;
        int column = 0;
        for (char c : tiles[y] + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                if (column++ == x) return word;
                word.clear();
            }
        }
        return "";
    }

    void note(float t)
    {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x)
                if (!hitAt.count({x, y}) && CtlCandyMerge::getInstance()->posInKillMap(cell(x, y)))
                    hitAt[{x, y}] = t;
    }

    fenmo2d::EventListenerCustom* beatListener = nullptr;
};

} // namespace efx_test
