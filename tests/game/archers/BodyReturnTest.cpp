// After a throw each archer's upper body goes back to angle 0 in its own way: the player waits
// a quarter second and eases back over a third of one, the rival waits a second and a half and
// snaps back, the menu's demo archer waits half a second and eases back over half of one.
#include <gtest/gtest.h>

#include <cmath>

#include "game/archers/BodyReturn.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Turns its pivot to a given angle and starts the return the archers share, with a test's timing.
class BodyReturnProbe : public Behaviour {
  FLETCH_COMPONENT(BodyReturnProbe)
 public:
  void declareFields(Fields& f) override { f.add("pivot", pivot); }
  void begin(float wait, float returnsPerSecond, float from) {
    pivot->transform().setEulerAngles({0, 0, from});
    startSequence(BodyReturn::resetBodyRotation(pivot, wait, returnsPerSecond),
                  "resetBodyRotation");
  }
  float angle() const {
    float z = pivot->transform().eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  Ref<GameObject> pivot;
};
FLETCH_REGISTER(BodyReturnProbe);

TEST(BodyReturn, EachArcherWaitsThenEasesOrSnapsBackToZero) {
  const struct {
    const char* archer;
    float wait, returnsPerSecond, from;
  } cases[] = {{"player", 0.25f, 3, 40},
               {"rival", 1.5f, 0, 40},
               {"demo archer", 0.5f, 2, 40},
               // Its bow turns below 0: it must come back the short way, never through 180.
               {"friend duel's right archer", 0.25f, 3, -40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archer);
    TestEngine t;
    t.loadJson("Return", R"({"objects": [{"name": "Pivot"},
        {"name": "Archer", "components": [{"type": "BodyReturnProbe", "pivot": "Pivot"}]}]})");
    auto& probe = t.object("Archer").need<BodyReturnProbe>();
    probe.begin(c.wait, c.returnsPerSecond, c.from);
    t.stepSeconds(c.wait - 0.05);
    EXPECT_NEAR(probe.angle(), c.from, 1e-3) << "still turned while it waits";
    const double back = c.returnsPerSecond > 0 ? 1 / c.returnsPerSecond : 0;
    t.stepSeconds(0.05 + back / 2 + 0.02);
    if (back > 0) {
      // Half way through the return: smooth steps, neither turned nor back yet.
      EXPECT_GT(std::abs(probe.angle()), 5);
      EXPECT_LT(std::abs(probe.angle()), 35);
      EXPECT_GT(probe.angle() * c.from, 0) << "on its own side of 0, the short way back";
    } else {
      EXPECT_NEAR(probe.angle(), 0, 1e-3) << "snapped back at once";
    }
    t.stepSeconds(back / 2 + 0.05);
    EXPECT_NEAR(probe.angle(), 0, 1e-3);
  }
}

}  // namespace
}  // namespace fletch::test
