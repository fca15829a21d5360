/*
 * Drives the Renderer with quad, custom and group commands and checks the pixels and the draw
 * statistics that result. A test prepares commands, queues them in the callback given to
 * GLTestEnv::drawFrame, then compares the returned image with a golden one, probes single pixels
 * or reads the counters of the last frame. Commands, quads and captured locals are passed by
 * address or reference, so they have to outlive the drawFrame call. The fixture supplies the view,
 * the shared program state and the textures, which it deletes before the GL environment goes away.
 * One last test covers the texture byte counter and needs no GL.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "GLTestEnv.h"
#include "GoldenImage.h"
#include "platform/GLViewImpl.h"
#include "renderer/CustomCommand.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GroupCommand.h"
#include "renderer/QuadCommand.h"
#include "renderer/RenderStats.h"
#include "renderer/Renderer.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;

namespace {

// Frame width and height in points. One point is one pixel here, so the positions given to
// commands can be probed directly, with pixel rows counted from the top and y from the bottom.
constexpr float FRAME = 64.f;
const Color4B RED{255, 0, 0, 255};
const Color4B GREEN{0, 255, 0, 255};
const Color4B BLUE{0, 0, 255, 255};
const Color4B WHITE{255, 255, 255, 255};

// A vertical gradient from the attribute colours, positions given in design units.
const char* const GRADIENT_VERT = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_color;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";
// The gain scales the colour and leaves alpha at 1, so the image depends on u_gain reaching the
// shader: at 0.5, full red comes out at about half brightness.
const char* const GRADIENT_FRAG = R"(
precision lowp float;
varying vec4 v_color;
uniform float u_gain;
void main()
{
    gl_FragColor = vec4(v_color.rgb * u_gain, 1.0);
}
)";

class RendererTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        view = GLTestEnv::setUp(Size(FRAME, FRAME));
        ASSERT_NE(view, nullptr);
        renderer = GLTestEnv::renderer();
        // Commands with different model views share one draw call in the batching test, so for
        // this program the model view has to be worked into the vertices and not set as a uniform.
        state = GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        ASSERT_NE(state, nullptr);
    }
    void TearDown() override
    {
        // Textures go first, while the context they belong to still exists.
        for (unsigned int t : textures)
            fenmo2d::test::deleteTexture(t);
        GLTestEnv::tearDown();
    }
    // Makes a new texture on each call, even for a repeated colour, and records it so that
    // TearDown deletes it. Two calls therefore never give the same material.
    unsigned int texture(const Color4B& c)
    {
        textures.push_back(fenmo2d::test::createSolidTexture(c));
        return textures.back();
    }

    GLViewImpl* view = nullptr;
    Renderer* renderer = nullptr;
    GLProgramState* state = nullptr;
    std::vector<unsigned int> textures;
};

// Draws a full-frame gradient with a program of the test's own, by a custom command.
TEST_F(RendererTest, CustomCommandWithOwnProgramMatchesGolden)
{
    GLProgram* program = GLProgram::createWithByteArrays(GRADIENT_VERT, GRADIENT_FRAG);
    ASSERT_NE(program, nullptr);
    CustomCommand cmd;
    cmd.init(0.f, Mat4::translation(8.f, 8.f), 0);
    // Runs later, inside drawFrame, and captures by reference, cmd included. Both cmd and program
    // have to stay alive until the frame is drawn.
    cmd.func = [&] {
        program->use();
        program->setUniformsForBuiltins(cmd.getModelView());
        program->setUniformLocationWith1f(program->getUniformLocation("u_gain"), 0.5f);
        // Corners in triangle-strip order for a 48 by 48 square. The model view moves it by 8, so
        // it covers 8 to 56 and leaves an even border in the 64-point frame.
        const GLfloat pos[] = {0.f, 0.f, 48.f, 0.f, 0.f, 48.f, 48.f, 48.f};
        const GLubyte col[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        // With no buffer bound, GL reads the pointers below as client memory addresses; with one
        // bound it would take them as offsets into that buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
        // This draw supplies no texture coordinates, so the array is switched off and GL has no
        // reason to read through an older pointer.
        glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, pos);
        // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, col);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    };
    RgbaImage image = GLTestEnv::drawFrame([&](Renderer* r) { r->addCommand(&cmd); });
    auto result = fenmo2d::test::compareWithGolden(image, "render_custom_gradient", {2, 0});
    EXPECT_TRUE(result.ok) << result.message;
}

// Textured, tinted, rotated and blended quads from a texture made with raw GL.
TEST_F(RendererTest, TexturedQuadsMatchGolden)
{
    // 4x4 checker of red and white with one transparent corner texel.
    std::vector<uint8_t> checker;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool red = (x + y) % 2 == 0;
            // Has to be tested before the colour: 3 + 3 is even, so this texel would otherwise be
            // red.
            if (x == 3 && y == 3)
                checker.insert(checker.end(), {0, 0, 0, 0});
            else if (red)
                checker.insert(checker.end(), {255, 0, 0, 255});
            else
                checker.insert(checker.end(), {255, 255, 255, 255});
        }
    textures.push_back(fenmo2d::test::createTexture(4, 4, checker));
    const unsigned int tex = textures.back();

    V3F_C4B_T2F_Quad plain = fenmo2d::test::makeQuad(Rect(0, 0, 24, 24), WHITE);
    V3F_C4B_T2F_Quad tinted = fenmo2d::test::makeQuad(Rect(0, 0, 24, 24), Color4B(0, 128, 255, 255));
    // Colours are premultiplied, so half-transparent white has 128 in all four channels. The
    // rectangle is centred on the origin so that the rotation turns it about its own middle.
    V3F_C4B_T2F_Quad half = fenmo2d::test::makeQuad(Rect(-12, -12, 24, 24), Color4B(128, 128, 128, 128));
    Mat4 rotate;
    // A 45-degree turn, clockwise with y up: in column-major order the x axis maps to (0.707,
    // -0.707).
    rotate.m[0] = 0.7071068f, rotate.m[1] = -0.7071068f, rotate.m[4] = 0.7071068f, rotate.m[5] = 0.7071068f;
    QuadCommand a, b, c;
    a.init(0.f, tex, state, BlendFunc::ALPHA_PREMULTIPLIED, &plain, 1, Mat4::translation(4, 36));
    b.init(0.f, tex, state, BlendFunc::ALPHA_PREMULTIPLIED, &tinted, 1, Mat4::translation(36, 36));
    // Rotates first, then moves the centre to (32, 18). Half the diagonal is about 17, so the quad
    // spans roughly y 1 to 35 and stays clear of the two quads that start at y 36.
    c.init(0.f, tex, state, BlendFunc::ALPHA_PREMULTIPLIED, &half, 1, Mat4::translation(32, 18) * rotate);
    RgbaImage image = GLTestEnv::drawFrame([&](Renderer* r) {
        r->addCommand(&a);
        r->addCommand(&b);
        r->addCommand(&c);
    });
    auto result = fenmo2d::test::compareWithGolden(image, "render_textured_quads", {2, 0});
    EXPECT_TRUE(result.ok) << result.message;
    // Texture, state and blend are the same for the three, while tint and model view go into the
    // vertices, so one draw call is enough.
    EXPECT_EQ(RenderStats::getInstance().getLastFrameDrawCalls(), 1u);
}

// A scissor set in points by one custom command clips what the next ones draw.
TEST_F(RendererTest, ScissorClipsCustomCommandMatchesGolden)
{
    V3F_C4B_T2F_Quad full = fenmo2d::test::makeQuad(Rect(0, 0, FRAME, FRAME), GREEN);
    const unsigned int white = texture(WHITE);
    CustomCommand before, after;
    QuadCommand quad;
    before.init(0.f);
    before.func = [&] {
        glEnable(GL_SCISSOR_TEST);
        // Covers x 10 to 39 and y 20 to 35 counted from the bottom, which is image rows 28 to 43
        // counted from the top. The pixels probed below lie just inside and just outside these
        // edges.
        view->setScissorInPoints(10, 20, 30, 16);
    };
    after.init(0.f);
    // The renderer has to draw the pending quad before it runs this. If the quad were still
    // waiting in a batch, the scissor would already be off and green would fill the frame.
    after.func = [] { glDisable(GL_SCISSOR_TEST); };
    quad.init(0.f, white, state, BlendFunc::DISABLE, &full, 1, Mat4::IDENTITY);
    RgbaImage image = GLTestEnv::drawFrame([&](Renderer* r) {
        r->addCommand(&before);
        r->addCommand(&quad);
        r->addCommand(&after);
    });
    auto result = fenmo2d::test::compareWithGolden(image, "render_scissor", {0, 0});
    EXPECT_TRUE(result.ok) << result.message;
    // Row 64 - 20 - 1 from the top is the scissor's lowest row.
    EXPECT_EQ(GLTestEnv::pixelAt(image, 10, 43), GREEN);
    EXPECT_EQ(GLTestEnv::pixelAt(image, 9, 43), Color4B(0, 0, 0, 255));
    EXPECT_EQ(GLTestEnv::pixelAt(image, 39, 28), GREEN);
    EXPECT_EQ(GLTestEnv::pixelAt(image, 40, 28), Color4B(0, 0, 0, 255));
    EXPECT_FALSE(view->isScissorEnabled());
}

struct BatchCase
{
    const char* name;
    int commands;
    int quadsPerCommand;
    // Which of two textures / blends command i uses.
    bool alternateTexture;
    bool alternateBlend;
    // Queues an empty custom command after the first half of the quads: with 10 commands it
    // follows index 4, giving two runs of 5.
    bool customInMiddle;
    size_t expectedDrawCalls;
};

TEST_F(RendererTest, BatchesConsecutiveQuadsOfOneMaterial)
{
    const unsigned int t1 = texture(RED), t2 = texture(BLUE);
    // Draw calls are the number of runs of neighbours with equal material: ten quads that
    // alternate between two textures need ten, as the renderer does not regroup them. In the
    // overflow case each command holds half the limit plus one, so the two together always exceed
    // MAX_QUADS_PER_BATCH and the second starts a new batch.
    const BatchCase cases[] = {
        {"one texture", 10, 1, false, false, false, 1},
        {"alternating textures", 10, 1, true, false, false, 10},
        {"alternating blend", 6, 1, false, true, false, 6},
        {"custom command splits", 10, 1, false, false, true, 2},
        {"multi-quad commands", 5, 4, false, false, false, 1},
        {"batch overflow", 2, Renderer::MAX_QUADS_PER_BATCH / 2 + 1, false, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<V3F_C4B_T2F_Quad> quads(static_cast<size_t>(c.quadsPerCommand),
                                            fenmo2d::test::makeQuad(Rect(0, 0, 4, 4), WHITE));
        // Sized up front, because the renderer is given pointers to the elements and a growing
        // vector would move them.
        std::vector<QuadCommand> cmds(static_cast<size_t>(c.commands));
        CustomCommand custom;
        custom.init(0.f);
        GLTestEnv::drawFrame([&](Renderer* r) {
            for (int i = 0; i < c.commands; ++i) {
                bool odd = i % 2 == 1;
                cmds[i].init(0.f, c.alternateTexture && odd ? t2 : t1, state,
                             c.alternateBlend && odd ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED,
                             quads.data(), c.quadsPerCommand, Mat4::translation(float(i), 0.f));
                r->addCommand(&cmds[i]);
                if (c.customInMiddle && i == c.commands / 2 - 1) r->addCommand(&custom);
            }
        });
        EXPECT_EQ(RenderStats::getInstance().getLastFrameDrawCalls(), c.expectedDrawCalls);
        // Counts quads and not commands: 5 commands of 4 quads make 20, although they take a
        // single draw call.
        EXPECT_EQ(RenderStats::getInstance().getLastFrameQuads(), size_t(c.commands) * c.quadsPerCommand);
    }
}

TEST_F(RendererTest, StatesWithDifferentUniformsDoNotBatch)
{
    const unsigned int tex = texture(WHITE);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(
        GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MVP);
    ASSERT_NE(program, nullptr);
    // Three separate states of one program. The first two hold equal values, so a batch must
    // compare uniforms by value and not by state pointer.
    GLProgramState* s1 = GLProgramState::create(program);
    GLProgramState* s2 = GLProgramState::create(program);
    GLProgramState* s3 = GLProgramState::create(program);
    s1->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE, 0.5f);
    s2->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE, 0.5f);
    s3->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE, 0.25f);
    V3F_C4B_T2F_Quad q = fenmo2d::test::makeQuad(Rect(0, 0, 4, 4), WHITE);
    QuadCommand a, b, c;
    a.init(0.f, tex, s1, BlendFunc::DISABLE, &q, 1, Mat4::IDENTITY);
    b.init(0.f, tex, s2, BlendFunc::DISABLE, &q, 1, Mat4::IDENTITY);
    c.init(0.f, tex, s3, BlendFunc::DISABLE, &q, 1, Mat4::IDENTITY);
    EXPECT_TRUE(a.sameMaterial(b));
    EXPECT_FALSE(b.sameMaterial(c));
    GLTestEnv::drawFrame([&](Renderer* r) {
        r->addCommand(&a);
        r->addCommand(&b);
        r->addCommand(&c);
    });
    // One call for a and b together and one for c, whose threshold of 0.25 differs.
    EXPECT_EQ(RenderStats::getInstance().getLastFrameDrawCalls(), 2u);
}

// Commands draw by global order, ties in queue order; a group keeps its commands together.
TEST_F(RendererTest, SortsByGlobalOrderStablyAndKeepsGroupsTogether)
{
    const unsigned int r = texture(RED), g = texture(GREEN), b = texture(BLUE);
    V3F_C4B_T2F_Quad left = fenmo2d::test::makeQuad(Rect(0, 0, 32, 64), WHITE);
    V3F_C4B_T2F_Quad right = fenmo2d::test::makeQuad(Rect(32, 0, 32, 64), WHITE);
    QuadCommand leftRed, leftGreen, rightBlue, rightGreenInGroup;
    GroupCommand group;
    // Left half: green (z 1) over red (z 0) although green is queued first.
    leftGreen.init(1.f, g, state, BlendFunc::DISABLE, &left, 1, Mat4::IDENTITY);
    leftRed.init(0.f, r, state, BlendFunc::DISABLE, &left, 1, Mat4::IDENTITY);
    // Right half: the group (z 0) holds green at z 5 inside; blue at z 2 outside still wins.
    group.init(0.f);
    // Order 5 counts inside the group alone. In the main queue the group stands at its own order
    // 0, so blue at 2 is drawn after it; comparing 5 with 2 directly would leave green on top.
    rightGreenInGroup.init(5.f, g, state, BlendFunc::DISABLE, &right, 1, Mat4::IDENTITY);
    rightBlue.init(2.f, b, state, BlendFunc::DISABLE, &right, 1, Mat4::IDENTITY);
    RgbaImage image = GLTestEnv::drawFrame([&](Renderer* rr) {
        rr->addCommand(&leftGreen);
        rr->addCommand(&leftRed);
        rr->addCommand(&rightBlue);
        rr->addCommand(&group);
        // Commands added from here until popGroup go into the group's queue instead of the main
        // one.
        rr->pushGroup(group.getRenderQueueID());
        rr->addCommand(&rightGreenInGroup);
        rr->popGroup();
    });
    EXPECT_EQ(GLTestEnv::pixelAt(image, 10, 10), GREEN);
    EXPECT_EQ(GLTestEnv::pixelAt(image, 50, 10), BLUE);

    // Equal orders: the later command is drawn last.
    QuadCommand first, second;
    // Both cover the left half at the same order, so the colour that remains shows which was drawn
    // last. An unstable sort could swap them.
    first.init(3.f, r, state, BlendFunc::DISABLE, &left, 1, Mat4::IDENTITY);
    second.init(3.f, b, state, BlendFunc::DISABLE, &left, 1, Mat4::IDENTITY);
    image = GLTestEnv::drawFrame([&](Renderer* rr) {
        rr->addCommand(&first);
        rr->addCommand(&second);
    });
    EXPECT_EQ(GLTestEnv::pixelAt(image, 10, 10), BLUE);
}

// Raw GL in a custom command (other buffer, program, blend, texture unit) must
// not break the quads drawn after it.
TEST_F(RendererTest, RestoresItsStateAfterCustomCommand)
{
    const unsigned int tex = texture(RED);
    V3F_C4B_T2F_Quad q1 = fenmo2d::test::makeQuad(Rect(0, 0, 32, 64), WHITE);
    V3F_C4B_T2F_Quad q2 = fenmo2d::test::makeQuad(Rect(32, 0, 32, 64), WHITE);
    QuadCommand a, b;
    CustomCommand messy;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    a.init(0.f, tex, state, BlendFunc::DISABLE, &q1, 1, Mat4::IDENTITY);
    b.init(0.f, tex, state, BlendFunc::DISABLE, &q2, 1, Mat4::IDENTITY);
    messy.init(0.f);
    // Leaves GL in a state that differs from what the renderer last set. Blending with GL_ZERO for
    // both factors would turn the next quad black, and an unbound buffer, program or texture would
    // spoil it too.
    messy.func = [&] {
        const float junk[64] = {};
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(junk), junk, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(5);
        glUseProgram(0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_ZERO);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        // Quad b uses the same texture as quad a, so a renderer that relied on its remembered
        // binding would skip the bind and draw without the texture.
        glBindTexture(GL_TEXTURE_2D, 0);
    };
    RgbaImage image = GLTestEnv::drawFrame([&](Renderer* r) {
        r->addCommand(&a);
        r->addCommand(&messy);
        r->addCommand(&b);
    });
    // Attribute 5 and the buffer belong to this test, so it cleans them up itself once the frame
    // is done.
    glDisableVertexAttribArray(5);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(GLTestEnv::pixelAt(image, 10, 10), RED);
    EXPECT_EQ(GLTestEnv::pixelAt(image, 50, 10), RED);
}

TEST_F(RendererTest, IgnoresBadCommands)
{
    V3F_C4B_T2F_Quad q = fenmo2d::test::makeQuad(Rect(0, 0, 8, 8), WHITE);
    QuadCommand noState, noQuads;
    noState.init(0.f, 0, nullptr, BlendFunc::DISABLE, &q, 1, Mat4::IDENTITY);
    // Claims three quads but has no quad data, so the count alone must not lead the renderer to
    // read through the pointer.
    noQuads.init(0.f, 0, state, BlendFunc::DISABLE, nullptr, 3, Mat4::IDENTITY);
    GLTestEnv::drawFrame([&](Renderer* r) {
        r->addCommand(nullptr);
        r->addCommand(&noState);
        r->addCommand(&noQuads);
        // No group was pushed, so this pop has nothing to match and must leave the main queue in
        // place.
        r->popGroup();
    });
    EXPECT_EQ(RenderStats::getInstance().getLastFrameDrawCalls(), 0u);
}

TEST(RenderStatsTest, TextureBytesNeverGoNegative)
{
    auto& stats = RenderStats::getInstance();
    // The statistics are one shared instance, so they are cleared before the test and again after
    // it to keep counts from leaking between tests.
    stats.reset();
    stats.addTextureBytes(1024);
    stats.addTextureBytes(256);
    stats.subtractTextureBytes(1024);
    EXPECT_EQ(stats.getTextureBytes(), 256u);
    // Only 256 bytes are left, so taking away 4096 must stop at 0; plain unsigned subtraction
    // would wrap to a huge number.
    stats.subtractTextureBytes(4096);
    EXPECT_EQ(stats.getTextureBytes(), 0u);
    stats.reset();
}

} // namespace
