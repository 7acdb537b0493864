// Several engines alive at once (tests, tools): whichever goes first, the running engine is
// always one that still exists, and its timed sequences keep their clock. Run under the
// sanitizer build, a dangling engine shows up as a use after free.
#include <gtest/gtest.h>

#include <memory>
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

}  // namespace
}  // namespace fletch::test
