/*
 * Checks the calls that set a GL program's uniforms by name, by writing through the program object
 * and reading the values back from GL. A small shader program is built and linked for each test,
 * and its uniform names are attached before anything is passed. One test sends valid values of
 * every shape and compares what GL holds. The other two send bad sizes or unknown names, and
 * require that a snapshot of the uniforms stays the same and that GL reports no error.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <functional>
#include <string>
#include <vector>

#include "CGLProgramWithUnifos.h"
#include "pieces_fixture.h"
#include "renderer/Shaders.h"

using ens::CGLProgramWithUnifos;

namespace {

// Every uniform kind the program passes, each used so that it stays active.
const char* const kFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform float u_f;
uniform int u_i;
uniform vec2 u_v2;
uniform vec3 u_v3;
uniform vec4 u_v4;
uniform ivec2 u_i2;
uniform ivec3 u_i3;
uniform ivec4 u_i4;
uniform mat2 u_m2;
uniform mat3 u_m3;
uniform mat4 u_m4;
uniform float u_fa[3];
uniform vec2 u_va[2];
void main()
{
    float s = u_f + float(u_i) + u_v2.y + u_v3.z + u_v4.w + float(u_i2.y + u_i3.z + u_i4.w) + u_m2[1][1] +
              u_m3[2][2] + u_m4[3][3] + u_fa[0] + u_fa[1] + u_fa[2] + u_va[0].x + u_va[1].y + v_texCoord.x;
    gl_FragColor = vec4(s);
}
)";

// Arrays are attached by their bare name, which GL resolves to the location of element 0; single
// elements are named only when reading back.
const char* const kNames[] = {"u_f",  "u_i",  "u_v2", "u_v3", "u_v4", "u_i2", "u_i3",
                              "u_i4", "u_m2", "u_m3", "u_m4", "u_fa", "u_va"};

class ProgramUniformsTest : public pieces_test::GLPiecesTest
{
  protected:
    void SetUp() override
    {
        GLPiecesTest::SetUp();
        program = game::getShaderGLProgram(7); // an uncached program of its own
        ASSERT_TRUE(
            program->initWithByteArrays(fenmo2d::shaders::positionTextureColor_noMVP_vert, kFragment));
        // Locations exist only after a successful link, so attaching has to come last; a name GL
        // does not find would fail the check below.
        ASSERT_TRUE(program->link());
        program->updateUniforms();
        for (const char* name : kNames)
            ASSERT_GE(program->attachUniform(name), 0) << name;
    }
    std::vector<float> floats(const std::string& name, int n)
    {
        return uniformFloats(program->getProgram(), name, n);
    }
    // Reads up to four ints, so n must not exceed 4. Components GL does not write keep -999, which
    // makes a too short uniform visible.
    std::vector<int> ints(const std::string& name, int n)
    {
        std::vector<GLint> v(4, -999);
        glGetUniformiv(program->getProgram(), glGetUniformLocation(program->getProgram(), name.c_str()),
                       v.data());
        return std::vector<int>(v.begin(), v.begin() + n);
    }
    // Every active uniform's values (as floats or ints by type), for before/after comparisons.
    std::vector<std::vector<float>> snapshot()
    {
        // Asking for 16 floats of a smaller uniform is fine: the tail keeps the helper's filler
        // value, equal in both snapshots. Array elements are listed singly because GL returns one
        // element per query.
        std::vector<std::vector<float>> all;
        for (const char* name : {"u_f", "u_v2", "u_v3", "u_v4", "u_m2", "u_m3", "u_m4", "u_fa[0]", "u_fa[1]",
                                 "u_fa[2]", "u_va[0]", "u_va[1]"})
            all.push_back(floats(name, 16));
        for (const char* name : {"u_i", "u_i2", "u_i3", "u_i4"}) {
            std::vector<int> v = ints(name, 4);
            all.emplace_back(v.begin(), v.end());
        }
        return all;
    }

    CGLProgramWithUnifos* program = nullptr;
};

TEST_F(ProgramUniformsTest, EachFormPassesItsValuesByName)
{
    const float f[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const GLint i[4] = {-3, 5, 8, 13};
    struct Case
    {
        std::function<void()> pass;
        // The size of the expected list also decides how many components are read; the list left
        // empty skips its comparison.
        std::string read; // uniform (or array element) read back
        std::vector<float> floats;
        std::vector<int> ints;
    };
    // In the array cases, f + 4 with n 1 and count 3 sends 5, 6, 7, so element 2 reads 7; f with n
    // 2 and count 2 sends (1, 2) and (3, 4), so element 1 reads (3, 4).
    const std::vector<Case> cases = {
        {[&] { program->passUnifoValue1f("u_f", 2.5f); }, "u_f", {2.5f}, {}},
        {[&] { program->passUnifoValue1i("u_i", -7); }, "u_i", {}, {-7}},
        {[&] { program->passUnifoValueNfv("u_v2", f, 2); }, "u_v2", {1, 2}, {}},
        {[&] { program->passUnifoValueNfv("u_v3", f + 1, 3); }, "u_v3", {2, 3, 4}, {}},
        {[&] {
             program->passUnifoValueNfv("u_v4", std::vector<float>{9, 8, 7, 6});
         },
         "u_v4",
         {9, 8, 7, 6},
         {}},
        {[&] { program->passUnifoValueNiv("u_i2", i, 2); }, "u_i2", {}, {-3, 5}},
        {[&] { program->passUnifoValueNiv("u_i3", i, 3); }, "u_i3", {}, {-3, 5, 8}},
        {[&] {
             program->passUnifoValueNiv("u_i4", std::vector<GLint>{4, 3, 2, 1});
         },
         "u_i4",
         {},
         {4, 3, 2, 1}},
        {[&] { program->passUnifoValueMatrixNfv("u_m2", f, 4); }, "u_m2", {1, 2, 3, 4}, {}},
        {[&] { program->passUnifoValueMatrixNfv("u_m3", f, 9); }, "u_m3", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {[&] { program->passUnifoValueMatrixNfv("u_m4", std::vector<float>(f, f + 16)); },
         "u_m4",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {}},
        // Arrays: count vectors of n floats from the array's first element on.
        {[&] { program->passUnifoValueNfvN("u_fa", f + 4, 1, 3); }, "u_fa[2]", {7}, {}},
        {[&] { program->passUnifoValueNfvN("u_va", f, 2, 2); }, "u_va[1]", {3, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        c.pass();
        // Reading the error also clears it, so a failure belongs to the case named in the trace.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        if (!c.floats.empty()) { EXPECT_EQ(floats(c.read, int(c.floats.size())), c.floats); }
        if (!c.ints.empty()) { EXPECT_EQ(ints(c.read, int(c.ints.size())), c.ints); }
    }
}

TEST_F(ProgramUniformsTest, SizesOutsideTheirRangePassNothing)
{
    const float f[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const GLint i[5] = {1, 2, 3, 4, 5};
    const std::vector<std::vector<float>> before = snapshot();
    // 0 and 5 lie just outside the valid 1 to 4 components. With n 5 and count 3 the array call
    // spans 15 floats, still within f.
    for (int n : {0, 5, -1}) {
        program->passUnifoValueNfv("u_v4", f, n);
        program->passUnifoValueNfvN("u_fa", f, n, 3);
        program->passUnifoValueNiv("u_i4", i, n);
    }
    // The valid matrix sizes are 4, 9 and 16; 3, 8, 15 and 17 each miss one of them by one.
    for (int n : {0, 1, 3, 8, 15, 17})
        program->passUnifoValueMatrixNfv("u_m4", f, n);
    program->passUnifoValueNfvN("u_fa", f, 1, 0);
    // A vector's length serves as its component count, so five floats are refused like n 5.
    program->passUnifoValueNfv("u_v4", std::vector<float>(5, 1.f));
    program->passUnifoValueNfv("u_v4", nullptr, 4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ProgramUniformsTest, ANameMissingFromTheProgramIsIgnoredNotPassedToLocationZero)
{
    // Attaching an unknown name records it with -1, while the second name below has no entry at
    // all; both must end without a write.
    EXPECT_EQ(program->attachUniform("u_absent"), -1);
    const std::vector<std::vector<float>> before = snapshot();
    // A write that reached location 0 would show as 99 in the snapshot, or as a GL error if the
    // type did not fit.
    const float f[16] = {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    const GLint i[4] = {99, 99, 99, 99};
    for (const char* name : {"u_absent", "u_never_attached"}) {
        program->passUnifoValue1f(name, 99.f);
        program->passUnifoValue1i(name, 99);
        for (int n = 1; n <= 4; ++n) {
            program->passUnifoValueNfv(name, f, n);
            program->passUnifoValueNiv(name, i, n);
        }
        program->passUnifoValueMatrixNfv(name, f, 16);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(snapshot(), before);
    // Looking a name up does not enter it.
    EXPECT_EQ(program->getUniformMap().count("u_never_attached"), 0u);
    EXPECT_EQ(program->getUniformMap().at("u_absent"), -1);
}

} // namespace
