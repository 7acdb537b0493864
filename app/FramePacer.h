// Keeps the frames of a run on a steady beat: each frame is due one period after the one
// before, on one timeline, so that the small overruns of every sleep do not add up. A frame
// that runs more than a period late starts the timeline again from itself instead of making
// the next frames hurry to catch up.
#pragma once

#include <chrono>

namespace fletch {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // `hz` frames a second (above 0; 60 for a usual display).
  explicit FramePacer(double hz);

  double hz() const { return hz_; }
  // When the next frame is due.
  Clock::time_point nextTick() const { return next_; }
  // A frame begins at `now`. One that begins before it is due (woken early by input) is an
  // extra one: the frame after it is still due at the same tick.
  void beginFrame(Clock::time_point now);
  // Sleeps until the next frame is due.
  void sleepUntilTick() const;

 private:
  double hz_;
  Clock::duration period_;
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace fletch
