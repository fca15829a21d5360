#pragma once

#include "2d/Node.h"
#include "math/Vec2.h"

class CensHalfLaser;

// A shimmering beam between two points: two additive half-beams over each
// other, squeezed to 0.4 of their height, with the tints 30 and 40. Points
// are in the space of the beam's parent.
class CensLaser : public fenmo2d::Node
{
  public:
    static constexpr float kHalfScaleY = 0.4f;
    static constexpr int kFirstTint = 30;
    static constexpr int kSecondTint = 40;

    // A beam from (0, 0) to (0, 0), invisible until its points differ.
    static CensLaser* create();
    ~CensLaser() override;

    // Makes the two halves; always true.
    bool init() override;

    // Each stores the point and passes it to both halves.
    void setStart(const fenmo2d::Vec2& point);
    void setEnd(const fenmo2d::Vec2& point);
    const fenmo2d::Vec2& getStart() const { return _startPoint; }
    const fenmo2d::Vec2& getEnd() const { return _endPoint; }

    CensHalfLaser* getHalf1() const { return _half1; }
    CensHalfLaser* getHalf2() const { return _half2; }

  protected:
    CensLaser() = default;

  private:
    CensHalfLaser* _half1 = nullptr; // retained, a child
    CensHalfLaser* _half2 = nullptr; // retained, a child
    fenmo2d::Vec2 _startPoint;
    fenmo2d::Vec2 _endPoint;
};
