#pragma once

namespace fenmo2d {

// Easing curves: each maps progress t in [0, 1] to eased progress, with
// f(0) = 0 and f(1) = 1 (elastic and back overshoot in between).
namespace tweenfunc {

constexpr float DEFAULT_ELASTIC_PERIOD = 0.3f;
// Overshoot of the back curves (about 10 %).
constexpr float BACK_OVERSHOOT = 1.70158f;

float linear(float t);

// Rate family: in is t^rate, out is t^(1/rate).
float easeIn(float t, float rate);
float easeOut(float t, float rate);
// With q = 2t: 0.5 q^rate while q < 1, else 1 - 0.5 (2 - q)^rate.
float easeInOut(float t, float rate);

float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);

float quadEaseIn(float t);
float quadEaseOut(float t);
float quadEaseInOut(float t);

float cubicEaseIn(float t);
float cubicEaseOut(float t);
float cubicEaseInOut(float t);

float quartEaseIn(float t);
float quartEaseOut(float t);
float quartEaseInOut(float t);

float quintEaseIn(float t);
float quintEaseOut(float t);
float quintEaseInOut(float t);

float expoEaseIn(float t);
float expoEaseOut(float t);
float expoEaseInOut(float t);

float circEaseIn(float t);
float circEaseOut(float t);
float circEaseInOut(float t);

// Period in units of t; a period <= 0 falls back to DEFAULT_ELASTIC_PERIOD.
float elasticEaseIn(float t, float period);
float elasticEaseOut(float t, float period);
float elasticEaseInOut(float t, float period);

float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);

float bounceEaseIn(float t);
float bounceEaseOut(float t);
float bounceEaseInOut(float t);

// The cubic Bezier polynomial with coefficients a..d at parameter t.
float bezieratFunction(float a, float b, float c, float d, float t);

} // namespace tweenfunc
} // namespace fenmo2d
