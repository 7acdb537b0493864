// The frame loop's guarantees: creation order, clones, removals, scene loads, failing steps.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/AppEvent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collision.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Clones its template during its first update, or removes / loads on request.
class Spawner : public Behaviour {
  FLETCH_COMPONENT(Spawner)
 public:
  void declareFields(Fields& f) override {
    f.add("prefab", prefab);
    f.add("action", action);
    f.add("target", target);
  }
  // Acts once: done is set before the action, so later frames do nothing and an action that throws
  // is not tried again. The lines logged around each action show what has already happened by the
  // time the call returns.
  void update() override {
    if (done) return;
    done = true;
    auto& log = engine().log();
    if (action == "clone") {
      log.info("before clone");
      // The clone's awake line must fall between the two log lines, which proves that creation
      // runs inside the call.
      engine().instantiate(prefab, {1, 2, 3}, glm::vec3(0, 0, 90));
      log.info("after clone");
    } else if (action == "destroy") {
      // Only asks for the removal, so the handle is still expected to be filled on the next line.
      engine().scene().destroy(*target);
      log.info(std::string("target still there: ") + (target ? "yes" : "no"));
    } else if (action == "destroyNow") {
      // A second handle taken before the removal shows that handles elsewhere are emptied too, not
      // just the one used for the call.
      Ref<GameObject> keep = target;
      engine().scene().destroyNow(*target);
      log.info(std::string("target after destroyNow: ") + (keep ? "yes" : "no"));
    } else if (action == "load") {
      // Also only a request: the line after it is still logged from a component of the old scene.
      engine().loadScene("Second");
      log.info("asked for Second");
    }
  }
  TemplateRef prefab;
  std::string action;
  Ref<GameObject> target;
  bool done = false;
};
FLETCH_REGISTER(Spawner);

// Uses a reference that was never set: the step must fail cleanly, every frame.
class Careless : public Behaviour {
  FLETCH_COMPONENT(Careless)
 public:
  void declareFields(Fields& f) override { f.add("target", target); }
  void update() override {
    engine().log().info("careless before");
    // Using the empty handle throws, so "careless after" is never logged while "careless before"
    // appears in every frame.
    target->setActive(false);
    engine().log().info("careless after");
  }
  Ref<GameObject> target;
};
FLETCH_REGISTER(Careless);

// Says every step it runs; its creation step starts a sequence that ticks every frame, then
// fails halfway when `fail` is set.
class HalfMade : public Behaviour {
  FLETCH_COMPONENT(HalfMade)
 public:
  void declareFields(Fields& f) override {
    f.add("label", label);
    f.add("fail", fail);
  }
  void awake() override {
    startSequence(tick(), "tick");
    if (fail) throw ScriptError("half made");
  }
  void start() override { say("start"); }
  void update() override { say("update"); }
  void lateUpdate() override { say("lateUpdate"); }
  void onCollisionEnter(const Collision&) override { say("contact"); }
  void onApplicationFocus(bool) override { say("focus"); }
  void onApplicationPause(bool) override { say("pause"); }
  Sequence tick() {
    for (;;) {
      co_await WaitFrame{};
      say("tick");
    }
  }
  void say(const std::string& what) { engine().log().info(label + " " + what); }
  std::string label;
  bool fail = false;
};
FLETCH_REGISTER(HalfMade);

std::vector<std::string> stepsOf(const Log& log) {
  return log.infoLines();
}

TEST(FrameLoop, LoadedSceneRunsEveryCreationStepBeforeAnyStartAndStartsBeforeUpdates) {
  TestEngine t;
  // loadJson also runs the first frame, which is why updates and late updates are in the log
  // without a call to step.
  t.loadJson("Order", R"({"objects": [
    {"name": "a", "components": [{"type": "Probe", "label": "a"}]},
    {"name": "b", "components": [{"type": "Probe", "label": "b"}],
     "children": [{"name": "c", "components": [{"type": "Probe", "label": "c"}]}]}
  ]})");
  // Each step finishes for all objects before the next begins. Inside a step the order is that of
  // the file, with a child right after its parent, so c follows b.
  std::vector<std::string> expected = {"a awake",  "b awake",      "c awake",      "a start",
                                       "b start",  "c start",      "a update",     "b update",
                                       "c update", "a lateUpdate", "b lateUpdate", "c lateUpdate"};
  EXPECT_EQ(stepsOf(t.log()), expected);
}

