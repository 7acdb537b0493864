/*
 * Computes the due times that the run loop sleeps until.
 */
#include "app/FramePacer.h"

#include <thread>

namespace fletch {

FramePacer::FramePacer(double hz)
    : hz_(hz),
      period_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz))) {}

void FramePacer::beginFrame(Clock::time_point now) {
  // With a 10 ms period and a tick due at 100, a frame at 105 makes 110 due; one at 112 makes it
  // 122.
  if (!started_ || now >= next_ + period_) {
    next_ = now + period_;
    started_ = true;
  } else if (now >= next_) {
    next_ += period_;
  }
}

void FramePacer::sleepUntilTick() const {
  std::this_thread::sleep_until(next_);
}

}  // namespace fletch
