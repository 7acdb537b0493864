// The registry through which the platform's parts reach what the engine provides: each asks
// by type, a const service is never handed out mutable, a missing one is a clear error, and
// the current scene is the one being played across loads.
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Services.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

TEST(Services, HandsOutByTypeAndSaysWhatIsMissing) {
  Services services;
  int count = 3;
  const double limit = 0.5;
  services.provide(count);
  services.provide(limit);
  EXPECT_EQ(&services.get<int>(), &count);
  EXPECT_EQ(&services.get<const double>(), &limit);
  EXPECT_EQ(services.find<double>(), nullptr);  // provided const: not handed out mutable
  EXPECT_EQ(Services::running<int>(), &count);  // the newest registry is the running one
  services.withdraw<int>();
  EXPECT_EQ(services.find<int>(), nullptr);
  EXPECT_EQ(Services::running<int>(), nullptr);
  try {
    services.get<AudioSystem>();
    FAIL() << "a missing service was handed out";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "no AudioSystem service is running");
  }
}

TEST(Services, TheEngineProvidesItsPartsAndTheSceneBeingPlayed) {
  TestEngine t;
  Services& s = t.engine().services();
  EXPECT_EQ(&s.get<PhysicsSystem>(), &PhysicsSystem::of(t->physics()));
  EXPECT_EQ(&s.get<AudioSystem>(), &t->audio());
  EXPECT_EQ(&s.get<AssetStore>(), &t->assets());
  EXPECT_EQ(&s.get<const ProjectSettings>(), &t->settings());
  EXPECT_EQ(&s.get<Log>(), &t.log());
  for (const char* name : {"First", "Second"}) {
    t.loadJson(name, R"({"objects": [{"name": "Thing"}]})");
    EXPECT_EQ(&s.get<Scene>(), &t.scene());
    EXPECT_EQ(&t.scene().services(), &s);
  }
  t->setScreenSize({640, 360});
  EXPECT_EQ(s.get<Screen>().size(), glm::ivec2(640, 360));
}

}  // namespace
}  // namespace fletch::test
