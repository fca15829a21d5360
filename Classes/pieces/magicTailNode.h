#pragma once

#include <array>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "math/Vec2.h"
#include "renderer/CustomCommand.h"

namespace fenmo2d {
class Sprite;
}

namespace ens {

class CGLProgramWithUnifos;

// A glowing particle tail behind a moving head, drawn by one sprite with the
// shared program of slot 2 (kFragmentShaderFile). Each frame the start time,
// lifetime, age, run number and position of particles 1 to N - 1 are computed
// on the processor and passed as uniform arrays (index 0 stays 0). The shader
// places particles in the view's frame pixels (origin bottom-left): the maker
// records head positions in world space and sets the position scales to the
// view's design-to-frame scale.
class magicTailNode : public fenmo2d::Node
{
  public:
    static constexpr const char* kFragmentShaderFile = "magicTail.fsh";
    static constexpr int kProgramSlot = 2;
    // Size of the uniform arrays; the particle count and the history never exceed it.
    static constexpr int kMaxParticles = 20;
    static constexpr int kDefaultParticles = kMaxParticles;
    using Attribute = std::array<float, kMaxParticles>;

    // A node drawing the tail on a sprite of the picture file; null when the picture cannot be read.
    static magicTailNode* create(const std::string& spriteFile);
    ~magicTailNode() override;

    using fenmo2d::Node::init;
    // The sprite at (0, 0) and the shared program (built once). False (logged)
    // when the picture cannot be read; without a program the tail is not drawn.
    bool init(const std::string& spriteFile);

    // Appends a head position; the oldest is dropped past the particle count.
    void setMPPosition(const fenmo2d::Vec2& point);
    // Oldest first.
    const std::vector<fenmo2d::Vec2>& getHistory() const { return _history; }
    // Held to 0 .. kMaxParticles; a longer history loses its oldest entries.
    void setParticleCount(int count);
    int getParticleCount() const { return _particleCount; }

    // Parameters of the tail (the maker's values).
    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    void setStartTimeSpread(float spread) { _startSpread = spread; }
    void setLifetime(float minimum, float maximum);
    void setPositionScale(float x, float y);
    void setSpread(float x, float y);
    void setDrift(float x, float y);

    // Steps 1 to 3 of a frame: the clock (time speed times (frames drawn times
    // the frame interval plus `offset` seconds)) and every particle's attributes.
    void computeParticles(float offset);
    // computeParticles, then the program, its built-ins and the tail uniforms.
    void getParticlesAttribute(float offset);
    void onPassUnifoAndBindTex(const fenmo2d::Mat4& transform, uint32_t flags);
    void draw(fenmo2d::Renderer* renderer, const fenmo2d::Mat4& transform, uint32_t flags) override;

    float getTailTime() const { return _tailTime; }
    const Attribute& getStartTimes() const { return _startTime; }
    const Attribute& getLifetimes() const { return _plt; }
    const Attribute& getRunNumbers() const { return _runnr; }
    const Attribute& getAges() const { return _time4; }
    const Attribute& getParticlePosX() const { return _posX; }
    const Attribute& getParticlePosY() const { return _posY; }
    // The newest head position, (-1, -1) while the history is empty.
    fenmo2d::Vec2 getMainPos() const;

    fenmo2d::Sprite* getSprite() const { return _sprite; }
    CGLProgramWithUnifos* getProgram() const { return _program; }

    // The shader's helpers, in single precision.
    // x minus x truncated toward zero (negative for a negative x).
    static float fract(float x);
    static float random(float x);
    static float mix(float a, float b, float t);
    static float mod(float a, float b);
    static float smoothstep(float edge0, float edge1, float x);

  protected:
    magicTailNode() = default;

  private:
    fenmo2d::Sprite* _sprite = nullptr;       // retained, a child
    CGLProgramWithUnifos* _program = nullptr; // retained
    int _particleCount = kDefaultParticles;
    std::vector<fenmo2d::Vec2> _history;
    Attribute _startTime{};
    Attribute _plt{};
    Attribute _runnr{};
    Attribute _time4{};
    Attribute _posX{};
    Attribute _posY{};
    float _tailTime = 0.f;
    float _timeSpeed = 1.f;
    float _startSpread = 1.f;
    float _lifeMin = 0.5f;
    float _lifeMax = 1.5f;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _spreadX = 1.f;
    float _spreadY = 1.f;
    float _driftX = 0.f;
    float _driftY = 0.f;
    fenmo2d::CustomCommand _uniformCommand;
};

} // namespace ens
