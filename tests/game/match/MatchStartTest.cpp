// Starting a match: the scene-mode guard, the first round, the camera's opening pan and the
// alternation of turns.
#include <gtest/gtest.h>

#include "game/match/GameModeController.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

const char* kGuard = "You need to run this game from menu scene.";

TEST(MatchStart, SceneModeGuardSendsAWrongModeBackToTheMenu) {
  struct Case {
    const char* scene;
    int mode;
    bool guarded;
  } cases[] = {{"Game", 0, false},     {"Game", 1, false},    {"Game", 2, true},
               {"BirdHunt", 0, false}, {"BirdHunt", 1, true}, {"BirdHunt", 2, false}};
  for (const auto& c : cases) {
    TestEngine t;
    loadWithMode(t, c.scene, c.mode);
    ASSERT_EQ(t->lastLoadError(), "") << c.scene;
    EXPECT_EQ(t.log().count(kGuard), c.guarded ? 1 : 0) << c.scene << " mode " << c.mode;
    // The creation step still ran to its end; a guarded scene starts no round and runs no
    // per-frame step of the match director before the menu replaces it.
    EXPECT_EQ(GameController::gameMode, GameMode(c.mode));
    EXPECT_EQ(t.log().contains("Round: 1"), !c.guarded) << c.scene << " mode " << c.mode;
    t.step();
    EXPECT_EQ(t.scene().name(), c.guarded ? "Menu" : c.scene) << c.scene << " mode " << c.mode;
    EXPECT_EQ(errorLines(t), 0) << c.scene << " mode " << c.mode;
  }
}

TEST(MatchStart, WhetherAnEnemyIsRequiredFollowsTheStoredModeAtEveryCall) {
  // Asked before and after every change of the store, and in a second engine with its own
  // store: a mode read once must not outlive its value.
  struct Step {
    int mode;
    bool enemy;
  } steps[] = {{1, true}, {2, false}, {5, true}, {2, false}, {0, true}};
  TestEngine t;
  for (const auto& s : steps) {
    GameModeController::isEnemyRequired();
    t->prefs().setInt("GAMEMODE", s.mode);
    EXPECT_EQ(GameModeController::isEnemyRequired(), s.enemy) << "mode " << s.mode;
    EXPECT_EQ(GameModeController::storedMode(), GameMode(s.mode));
  }
  t->prefs().setInt("GAMEMODE", 2);
  EXPECT_FALSE(GameModeController::isEnemyRequired());
  TestEngine other;
  EXPECT_FALSE(other->prefs().hasKey("GAMEMODE"));
  EXPECT_TRUE(GameModeController::isEnemyRequired()) << "the other engine's store has no mode";
}

TEST(MatchStart, TheDuelStartsWhenTheOpeningPanEndsAtThePlayer) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  // Round 1 belongs to the player and is set up before the first frame.
  ASSERT_FALSE(t.log().infoLines().empty());
  EXPECT_EQ(t.log().infoLines().front(), "Round: 1");
  EXPECT_TRUE(GameController::playersTurn);
  EXPECT_FALSE(GameController::enemysTurn);
  EXPECT_FALSE(GameController::gameIsStarted);
  float enemyX = t.object("Enemy").transform().position().x;
  t.stepSeconds(0.5 + 1 / 0.3 + 0.5);  // first leg done, resting on the enemy
  EXPECT_NEAR(t.object("Main Camera").transform().position().x, enemyX, 1e-3);
  // The pan is still running when round 1's wait ends: no glide and no "whosTurn" line.
  EXPECT_FALSE(t.log().contains("whosTurn"));
  t.stepSeconds(7.9 - t->time().sinceSceneLoad());
  EXPECT_FALSE(GameController::gameIsStarted);
  t.stepSeconds(8.4 - t->time().sinceSceneLoad());
  EXPECT_TRUE(GameController::gameIsStarted);
  EXPECT_TRUE(cameraDirector(t).startMoveIsDoneFlag);
  EXPECT_NEAR(t.object("Main Camera").transform().position().x,
              t.object("Player").transform().position().x, 1e-3);
}