TEST(FrameLoop, CloneRunsCreationInsideTheCallAndStartBeforeItsFirstUpdateNextFrame) {
  TestEngine t;
  // The template must be there before the scene loads, because the spawner already clones it in
  // the frame that loadJson runs.
  t.addFile(
      "templates/thing.json",
      R"({"object": {"name": "Thing", "components": [{"type": "Probe", "label": "clone"}]}})");
  t.loadJson("Clone", R"({"objects": [
    {"name": "spawner", "components": [{"type": "Spawner", "action": "clone", "prefab": "templates/thing.json"}]}
  ]})");
  // Frame 0 has the clone's awake but no start or update: an object born during the updates joins
  // them in the next frame.
  std::vector<std::string> frame0 = {"before clone", "clone awake", "after clone"};
  EXPECT_EQ(stepsOf(t.log()), frame0);
  t.log().clear();
  t.step();
  std::vector<std::string> frame1 = {"clone start", "clone update", "clone lateUpdate"};
  EXPECT_EQ(stepsOf(t.log()), frame1);
  GameObject& clone = t.object("Thing");
  // The y of the {1, 2, 3} that Spawner passes; the angle below is its 90 degrees around z.
  EXPECT_FLOAT_EQ(clone.transform().position().y, 2.0f);
  EXPECT_NEAR(clone.transform().eulerAngles().z, 90.0f, 1e-3);
}

TEST(FrameLoop, RemovalTakesEffectAfterTheCurrentStep) {
  TestEngine t;
  t.loadJson("Remove", R"({"objects": [
    {"name": "spawner", "components": [{"type": "Spawner", "action": "destroy", "target": "victim"}]},
    {"name": "victim", "components": [{"type": "Probe", "label": "victim"}]}
  ]})");
  // The removal was asked for during update, yet the handle was still filled right after the call.
  EXPECT_TRUE(t.log().contains("target still there: yes"));
  // Removed at the end of the frame it was asked in: its late step of that frame still ran.
  EXPECT_TRUE(t.log().contains("victim lateUpdate"));
  t.log().clear();
  t.step();
  // The log was emptied before this step, so any line here would mean that the victim still ran.
  EXPECT_FALSE(t.log().contains("victim"));
  for (const auto& o : t.scene().objects()) EXPECT_NE(o->name(), "victim");
}

TEST(FrameLoop, RemoveNowEmptiesHandlesAtOnceAndTheCallingStepFinishes) {
  TestEngine t;
  // The victim comes first so that its update is over before the spawner removes it. Its
  // lateUpdate is then the step that must not happen.
  t.loadJson("RemoveNow", R"({"objects": [
    {"name": "victim", "components": [{"type": "Probe", "label": "victim"}]},
    {"name": "spawner", "components": [{"type": "Spawner", "action": "destroyNow", "target": "victim"}]}
  ]})");
  EXPECT_TRUE(t.log().contains("target after destroyNow: no"));
  EXPECT_FALSE(t.log().contains("victim lateUpdate"));
}

TEST(FrameLoop, DelayedRemovalCountsScaledTime) {
  TestEngine t;
  t.loadJson("Delay", R"({"objects": [{"name": "victim"}]})");
  // A handle rather than a plain pointer, since it turns false when the object goes and can be
  // asked afterwards.
  Ref<GameObject> victim = &t.object("victim");
  t.scene().destroy(*victim, 0.5f);
  t->time().setTimeScale(0);
  // At time scale 0 a whole second adds nothing to the delay, so the object outlives twice its 0.5
  // seconds of real time.
  t.stepSeconds(1.0);
  EXPECT_TRUE(victim);
  t->time().setTimeScale(1);
  // 0.45 scaled seconds are still short of 0.5; the next 0.1 brings them to 0.55 and the object
  // goes.
  t.stepSeconds(0.45);
  EXPECT_TRUE(victim);
  t.stepSeconds(0.1);
  EXPECT_FALSE(victim);
}

