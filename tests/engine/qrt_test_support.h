#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

// The emitter's random values, computed by a second method: a seed, then one
// 32-bit step per value. The float whose bits are ((seed & 0x7fff) << 8) |
// 0x40000000 is 2 * (1 + (seed & 0x7fff) / 2^15), so the value minus 3 is
// (seed & 0x7fff) / 16384 - 1, in [-1, 1); the arithmetic below needs no bit pattern.
class Draws
{
  public:
    explicit Draws(uint32_t seed) : _seed(seed) {}
    float next()
    {
        _seed = static_cast<uint32_t>((uint64_t{_seed} * 134775813u + 1u) % (uint64_t{1} << 32));
        return static_cast<float>(static_cast<double>(_seed % 32768u) / 16384.0 - 1.0);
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
