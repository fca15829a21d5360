/*
 * Checks GLProgram from shader source to live uniforms, and the cache that stores programs by
 * name. Broken sources must fail at the right stage and log a message with the line number of the
 * caller's own text, even though declarations are added to the source. Good sources must link, put
 * the standard attributes at fixed locations, and pass values from the setters to GL, where
 * glGetUniform reads them back. The cache tests follow reference counts through adding, replacing
 * and removing, and check that a reload keeps the program objects. Each test runs in a GL
 * environment that the fixture sets up and tears down.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "LogCapture.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;

namespace {

// u_PMatrix is left undeclared on purpose of the test: GLProgram has to add the declaration.
// a_color is declared but unused, so GL may treat it as inactive, and the location test below asks
// just for the two attributes that are read.
const char* const PLAIN_VERT = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_PMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";
const char* const PLAIN_FRAG = R"(
precision mediump float;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

using test::LogCapture;

class GLProgramTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_NE(GLTestEnv::setUp(Size(32, 32)), nullptr); }
    void TearDown() override { GLTestEnv::tearDown(); }
};

TEST_F(GLProgramTest, BadSourcesAreLoggedWithTheInfoLog)
{
    struct Case
    {
        const char* name;
        const char* vert;
        const char* frag;
        // Tells the two stages apart: false means compiling fails inside initWithByteArrays, true
        // means both shaders compile and the failure comes from link().
        bool initOk;
        const char* logged;
    };
    // The error sits on line 3 of each broken source: #line keeps that number.
    const Case cases[] = {
        {"vertex syntax", "void main()\n{\n    gl_Position = vec4(1.0) +;\n}\n", PLAIN_FRAG, false,
         "vertex shader failed to compile"},
        {"fragment unknown name", PLAIN_VERT, "void main()\n{\n    gl_FragColor = missing;\n}\n", false,
         "fragment shader failed to compile"},
        {"link: varying not written by the vertex shader", PLAIN_VERT,
         "precision mediump float;\nvarying vec3 v_other;\nvoid main() { gl_FragColor = vec4(v_other, 1.0); "
         "}\n",
         true, "link failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop so that a message from one case cannot satisfy the check of the
        // next.
        LogCapture capture;
        // Built with new and initialised by hand, so the object is still there to inspect after a
        // failure. The reference from new is given back by release() at the end of the loop body.
        GLProgram* program = new GLProgram();
        bool init = program->initWithByteArrays(c.vert, c.frag);
        EXPECT_EQ(init, c.initOk);
        if (init) {
            EXPECT_FALSE(program->link());
        }
        EXPECT_FALSE(program->isLinked());
        EXPECT_NE(capture.joined().find(c.logged), std::string::npos) << capture.joined();
        // The line number is expected for compile errors alone; the link error comes from a
        // mismatch between two shaders and not from one source line.
        if (!c.initOk) {
            EXPECT_NE(capture.joined().find("0:3("), std::string::npos) << capture.joined();
        }
        // Using a failed program is harmless.
        program->use();
        program->setUniformsForBuiltins();
        program->setUniformLocationWith1f(program->getUniformLocation("x"), 1.f);
        program->release();
    }
    LogCapture capture;
    EXPECT_EQ(GLProgram::createWithByteArrays(nullptr, PLAIN_FRAG), nullptr);
    EXPECT_NE(capture.joined().find("missing shader source"), std::string::npos);
}

TEST_F(GLProgramTest, ErrorLineNumbersMatchTheSource)
{
    LogCapture capture;
    GLProgram* program = new GLProgram();
    EXPECT_FALSE(
        program->initWithByteArrays(PLAIN_VERT, "precision mediump float;\n\n\n\nvoid main() { x = 1; }\n"));
    // Mesa reports "0:<line>(<column>)".
    EXPECT_NE(capture.joined().find("0:5("), std::string::npos) << capture.joined();
    program->release();
}

TEST_F(GLProgramTest, VersionAndExtensionLinesStayFirst)
{
    // GLSL wants #version before any other code and #extension before any non-preprocessor code,
    // so the added declarations have to go in after these two lines. If they went on top, this
    // shader would not compile.
    const char* frag =
        "#version 100\n#extension GL_OES_standard_derivatives : enable\nprecision mediump float;\n"
        "varying vec2 v_texCoord;\n"
        "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * (1.0 + u_engineTime.x); }\n";
    GLProgram* program = GLProgram::createWithByteArrays(PLAIN_VERT, frag);
    ASSERT_NE(program, nullptr);
    // The shaders use u_engineTime and u_PMatrix, so these builtins have locations. Neither uses
    // the combined matrix, and a builtin that is not active must report -1.
    EXPECT_NE(program->getBuiltinUniformLocation(GLProgram::UNIFORM_TIME), -1);
    EXPECT_NE(program->getBuiltinUniformLocation(GLProgram::UNIFORM_P_MATRIX), -1);
    EXPECT_EQ(program->getBuiltinUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), -1);
}

TEST_F(GLProgramTest, StandardAttributesHaveFixedLocations)
{
    GLProgram* program = GLProgram::createWithByteArrays(PLAIN_VERT, PLAIN_FRAG);
    ASSERT_NE(program, nullptr);
    // Fixed locations let drawing code set vertex pointers by a VERTEX_ATTRIB constant without
    // asking the program, and let one vertex layout serve different programs.
    EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), 0);
    EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD), 2);
}

// Every setter lands in GL: read back with glGetUniform*.
TEST_F(GLProgramTest, UniformSettersReachGL)
{
    // Every uniform goes into the output so that the compiler keeps it. The arrays are read at
    // their last index, which stops GL from reporting a shorter size. Nothing is drawn, so the
    // resulting colour does not matter.
    const char* frag = R"(
precision mediump float;
uniform float f1; uniform vec2 f2; uniform vec3 f3; uniform vec4 f4;
uniform int i1; uniform ivec2 i2; uniform ivec3 i3; uniform ivec4 i4;
uniform float farr[3]; uniform vec2 v2arr[2]; uniform ivec2 iarr[2];
uniform mat2 m2; uniform mat3 m3; uniform mat4 m4;
void main()
{
    float s = f1 + f2.x + f3.x + f4.x + float(i1 + i2.x + i3.x + i4.x) + farr[2] + v2arr[1].y + float(iarr[1].y);
    gl_FragColor = vec4(s) + vec4(m2[1][1] + m3[2][2] + m4[3][3]);
}
)";
    GLProgram* p = GLProgram::createWithByteArrays(PLAIN_VERT, frag);
    ASSERT_NE(p, nullptr);
    const GLfloat arr3[] = {1.5f, 2.5f, 3.5f};
    const GLfloat vecs[] = {1.f, 2.f, 3.f, 4.f};
    const GLint ints[] = {7, 8, 9, 10};
    // The three matrices share this array: m2 takes the first 4 values, m3 the first 9 and m4 all
    // 16. Each value is different, so shifted or transposed elements would show, and each fits a
    // float exactly, so the comparison below needs no tolerance.
    GLfloat m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = float(i) + 0.25f;

    // The test does not call use() before the setters, so they have to reach this program without
    // the caller making it current.
    p->setUniformLocationWith1f(p->getUniformLocation("f1"), 0.5f);
    p->setUniformLocationWith2f(p->getUniformLocation("f2"), 1.f, 2.f);
    p->setUniformLocationWith3f(p->getUniformLocation("f3"), 1.f, 2.f, 3.f);
    p->setUniformLocationWith4f(p->getUniformLocation("f4"), 1.f, 2.f, 3.f, 4.f);
    p->setUniformLocationWith1i(p->getUniformLocation("i1"), 3);
    p->setUniformLocationWith2iv(p->getUniformLocation("i2"), ints, 1);
    p->setUniformLocationWith3iv(p->getUniformLocation("i3"), ints, 1);
    p->setUniformLocationWith4i(p->getUniformLocation("i4"), 1, 2, 3, 4);
    p->setUniformLocationWith1fv(p->getUniformLocation("farr"), arr3, 3);
    // The last argument counts vectors, not floats: 2 splits the four values into (1, 2) and (3,
    // 4), so v2arr[1] must read back as (3, 4). In the same way iarr[1] gets (9, 10).
    p->setUniformLocationWith2fv(p->getUniformLocation("v2arr"), vecs, 2);
    p->setUniformLocationWith2iv(p->getUniformLocation("iarr"), ints, 2);
    p->setUniformLocationWithMatrix2fv(p->getUniformLocation("m2"), m, 1);
    p->setUniformLocationWithMatrix3fv(p->getUniformLocation("m3"), m, 1);
    p->setUniformLocationWithMatrix4fv(p->getUniformLocation("m4"), m, 1);

    struct FloatCase
    {
        const char* name;
        // Its length also says how many of the values read back are compared.
        std::vector<float> expected;
    };
    const FloatCase floats[] = {
        {"f1", {0.5f}},
        {"f2", {1.f, 2.f}},
        {"f3", {1.f, 2.f, 3.f}},
        {"f4", {1.f, 2.f, 3.f, 4.f}},
        {"farr[2]", {3.5f}},
        {"v2arr[1]", {3.f, 4.f}},
        {"m2", {0.25f, 1.25f, 2.25f, 3.25f}},
        {"m3", {0.25f, 1.25f, 2.25f, 3.25f, 4.25f, 5.25f, 6.25f, 7.25f, 8.25f}},
        {"m4", std::vector<float>(m, m + 16)},
    };
    for (const auto& c : floats) {
        SCOPED_TRACE(c.name);
        GLfloat got[16] = {};
        glGetUniformfv(p->getProgram(), p->getUniformLocation(c.name), got);
        EXPECT_EQ(std::vector<float>(got, got + c.expected.size()), c.expected);
    }
    struct IntCase
    {
        const char* name;
        std::vector<int> expected;
    };
    const IntCase intCases[] = {
        {"i1", {3}}, {"i2", {7, 8}}, {"i3", {7, 8, 9}}, {"i4", {1, 2, 3, 4}}, {"iarr[1]", {9, 10}},
    };
    for (const auto& c : intCases) {
        SCOPED_TRACE(c.name);
        GLint got[4] = {};
        glGetUniformiv(p->getProgram(), p->getUniformLocation(c.name), got);
        EXPECT_EQ(std::vector<int>(got, got + c.expected.size()), c.expected);
    }
    // Active uniforms are listed, arrays under their plain name.
    ASSERT_NE(p->getUniform("farr"), nullptr);
    // GL can report an array as farr[0]; the lookup by the plain name shows that the suffix is
    // removed when uniforms are listed.
    EXPECT_EQ(p->getUniform("farr")->size, 3);
    EXPECT_EQ(p->getUniformLocation("nope"), -1);
}

TEST_F(GLProgramTest, BuiltinsFollowTheProjectionAndModelView)
{
    GLProgram* p = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    ASSERT_NE(p, nullptr);
    auto* director = Director::getInstance();
    Mat4 proj = Mat4::orthographic(0, 100, 0, 200, -1, 1);
    // The projection is not passed to setUniformsForBuiltins; it is taken from the director's
    // stack, so it has to be loaded before that call.
    director->loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, proj);
    Mat4 mv = Mat4::translation(10, 20);
    p->setUniformsForBuiltins(mv);
    GLfloat got[16];
    glGetUniformfv(p->getProgram(), p->getBuiltinUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), got);
    // The model view is applied first and the projection second. With x running from 0 to 100 and
    // y from 0 to 200, the origin moved to (10, 20) lands at -0.8 on both clip axes.
    Mat4 expected = proj * mv;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(got[i], expected.m[i]) << i;
    // Starts at -1 so that a query that wrote nothing could not pass for unit 0.
    GLint sampler = -1;
    glGetUniformiv(p->getProgram(), p->getBuiltinUniformLocation(GLProgram::UNIFORM_SAMPLER0), &sampler);
    EXPECT_EQ(sampler, 0);
}

TEST_F(GLProgramTest, CacheHoldsBuiltinsAndReplacesByName)
{
    auto* cache = GLProgramCache::getInstance();
    for (const char* name :
         {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
          GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST,
          GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MVP, GLProgram::SHADER_NAME_POSITION_COLOR,
          GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, GLProgram::SHADER_NAME_POSITION_U_COLOR,
          GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR}) {
        SCOPED_TRACE(name);
        GLProgram* p = cache->getGLProgram(name);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isLinked());
    }
    // An unknown name gives null and not some default program, so callers have to check.
    EXPECT_EQ(cache->getGLProgram("laser"), nullptr);

    GLProgram* first = GLProgram::createWithByteArrays(PLAIN_VERT, PLAIN_FRAG);
    GLProgram* second = GLProgram::createWithByteArrays(PLAIN_VERT, PLAIN_FRAG);
    ASSERT_TRUE(first && second);
    // These references keep both programs alive after the cache drops them, so their counts can
    // still be read.
    first->retain();
    second->retain();
    const unsigned int before = first->getReferenceCount();
    cache->addGLProgram(first, "laser");
    EXPECT_EQ(first->getReferenceCount(), before + 1);
    // Adding the same program under the same name again must neither leak a reference nor drop the
    // one the cache holds.
    cache->addGLProgram(first, "laser");
    EXPECT_EQ(first->getReferenceCount(), before + 1);
    // Replacing the entry releases the old program, which takes first back to the count it had
    // before it was cached.
    cache->addGLProgram(second, "laser");
    EXPECT_EQ(cache->getGLProgram("laser"), second);
    EXPECT_EQ(first->getReferenceCount(), before);
    // Adding null under a name removes the entry.
    cache->addGLProgram(nullptr, "laser");
    EXPECT_EQ(cache->getGLProgram("laser"), nullptr);
    first->release();
    second->release();
}

TEST_F(GLProgramTest, ReloadKeepsProgramObjectsAndRelinks)
{
    auto* cache = GLProgramCache::getInstance();
    GLProgram* p = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(p, nullptr);
    cache->reloadDefaultGLPrograms();
    // The pointer has to stay the same, because states and nodes may still hold this program. Only
    // what is inside it is rebuilt.
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), p);
    EXPECT_TRUE(p->isLinked());
    // Relinking can move uniforms, so builtin locations have to be looked up again and be valid
    // afterwards.
    EXPECT_NE(p->getBuiltinUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), -1);
}

} // namespace
