#include <benchmark/benchmark.h>

#include <algorithm>

#include "2d/Scene.h"
#include "base/Director.h"
#include "extension/TableViewCell.h"
#include "extension/TableViewSmooth.h"
#include "platform/GLView.h"

using namespace fenmo2d;
using namespace fenmo2d::extension;

namespace {

constexpr ssize_t LEVEL_CELLS = 1630;
constexpr float CELL_HEIGHT = 160.f;
constexpr float VIEW_WIDTH = 640.f, VIEW_HEIGHT = 1136.f;
// Points per frame: a fast drag, so that cells are recycled most frames.
constexpr float SCROLL_STEP = 45.f;
constexpr float FRAME = 1.f / 60.f;

// Level cells of a few child nodes each, reused through dequeueCell.
struct LevelSource : TableViewDataSourceSmooth
{
    Size cellSizeForTable(TableViewSmooth*) override { return Size(VIEW_WIDTH, CELL_HEIGHT); }
    TableViewCell* tableCellAtIndex(TableViewSmooth* table, ssize_t idx) override
    {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(VIEW_WIDTH, CELL_HEIGHT));
            for (int i = 0; i < 3; ++i) {
                Node* button = Node::create();
                button->setContentSize(Size(120.f, 120.f));
                cell->addChild(button, 0, i);
            }
            ++created;
        }
        cell->getChildByTag(0)->setPositionX(static_cast<float>(idx % 5) * 120.f);
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableViewSmooth*) override { return LEVEL_CELLS; }

    int created = 0;
};

// A table of 1,630 level cells dragged through its whole length, one step per
// frame; each iteration is one pass (alternately up and down). "frame_time"
// is the cost of one frame, "live_cells" the most cells shown at once.
void BM_TableScroll(benchmark::State& state)
{
    Director* director = Director::getInstance();
    GLView* view = GLView::createHeadless("bench", Size(VIEW_WIDTH, VIEW_HEIGHT));
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame(0.f);

    LevelSource source;
    TableViewSmooth* table = TableViewSmooth::create(&source, Size(VIEW_WIDTH, VIEW_HEIGHT));
    scene->addChild(table);
    const float lowest = table->minContainerOffset().y;
    float step = SCROLL_STEP;
    size_t liveCells = 0;
    int64_t frames = 0;

    for (auto _ : state) {
        const float from = step > 0.f ? lowest : 0.f;
        const float to = step > 0.f ? 0.f : lowest;
        for (float y = from;; y += step) {
            const bool last = step > 0.f ? y >= to : y <= to;
            table->setContentOffset(Vec2(0.f, last ? to : y));
            director->stepFrame(FRAME);
            liveCells = std::max(liveCells, table->getShownCells().size());
            ++frames;
            if (last) break;
        }
        step = -step;
    }

    state.counters["cells"] = static_cast<double>(LEVEL_CELLS);
    state.counters["live_cells"] = static_cast<double>(liveCells);
    state.counters["cells_created"] = static_cast<double>(source.created);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frame_time"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Director::destroyInstance();
}
BENCHMARK(BM_TableScroll)->Unit(benchmark::kMillisecond);

} // namespace
