// The loop's beat: frames due one period apart on one timeline, no hurrying after a stall,
// and an extra frame woken by input leaves the beat where it was.
#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace fletch {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, FramesAreDueOnePeriodApartOnOneTimeline) {
  FramePacer pacer(50);  // 20 ms
  Clock::time_point t0 = Clock::now();
  struct Step {
    int beginsAtMs;  // when the frame begins, from t0
    int dueMs;       // when the one after it is then due
  };
  const Step steps[] = {
      {0, 20},     // the first frame starts the timeline
      {21, 40},    // a late wake-up does not push the beat back
      {40, 60},    // on time
      {45, 60},    // early (input): the next frame stays due at the beat
      {61, 80},    // a little late, still on the timeline
      {150, 170},  // a stall of more than a period starts the timeline again
      {170, 190},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.beginsAtMs);
    pacer.beginFrame(t0 + milliseconds(s.beginsAtMs));
    EXPECT_EQ(pacer.nextTick(), t0 + milliseconds(s.dueMs));
  }
}

TEST(FramePacer, SleepsUntilTheBeat) {
  FramePacer pacer(200);  // 5 ms
  Clock::time_point start = Clock::now();
  pacer.beginFrame(start);
  pacer.sleepUntilTick();
  EXPECT_GE(Clock::now(), pacer.nextTick());
  EXPECT_DOUBLE_EQ(pacer.hz(), 200);
}

}  // namespace
}  // namespace fletch
