/*
 * Runs a small Application from launch to exit and checks its frame count, exit code and
 * screenshot. TestApp's launch callback sets up the GL test environment and a scene with one
 * QuadNode, so that run has a picture with known pixels to draw. The frame budget is tested apart
 * from any window: first how options become limits, then a simulated loop that asks the budget
 * before each frame. The remaining tests cover rejected screenshot input, the language code taken
 * from LANG and the replaceable URL opener. Application, Director, log setting and environment
 * variables are shared by the process, so tests put back what they change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/GLViewImpl.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/QuadCommand.h"
#include "renderer/RenderStats.h"
#include "renderer/Renderer.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;

namespace {

// A node drawing one half-transparent quad with a 1x1 white texture.
class QuadNode : public Node
{
  public:
    // Returns an autoreleased node, so it has to be added to a parent to stay alive. The quad
    // covers 20 x 20 units from the node's origin.
    static QuadNode* create(unsigned int texture, const Color4B& color)
    {
        auto* node = new QuadNode();
        node->init();
        node->_texture = texture;
        node->_quad = fenmo2d::test::makeQuad(Rect(0, 0, 20, 20), color);
        node->setContentSize(Size(20, 20));
        node->setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
        node->autorelease();
        return node;
    }
    // Node's destructor does not give the program state back yet.
    ~QuadNode() override { setGLProgramState(nullptr); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t) override
    {
        // The command and its quad are members because the renderer is handed their addresses;
        // locals would be gone as soon as draw returned.
        _command.init(_globalZOrder, _texture, getGLProgramState(), BlendFunc::ALPHA_NON_PREMULTIPLIED,
                      &_quad, 1, transform);
        renderer->addCommand(&_command);
    }

  private:
    // A GL name that the node uses but does not own; the test deletes it through the app's copy.
    unsigned int _texture = 0;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _command;
};

// Application whose launch can be made to fail. It keeps the texture's name so that the test can
// delete it after the run, while the GL context still exists.
class TestApp : public Application
{
  public:
    bool initCalled = false;
    bool launchResult = true;
    unsigned int texture = 0;

    void initGLContextAttrs() override { initCalled = true; }
    bool applicationDidFinishLaunching() override
    {
        // Refuses before any GL set-up, so a failed launch leaves no texture or scene behind.
        if (!launchResult) return false;
        GLTestEnv::setUp(Size(40, 30), GLTestEnv::Frames::Drawn);
        // Needs the GL context, so it comes after setUp.
        texture = fenmo2d::test::createSolidTexture(Color4B(255, 255, 255, 255));
        Scene* scene = Scene::create();
        auto* node = QuadNode::create(texture, Color4B(255, 0, 0, 128));
        // The quad covers x from 10 to 30 and y from 5 to 25 of the 40 x 30 view. That puts (15,
        // 15) inside and (5, 15) outside, and row 15 is the middle, so the pixel checks do not
        // depend on which way up rows are counted.
        node->setPosition(10, 5);
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
};

class ApplicationTest : public ::testing::Test
{
  protected:
    // Also runs after tests that did not set the environment up, such as the failed launch.
    void TearDown() override { GLTestEnv::tearDown(); }
};

TEST_F(ApplicationTest, HeadlessRunDrawsFramesAndWritesTheScreenshot)
{
    const std::string shot = std::string(PLUMORA_TEST_OUT) + "/render_app_shot.png";
    std::filesystem::create_directories(PLUMORA_TEST_OUT);
    // Removes the picture of an earlier run, which could otherwise be read below as if this run
    // had written it.
    std::filesystem::remove(shot);
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    Application::RunOptions options;
    options.headless = true;
    options.frames = 3;
    options.screenshotPath = shot;
    EXPECT_EQ(app.run(options), 0);
    EXPECT_TRUE(app.initCalled);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
    EXPECT_EQ(RenderStats::getInstance().getLastFrameDrawCalls(), 1u);

    // The blended pixel keeps its colour, with alpha forced to 255 in the file.
    RgbaImage image = fenmo2d::test::readPng(shot);
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 30);
    // Red 255 at alpha 128 over black gives 255 x 128 / 255 = 128.
    EXPECT_EQ(GLTestEnv::pixelAt(image, 15, 15), Color4B(128, 0, 0, 255));
    EXPECT_EQ(GLTestEnv::pixelAt(image, 5, 15), Color4B(0, 0, 0, 255));
    auto result = fenmo2d::test::compareWithGolden(image, "render_app_frame", {1, 0});
    EXPECT_TRUE(result.ok) << result.message;
    // Done here because the fixture's TearDown takes the GL environment away afterwards.
    fenmo2d::test::deleteTexture(app.texture);
}

TEST_F(ApplicationTest, HeadlessSecondsAreSimulatedFrames)
{
    TestApp app;
    Application::RunOptions options;
    options.headless = true;
    options.seconds = 0.1;
    EXPECT_EQ(app.run(options), 0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 6u); // ceil(0.1 * 60)
    fenmo2d::test::deleteTexture(app.texture);
}

// Which limit stops a run, and which frame the screenshot is taken of.
TEST(ApplicationBudget, LimitsFromTheOptions)
{
    struct Case
    {
        const char* what;
        bool headless;
        unsigned int frames;
        double seconds;
        // 0 stands for no limit, here and in realSeconds.
        unsigned int frameLimit;
        double realSeconds;
    };
    // Headless runs turn seconds into frames and leave realSeconds at 0: 1.0 s would be 60 frames,
    // so the given 4 wins. With no limit at all a headless run still ends, after 60 frames, while
    // a windowed one goes on. Windowed runs keep both limits side by side.
    const Case cases[] = {
        {"headless without limits", true, 0, 0.0, 60, 0.0},
        {"headless seconds are simulated frames", true, 0, 0.1, 6, 0.0},
        {"headless: the smaller limit wins", true, 4, 1.0, 4, 0.0},
        {"windowed seconds are wall-clock time", false, 0, 2.0, 0, 2.0},
        {"windowed frames", false, 5, 0.0, 5, 0.0},
        {"windowed both", false, 5, 2.0, 5, 2.0},
        {"windowed without limits runs until closed", false, 0, 0.0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application::RunOptions options;
        options.frames = c.frames;
        options.seconds = c.seconds;
        // A path that is not empty is what asks for a screenshot.
        options.screenshotPath = "shot.png";
        const Application::FrameBudget budget = Application::budgetFor(options, c.headless, 1.f / 60.f);
        EXPECT_EQ(budget.frameLimit, c.frameLimit);
        EXPECT_DOUBLE_EQ(budget.realSeconds, c.realSeconds);
        EXPECT_TRUE(budget.screenshot);
    }
}

// A frame loop driven by the budget at 60 frames a second of wall-clock time,
// late by `lag` seconds per frame: returns the frames run and the one the screenshot
// was taken of (-1: none).
std::pair<unsigned, int> runBudget(const Application::FrameBudget& budget, double lag)
{
    unsigned frames = 0;
    int shotOn = -1;
    for (;;) {
        // The budget is asked before the frame is drawn, with the number of frames already done
        // and the time they took. stop means this frame is not drawn; last means it is drawn and
        // then the loop ends.
        const auto step = budget.beforeFrame(frames, frames * (1.0 / 60.0 + lag));
        if (step.stop) break;
        if (step.last && budget.screenshot) {
            EXPECT_EQ(shotOn, -1) << "two shots";
            // Counted from 0, as frames is raised only afterwards: a run of 3 frames is shot on
            // frame 2.
            shotOn = static_cast<int>(frames);
        }
        ++frames;
        if (step.last) break;
        // Ends the loop for a budget that gives no end, so that the test fails on the count
        // instead of hanging.
        if (frames > 100000) break;
    }
    return {frames, shotOn};
}

TEST(ApplicationBudget, TheLastFrameBeforeTheLimitTakesTheScreenshot)
{
    struct Case
    {
        const char* what;
        // Written in the cases as frame limit, wall-clock seconds and whether a screenshot is
        // wanted.
        Application::FrameBudget budget;
        double lag;
        unsigned frames;
        int shotOn; // -1: none
    };
    // At 60 frames a second, frame 120 starts at 2.0 s, when the time is up. With a screenshot
    // wanted it is still drawn, giving 121 frames; without one the loop stops at 120. A lag of
    // 1/60 doubles the frame time, so 2.0 s is reached at frame 60. For 1e-9 s, frame 0 starts at
    // 0, still within the limit, and frame 1 becomes the shot.
    const Case cases[] = {
        {"frame limit", {3, 0.0, true}, 0.0, 3, 2},
        {"frame limit without a screenshot", {3, 0.0, false}, 0.0, 3, -1},
        // Windowed: once the seconds are up, one more frame is drawn for the shot.
        {"wall-clock limit", {0, 2.0, true}, 0.0, 121, 120},
        {"wall-clock limit on a slow machine", {0, 2.0, true}, 1.0 / 60.0, 61, 60},
        {"wall-clock limit without a screenshot", {0, 2.0, false}, 0.0, 120, -1},
        {"frames run out before the seconds", {10, 2.0, true}, 0.0, 10, 9},
        {"seconds run out before the frames", {500, 1.0, true}, 0.0, 61, 60},
        {"a zero-second run still shoots its one frame", {0, 1e-9, true}, 0.0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [frames, shotOn] = runBudget(c.budget, c.lag);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(shotOn, c.shotOn);
    }
}

TEST_F(ApplicationTest, FailedLaunchReturnsOne)
{
    TestApp app;
    app.launchResult = false;
    Application::RunOptions options;
    options.headless = true;
    options.frames = 1;
    EXPECT_EQ(app.run(options), 1);
}

TEST_F(ApplicationTest, ScreenshotRejectsBadInput)
{
    // With a working context, the refusals below come from the arguments and not from the lack of
    // anything to read.
    ASSERT_NE(GLTestEnv::setUp(Size(8, 8)), nullptr);
    // The refusals are expected, so their messages are kept out of the test output until the log
    // is switched back on.
    setLogQuiet(true);
    EXPECT_TRUE(Screenshot::readFramebuffer(0, 0, 0, 8).empty());
    EXPECT_TRUE(Screenshot::readFramebuffer(0, 0, 8, -1).empty());
    EXPECT_FALSE(Screenshot::writePng(std::string(PLUMORA_TEST_OUT) + "/empty.png", RgbaImage()));
    RgbaImage shortImage;
    shortImage.width = 4;
    shortImage.height = 4;
    // A 4 x 4 RGBA image needs 64 bytes; 10 do not match the stated size, and writing must refuse
    // rather than read past the end.
    shortImage.pixels.resize(10);
    EXPECT_FALSE(Screenshot::writePng(std::string(PLUMORA_TEST_OUT) + "/short.png", shortImage));
    EXPECT_FALSE(Screenshot::captureScreen("/nonexistent-dir/shot.png"));
    setLogQuiet(false);
    // A valid read still works after the rejected ones.
    EXPECT_EQ(Screenshot::readScreen().width, 8);
}

TEST_F(ApplicationTest, LanguageCodeComesFromLang)
{
    struct Case
    {
        const char* lang; // null: unset
        const char* code;
    };
    // The language is the part before the first "_" or ".", in lower case. "C", "POSIX", an empty
    // value and an unset variable all fall back to "en".
    const Case cases[] = {
        {"fr_FR.UTF-8", "fr"}, {"DE", "de"},    {"pt_BR", "pt"}, {"C", "en"},
        {"C.UTF-8", "en"},     {"POSIX", "en"}, {"", "en"},      {nullptr, "en"},
    };
    const char* saved = std::getenv("LANG");
    // Copied at once, because the setenv and unsetenv calls below may invalidate the pointer that
    // getenv returned. After the loop the pointer is only tested for null.
    const std::string savedValue = saved ? saved : "";
    TestApp app;
    for (const auto& c : cases) {
        // A null pointer cannot serve as trace text, so the unset case gets a label.
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        if (c.lang)
            setenv("LANG", c.lang, 1);
        else
            unsetenv("LANG");
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code);
    }
    if (saved)
        setenv("LANG", savedValue.c_str(), 1);
    else
        unsetenv("LANG");
}

// Addresses go to the opener in place of the browser, as given; an empty one reaches nobody.
TEST(RenderApp, OpenUrlHandsTheAddressToTheOpener)
{
    TestApp app;
    std::vector<std::string> opened;
    bool answer = true;
    // The opener's answer becomes the result of openURL. It captures locals by reference and is
    // stored beyond this test, so it has to be cleared before they go away.
    Application::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return answer;
    });
    EXPECT_TRUE(app.openURL("https://example.org/privacy?a=1&b=2"));
    answer = false;
    EXPECT_FALSE(app.openURL("http://127.0.0.1:8080/p"));
    // The answer is still false at this point, so the list below is what shows that the empty
    // address did not reach the opener. The refused address before it is in the list.
    EXPECT_FALSE(app.openURL(""));
    Application::setUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy?a=1&b=2", "http://127.0.0.1:8080/p"}));
}

} // namespace
