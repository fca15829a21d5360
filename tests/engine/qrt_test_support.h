#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "2d/QRTCCParticleSystem.h"
#include "LogCapture.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"

namespace qrt_test {

inline std::string dataPath(const std::string& name)
{
    return std::string(PLUMORA_TEST_DATA) + "/qrt/" + name;
}

// The emitter's random values, computed independently: a seed, then one
// 32-bit step per value, mapped to [-1, 1).
class Draws
{
  public:
    explicit Draws(uint32_t seed) : _seed(seed) {}
    float next()
    {
        _seed = _seed * 134775813u + 1u;
        uint32_t bits = ((_seed & 0x7fffu) << 8) | 0x40000000u;
        float f;
        std::memcpy(&f, &bits, 4);
        return f - 3.f;
    }

  private:
    uint32_t _seed;
};

using LogCapture = fenmo2d::test::LogCapture;

constexpr uint32_t SEED = 12345;

// A fresh director, a fixed random seed per emission, switches and the count
// factor at their defaults, and no allocation failures.
class ParticleFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fenmo2d::Director::destroyInstance();
        fenmo2d::Clock::setRandomSource([] { return static_cast<int>(SEED); });
        resetGlobals();
    }
    void TearDown() override
    {
        fenmo2d::Director::destroyInstance();
        fenmo2d::Clock::resetToSystem();
        resetGlobals();
    }
    static void resetGlobals()
    {
        using fenmo2d::FenmoConfig;
        FenmoConfig::setParticleOpacity(false);
        FenmoConfig::setParticleUpdateOptimize(false);
        FenmoConfig::setCCBParticleUseEmitrate(false);
        fenmo2d::QRTCCParticleSystem::setTotalParticleCountFactor(1.f);
        fenmo2d::QRTParticleData::setAllocationHook(nullptr);
    }
};

} // namespace qrt_test