TEST(MatchStart, TheBirdHuntStartsBeforeTheFirstFrameWithoutAPanAndWithoutTheEnemy) {
  TestEngine t;
  loadWithMode(t, "BirdHunt", 2);
  EXPECT_TRUE(GameController::gameIsStarted);
  EXPECT_FALSE(cameraDirector(t).performStartMove);
  EXPECT_FALSE(t.object("Enemy").activeSelf());
  EXPECT_FALSE(EnemyController::isEnemyDead);
  glm::vec3 camera = t.object("Main Camera").transform().position();
  EXPECT_EQ(camera, glm::vec3(0, 0, -10));
  // The enemy's creation steps ran although it switched itself off.
  float x = t.object("Enemy").transform().position().x;
  EXPECT_GE(x, 15);
  EXPECT_LT(x, 60);
  EXPECT_EQ(x, std::floor(x));
}

TEST(MatchStart, TurnsAlternateAndEachRoundGlidesTheCameraToWhoeverPlays) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  waitForStart(t);
  ASSERT_TRUE(GameController::gameIsStarted);
  // The player's throw landed: the turn passes to the enemy (held back from throwing, so
  // that the camera has no projectile to follow).
  enemyArcher(t).canShoot = false;
  enemyArcher(t).changeTurns();
  EXPECT_TRUE(t.log().contains("enemyCurrentHealth: 100"));
  EXPECT_TRUE(t.log().contains("Round: 2"));
  EXPECT_TRUE(GameController::enemysTurn);
  EXPECT_EQ(GameController::whosTurn, "Enemy");
  t.stepSeconds(0.85);
  EXPECT_FALSE(t.log().contains("whosTurn: Enemy"));
  t.stepSeconds(0.1);
  EXPECT_TRUE(t.log().contains("whosTurn: Enemy"));
  t.stepSeconds(1.05);
  float enemyX = t.object("Enemy").transform().position().x;
  EXPECT_NEAR(t.object("Main Camera").transform().position().x, enemyX, 1e-3);
  EXPECT_NEAR(cameraDirector(t).cameraCurrentPos.x, enemyX, 1e-3);
  // The enemy's throw landed: back to the player in round 3.
  playerArcher(t).changeTurns();
  EXPECT_TRUE(t.log().contains("Round: 3"));
  EXPECT_TRUE(GameController::playersTurn);
  t.stepSeconds(2.0);
  EXPECT_TRUE(t.log().contains("whosTurn: Player"));
  EXPECT_NEAR(t.object("Main Camera").transform().position().x,
              t.object("Player").transform().position().x, 1e-3);
}

TEST(MatchStart, WithoutDebugKeysDAndETakeNothing) {
  // A player who leans on D no longer loses (and is paid for) a duel in seconds.
  TestEngine t;
  loadWithMode(t, "Game", 1);
  waitForStart(t);
  for (int i = 0; i < 10; ++i) t.pressKey(Key::E);
  for (int i = 0; i < 20; ++i) t.pressKey(Key::D);
  t.step(3);
  EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, enemyArcher(t).enemyHealth);
  EXPECT_EQ(playerArcher(t).playerCurrentHealth, playerArcher(t).playerHealth);
  EXPECT_FALSE(GameController::gameIsFinished);
}

TEST(MatchStart, DebugKeysTakeTenPerReleaseAndDeathWaitsForTheStart) {
  TestEngine t;
  t->setDebugKeys(true);
  loadWithMode(t, "Game", 1);
  for (int i = 0; i < 10; ++i) t.pressKey(Key::E);
  t.pressKey(Key::D);
  EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, 0);
  EXPECT_EQ(playerArcher(t).playerCurrentHealth, 90);
  // Brought to 0 during the opening pan, the enemy is declared dead only once it has ended.
  EXPECT_FALSE(EnemyController::isEnemyDead);
  EXPECT_FALSE(t.log().contains("Enemy is dead..."));
  waitForStart(t);
  t.step(3);
  EXPECT_TRUE(EnemyController::isEnemyDead);
  EXPECT_EQ(t.log().count("Game Is Finished"), 1);
}

TEST(MatchStart, HoldingRReloadsTheSceneEveryFrame) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  t->input().keyDown(Key::R);
  t.step(4);
  EXPECT_EQ(t.scene().name(), "Game");
  EXPECT_GE(t.log().count("Round: 1"), 3);
}

}  // namespace
}  // namespace fletch::test
