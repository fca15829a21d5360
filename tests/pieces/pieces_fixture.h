#pragma once

// Shared set-up of the effect-node tests: an offscreen GL view of one size
// (so the program's GL context stays the same from test to test), the built
// game package as the file base, the start-up's laser program, and captured
// log lines.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>

#include "2d/Node.h"
#include "GLTestEnv.h"
#include "LogCapture.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Ref.h"
#include "game.h"
#include "platform/FileUtils.h"

namespace pieces_test {

// Every GL test of this program draws into a view of this size.
constexpr float kViewSize = 256.f;

inline std::string packageBase()
{
    return std::string(PLUMORA_PACKAGE_DIR) + "/";
}

class GLPiecesTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  public:
    // A pixel at design coordinates (origin bottom left).
    static fenmo2d::Color4B at(const fenmo2d::RgbaImage& image, int x, int y)
    {
        return fenmo2d::test::GLTestEnv::pixelAt(image, x, image.height - 1 - y);
    }

  protected:
    void SetUp() override
    {
        // Switches as at program start, whatever an earlier test's start-up steps set.
        fenmo2d::FenmoConfig::resetToDefaults();
        ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(kViewSize, kViewSize)), nullptr);
        fenmo2d::FileUtils::getInstance()->setPackageBaseDir(packageBase());
        game::createShaderGLProgram();
    }
    void TearDown() override
    {
        fenmo2d::AutoreleasePool::getInstance()->clear();
        game::resetGlProgramArray();
        fenmo2d::test::GLTestEnv::tearDown();
        fenmo2d::FileUtils::destroyInstance();
    }
    // One frame of the node tree under `root`.
    fenmo2d::RgbaImage draw(fenmo2d::Node* root)
    {
        return fenmo2d::test::GLTestEnv::drawFrame([&](fenmo2d::Renderer* r) {
            root->visit(r, fenmo2d::Mat4::IDENTITY, fenmo2d::FLAGS_TRANSFORM_DIRTY);
        });
    }
    // The value of a float uniform (or element "name[i]") of a linked GL program.
    static std::vector<float> uniformFloats(GLuint program, const std::string& name, int count)
    {
        std::vector<float> values(16, -12345.f);
        const GLint location = glGetUniformLocation(program, name.c_str());
        if (location >= 0) glGetUniformfv(program, location, values.data());
        values.resize(size_t(count));
        return values;
    }
};

} // namespace pieces_test
