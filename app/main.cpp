// The desktop entry: runs the application in a window, or offscreen with
// --headless (also when no display exists).
//   plumora [--headless] [--frames N | --seconds S] [--screenshot PATH]
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/LayerColor.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

using namespace fenmo2d;

namespace {

constexpr float DESIGN_WIDTH = 768.f;
constexpr float DESIGN_HEIGHT = 1136.f;

// A 64x64 picture of a round candy, made in code until the game's sheets exist.
Texture2D* makeCandyTexture()
{
    constexpr int size = 64;
    std::vector<unsigned char> rgba(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned char* p = &rgba[(y * size + x) * 4];
            const int dx = x - size / 2, dy = y - size / 2;
            const bool inside = dx * dx + dy * dy < (size / 2 - 2) * (size / 2 - 2);
            const bool shine = (dx + 10) * (dx + 10) + (dy + 10) * (dy + 10) < 60;
            p[0] = p[1] = p[2] = shine ? 255 : 230;
            p[3] = inside ? 255 : 0;
        }
    auto* image = new (std::nothrow) Image();
    if (!image || !image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), size, size)) {
        FENMO_SAFE_RELEASE(image);
        return nullptr;
    }
    auto* texture = new (std::nothrow) Texture2D();
    if (texture && !texture->initWithImage(image)) FENMO_SAFE_RELEASE_NULL(texture);
    image->release();
    if (texture) texture->autorelease();
    return texture;
}

class DemoApplication : public Application
{
  public:
    void initGLContextAttrs() override { GLView::setGLContextAttrs(GLContextAttrs{}); }

    bool applicationDidFinishLaunching() override
    {
        auto* director = Director::getInstance();
        if (!director->getOpenGLView()) {
            GLViewImpl* view = GLViewImpl::create("Plumora");
            if (!view) return false;
            view->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, ResolutionPolicy::FIXED_WIDTH);
        }
        director->setAnimationInterval(1.f / 60.f);

        Scene* scene = Scene::create();
        if (!scene) return false;
        const Size visible = director->getVisibleSize();
        const Vec2 origin = director->getVisibleOrigin();
        if (auto* bg = LayerGradient::create(Color4B(255, 170, 200, 255), Color4B(120, 60, 160, 255)))
            scene->addChild(bg, -1);

        const Color3B colours[] = {{235, 60, 70}, {250, 210, 50}, {60, 140, 240},
                                   {90, 200, 90}, {170, 90, 220}, {250, 140, 40}};
        Texture2D* candy = makeCandyTexture();
        for (int i = 0; candy && i < 6; ++i) {
            Sprite* sprite = Sprite::createWithTexture(candy);
            if (!sprite) continue;
            sprite->setColor(colours[i]);
            sprite->setScale(1.6f);
            sprite->setPosition(origin.x + visible.width * (0.2f + 0.3f * float(i % 3)),
                                origin.y + visible.height * (0.45f - 0.12f * float(i / 3)));
            sprite->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.6f + 0.1f * float(i), 1.9f), ScaleTo::create(0.6f + 0.1f * float(i), 1.6f))));
            scene->addChild(sprite);
        }
        if (Label* title = Label::createWithSystemFont("Plumora", "", 96.f)) {
            title->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.75f);
            title->runAction(RepeatForever::create(Sequence::create(RotateBy::create(1.5f, 6.f),
                                                                  RotateBy::create(1.5f, -6.f))));
            scene->addChild(title);
        }
        director->runWithScene(scene);
        log("plumora: demo scene with %zd nodes on a %.0fx%.0f design area", scene->getChildrenCount(),
            visible.width, visible.height);
        return true;
    }

    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

bool parseNumber(const char* text, double* out)
{
    if (!text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || v < 0.0) return false;
    *out = v;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Application::RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        double number = 0.0;
        if (std::strcmp(arg, "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (parseNumber(value, &number))
                options.frames = static_cast<unsigned int>(number);
            else
                log("plumora: --frames needs a number");
            ++i;
        } else if (std::strcmp(arg, "--seconds") == 0) {
            if (parseNumber(value, &number))
                options.seconds = number;
            else
                log("plumora: --seconds needs a number");
            ++i;
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            if (value)
                options.screenshotPath = value;
            else
                log("plumora: --screenshot needs a path");
            ++i;
        } else {
            log("plumora: unknown option %s (ignored)", arg);
        }
    }

    int code = 0;
    {
        DemoApplication app;
        code = app.run(options);
        Director::destroyInstance();
    }
    log("plumora: exit %d", code);
    return code;
}
