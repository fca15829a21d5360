#pragma once

// Renders a level of the game's level set as its laid-out board, the way the
// board looks when the level starts: the real board node (CtlTileMap) entered
// on a plain background, in a GL view the caller has attached to the director.

#include <string>

#include "platform/Screenshot.h"

struct s_level_data;
namespace fenmo2d {
class Scene;
}

namespace boardshot {

// The design size the boards are drawn at: the board layers' width at the largest board scale (810 * 0.8),
// and a height that leaves room for the frame of a board of ten rows.
constexpr int kImageWidth = 648;
constexpr int kImageHeight = 740;

struct Options
{
    int level = 1;
    // The level set: 4 the "_new150" files, anything else the main set.
    int levelType = 0;
    // Seed of the game's random generator before the board is built (the random fill, the frame's bottom
    // edge).
    unsigned int seed = 1;
    // When set, this level (one written in the source form, say) instead of one of the set.
    const s_level_data* levelData = nullptr;
};

// Once per process, after the GL view exists: the start-up steps the board
// needs (engine switches, default picture, resource store, search paths, the
// sprite sheets, the level globals), reading the package at packageDir (the
// folder holding assets/).
bool prepareGame(const std::string& packageDir);

// The board of the level as an image of kImageWidth by kImageHeight; empty
// (logged) when the level cannot be read or there is no view to draw in.
fenmo2d::RgbaImage renderLevel(const Options& options);

// One frame of the scene as it stands, in the design space, read back from the view.
fenmo2d::RgbaImage captureScene(fenmo2d::Scene* scene);

} // namespace boardshot
