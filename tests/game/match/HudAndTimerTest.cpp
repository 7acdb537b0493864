// The heads-up display and the bird-hunt clock.
#include <gtest/gtest.h>

#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

// Leaves `timeLeft` seconds on the clock as the next frame reads it (a hair less, so that the
// 32-bit clock cannot round it up past a whole second).
void setTimeLeft(TestEngine& t, double timeLeft) {
  // gameTimer holds the moment on the scene clock at which the hunt ends, not a remaining
  // duration, so the time left is added to the current time. The extra frame covers the step that
  // passes before the label is next read.
  GameController::gameTimer =
      float(t->time().sinceSceneLoad() + TestEngine::kFrame + timeLeft - 1e-4);
}

TEST(BirdHuntTimer, CountdownShowsTheTimeLeftRoundedUp) {
  TestEngine t;
  loadWithMode(t, "BirdHunt", 2);
  EXPECT_EQ(labelText(t, "Time"), "01 : 00");
  EXPECT_EQ(labelText(t, "Count"), "0");
  struct Case {
    double left;
    const char* shown;
  } cases[] = {{60, "01 : 00"}, {75, "01 : 15"}, {9.2, "00 : 10"}, {0.3, "00 : 01"}};
  // All cases share one engine, since each overwrites the end time. None may reach zero, or the
  // hunt would finish and the last check would fail.
  for (const auto& c : cases) {
    setTimeLeft(t, c.left);
    t.step();
    EXPECT_EQ(labelText(t, "Time"), c.shown) << c.left;
  }
  EXPECT_FALSE(GameController::gameIsFinished);
}

TEST(BirdHuntTimer, ABirdWithHalfASecondLeftAddsThreeSecondsAndTheHuntGoesOn) {
  TestEngine t;
  loadWithMode(t, "BirdHunt", 2);
  setTimeLeft(t, 0.5);
  // The bonus moves the end from 0.5 to 3.5 seconds away, which rounds up to 4 on the label. After
  // 3.4 more seconds about 0.1 is left, so the hunt is still running.
  GameController::addBonusTime();
  t.step();
  EXPECT_EQ(labelText(t, "Time"), "00 : 04");
  t.stepSeconds(3.4);
  EXPECT_FALSE(GameController::gameIsFinished);
}

TEST(BirdHuntTimer, TheHuntEndsInTheFirstFrameShowingZeroAndTheClockStopsWithThePause) {
  TestEngine t;
  loadWithMode(t, "BirdHunt", 2);
  t.stepSeconds(30);
  t.pressKey(Key::P);  // paused: the clock stands still
  // 30 + 40 seconds is more than the 60 of a hunt, so a clock that ran on through the pause would
  // have ended it here.
  t.stepSeconds(40);
  EXPECT_FALSE(GameController::gameIsFinished);
  t.pressKey(Key::P);
  while (!GameController::gameIsFinished && t->time().sinceSceneLoad() < 61) t.step();
  // The loop also gives up at 61 seconds, so this tells a finished hunt from a timeout.
  ASSERT_TRUE(GameController::gameIsFinished);
  EXPECT_EQ(labelText(t, "Time"), "00 : 00");
  EXPECT_NEAR(t->time().sinceSceneLoad(), 60, 0.02);
  EXPECT_EQ(t.log().count("Game Is Finished"), 1);
  t.stepSeconds(2);
  EXPECT_EQ(labelText(t, "Time"), "00 : 00");
  EXPECT_EQ(labelText(t, "Headline"), "Did you have a good hunt?");
}

TEST(Hud, HealthBarsShrinkWithHealthAndKeepTheirHeight) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  glm::vec3 full = director(t).playerHBSC;
  // Health is written directly and shows on the bars after the next step. At 35 of 100 the enemy's
  // bar gets 0.35 of its starting width, while the player's full health must leave his bar
  // unchanged.
  enemyArcher(t).enemyCurrentHealth = 35;
  playerArcher(t).playerCurrentHealth = 100;
  t.step();
  glm::vec3 enemyBar = director(t).uiEnemyHealthBar->transform().localScale();
  EXPECT_FLOAT_EQ(enemyBar.x, director(t).enemyHBSC.x * 35.0f / 100.0f);
  EXPECT_FLOAT_EQ(enemyBar.y, director(t).enemyHBSC.y);
  EXPECT_EQ(director(t).uiPlayerHealthBar->transform().localScale(), full);
}

TEST(Hud, EnemyPanelShowsTheDistanceOnlyInThePlayersTurns) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  auto& gc = director(t);
  // Shown in the player's first turn, during the opening pan too.
  EXPECT_TRUE(gc.uiEnemyInfoPanel->activeSelf());
  float d = glm::distance(t.object("Player").transform().position(),
                          t.object("Enemy").transform().position());
  // The distance is cut to whole units, not rounded: 23.9 reads 23m.
  EXPECT_EQ(labelText(t, "Distance"), std::to_string(int(d)) + "m");
  EXPECT_FLOAT_EQ(gc.uiEnemyInfoPanel->transform().position().y,
                  t.object("Enemy").transform().position().y);
  // Below one unit it reads 0m.
  t.object("Enemy").transform().setPosition(t.object("Player").transform().position() +
                                            glm::vec3(0.6f, 0, 0));
  t.step();
  EXPECT_EQ(labelText(t, "Distance"), "0m");
  // Only the flag changes and no new round starts, so the panel has to follow playersTurn itself.
  GameController::playersTurn = false;
  t.step();
  EXPECT_FALSE(gc.uiEnemyInfoPanel->activeSelf());
}

}  // namespace
}  // namespace fletch::test
