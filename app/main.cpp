// The desktop entry: runs the application in a window, or offscreen with
// --headless (also when no display exists).
//   plumora [--headless] [--frames N | --seconds S] [--screenshot PATH]
#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "2d/Scene.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/GLViewImpl.h"
#include "renderer/CustomCommand.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"

using namespace fenmo2d;

namespace {

constexpr float DESIGN_WIDTH = 768.f;
constexpr float DESIGN_HEIGHT = 1136.f;

// A filled rectangle drawn by a custom command with the position-colour program.
class ColorRectNode : public Node
{
  public:
    static ColorRectNode* create(const Color4B& color, const Size& size)
    {
        auto* node = new (std::nothrow) ColorRectNode();
        if (node && node->init()) {
            node->_color = color;
            node->setContentSize(size);
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override
    {
        _command.init(_globalZOrder, transform, flags);
        _command.func = [this, transform]() { onDraw(transform); };
        renderer->addCommand(&_command);
    }

  private:
    void onDraw(const Mat4& transform)
    {
        GLProgram* program =
            GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
        if (!program) return;
        program->use();
        program->setUniformsForBuiltins(transform);
        const float w = _contentSize.width, h = _contentSize.height;
        const GLfloat vertices[] = {0.f, 0.f, w, 0.f, 0.f, h, w, h};
        const Color4B colors[] = {_color, _color, _color, _color};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
        glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
        GLStateCache::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    Color4B _color;
    CustomCommand _command;
};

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
        struct Block
        {
            Color4B color;
            float x, y, size;
        };
        const Block blocks[] = {
            {{230, 60, 90, 255}, 0.20f, 0.65f, 220.f},
            {{250, 200, 40, 255}, 0.55f, 0.55f, 180.f},
            {{70, 170, 240, 200}, 0.35f, 0.35f, 260.f},
            {{120, 220, 110, 255}, 0.70f, 0.25f, 140.f},
        };
        for (const Block& b : blocks) {
            auto* node = ColorRectNode::create(b.color, Size(b.size, b.size));
            if (!node) continue;
            node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            node->setPosition(origin.x + visible.width * b.x, origin.y + visible.height * b.y);
            scene->addChild(node);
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
