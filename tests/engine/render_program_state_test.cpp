/*
 * Checks that a GLProgramState keeps named uniform values on the CPU and hands them to GL when
 * applied, and that nodes share and own such states correctly. The fixture brings up a GL
 * environment and compiles one program, which the tests wrap in states. The first test follows
 * values from the setters through the getters and apply() into GL, where they are read back. The
 * others compare shared states with separately created ones and follow the reference count of a
 * state as a node takes it and lets it go.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "2d/Node.h"
#include "GLTestEnv.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"

using namespace fenmo2d;
using fenmo2d::test::GLTestEnv;

namespace {

// u_PMatrix here and u_texture in the fragment source are used without a declaration, so
// createWithByteArrays has to supply one or neither shader compiles.
const char* const VERT = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
// Every uniform declared here feeds gl_FragColor, because a GLSL compiler may drop an unused one
// and its location would then be -1. Reading u_weights[2], the last element, keeps the array at
// its full length of 3.
const char* const MASK_FRAG = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_maskTex;
uniform sampler2D u_noiseTex;
uniform float u_time2;
uniform vec2 u_offset;
uniform vec3 u_tint;
uniform vec4 u_color4;
uniform mat4 u_extra;
uniform int u_mode;
uniform float u_weights[3];
void main()
{
    vec4 c = texture2D(u_texture, v_texCoord) * texture2D(u_maskTex, v_texCoord) * texture2D(u_noiseTex, v_texCoord);
    gl_FragColor = c * u_time2 + vec4(u_offset, 0.0, 0.0) + vec4(u_tint, 0.0) + u_color4 + u_extra[0]
                 + vec4(float(u_mode)) + vec4(u_weights[2]);
}
)";

class GLProgramStateTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The GL environment has to come first: compiling a shader needs a current context.
        ASSERT_NE(GLTestEnv::setUp(Size(32, 32)), nullptr);
        program = GLProgram::createWithByteArrays(VERT, MASK_FRAG);
        ASSERT_NE(program, nullptr);
    }
    void TearDown() override { GLTestEnv::tearDown(); }

    GLProgram* program = nullptr;
};

TEST_F(GLProgramStateTest, ValuesReadBackAndReachGLOnApply)
{
    GLProgramState* state = GLProgramState::create(program);
    ASSERT_NE(state, nullptr);
    Mat4 extra = Mat4::translation(1, 2, 3);
    const float weights[] = {0.1f, 0.2f, 0.3f};
    state->setUniformFloat("u_time2", 1.5f);
    state->setUniformVec2("u_offset", Vec2(3, 4));
    state->setUniformVec3("u_tint", Vec3(5, 6, 7));
    state->setUniformVec4("u_color4", Vec4(1, 2, 3, 4));
    state->setUniformMat4("u_extra", extra);
    state->setUniformInt("u_mode", 2);
    state->setUniformFloatv("u_weights", 3, weights);
    const unsigned int mask = fenmo2d::test::createSolidTexture(Color4B(1, 2, 3, 4));
    const unsigned int noise = fenmo2d::test::createSolidTexture(Color4B(5, 6, 7, 8));
    state->setUniformTexture("u_maskTex", mask);
    state->setUniformTexture("u_noiseTex", noise);
    state->setUniformTexture("u_maskTex", mask); // same name keeps its unit

    EXPECT_FLOAT_EQ(state->getUniformFloat("u_time2"), 1.5f);
    EXPECT_EQ(state->getUniformVec2("u_offset"), Vec2(3, 4));
    EXPECT_FLOAT_EQ(state->getUniformVec3("u_tint").z, 7.f);
    EXPECT_FLOAT_EQ(state->getUniformVec4("u_color4").w, 4.f);
    EXPECT_FLOAT_EQ(state->getUniformMat4("u_extra").m[14], 3.f);
    EXPECT_EQ(state->getUniformInt("u_mode"), 2);
    EXPECT_EQ(state->getUniformTexture("u_maskTex"), mask);
    // Named textures are numbered from 1 in the order they are first set. Had the second u_maskTex
    // call taken a new unit, this would read 3.
    EXPECT_EQ(state->getUniformTextureUnit("u_maskTex"), 1u);
    EXPECT_EQ(state->getUniformTextureUnit("u_noiseTex"), 2u);
    // Wrong type or unknown name give the fallback.
    EXPECT_FLOAT_EQ(state->getUniformFloat("u_mode", -1.f), -1.f);
    EXPECT_EQ(state->getUniformInt("nothing", 9), 9);
    EXPECT_FALSE(state->hasUniform("nothing"));

    // Up to here the values were read from the state itself; this call sends them to the GL
    // program and binds the textures.
    state->apply(Mat4::IDENTITY);
    const GLuint gl = program->getProgram();
    // Sized for the mat4 query below: glGetUniformfv writes as many floats as the uniform's type
    // has.
    GLfloat f[16] = {};
    glGetUniformfv(gl, program->getUniformLocation("u_time2"), f);
    EXPECT_FLOAT_EQ(f[0], 1.5f);
    glGetUniformfv(gl, program->getUniformLocation("u_tint"), f);
    EXPECT_FLOAT_EQ(f[1], 6.f);
    // Matrices are column-major, so translation(1, 2, 3) sits in elements 12, 13 and 14, and f[13]
    // is the y part, 2.
    glGetUniformfv(gl, program->getUniformLocation("u_extra"), f);
    EXPECT_FLOAT_EQ(f[13], 2.f);
    // glGetUniformfv returns a single array element, so the third weight is asked for by its own
    // location.
    glGetUniformfv(gl, program->getUniformLocation("u_weights[2]"), f);
    EXPECT_FLOAT_EQ(f[0], 0.3f);
    GLint i = -1;
    glGetUniformiv(gl, program->getUniformLocation("u_mode"), &i);
    EXPECT_EQ(i, 2);
    // A sampler uniform holds a texture unit, not a texture name, hence 2 and not the value of
    // noise.
    glGetUniformiv(gl, program->getUniformLocation("u_noiseTex"), &i);
    EXPECT_EQ(i, 2);
    GLint bound = 0, active = 0;
    // GL_TEXTURE_BINDING_2D reports the binding of the active unit, so each unit is selected
    // before it is queried.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), mask);
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), noise);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);

    fenmo2d::test::deleteTexture(mask);
    fenmo2d::test::deleteTexture(noise);
}

TEST_F(GLProgramStateTest, SharedAndOwnStates)
{
    GLProgramState* shared = GLProgramState::getOrCreateWithGLProgram(program);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(program), shared);
    EXPECT_NE(GLProgramState::create(program), shared);
    EXPECT_EQ(shared->getGLProgram(), program);

    GLProgramState* byName =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getGLProgram(), GLProgramCache::getInstance()->getGLProgram(
                                          GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    setLogQuiet(true);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("no such program"), nullptr);
    EXPECT_EQ(GLProgramState::create(nullptr), nullptr);
    setLogQuiet(false);

    // Equal values on two states of one program count as one material.
    GLProgramState* a = GLProgramState::create(program);
    GLProgramState* b = GLProgramState::create(program);
    a->setUniformFloat("u_time2", 2.f);
    // One state holds a value the other was never given, which already counts as a difference.
    EXPECT_FALSE(a->sameUniforms(*b));
    b->setUniformFloat("u_time2", 2.f);
    EXPECT_TRUE(a->sameUniforms(*b));
}

TEST_F(GLProgramStateTest, NodeRetainsItsProgramState)
{
    Node* node = Node::create();
    ASSERT_NE(node, nullptr);
    // The test takes a reference of its own, so it can decide below when the node dies.
    node->retain();
    EXPECT_EQ(node->getGLProgram(), nullptr);
    node->setGLProgram(program);
    GLProgramState* state = node->getGLProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(node->getGLProgram(), program);
    EXPECT_EQ(state, GLProgramState::getOrCreateWithGLProgram(program));

    GLProgramState* own = GLProgramState::create(program);
    own->retain(); // outlives the pool drain below
    // The baseline includes the test's retain and the reference the autorelease pool still has to
    // drop.
    const unsigned int refs = own->getReferenceCount();
    node->setGLProgramState(own);
    EXPECT_EQ(own->getReferenceCount(), refs + 1);
    // A plain reset to the program's shared state would lose the uniforms set on own.
    node->setGLProgram(program); // same program: the state stays
    EXPECT_EQ(node->getGLProgramState(), own);
    node->setGLProgramState(nullptr);
    EXPECT_EQ(own->getReferenceCount(), refs);

    // A destroyed node gives its reference back.
    node->setGLProgramState(own);
    node->release();
    // Draining the pool drops the last reference to the node, which must not be used after this.
    // The count of own goes from refs + 1 down by the node's reference and by the pool's, leaving
    // refs - 1: the test's retain, released below.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(own->getReferenceCount(), refs - 1);
    own->release();
}

} // namespace
