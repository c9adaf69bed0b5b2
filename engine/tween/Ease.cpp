/*
 * Turns a tween's linear progress into eased progress with closed-form curves. Evaluate pins both
 * ends first, then picks a formula by enum value, with the bounce and elastic shapes coming from
 * the helpers above it. Each Out curve is its In curve mirrored through (0.5, 0.5), and an InOut
 * curve joins a half-size In shape to a half-size Out shape at t = 0.5. Nothing is stored between
 * calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace hf {

namespace {

constexpr float kPi = Mathf::PI;

// Four arcs of one parabola, each touching 1 where it meets the next. Since n is d squared, the
// first arc reaches 7.5625 / 7.5625 = 1 at t = 1/d; the second, centred on 1.5/d, is 0.25 + 0.75 =
// 1 at both its ends.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic with amplitude 1; `period` is a fraction of the whole duration.
float InElastic(float t, float period) {
  // A quarter period of phase puts the sine at -1 when u is 0, so the curve arrives at 1. At t = 0
  // up to about a thousandth can remain, which Evaluate's end check hides.
  float s = period / 4;
  float u = t - 1;
  return -std::exp2(10 * u) * std::sin((u - s) * (2 * kPi) / period);
}
float OutElastic(float t, float period) {
  float s = period / 4;
  return std::exp2(-10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
  // The ends are exact whatever the curve, so a finished tween lands on its target.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = overshoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return u * u * u / 2 + 1;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = 2 * t - 2;
      return 1 - u * u * u * u / 2;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return u * u * u * u * u / 2 + 1;
    }
    case Ease::InExpo: return std::exp2(10 * (t - 1));
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
      float u = 2 * t - 2;
      return (std::sqrt(1 - u * u) + 1) / 2;
    }
    case Ease::InElastic: return InElastic(t, 0.3f);
    case Ease::OutElastic: return OutElastic(t, 0.3f);
    case Ease::InOutElastic:
      // Each half is the In or Out curve squeezed into half the time, with a wider period.
      return t < 0.5f ? InElastic(2 * t, 0.45f) / 2 : OutElastic(2 * t - 1, 0.45f) / 2 + 0.5f;
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, which would halve the overshoot; the factor brings it
      // back to about a tenth for the default 1.70158.
      float k = s * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((k + 1) * u - k) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached by an int cast to Ease that names no curve; it then acts as Linear.
  return t;
}

}  // namespace hf