TEST(FrameLoop, SceneLoadTakesEffectAfterTheCurrentStepAndReplacesEverything) {
  TestEngine t;
  t.addFile(
      "scenes/Second.json",
      R"({"objects": [{"name": "second", "components": [{"type": "Probe", "label": "second"}]}]})");
  t.loadJson("First", R"({"objects": [
    {"name": "loader", "components": [{"type": "Spawner", "action": "load"}]},
    {"name": "first", "components": [{"type": "Probe", "label": "first"}]}
  ]})");
  EXPECT_TRUE(t.log().contains("asked for Second"));
  EXPECT_TRUE(t.log().contains("first lateUpdate"));
  // The load was asked for during this frame, but the old scene finished the frame and is still in
  // place after it.
  EXPECT_EQ(t.scene().name(), "First");
  Ref<GameObject> first = &t.object("first");
  t.log().clear();
  t.step();
  EXPECT_EQ(t.scene().name(), "Second");
  EXPECT_FALSE(first);
  // One step brings in the new scene and runs its whole first frame. No line from "first" appears,
  // so the old objects get no further update.
  std::vector<std::string> expected = {"second awake", "second start", "second update",
                                       "second lateUpdate"};
  EXPECT_EQ(stepsOf(t.log()), expected);
}

TEST(FrameLoop, FailingStepLogsOneErrorNamingClassAndStepAndTheLoopGoesOn) {
  TestEngine t;
  t.loadJson("Careless", R"({"objects": [
    {"name": "careless", "components": [{"type": "Careless"}]},
    {"name": "fine", "components": [{"type": "Probe", "label": "fine"}]}
  ]})");
  // With the frame run by loadJson this makes three frames, hence the threes below.
  t.step(2);
  EXPECT_EQ(t.log().count("careless before"), 3);
  EXPECT_EQ(t.log().count("careless after"), 0);
  // "fine" stands after the failing component in the file, so its updates show that one failure
  // does not end the step for the others.
  EXPECT_EQ(t.log().count("fine update"), 3);
  int errors = 0;
  for (const auto& l : t.log().lines())
    if (l.level == LogLevel::Error) {
      // One error per failing frame: a failing component is neither silenced nor switched off
      // after its first error.
      ++errors;
      EXPECT_NE(l.text.find("Careless.update"), std::string::npos) << l.text;
      EXPECT_NE(l.text.find("empty reference"), std::string::npos) << l.text;
    }
  EXPECT_EQ(errors, 3);
}

TEST(FrameLoop, AScriptWhoseCreationFailedIsSwitchedOffAndNoneOfItsLaterStepsRuns) {
  TestEngine t;
  // Two falling boxes over a floor, alike but for the failing creation step; each carries a
  // second script that must go on.
  auto faller = [](const char* label, bool fail, float x) {
    return fmt::format(R"({{"name": "{0}", "position": [{1}, 2, 0], "components": [
      {{"type": "Rigidbody"}}, {{"type": "BoxCollider"}},
      {{"type": "HalfMade", "label": "{0}", "fail": {2}}},
      {{"type": "Probe", "label": "{0} sibling"}}]}})",
                       label, x, fail);
  };
  t.loadJson("HalfMade", R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}, )" +
                             faller("broken", true, -2) + ", " + faller("whole", false, 2) + "]}");
  t->postAppEvent(AppEvent::FocusLost);
  t->postAppEvent(AppEvent::WillEnterBackground);
  t.stepSeconds(1.5);
  // Switching it back on, or its object off and on, does not bring it back either.
  auto& broken = t.object("broken").need<HalfMade>();
  broken.setEnabled(true);
  t.object("broken").setActive(false);
  t.object("broken").setActive(true);
  t.step(3);

  EXPECT_TRUE(broken.broken());
  EXPECT_FALSE(t.object("whole").need<HalfMade>().broken());
  for (const char* step : {"start", "update", "lateUpdate", "contact", "focus", "pause", "tick"}) {
    EXPECT_TRUE(t.log().contains(std::string("whole ") + step)) << step;
    EXPECT_EQ(t.log().count(std::string("broken ") + step), 0) << step;
  }
  for (const char* step : {"start", "update", "lateUpdate"})
    EXPECT_TRUE(t.log().contains(std::string("broken sibling ") + step)) << step;
  EXPECT_TRUE(t.object("broken").activeSelf());
  std::vector<std::string> errors;
  for (const auto& l : t.log().lines())
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "HalfMade.awake on \"broken\": half made (the script is switched off)");
}

TEST(FrameLoop, SwitchedOffObjectRunsNoStepsAndItsCreationWaitsForActivation) {
  TestEngine t;
  t.loadJson("Inactive", R"({"objects": [
    {"name": "off", "active": false, "components": [{"type": "Probe", "label": "off"}]}
  ]})");
  EXPECT_FALSE(t.log().contains("off"));
  // Switching the object on runs its awake inside the call, before any frame; start and update
  // wait for the next step.
  t.object("off").setActive(true);
  EXPECT_TRUE(t.log().contains("off awake"));
  t.step();
  EXPECT_TRUE(t.log().contains("off start"));
  EXPECT_TRUE(t.log().contains("off update"));
}

