#pragma once

#include <vector>

#include "2d/Node.h"
#include "base/Types.h"
#include "renderer/QuadCommand.h"

namespace fenmo2d {

class Sprite;
class SpriteFrame;

// Shows part of a sprite's picture by a percentage: a radial sweep (clockwise
// from 12 o'clock around the midpoint) or a bar growing from the midpoint at
// the bar change rate per axis. The sprite is retained but is not a child:
// its quad gives the picture, texture coordinates and colour. The timer's
// content size is the sprite's; its anchor is the centre.
class ProgressTimer : public Node
{
  public:
    enum class Type
    {
        RADIAL = 0,
        BAR = 1
    };

    static ProgressTimer* create(Sprite* sprite);
    virtual bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;

    Type getType() const { return _type; }
    void setType(Type type);
    // 0 to 100 (clamped).
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    // Radial: counter-clockwise. Bar: shows the picture outside the bar, left and right.
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse);
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    // The radial centre, or where the bar grows from; in 0..1 of the picture.
    Vec2 getMidpoint() const { return _midpoint; }
    void setMidpoint(const Vec2& point);
    // How much each axis of the bar grows with the percentage (0 keeps it full).
    Vec2 getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& rate)
    {
        _barChangeRate = rate;
        updateProgress();
    }

    // Colour and opacity are the inner sprite's.
    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;
    // Recolours the drawing from the inner sprite's quad colour.
    virtual void updateColor();
    // Shows the frame on the inner sprite; nothing without one.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // The inner sprite first, then the timer.
    void setCascadeOpacityEnabled(bool enabled) override;
    // The inner sprite first, then the timer's own update (which recolours it).
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // The drawn triangles (one per quad, node space).
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

  protected:
    ProgressTimer() = default;
    void updateProgress();
    void updateRadial();
    void updateBar();
    Tex2F textureCoordFromAlphaPoint(Vec2 alpha) const;
    Vec3 vertexFromAlphaPoint(const Vec2& alpha) const;
    // Corner i (0..3) of the sweep, in 0..1 picture space.
    Vec2 boundaryTexCoord(int index) const;
    V3F_C4B_T2F vertexAt(const Vec2& alpha) const;
    void addTriangle(const V3F_C4B_T2F& a, const V3F_C4B_T2F& b, const V3F_C4B_T2F& c);

    Type _type = Type::RADIAL;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
    float _percentage = 0.f;
    Sprite* _sprite = nullptr; // retained
    bool _reverseDirection = false;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    QuadCommand _quadCommand;
};

} // namespace fenmo2d
