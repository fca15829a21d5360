#pragma once

#include "2d/Action.h"

namespace fenmo2d {

// Moves a ProgressTimer's percentage from its value at start to `to`.
class ProgressTo : public ActionInterval
{
  public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);

    ProgressTo* clone() const override;
    // Not reversible (the start value is only known when it runs): logs and gives null.
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    ProgressTo() = default;

  protected:
    float _to = 0.f;
    float _from = 0.f;
};

// Moves a ProgressTimer's percentage from `from` to `to`.
class ProgressFromTo : public ActionInterval
{
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    ProgressFromTo() = default;

  protected:
    float _to = 0.f;
    float _from = 0.f;
};

} // namespace fenmo2d
