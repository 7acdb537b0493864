// The menu's demo archer: its two interleaved throw cycles, what its throws carry, that they
// land on the target in view whichever mode was chosen last, and that they go again.
#include <gtest/gtest.h>

#include "game/archers/DemoCharacter.h"
#include "game/projectiles/MainLauncherController.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

DemoCharacter& demo(TestEngine& t) {
  return t.object("DemoArcher").need<DemoCharacter>();
}

// The scene clock at each "Fire!" up to `seconds` into the menu.
std::vector<double> throwTimes(TestEngine& t, double seconds) {
  std::vector<double> times;
  int seen = 0;
  while (t->time().sinceSceneLoad() < seconds) {
    t.step();
    int now = t.log().count("Fire!");
    if (now > seen) times.push_back(t->time().sinceSceneLoad());
    seen = now;
  }
  return times;
}

TEST(DemoArcher, TwoCyclesThrowAboutFiveAndThreeSecondsApart) {
  TestEngine t;
  t.load("Menu");
  std::vector<double> times = throwTimes(t, 40);
  ASSERT_EQ(times.size(), 10u);
  // The first throw comes after the 1.95 s wait and the 1 s turn, not after the 5 s timer.
  const double first[] = {2.95, 7.95, 10.9, 15.9};
  // Every wait and the turn end on a frame: a cycle runs up to four frames long.
  const double frames4 = 4 * TestEngine::kFrame + 1e-3;
  for (size_t i = 0; i < std::size(first); ++i) EXPECT_NEAR(times[i], first[i], frames4) << i;
  // Then alternately 5 and 2.95 s apart, each cycle 7.95 s long.
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 1], i % 2 == 1 ? 5.0 : 2.95, frames4) << i;
  for (size_t i = 2; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 2], 7.95, frames4) << i;
  EXPECT_EQ(t.log().count("Final enemy shoot angle: "), 10);
}

TEST(DemoArcher, ThrowsCarryOwnerTwoAndTheFixedPushAndNoBomb) {
  TestEngine t;
  t.load("Menu");
  for (const TemplateRef& w : demo(t).weapons)
    EXPECT_NE(w.def->object.dump().find("MainLauncherController"), std::string::npos);
  t.stepSeconds(3.0);
  GameObject* thrown = t.scene().find("EnemyProjectile");
  ASSERT_NE(thrown, nullptr);
  auto& launcher = thrown->need<MainLauncherController>();
  EXPECT_EQ(launcher.ownerID, MainLauncherController::owners::demo);
  EXPECT_EQ(launcher.playerShootVector, glm::vec3(1, 1.1f, 0));
  EXPECT_GE(launcher.enemyShootAngle, 60.0f);
  EXPECT_LE(launcher.enemyShootAngle, 63.0f);
  // A bomb's detonation measures to a rival the menu does not have.
  for (const TemplateRef& w : demo(t).weapons) {
    GameObject& probe = t->instantiate(w, {0, -50, 0}, glm::vec3(0));
    EXPECT_NE(probe.need<MainLauncherController>().arrowType,
              MainLauncherController::arrowTypes::Bomb)
        << w.path();
    t->scene().destroyNow(probe);
  }
}

TEST(DemoArcher, AnEmptyWeaponListIsALoadError) {
  TestEngine t;
  t.loadJson("Fine", R"({"objects": []})");
  t.loadJson("Demo", R"({"objects": [{"name": "Demo", "components": [{"type": "AudioSource"},
    {"type": "DemoCharacter", "weapons": [], "enemyTurnPivot": "Demo",
     "enemyShootPosition": "Demo"}]}]})");
  EXPECT_EQ(t.scene().name(), "Fine");
  EXPECT_NE(t->lastLoadError().find("DemoCharacter.weapons: expected at least one weapon"),
            std::string::npos)
      << t->lastLoadError();
}

// Each weapon, in either mode, ends on the target: pinned there (or gone off there, for the
// grenade) before the bird-hunt clean-up could take it, and nothing is left a minute later.
TEST(DemoArcher, EveryWeaponLandsOnTheTargetInEitherModeAndGoesAgain) {
  for (int mode : {1, 2}) {
    for (const char* weapon : {"arrow", "grenade", "sword", "axe"}) {
      SCOPED_TRACE(std::string(weapon) + " after mode " + std::to_string(mode));
      TestEngine t;
      t->prefs().setInt("GAMEMODE", mode);
      t.load("Menu");
      TemplateRef only;
      only.def = t->loader().loadTemplate(std::string("templates/") + weapon + ".json");
      demo(t).weapons = {only};
      t.stepSeconds(2.9);
      ASSERT_EQ(t.log().count("Fire!"), 0);
      t.stepSeconds(0.1);
      Ref<GameObject> thrown = t.scene().find("EnemyProjectile");
      ASSERT_TRUE(thrown);
      glm::vec3 target = t.object("Target").transform().position();
      // In flight for under 1.8 s, well inside the 2 s of the bird-hunt clean-up.
      t.stepSeconds(1.8);
      if (std::string(weapon) == "grenade") {
        GameObject* boom = t.scene().find("Explosion");
        ASSERT_NE(boom, nullptr);
        EXPECT_LT(glm::distance(glm::vec2(boom->transform().position()), glm::vec2(target)), 1.5f);
        EXPECT_FALSE(thrown);
      } else {
        ASSERT_TRUE(thrown);
        EXPECT_TRUE(thrown->need<MainLauncherController>().stopUpdate);
        EXPECT_LT(glm::distance(glm::vec2(thrown->transform().position()), glm::vec2(target)),
                  1.5f);
      }
      EXPECT_FALSE(t.log().contains("CurrentHealth"));  // no turn passes
      // Cleaned up: by the bird-hunt rule soon, by the 45 s lifetime otherwise.
      t.stepSeconds(mode == 2 ? 0.3 : 44);
      EXPECT_FALSE(thrown);
    }
  }
}

// A long menu session: once the first throws reach their 45 s lifetime the count of objects
// settles, and it does not grow from one stretch of the session to the next.
TEST(DemoArcher, ALongMenuSessionKeepsTheObjectCountBounded) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TestEngine t;
    t->prefs().setInt("GAMEMODE", mode);
    t.load("Menu");
    const size_t base = t.scene().objects().size();
    size_t peak = 0;
    double sum[2] = {0, 0};
    int frames[2] = {0, 0};
    while (t->time().sinceSceneLoad() < 240) {
      t.step();
      double now = t->time().sinceSceneLoad();
      size_t n = t.scene().objects().size();
      peak = std::max(peak, n);
      if (now < 60) continue;
      int half = now < 150 ? 0 : 1;
      sum[half] += double(n);
      ++frames[half];
    }
    double firstMean = sum[0] / frames[0], secondMean = sum[1] / frames[1];
    EXPECT_LE(secondMean, firstMean + 2);
    // A throw every 4 s on average, each with its trail, kept at most 45 s.
    EXPECT_LE(peak, base + 2 * 12 + 4);
    RecordProperty("mode" + std::to_string(mode) + "Base", int(base));
    RecordProperty("mode" + std::to_string(mode) + "Peak", int(peak));
    RecordProperty("mode" + std::to_string(mode) + "Mean60to150", int(firstMean * 10));
    RecordProperty("mode" + std::to_string(mode) + "Mean150to240", int(secondMean * 10));
  }
}

}  // namespace
}  // namespace fletch::test
