// Pausing by key and by button.
#include <gtest/gtest.h>

#include "game/match/PauseManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "tests/support/CountingRenderer.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

TEST(Pause, PActsOnPressEscapeOnReleaseAndPausingStopsTimeSoundAndTheDisplay) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  t->input().keyDown(Key::P);
  t.step();
  EXPECT_TRUE(PauseManager::isGamePaused);
  EXPECT_FALSE(PauseManager::enableInput);
  EXPECT_EQ(t->time().timeScale(), 0);
  EXPECT_EQ(t->audio().volume(), 0);
  EXPECT_TRUE(t.object("PausePlane").activeSelf());
  EXPECT_FALSE(t.object("UICamera").need<Camera>().enabled());
  t->input().keyUp(Key::P);
  t.step();
  EXPECT_TRUE(PauseManager::isGamePaused);  // P does nothing on release

  t->input().keyDown(Key::Escape);
  t.step();
  EXPECT_TRUE(PauseManager::isGamePaused);  // Escape does nothing on press
  t->input().keyUp(Key::Escape);
  t.step();
  EXPECT_FALSE(PauseManager::isGamePaused);
  EXPECT_EQ(t->time().timeScale(), 1);
  EXPECT_EQ(t->audio().volume(), 1);
  EXPECT_FALSE(t.object("PausePlane").activeSelf());
  EXPECT_TRUE(t.object("UICamera").need<Camera>().enabled());
  EXPECT_EQ(t.log().count("Game is Paused..."), 1);
  EXPECT_EQ(t.log().count("Unpause"), 1);
}

TEST(Pause, ThePauseScreenIsDrawnOnceAndThenHeldWhileTheDuelMovesEveryFrame) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  int draws = 0;
  t->setRenderer(std::make_unique<CountingRenderer>(draws));
  t->setDrawing(true);
  t.step(60);  // the camera holds still, then starts its opening pan
  int held = draws;
  t.step(30);
  EXPECT_EQ(draws, held + 30);  // the pan moves the camera every frame
  t.pressKey(Key::P);
  ASSERT_TRUE(PauseManager::isGamePaused);
  int paused = draws;
  t.step(120);
  EXPECT_EQ(draws, paused);  // nothing on the pause screen changes
  t.pressKey(Key::P);
  t.step(10);
  EXPECT_EQ(draws, paused + 12);
}

TEST(Pause, InputComesBackAQuarterSecondAfterTheResume) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  t.pressKey(Key::P);
  t.stepSeconds(1);
  EXPECT_FALSE(PauseManager::enableInput);  // the wait does not run while paused
  t.pressKey(Key::P);
  t.stepSeconds(0.2);
  EXPECT_FALSE(PauseManager::enableInput);
  t.stepSeconds(0.1);
  EXPECT_TRUE(PauseManager::enableInput);
}

TEST(Pause, ThePauseButtonAndPInOneFramePauseAndResumeAgain) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  t->input().pressMouse(t.screenOf(t.object("PauseBtn").transform().position()));
  t->input().keyDown(Key::P);
  t.step();
  EXPECT_FALSE(PauseManager::isGamePaused);
  EXPECT_EQ(t.log().count("Game is Paused..."), 1);
  EXPECT_EQ(t.log().count("Unpause"), 1);
  // The button alone toggles on its press, and so does the resume button.
  t->input().keyUp(Key::P);
  t->input().releaseMouse(t.screenOf(t.object("PauseBtn").transform().position()));
  t.step();
  t.tap("PauseBtn");
  EXPECT_TRUE(PauseManager::isGamePaused);
  t.tap("ResumeBtn");
  EXPECT_FALSE(PauseManager::isGamePaused);
}

TEST(Pause, RestartAndMenuResumeBeforeTheirLoadAndRReloadsAPausedGameWithSound) {
  struct Case {
    const char* how;
    const char* scene;
  } cases[] = {{"RestartBtn", "Game"}, {"MenuBtn", "Menu"}, {"R", "Game"}};
  for (const auto& c : cases) {
    TestEngine t;
    loadWithMode(t, "Game", 1);
    t.tap("PauseBtn");
    ASSERT_TRUE(PauseManager::isGamePaused);
    t.log().clear();
    if (std::string(c.how) == "R") {
      t.pressKey(Key::R);
    } else {
      t.tap(c.how);
    }
    EXPECT_EQ(t.scene().name(), c.scene) << c.how;
    EXPECT_TRUE(t.log().contains("Unpause")) << c.how;
    EXPECT_EQ(t->audio().volume(), 1) << c.how;
    EXPECT_EQ(t->time().timeScale(), 1) << c.how;
    EXPECT_FALSE(PauseManager::isGamePaused) << c.how;
  }
}

}  // namespace
}  // namespace fletch::test
