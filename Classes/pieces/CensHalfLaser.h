#pragma once

#include <cstdint>

#include "2d/Sprite.h"
#include "math/Vec2.h"

namespace fenmo2d {
class GLProgram;
class GLProgramState;
class Texture2D;
} // namespace fenmo2d

// One half of a laser beam: the beam picture stretched and turned to span a
// segment, drawn with the cached program "laser" over mask and noise
// textures. Its vertex colour carries the horizontal stretch (red: the whole
// part, green: the hundredths) and the half's tint (blue) to the shader.
// Positions are in the space of the beam's parent.
class CensHalfLaser : public fenmo2d::Sprite
{
  public:
    static constexpr const char* kPicture = "light2.png";
    static constexpr const char* kMask = "mask.png";
    static constexpr const char* kMask2 = "mask2.png";
    static constexpr const char* kNoise = "noise.png";
    static constexpr const char* kNoise2 = "noise2.png";
    static constexpr const char* kProgramName = "laser";
    // The shader clock runs from 0 and starts again from 0 when it reaches this (seconds).
    static constexpr float kTimeWrap = 10000.f;

    // A half fitted to the segment (0, 0) to (0, 0); its per-frame update is running.
    static CensHalfLaser* create();
    ~CensHalfLaser() override;

    // Loads the picture, the four textures and the program; a missing picture,
    // texture or program is logged and leaves the half drawn as far as it can. Always true.
    bool init() override;

    void setStart(const fenmo2d::Vec2& point);
    void setEnd(const fenmo2d::Vec2& point);
    const fenmo2d::Vec2& getStart() const { return _startPoint; }
    const fenmo2d::Vec2& getEnd() const { return _endPoint; }
    // Centres the half on the segment, turns its x axis from start to end and
    // stretches it to the segment's length (0 for a segment of length 0).
    void updateStartAndEnd();

    using fenmo2d::Sprite::setBlendFunc;
    void setBlendFunc(uint32_t source, uint32_t destination);

    // The byte written into the blue channel (30 for a beam's first half, 40 for its second).
    void setTint(int tint) { _tint = tint; }
    int getTint() const { return _tint; }
    float getShaderTime() const { return _shaderTime; }

    // Advances the shader clock, then passes the parameters.
    void update(float dt) override;
    // "u_time" = the shader clock on the state; the colour bytes from the stretch and the tint.
    void updateParameters(fenmo2d::GLProgramState* state);

  protected:
    CensHalfLaser() = default;

  private:
    int _tint = 0;
    fenmo2d::Vec2 _startPoint;
    fenmo2d::Vec2 _endPoint;
    float _shaderTime = 0.f;
    fenmo2d::GLProgram* _laserProgram = nullptr; // held by the program state
    fenmo2d::Texture2D* _maskTex = nullptr;      // retained
    fenmo2d::Texture2D* _maskTex2 = nullptr;     // retained
    fenmo2d::Texture2D* _noiseTex = nullptr;     // retained
    fenmo2d::Texture2D* _noiseTex2 = nullptr;    // retained
};
