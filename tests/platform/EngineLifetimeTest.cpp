// Several engines alive at once (tests, tools): whichever goes first, the running engine is
// always one that still exists, and its timed sequences keep their clock; and the scripts of an
// older engine reach their own engine, not the newest. Run under the
// sanitizer build, a dangling engine shows up as a use after free.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Waits a quarter second of game time, then counts.
class LifetimeWaiter : public Behaviour {
  FLETCH_COMPONENT(LifetimeWaiter)
 public:
  void start() override { startSequence(waitThenCount(), "waitThenCount"); }
  Sequence waitThenCount() {
    co_await waitSeconds(0.25f);
    ++done;
  }
  int done = 0;
};
FLETCH_REGISTER(LifetimeWaiter);

constexpr const char* kScene = R"({"objects": [
  {"name": "Waiter", "components": [{"type": "LifetimeWaiter"}]}
]})";

TEST(EngineLifetime, TheRunningEngineIsAlwaysOneThatLives) {
  struct Case {
    const char* name;
    std::vector<int> destroyOrder;  // indices into the three engines, made 0, 1, 2
  } cases[] = {
      {"newest first", {2, 1, 0}},
      {"oldest first", {0, 1, 2}},
      {"middle first", {1, 0, 2}},
      {"middle, then newest", {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<TestEngine>> engines;
    for (int i = 0; i < 3; ++i) {
      engines.push_back(std::make_unique<TestEngine>(uint64_t(i + 1)));
      engines.back()->loadJson("Lifetime", kScene);
    }
    EXPECT_EQ(&Engine::current(), &engines[2]->engine());
    for (size_t k = 0; k < c.destroyOrder.size(); ++k) {
      engines[size_t(c.destroyOrder[k])].reset();
      // The newest engine still alive runs, and its sequences wait on its own clock.
      TestEngine* newest = nullptr;
      for (auto& e : engines)
        if (e) newest = e.get();
      if (!newest) {
        EXPECT_FALSE(Engine::exists());
        EXPECT_THROW(Engine::current(), ScriptError);
        continue;
      }
      ASSERT_TRUE(Engine::exists());
      EXPECT_EQ(&Engine::current(), &newest->engine());
      // Its scene's parts reach its own systems.
      EXPECT_EQ(&newest->scene().systems(), &newest->engine().systems());
      newest->load("Lifetime");
      newest->stepSeconds(0.3);
      EXPECT_EQ(newest->object("Waiter").need<LifetimeWaiter>().done, 1);
    }
  }
}

// Notes the engine its scripts reach at each step.
class EngineWitness : public Behaviour {
  FLETCH_COMPONENT(EngineWitness)
 public:
  void awake() override { seen("awake"); }
  void start() override { seen("start"); }
  void update() override { seen("update"); }
  void onApplicationFocus(bool) override { seen("onApplicationFocus"); }
  void seen(const std::string& step) { (*reached)[step] = &Engine::current(); }
  // Where the steps write down what they reached (set by the test).
  static inline std::map<std::string, Engine*>* reached = nullptr;
};
FLETCH_REGISTER(EngineWitness);

TEST(EngineLifetime, AnOlderEnginesScriptsReachTheirOwnEngine) {
  std::map<std::string, Engine*> reached;
  EngineWitness::reached = &reached;
  auto older = std::make_unique<TestEngine>(1);
  older->addFile("templates/witness.json",
                 R"({"object": {"name": "Clone", "components": [{"type": "EngineWitness"}]}})");
  auto newer = std::make_unique<TestEngine>(2);
  Engine* mine = &older->engine();
  // Outside any frame the newest engine is the current one.
  EXPECT_EQ(&Engine::current(), &newer->engine());
  older->loadJson("Witness", R"({"objects": [{"name": "W", "components": [
                                 {"type": "EngineWitness"}]}]})");
  older->step();
  older->engine().postAppEvent(AppEvent::FocusLost);
  older->step();
  const std::string steps[] = {"awake", "start", "update", "onApplicationFocus"};
  for (const std::string& step : steps) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(reached.count(step));
    EXPECT_EQ(reached[step], mine);
  }
  // A clone made from outside a frame runs its creation step in the engine that makes it.
  reached.erase("awake");
  TemplateRef tmpl{older->engine().loader().loadTemplate("templates/witness.json")};
  older->engine().instantiate(tmpl, {0, 0, 0}, glm::vec3(0));
  EXPECT_EQ(reached["awake"], mine);
  EXPECT_EQ(&Engine::current(), &newer->engine()) << "the newest again after the clone";
  older.reset();
  EXPECT_EQ(&Engine::current(), &newer->engine());
  EngineWitness::reached = nullptr;
}

}  // namespace
}  // namespace fletch::test
