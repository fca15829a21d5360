#include <gtest/gtest.h>

#include <string>

#include "CGLProgramWithUnifos.h"
#include "GLTestEnv.h"
#include "base/Ref.h"
#include "game.h"
#include "helpers_fixture.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgramCache.h"
#include "renderer/Shaders.h"

using fenmo2d::AutoreleasePool;
using fenmo2d::GLProgram;
using fenmo2d::GLProgramCache;
using fenmo2d::test::GLTestEnv;

namespace {

class ShaderCacheTest : public core_test::LoggedTest
{
  protected:
    void TearDown() override
    {
        game::resetGlProgramArray();
        AutoreleasePool::getInstance()->clear();
        core_test::LoggedTest::TearDown();
    }
};

TEST_F(ShaderCacheTest, SlotsKeepOneProgramAndHigherIndexesMakeNewOnes)
{
    ens::CGLProgramWithUnifos* slot0 = game::getShaderGLProgram(0);
    ens::CGLProgramWithUnifos* slot2 = game::getShaderGLProgram(2);
    ASSERT_NE(slot0, nullptr);
    EXPECT_EQ(game::getShaderGLProgram(0), slot0);
    EXPECT_EQ(game::getShaderGLProgram(2), slot2);
    EXPECT_NE(slot0, slot2);
    EXPECT_EQ(game::glProgram[1], nullptr);
    EXPECT_FALSE(slot0->isLinked());
    EXPECT_TRUE(slot0->getUniformMap().empty());

    ens::CGLProgramWithUnifos* loose1 = game::getShaderGLProgram(3);
    ens::CGLProgramWithUnifos* loose2 = game::getShaderGLProgram(3);
    EXPECT_NE(loose1, loose2);
    EXPECT_NE(loose1, slot0);
    EXPECT_EQ(game::glProgram[0], slot0);

    // The cache's reference keeps a slot's program alive after the frame's pool drains.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(slot0->getReferenceCount(), 1u);
    EXPECT_EQ(game::getShaderGLProgram(0), slot0);
}

TEST_F(ShaderCacheTest, ResetForgetsTheSlots)
{
    ens::CGLProgramWithUnifos* before = game::getShaderGLProgram(2);
    before->retain(); // keep the old one alive so a new one cannot reuse its address
    game::resetGlProgramArray();
    for (auto* slot : game::glProgram)
        EXPECT_EQ(slot, nullptr);
    ens::CGLProgramWithUnifos* after = game::getShaderGLProgram(2);
    EXPECT_NE(after, before);
    EXPECT_EQ(game::glProgram[2], after);
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(before->getReferenceCount(), 1u);
    before->release();
}

class LaserProgramTest : public core_test::LoggedTest
{
  protected:
    void SetUp() override
    {
        core_test::LoggedTest::SetUp();
        ASSERT_NE(GLTestEnv::setUp(fenmo2d::Size(16, 16)), nullptr);
    }
    void TearDown() override
    {
        GLTestEnv::tearDown();
        core_test::LoggedTest::TearDown();
    }
};

TEST_F(LaserProgramTest, PackagedShaderLinksWithTheBeamUniformsAndReplacesTheCachedOne)
{
    usePackage(core_test::resourcesBase());
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* placeholder = GLProgram::createWithByteArrays(
        fenmo2d::shaders::positionTextureColor_noMVP_vert, fenmo2d::shaders::positionTextureColor_frag);
    ASSERT_NE(placeholder, nullptr);
    placeholder->retain();
    AutoreleasePool::getInstance()->clear();
    cache->addGLProgram(placeholder, game::kLaserProgramName);

    game::createShaderGLProgram();
    GLProgram* laser = cache->getGLProgram(game::kLaserProgramName);
    ASSERT_NE(laser, nullptr);
    EXPECT_NE(laser, placeholder);
    EXPECT_TRUE(laser->isLinked());
    for (const char* name : {"u_maskTex", "u_maskTex2", "u_noiseTex", "u_noiseTex2", "u_texture", "u_time"})
        EXPECT_NE(laser->getUniform(name), nullptr) << name;
    EXPECT_EQ(placeholder->getReferenceCount(), 1u); // the cache let go of the replaced program
    placeholder->release();
    AutoreleasePool::getInstance()->clear();
}

TEST_F(LaserProgramTest, MissingShaderFileLeavesTheCacheAlone)
{
    usePackage(core_test::fixtureBase("preload"));
    GLProgram* before = GLProgramCache::getInstance()->getGLProgram(game::kLaserProgramName);
    game::createShaderGLProgram();
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(game::kLaserProgramName), before);
    EXPECT_GE(countLogged("laser.fsh"), 1);
}

TEST_F(LaserProgramTest, EffectProgramRecordsUniformLocationsByName)
{
    usePackage(core_test::resourcesBase());
    ens::CGLProgramWithUnifos* program = game::getShaderGLProgram(5);
    const std::string fragment = fenmo2d::FileUtils::getInstance()->getStringFromFile("laser.fsh");
    ASSERT_TRUE(
        program->initWithByteArrays(fenmo2d::shaders::positionTextureColor_noMVP_vert, fragment.c_str()));
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    EXPECT_GE(program->attachUniform("u_noiseTex"), 0);
    EXPECT_EQ(program->attachUniform("u_absent"), -1);
    EXPECT_EQ(program->getUniformLocationFromMap("u_noiseTex"), program->getUniformLocation("u_noiseTex"));
    EXPECT_EQ(program->getUniformLocationFromMap("u_never_attached"), -1);
    EXPECT_EQ(program->getUniformMap().size(), 2u);
    AutoreleasePool::getInstance()->clear();
}

} // namespace
