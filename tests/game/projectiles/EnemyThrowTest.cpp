// The computer archer's throws: skill, wind, angles, timing, the step back, and that its
// throws come down at the player.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/projectiles/WeaponTable.h"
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
      t->prefs().setInt("EnemySkill", int(c.skill));  // the menu's choice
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

// With no error and no wind, every weapon of the rival strikes the player from every
// distance it throws from: 15 to 59 at the start, up to about 100 after stepping back.
class RobinhoodThrow : public ::testing::TestWithParam<const char*> {};

TEST_P(RobinhoodThrow, IsAtTheBaseAngleAndStrikesThePlayerFromEveryDistance) {
  for (float enemyX : {15.0f, 23.0f, 34.0f, 46.0f, 59.0f, 71.0f, 84.0f, 100.0f}) {
    TestEngine t(5);
    startDuel(t, enemyX);
    auto& enemy = enemyArcher(t);
    t->prefs().setInt("EnemySkill", int(Skill::Robinhood));
    enemy.awake();
    enemy.arrow = weapon(t, std::string("rival/") + GetParam());
    t.object("Enemy").transform().setPosition({enemyX, -4, 0});
    double seconds = 0;
    GameObject* p = enemyTurn(t, seconds);
    ASSERT_NE(p, nullptr) << enemyX;
    EXPECT_FLOAT_EQ(p->need<MainLauncherController>().enemyShootAngle, 61.5f);
    EXPECT_TRUE(t.log().contains("Final enemy shoot angle: 61.5"));
    auto& player = playerArcher(t);
    const auto* row = WeaponTable::find(p->need<MainLauncherController>().arrowType);
    Ref<GameObject> flying = p;
    for (int i = 0; i < 60 * 10 && flying && !flying->need<MainLauncherController>().stopUpdate;
         ++i)
      t.step();
    EXPECT_EQ(player.playerCurrentHealth, 100 - row->directHit())
        << GetParam() << " thrown from " << enemyX;
  }
}

INSTANTIATE_TEST_SUITE_P(EnemyThrow, RobinhoodThrow,
                         ::testing::Values("arrow", "grenade", "sword", "axe", "bomb"));

// The rival's copies of the weapons are the player's, scaled a little to make the throw reach.
TEST(EnemyThrow, TheRivalsWeaponsAreThePlayersScaledUp) {
  for (const char* name : {"arrow", "grenade", "sword", "axe", "bomb"}) {
    TestEngine t;
    startDuel(t);
    GameObject& mine = t->instantiate(weapon(t, name), {0, 5, 0}, glm::vec3(0));
    GameObject& theirs =
        t->instantiate(weapon(t, std::string("rival/") + name), {5, 5, 0}, glm::vec3(0));
    EXPECT_EQ(mine.transform().localScale(), glm::vec3(1)) << name;
    EXPECT_GT(theirs.transform().localScale().x, 1.02f) << name;
    EXPECT_EQ(theirs.transform().localScale().x, theirs.transform().localScale().y) << name;
    EXPECT_EQ(theirs.need<MainLauncherController>().arrowType,
              mine.need<MainLauncherController>().arrowType);
    EXPECT_EQ(theirs.tag(), mine.tag()) << name;
    EXPECT_EQ(theirs.need<Rigidbody>().mass(), mine.need<Rigidbody>().mass()) << name;
  }
}

// The rival's launch speed is scaled component-wise by the clone's scale; a mirrored clone
// still throws toward the player.
TEST(EnemyThrow, TheLaunchVelocityIsScaledComponentWiseByTheClonesScale) {
  struct Case {
    glm::vec3 scale;
    glm::vec2 factor;
  } cases[] = {{{1, 1, 1}, {1, 1}},
               {{2, 0.5f, 1}, {2, 0.5f}},
               {{1.034f, 1.034f, 1}, {1.034f, 1.034f}},
               {{-1.5f, 1, 3}, {1.5f, 1}}};
  auto launch = [](glm::vec3 scale) {
    TestEngine t;
    startDuel(t, 30);
    EnemyController::fakeWindPower = 0;
    t.addFile("templates/scaled.json",
              fmt::format(R"({{"object": {{"template": "templates/arrow.json",
                 "scale": [{}, {}, {}]}}}})",
                          scale.x, scale.y, scale.z));
    GameObject& p = throwWeapon(t, "scaled", 1, {20, 3, 0}, glm::vec3(0));
    p.need<MainLauncherController>().enemyShootAngle = 61.5f;
    p.need<Rigidbody>().setUseGravity(false);
    t.step();
    return p.need<Rigidbody>().velocity();
  };
  const glm::vec3 plain = launch({1, 1, 1});
  EXPECT_LT(plain.x, 0);  // toward the player
  EXPECT_NEAR(std::atan2(plain.y, -plain.x), glm::radians(61.5f), 1e-3);
  for (const auto& c : cases) {
    glm::vec3 v = launch(c.scale);
    EXPECT_NEAR(v.x, plain.x * c.factor.x, 1e-3) << c.scale.x;
    EXPECT_NEAR(v.y, plain.y * c.factor.y, 1e-3) << c.scale.y;
    EXPECT_EQ(v.z, 0);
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
