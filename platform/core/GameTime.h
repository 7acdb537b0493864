// Game time: a scaled clock that stands still at time scale 0, the frame time, the fixed step.
#pragma once

#include <cstdint>

namespace fletch {

class GameTime {
 public:
  // Longest real frame duration counted, in seconds: a stall must not jump the game ahead.
  static constexpr float kMaxFrameTime = 0.1f;

  // Scaled seconds since the run began.
  double clock() const { return clock_; }
  // Unscaled seconds since the run began: the sum of the capped frame durations, running on
  // through a pause (time scale 0). Timers outside the game's play (adverts) count on it.
  double unscaledClock() const { return unscaledClock_; }
  // Scaled seconds since the current scene was loaded.
  double sinceSceneLoad() const { return clock_ - sceneLoadClock_; }
  // The scaled duration of the last frame, seconds (0 while the time scale is 0).
  float deltaTime() const { return deltaTime_; }
  // The unscaled (but capped) duration of the last frame, seconds.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // 1 is normal speed, 0 stops game time, waits and physics.
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Seconds per physics step; 0.002 by default (500 steps per game second).
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-5f ? s : 1e-5f; }
  // Frames run so far; the first frame is frame 0.
  uint64_t frame() const { return frame_; }

  // Called by the loop: one new frame that lasted `realSeconds`.
  void advance(double realSeconds);
  // Called by the loop when a scene has been loaded.
  void markSceneLoad() { sceneLoadClock_ = clock_; }
  // Called by the loop at the end of a frame.
  void endFrame() { ++frame_; }

 private:
  double clock_ = 0;
  double unscaledClock_ = 0;
  double sceneLoadClock_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.002f;
  uint64_t frame_ = 0;
};

}  // namespace fletch
