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

// Starts, every frame, a sequence that keeps a value in its frame across a one-frame wait, and
// a larger one every third frame: the frames of ended sequences are handed out again.
class EveryFrame : public Behaviour {
  FLETCH_COMPONENT(EveryFrame)
 public:
  struct Counted {
    int* alive;
    explicit Counted(int* a) : alive(a) { ++*alive; }
    ~Counted() { --*alive; }
  };
  void update() override {
    startSequence(small(smallStarted++), "small");
    if (smallStarted % 3 == 0) startSequence(large(largeStarted++), "large");
  }
  Sequence small(int n) {
    Counted c(&alive);
    co_await waitFrame();
    // They end in the order they began.
    if (n != smallEnded) ++wrong;
    ++smallEnded;
  }
  Sequence large(int n) {
    Counted c(&alive);
    int held[200];
    for (int i = 0; i < 200; ++i) held[i] = n * 1000 + i;
    co_await waitFrame();
    co_await waitFrame();
    for (int i = 0; i < 200; ++i)
      if (held[i] != n * 1000 + i) ++wrong;
    ++largeEnded;
  }
  int smallStarted = 0, smallEnded = 0, largeStarted = 0, largeEnded = 0;
  int alive = 0, wrong = 0;
};
FLETCH_REGISTER(EveryFrame);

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

TEST(Sequences, SequencesStartedEveryFrameEachRunToTheirEndWithTheirOwnValues) {
  TestEngine t;
  t.loadJson("Every", R"({"objects": [{"name": "e", "components": [{"type": "EveryFrame"}]}]})");
  auto& e = t.object("e").need<EveryFrame>();
  t.step(300);
  EXPECT_EQ(e.wrong, 0);
  EXPECT_EQ(e.smallEnded, e.smallStarted - 1) << "each ends the frame after it began";
  EXPECT_GE(e.largeEnded, e.largeStarted - 1);
  EXPECT_GT(e.largeEnded, 90);
  EXPECT_EQ(e.alive, (e.smallStarted - e.smallEnded) + (e.largeStarted - e.largeEnded))
      << "what ended let go of its values, what waits holds them";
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
