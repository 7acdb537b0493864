// Small maths shared by the scripts: clamping, easing, and a critically damped follow.
#pragma once

#include <algorithm>

namespace fletch {

inline float clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

// a + (b - a) * u with u clamped to [0, 1].
inline float lerp(float a, float b, float u) {
  return a + (b - a) * clamp01(u);
}

// The Hermite ease from a to b: s = 3t^2 - 2t^3 with t clamped to [0, 1].
inline float smoothStep(float a, float b, float t) {
  t = clamp01(t);
  float s = t * t * (3.0f - 2.0f * t);
  return a * (1.0f - s) + b * s;
}

// One step of a critically damped spring from `current` towards `target` with no speed limit.
// `velocity` carries the state between frames; `smoothTime` and `dt` are seconds.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Reached or passed the target: stop there rather than overshoot.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

}  // namespace fletch
