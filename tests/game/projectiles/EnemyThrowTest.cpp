// The computer archer's throws: skill, wind, angles, timing, the step back, and that its
// throws come down at the player.
#include <gtest/gtest.h>

#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

using Skill = EnemyController::enemySkillLevels;

TEST(EnemyThrow, SkillSetsTheAimErrorAndTheWindOfTheMatch) {
  struct Case {
    Skill skill;
    float error;
    float maxWind;
  } cases[] = {{Skill::easy, 1.5f, 19},
               {Skill::normal, 0.7f, 6},
               {Skill::hard, 0.4f, 2},
               {Skill::Robinhood, 0, 0}};
  for (const auto& c : cases) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      TestEngine t(seed);
      loadWithMode(t, "Game", 1);
      auto& enemy = enemyArcher(t);
      enemy.enemySkill = c.skill;
      enemy.awake();
      EXPECT_FLOAT_EQ(enemy.shootAngleError, c.error);
      float wind = EnemyController::fakeWindPower;
      EXPECT_GE(wind, 0);
      EXPECT_LE(wind, c.maxWind);
      EXPECT_EQ(wind, std::floor(wind));
    }
  }
}

// Plays the enemy's turn and returns the first enemy projectile, with the seconds it took.
GameObject* enemyTurn(TestEngine& t, double& seconds) {
  // Armed two seconds after the scene starts.
  while (!enemyArcher(t).canShoot) t.step();
  enemyArcher(t).changeTurns();
  double start = t->time().sinceSceneLoad();
  for (int i = 0; i < 60 * 8; ++i) {
    t.step();
    if (GameObject* p = t.scene().find("EnemyProjectile")) {
      seconds = t->time().sinceSceneLoad() - start;
      return p;
    }
  }
  return nullptr;
}

TEST(EnemyThrow, RobinhoodThrowsAtExactlyTheBaseAngleAndComesDownAtThePlayer) {
  for (float enemyX : {15.0f, 30.0f, 45.0f, 59.0f}) {
    TestEngine t(5);
    startDuel(t, enemyX);
    auto& enemy = enemyArcher(t);
    enemy.enemySkill = Skill::Robinhood;
    enemy.awake();
    t.object("Enemy").transform().setPosition({enemyX, -4, 0});
    double seconds = 0;
    GameObject* p = enemyTurn(t, seconds);
    ASSERT_NE(p, nullptr) << enemyX;
    EXPECT_FLOAT_EQ(p->need<MainLauncherController>().enemyShootAngle, 61.5f);
    EXPECT_TRUE(t.log().contains("Final enemy shoot angle: 61.5"));
    // Follow it down to the player's height: it must come down on the player.
    Ref<GameObject> flying = p;
    float landedX = 1e9f;
    for (int i = 0; i < 60 * 10 && flying; ++i) {
      t.step();
      if (!flying) break;
      if (flying->need<MainLauncherController>().stopUpdate ||
          flying->transform().position().y < -3) {
        landedX = flying->transform().position().x;
        break;
      }
    }
    // The speed rule falls a little short over long distances (a few per cent), never more.
    float playerX = t.object("Player").transform().position().x;
    EXPECT_NEAR(landedX, playerX, std::max(1.5f, 0.05f * enemyX)) << "thrown from " << enemyX;
  }
}

TEST(EnemyThrow, EasyAnglesStayInTheirBandAndTheThrowComesAfterTurning) {
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    TestEngine t(seed);
    startDuel(t);
    double seconds = 0;
    GameObject* p = enemyTurn(t, seconds);
    ASSERT_NE(p, nullptr);
    float angle = p->need<MainLauncherController>().enemyShootAngle;
    EXPECT_GE(angle, 60.0f);
    EXPECT_LE(angle, 63.0f);
    // 0.95 s before the turn, one second of turning.
    EXPECT_NEAR(seconds, 1.95, 0.05);
    float pivot = t.object("Enemy").findChild("Pivot")->transform().eulerAngles().z;
    EXPECT_GE(pivot, 360 - 74.5f);
    EXPECT_LE(pivot, 360 - 54.5f);
    t.stepSeconds(1.55);
    EXPECT_NEAR(t.object("Enemy").findChild("Pivot")->transform().eulerAngles().z, 0, 1e-3);
  }
}

TEST(EnemyThrow, AfterAHitItStepsBackFourToEightUnitsAndThrowsThreeSecondsLater) {
  TestEngine t(9);
  startDuel(t, 25);
  auto& enemy = enemyArcher(t);
  enemy.gotLastHit = true;
  double seconds = 0;
  GameObject* p = enemyTurn(t, seconds);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(seconds, 1.95 + 3.0, 0.06);
  float x = t.object("Enemy").transform().position().x;
  EXPECT_GE(x, 29);
  EXPECT_LE(x, 33);
  EXPECT_EQ(x, std::floor(x));
  EXPECT_FALSE(enemy.gotLastHit);
}

TEST(EnemyThrow, NoThrowBeforeTwoSecondsAfterTheSceneStarts) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  GameController::gameIsStarted = true;
  enemyArcher(t).changeTurns();
  t.stepSeconds(1.9);
  EXPECT_FALSE(enemyArcher(t).canShoot);
  EXPECT_FALSE(GameController::isArrowInScene);
  t.stepSeconds(0.15);
  EXPECT_TRUE(GameController::isArrowInScene);  // the throw sequence has committed
}

}  // namespace
}  // namespace fletch::test