TEST(FrameLoop, FindByTagSeesOnlySwitchedOnObjects) {
  TestEngine t;
  // "hidden" is off itself, while "child" is on but has a parent that is off. Both come before
  // "shown", so a search that ignored either state would return the wrong one.
  t.loadJson("Tags", R"({"objects": [
    {"name": "hidden", "tag": "enemy", "active": false},
    {"name": "parent", "active": false, "children": [{"name": "child", "tag": "enemy"}]},
    {"name": "shown", "tag": "enemy"}
  ]})");
  ASSERT_NE(t.scene().findWithTag("enemy"), nullptr);
  EXPECT_EQ(t.scene().findWithTag("enemy")->name(), "shown");
  t.object("shown").setActive(false);
  EXPECT_EQ(t.scene().findWithTag("enemy"), nullptr);
}

TEST(FrameLoop, FrameTimeIsTheCappedRealDurationTimesTheTimeScale) {
  TestEngine t;
  t.loadJson("Time", R"({"objects": []})");
  struct Case {
    double real;
    // Half a second of real time is cut to 0.1. With scale 0.5, 0.05 seconds become 0.025, and
    // with scale 0 time stands still.
    float scale;
    float expected;
  } cases[] = {{1.0 / 60, 1, 1.0f / 60}, {0.5, 1, 0.1f}, {0.05, 0.5f, 0.025f}, {0.05, 0, 0}};
  for (const auto& c : cases) {
    t->time().setTimeScale(c.scale);
    double before = t->time().clock();
    t->frame(c.real);
    EXPECT_FLOAT_EQ(t->time().deltaTime(), c.expected) << c.real << " x " << c.scale;
    // The clock advances by the same scaled time as deltaTime, not by the real duration.
    EXPECT_NEAR(t->time().clock() - before, c.expected, 1e-6);
  }
}

TEST(FrameLoop, RandomRangesAndSeeds) {
  Random a(7), b(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    // For whole numbers the upper end is left out, so 15 to 59 can come up; for floats both ends
    // are allowed.
    int v = a.range(15, 60);
    ASSERT_GE(v, 15);
    ASSERT_LT(v, 60);
    sawLow |= v == 15;
    EXPECT_EQ(v, b.range(15, 60));
    float f = a.range(-1.5f, 1.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 1.5f);
    // The value is thrown away, but the draw keeps b level with a; without it the next whole
    // numbers would differ.
    b.range(-1.5f, 1.5f);
  }
  // With 45 possible values and 2000 draws, a range that can give its lower end practically never
  // misses it.
  EXPECT_TRUE(sawLow);
  // An empty range gives its bound instead of failing.
  EXPECT_EQ(a.range(3, 3), 3);
}

TEST(FrameLoop, RandomNormalHasItsMeanAndSpreadAndRepeatsBySeed) {
  Random a(11), b(11);
  const int n = 20000;
  double sum = 0, squares = 0;
  int beyondTwoSigma = 0;
  for (int i = 0; i < n; ++i) {
    float v = a.normal(5.0f, 2.0f);
    ASSERT_EQ(v, b.normal(5.0f, 2.0f));
    sum += v;
    squares += double(v) * v;
    // Four is two sigmas of the spread of 2 used here.
    beyondTwoSigma += std::fabs(v - 5.0f) > 4.0f;
  }
  // The spread comes from the mean of the squares less the square of the mean, so no values need
  // to be kept.
  double mean = sum / n, sigma = std::sqrt(squares / n - mean * mean);
  // The mean of 20000 draws strays by about 2 / sqrt(20000) = 0.014, so 0.05 leaves room for
  // chance but not for a wrong centre.
  EXPECT_NEAR(mean, 5.0, 0.05);
  EXPECT_NEAR(sigma, 2.0, 0.05);
  // A normal spread puts 4.6 % beyond two sigmas; a uniform or a clipped one would not.
  EXPECT_NEAR(double(beyondTwoSigma) / n, 0.0455, 0.006);
  // A spread of zero gives exactly the mean.
  EXPECT_EQ(a.normal(3.0f, 0.0f), 3.0f);
}

}  // namespace
}  // namespace fletch::test
