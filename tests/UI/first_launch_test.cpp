// The first-launch pages: the counter picks the page, each page is a scene of
// its own shown for its "in", and after the last one the map starts the
// current level by itself.
#include "DavFirstLaunch.h"
#include "menu_fixture.h"

namespace {

using menu_test::MenuTest;

class FirstLaunch : public MenuTest
{
  protected:
    // The title text of the page on screen; "" when no page is shown.
    static std::string pageTitle()
    {
        auto* page = onScreen<DavFirstLaunch>();
        fenmo2d::Label* title = page ? page->getLabel("lbTitle") : nullptr;
        return title ? title->getString() : "";
    }
};

TEST_F(FirstLaunch, TheCounterPicksThePagesAndTheMapStartsTheLevelAfterThem)
{
    struct Case
    {
        int counter;
        std::vector<std::string> pages; // by their titles, in order
        int counterAfter;
    };
    const Case cases[] = {
        {1, {"Welcome!", "Tap to crush", "Reach the goals"}, 4},
        {2, {"Tap to crush", "Reach the goals"}, 4},
        {4, {"Welcome!"}, 5},
        {9, {"Welcome!"}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        mapRequests.clear();
        mapIsLevel = false;
        game::_firstLaunchCnt = c.counter;
        runScene(DavFirstLaunch::Layer());
        std::vector<std::string> shown;
        for (int frame = 0; frame < 64 * 12 && mapRequests.empty(); ++frame) {
            const std::string title = pageTitle();
            if (!title.empty() && (shown.empty() || shown.back() != title)) shown.push_back(title);
            step(1.f / 64.f);
        }
        EXPECT_EQ(shown, c.pages);
        EXPECT_EQ(game::_firstLaunchCnt, c.counterAfter);
        EXPECT_EQ(mapRequests, (std::vector<MapRequest>{{true, 0}}));
        step(0.f);
        EXPECT_EQ(onScreen<DavFirstLaunch>(), nullptr);
        followRunningScene();
    }
}

// Each page is shown for the length of its "in"; a page without it moves on at the next tick.
TEST_F(FirstLaunch, APageLastsItsTimelineAndOneWithoutItMovesOnAtOnce)
{
    game::_firstLaunchCnt = 3;
    DavFirstLaunch* last = DavFirstLaunch::Layer();
    ASSERT_NE(last, nullptr);
    const float in = last->iAnimTime("in");
    EXPECT_GT(in, 1.f);
    mapIsLevel = false;
    runScene(last);
    step(in - 0.1f);
    EXPECT_EQ(onScreen<DavFirstLaunch>(), last);
    step(0.2f);
    EXPECT_EQ(mapRequests.size(), 1u);

    mapRequests.clear();
    runScene(DavFirstLaunch::create());
    step(1.f / 64.f);
    step(1.f / 64.f);
    EXPECT_EQ(mapRequests, (std::vector<MapRequest>{{true, 0}}));
    followRunningScene();
}

} // namespace
