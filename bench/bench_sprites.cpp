// Draws 2,000 sprites whose frames come from one sheet texture, offscreen at
// 1280x720, and reports the frame time and the draw calls per frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/Director.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/RenderStats.h"
#include "renderer/Texture2D.h"

using namespace fenmo2d;

namespace {

constexpr int kSprites = 2000;
constexpr int kSheetSize = 256;
constexpr int kCell = 64; // a 4x4 grid of 64-pixel frames

// The texture comes back holding the reference from new, which the caller has to release.
Texture2D* makeSheet()
{
    std::vector<unsigned char> rgba(kSheetSize * kSheetSize * 4);
    for (int y = 0; y < kSheetSize; ++y)
        for (int x = 0; x < kSheetSize; ++x) {
            unsigned char* p = &rgba[(y * kSheetSize + x) * 4];
            // Cells count row by row from 0 to 15: pixel (70, 130) lies in column 1 of row 2, so
            // cell 9, with red 40 + 9 * 13 = 157. Cell 15 gives 235, which still fits a byte.
            int cell = (y / kCell) * 4 + x / kCell;
            p[0] = static_cast<unsigned char>(40 + cell * 13);
            p[1] = static_cast<unsigned char>(x);
            p[2] = static_cast<unsigned char>(y);
            // A round sprite inside each cell, so blending matters.
            int dx = x % kCell - kCell / 2, dy = y % kCell - kCell / 2;
            // The distance is compared squared, against 32 * 32 = 1024; a pixel exactly 32 from
            // the centre is already transparent.
            p[3] = dx * dx + dy * dy < (kCell / 2) * (kCell / 2) ? 255 : 0;
        }
    auto* image = new Image();
    image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), kSheetSize, kSheetSize);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    return texture;
}

void BM_DrawSpritesFromOneSheet(benchmark::State& state)
{
    // Set before the view is created, since SDL reads the variable when its video starts; the 0
    // keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Director* director = Director::getInstance();
    GLViewImpl* view = GLViewImpl::create("bench", Size(1280, 720));
    if (!view) {
        state.SkipWithError("no GL view");
        return;
    }
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::SHOW_ALL);

    Texture2D* sheet = makeSheet();
    Scene* scene = Scene::create();
    // A fixed seed repeats the same positions and rotations on every run, so the overlap and fill
    // stay comparable.
    std::srand(7);
    for (int i = 0; i < kSprites; ++i) {
        int cell = i % 16;
        // Turns the cell number back into its corner on the sheet: cell 6 is column 2 of row 1, so
        // the frame starts at (128, 64). Every frame shares the one texture, so the sprites need
        // no texture change between them.
        Rect rect(float(cell % 4 * kCell), float(cell / 4 * kCell), float(kCell), float(kCell));
        Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet, rect));
        sprite->setPosition(float(std::rand() % 1280), float(std::rand() % 720));
        sprite->setRotation(float(std::rand() % 360));
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    // An untimed frame, so first-draw work stays out of the loop.
    director->stepFrame(1.f / 60.f);

    for (auto _ : state) {
        director->stepFrame(1.f / 60.f);
        glFinish(); // count the software rasteriser's work in the frame
    }
    // Both counters describe the last frame alone, not an average, and are read before the
    // director is destroyed.
    state.counters["draw_calls"] = double(RenderStats::getInstance().getLastFrameDrawCalls());
    state.counters["quads"] = double(RenderStats::getInstance().getLastFrameQuads());

    sheet->release();
    Director::destroyInstance();
}
BENCHMARK(BM_DrawSpritesFromOneSheet)->Unit(benchmark::kMillisecond);

} // namespace
