/*
 * Computes easing curves as pure functions of progress, with no shared state. Apart from the sine
 * one, the in-out forms double t, then run the in curve at half height up to the middle and its
 * mirror image after it, so the halves meet at 0.5. The bounce forms all derive from one helper,
 * and the elastic forms share a check of their period.
 */
#include "2d/ActionTweenFunction.h"

#include <cmath>
#include <numbers>

namespace fenmo2d::tweenfunc {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.f;

// The elastic curves divide by the period, so zero must not get through; NaN fails the comparison
// too and takes the default.
float validPeriod(float period)
{
    return period > 0.f ? period : DEFAULT_ELASTIC_PERIOD;
}

// The bounce-out curve: four parabolic arcs of falling height.
float bounceTime(float t)
{
    // k is 2.75 squared, so the first arc reaches exactly 1 at t = 1/2.75. Each later arc is
    // centred on its shift and dips to its added constant: the second is lowest at t = 1.5/2.75
    // with 0.75, and returns to 1 at 2/2.75.
    constexpr float k = 7.5625f;
    if (t < 1.f / 2.75f) return k * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}
} // namespace

float linear(float t)
{
    return t;
}

float easeIn(float t, float rate)
{
    return std::pow(t, rate);
}

float easeOut(float t, float rate)
{
    // Avoids dividing by zero; a rate of 0 means no easing here. Otherwise rate 2 takes t = 0.25
    // to 0.5.
    if (rate == 0.f) return t;
    return std::pow(t, 1.f / rate);
}

float easeInOut(float t, float rate)
{
    float q = t * 2.f;
    if (q < 1.f) return 0.5f * std::pow(q, rate);
    // Mirrors the first half: with rate 2, t = 0.75 gives q = 1.5 and 1 - 0.5 * 0.25 = 0.875.
    return 1.f - 0.5f * std::pow(2.f - q, rate);
}

float sineEaseIn(float t)
{
    return 1.f - std::cos(t * HALF_PI);
}

float sineEaseOut(float t)
{
    return std::sin(t * HALF_PI);
}

float sineEaseInOut(float t)
{
    return -0.5f * (std::cos(PI * t) - 1.f);
}

float quadEaseIn(float t)
{
    return t * t;
}

float quadEaseOut(float t)
{
    return -t * (t - 2.f);
}

float quadEaseInOut(float t)
{
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t;
    t -= 1.f;
    // Here t runs from 0 to 1 again: an input of 0.75 becomes 0.5, giving -0.5 * (-0.75 - 1) =
    // 0.875.
    return -0.5f * (t * (t - 2.f) - 1.f);
}

float cubicEaseIn(float t)
{
    return t * t * t;
}

float cubicEaseOut(float t)
{
    t -= 1.f;
    return t * t * t + 1.f;
}

float cubicEaseInOut(float t)
{
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * t;
    t -= 2.f;
    return 0.5f * (t * t * t + 2.f);
}

float quartEaseIn(float t)
{
    return t * t * t * t;
}

float quartEaseOut(float t)
{
    t -= 1.f;
    // An even power loses the sign of the shifted t, so it is subtracted from 1, where the cubic
    // and quintic forms add.
    return 1.f - t * t * t * t;
}

float quartEaseInOut(float t)
{
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * t * t;
    t -= 2.f;
    return -0.5f * (t * t * t * t - 2.f);
}

float quintEaseIn(float t)
{
    return t * t * t * t * t;
}

float quintEaseOut(float t)
{
    t -= 1.f;
    return t * t * t * t * t + 1.f;
}

float quintEaseInOut(float t)
{
    t *= 2.f;
    if (t < 1.f) return 0.5f * t * t * t * t * t;
    t -= 2.f;
    return 0.5f * (t * t * t * t * t + 2.f);
}

float expoEaseIn(float t)
{
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to an exact
    // 0.
    return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
}

float expoEaseOut(float t)
{
    return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
}

float expoEaseInOut(float t)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    if (t < 0.5f) return 0.5f * std::pow(2.f, 10.f * (2.f * t - 1.f));
    return 0.5f * (2.f - std::pow(2.f, -10.f * (2.f * t - 1.f)));
}

float circEaseIn(float t)
{
    // The clamp keeps the root real when t strays slightly past 1, where 1 - t * t turns negative.
    return 1.f - std::sqrt(std::fmax(0.f, 1.f - t * t));
}

float circEaseOut(float t)
{
    t -= 1.f;
    return std::sqrt(std::fmax(0.f, 1.f - t * t));
}

float circEaseInOut(float t)
{
    t *= 2.f;
    if (t < 1.f) return -0.5f * (std::sqrt(std::fmax(0.f, 1.f - t * t)) - 1.f);
    t -= 2.f;
    return 0.5f * (std::sqrt(std::fmax(0.f, 1.f - t * t)) + 1.f);
}

float elasticEaseIn(float t, float period)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    period = validPeriod(period);
    // A quarter period of phase shift puts the sine at -1 when the shifted t is 0, so the curve
    // arrives at 1 without a jump.
    float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * TWO_PI / period);
}

float elasticEaseOut(float t, float period)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    period = validPeriod(period);
    float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * TWO_PI / period) + 1.f;
}

float elasticEaseInOut(float t, float period)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    period = validPeriod(period);
    float s = period / 4.f;
    // Rescales to -1..1 with the middle at 0, where both branches below give 0.5.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * TWO_PI / period);
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * TWO_PI / period) * 0.5f + 1.f;
}

float backEaseIn(float t)
{
    constexpr float s = BACK_OVERSHOOT;
    // Negative while t < s / (s + 1), about 0.63, which makes the pull back: t = 0.5 gives about
    // -0.088.
    return t * t * ((s + 1.f) * t - s);
}

float backEaseOut(float t)
{
    constexpr float s = BACK_OVERSHOOT;
    t -= 1.f;
    return t * t * ((s + 1.f) * t + s) + 1.f;
}

float backEaseInOut(float t)
{
    constexpr float s = BACK_OVERSHOOT * 1.525f;
    t *= 2.f;
    if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
    t -= 2.f;
    return 0.5f * (t * t * ((s + 1.f) * t + s)) + 1.f;
}

float bounceEaseIn(float t)
{
    return 1.f - bounceTime(1.f - t);
}

float bounceEaseOut(float t)
{
    return bounceTime(t);
}

float bounceEaseInOut(float t)
{
    // For t = 0.25 the helper gets 0.5 and returns 0.765625, so the result is about 0.117.
    if (t < 0.5f) return (1.f - bounceTime(1.f - t * 2.f)) * 0.5f;
    return bounceTime(t * 2.f - 1.f) * 0.5f + 0.5f;
}

float bezieratFunction(float a, float b, float c, float d, float t)
{
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

} // namespace fenmo2d::tweenfunc
