// Timed sequences: first part at once, one-frame waits before late steps, scaled waits,
// frozen at time scale 0, stopped for good with their owner.
#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

class Sequencer : public Behaviour {
  FLETCH_COMPONENT(Sequencer)
 public:
  void start() override {
    say("before start");
    startSequence(run(), "run");
    say("after start");
  }
  void update() override { say("update"); }
  void lateUpdate() override { say("late"); }
  void say(const std::string& s) { engine().log().info(fmtFrame() + s); }
  std::string fmtFrame() { return "f" + std::to_string(engine().time().frame()) + " "; }
  Sequence run() {
    say("first part");
    co_await waitFrame();
    say("after one frame");
    co_await waitSeconds(0.25f);
    say("after 0.25 s");
  }
};
FLETCH_REGISTER(Sequencer);

// Starts a sequence that owns nothing but a long wait, then logs.
class Waiter : public Behaviour {
  FLETCH_COMPONENT(Waiter)
 public:
  void start() override { startSequence(run(), "run"); }
  Sequence run() {
    co_await waitSeconds(1.0f);
    engine().log().info("waited");
  }
};
FLETCH_REGISTER(Waiter);

// A sequence that fails after its first wait.
class Broken : public Behaviour {
  FLETCH_COMPONENT(Broken)
 public:
  void start() override { startSequence(run(), "run"); }
  Sequence run() {
    co_await waitFrame();
    Ref<GameObject> none;
    none->setActive(true);
    engine().log().info("unreachable");
  }
};
FLETCH_REGISTER(Broken);

const char* kOne = R"({"objects": [{"name": "s", "components": [{"type": "Sequencer"}]}]})";

TEST(Sequences, FirstPartRunsInsideStartAndOneFrameWaitResumesBeforeLateSteps) {
  TestEngine t;
  t.loadJson("Seq", kOne);
  t.step();
  std::vector<std::string> expected = {"f0 before start",    "f0 first part", "f0 after start",
                                       "f0 update",          "f0 late",       "f1 update",
                                       "f1 after one frame", "f1 late"};
  EXPECT_EQ(t.log().infoLines(), expected);
}

TEST(Sequences, SecondsWaitCountsScaledTimeAndStandsStillAtTimeScaleZero) {
  TestEngine t;
  t.loadJson("Seq", kOne);
  t.step();  // frame 1: resumed after one frame, now waits 0.25 s from clock 2/60
  t->time().setTimeScale(0);
  t.step(100);
  EXPECT_FALSE(t.log().contains("after 0.25 s"));
  EXPECT_TRUE(t.log().contains("f101 update"));  // per-frame steps still ran
  t->time().setTimeScale(1);
  t.step(14);
  EXPECT_FALSE(t.log().contains("after 0.25 s"));
  t.step();
  // 15 frames of 1/60 s make 0.25 s; the float sum lands a hair off and must still count.
  EXPECT_TRUE(t.log().contains("f116 after 0.25 s"));
}

TEST(Sequences, SwitchingTheOwnerOffStopsItForGood) {
  TestEngine t;
  t.loadJson("Wait", R"({"objects": [{"name": "w", "components": [{"type": "Waiter"}]}]})");
  t.object("w").setActive(false);
  t.object("w").setActive(true);  // back on at once: the sequence stays stopped
  t.stepSeconds(2);
  EXPECT_FALSE(t.log().contains("waited"));
  EXPECT_EQ(t->sequences().size(), 0u);
}

TEST(Sequences, SwitchingAParentOffStopsTheSequencesBelowIt) {
  TestEngine t;
  t.loadJson("Wait", R"({"objects": [{"name": "p", "children": [
    {"name": "w", "components": [{"type": "Waiter"}]}]}]})");
  t.object("p").setActive(false);
  t.object("p").setActive(true);
  t.stepSeconds(2);
  EXPECT_FALSE(t.log().contains("waited"));
}

TEST(Sequences, RemovingTheOwnerOrLoadingASceneStopsThem) {
  TestEngine t;
  t.loadJson("Wait", R"({"objects": [{"name": "w", "components": [{"type": "Waiter"}]},
                                     {"name": "v", "components": [{"type": "Waiter"}]}]})");
  t.scene().destroy(t.object("w"));
  t.step();
  t.stepSeconds(2);
  EXPECT_EQ(t.log().count("waited"), 1);  // only v's
  t.log().clear();
  t.loadJson("Wait2", R"({"objects": [{"name": "w", "components": [{"type": "Waiter"}]}]})");
  t.stepSeconds(0.5);
  t.loadJson("Empty", R"({"objects": []})");
  t.stepSeconds(2);
  EXPECT_FALSE(t.log().contains("waited"));
}

TEST(Sequences, AFailingSequenceLogsItsClassAndNameAndStops) {
  TestEngine t;
  t.loadJson("Broken", R"({"objects": [{"name": "b", "components": [{"type": "Broken"}]}]})");
  t.step(3);
  EXPECT_FALSE(t.log().contains("unreachable"));
  ASSERT_EQ(t.log().count("Broken.run"), 1);
  EXPECT_EQ(t->sequences().size(), 0u);
}

}  // namespace
}  // namespace fletch::test
