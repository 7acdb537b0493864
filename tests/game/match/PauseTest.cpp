// Pausing by key, by button and by itself when the app loses the player; the sound switch.
#include <gtest/gtest.h>

#include "game/match/PauseManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/services/StandInAdvertising.h"
#include "tests/support/CountingRenderer.h"
#include "tests/support/DuelFixture.h"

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
  glm::vec2 button = t.screenOf(t.object("PauseBtn").transform().position());
  // The button acts when it is let go, and within that frame before the keys.
  t->input().pressMouse(button);
  t.step();
  EXPECT_FALSE(PauseManager::isGamePaused) << "a press alone does nothing";
  t->input().releaseMouse(button);
  t->input().keyDown(Key::P);
  t.step();
  EXPECT_FALSE(PauseManager::isGamePaused);
  EXPECT_EQ(t.log().count("Game is Paused..."), 1);
  EXPECT_EQ(t.log().count("Unpause"), 1);
  // The button alone toggles, and so does the resume button.
  t->input().keyUp(Key::P);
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
      t.step();  // the load asked for on the release
    }
    EXPECT_EQ(t.scene().name(), c.scene) << c.how;
    EXPECT_TRUE(t.log().contains("Unpause")) << c.how;
    EXPECT_EQ(t->audio().volume(), 1) << c.how;
    EXPECT_EQ(t->time().timeScale(), 1) << c.how;
    EXPECT_FALSE(PauseManager::isGamePaused) << c.how;
  }
}

// The two ways the app leaves the player's sight, and comes back.
struct OutOfSight {
  AppEvent lost, back;
};
const OutOfSight kOutOfSight[] = {{AppEvent::FocusLost, AppEvent::FocusGained},
                                  {AppEvent::WillEnterBackground, AppEvent::DidEnterForeground}};

TEST(Pause, LosingTheFocusOrTheForegroundPausesAndOnlyThePlayerResumes) {
  for (const auto& c : kOutOfSight) {
    SCOPED_TRACE(appEventName(c.lost));
    TestEngine t;
    loadWithMode(t, "Game", 1);
    t.stepSeconds(0.5);
    t->postAppEvent(c.lost);
    t.step();
    EXPECT_TRUE(PauseManager::isGamePaused);
    EXPECT_EQ(t->time().timeScale(), 0);
    EXPECT_TRUE(t.object("PausePlane").activeSelf());
    // Coming back shows the pause screen; the match waits for the player.
    t->postAppEvent(c.back);
    t.stepSeconds(1);
    EXPECT_TRUE(PauseManager::isGamePaused);
    EXPECT_EQ(t->time().timeScale(), 0);
    // A second loss while paused changes nothing; RESUME gives the match back.
    t->postAppEvent(c.lost);
    t.step();
    EXPECT_EQ(t.log().count("Game is Paused..."), 1);
    t.tap("ResumeBtn");
    EXPECT_FALSE(PauseManager::isGamePaused);
    EXPECT_EQ(t->time().timeScale(), 1);
  }
}

TEST(Pause, ThePauseTheAppMakesItselfShowsNoAdvert) {
  for (AppEvent lost : {AppEvent::FocusLost, AppEvent::WillEnterBackground}) {
    SCOPED_TRACE(appEventName(lost));
    TestEngine t;
    auto service = std::make_unique<StandInAdvertising>(t.engine().systems(), AdsMode::Fast);
    StandInAdvertising* ads = service.get();
    t->setAdvertising(std::move(service));
    loadWithMode(t, "Game", 1);
    t.stepSeconds(1.5);  // the stand-in's interstitial has loaded
    t->postAppEvent(lost);
    t.step();
    ASSERT_TRUE(PauseManager::isGamePaused);
    EXPECT_FALSE(ads->interstitialShowing());
    EXPECT_FALSE(t.log().contains("Interstitial"));
    // The advert was there to show: the player's own pause shows it.
    t.tap("ResumeBtn");
    t.pressKey(Key::P);
    EXPECT_TRUE(ads->interstitialShowing());
    EXPECT_EQ(t.log().count("Interstitial"), 1);
  }
}

TEST(Pause, NothingPausesOverTheResults) {
  // Neither the button (hidden with the results), nor P, nor a lost focus stacks the pause
  // screen over the results.
  TestEngine t;
  loadWithMode(t, "Game", 1);
  waitForStart(t);
  playerArcher(t).playerCurrentHealth = 0;
  t.stepSeconds(2.2);
  ASSERT_TRUE(t.object("GameOver").activeSelf());
  EXPECT_FALSE(t.object("PauseBtn").activeSelf());
  t.tap("PauseBtn");
  t.pressKey(Key::P);
  t->postAppEvent(AppEvent::FocusLost);
  t.step();
  EXPECT_FALSE(PauseManager::isGamePaused);
  EXPECT_FALSE(t.object("PausePlane").activeSelf());
  EXPECT_EQ(t.log().count("Game is Paused..."), 0);
  // The results still take their taps.
  t.tap("Button-Retry");
  t.stepSeconds(0.3);
  EXPECT_FALSE(GameController::gameIsFinished) << "the duel started again";
  EXPECT_TRUE(t.object("PauseBtn").activeSelf());
}

// Where the switch's knob is: "on", "off", or its picture's path.
std::string soundSwitch(TestEngine& t) {
  GameObject* knob = t.object("SoundBtn").findChild("Switch");
  if (!knob) return "no switch";
  const std::string path = knob->need<SpriteRenderer>().material().mainTexture().path();
  return path == "textures/switch_on.png" ? "on" : path == "textures/switch_off.png" ? "off" : path;
}

TEST(Pause, TheSoundSwitchMutesBeneathTheVolumeAndIsKeptAcrossRuns) {
  TestEngine first;
  loadWithMode(first, "Game", 1);
  EXPECT_FALSE(first->audio().muted());
  first.tap("PauseBtn");
  EXPECT_EQ(soundSwitch(first), "on");
  first.tap("SoundBtn");
  EXPECT_TRUE(first->audio().muted());
  EXPECT_EQ(soundSwitch(first), "off");
  EXPECT_EQ(first->prefs().getInt("SoundMuted"), 1);
  EXPECT_TRUE(PauseManager::isGamePaused) << "the switch does not resume";
  // The pause's own volume steps stay 0 and 1; the switch keeps what reaches the speaker at 0.
  first.tap("ResumeBtn");
  EXPECT_EQ(first->audio().volume(), 1);
  EXPECT_EQ(first->audio().outputVolume(), 0);

  // The next run starts silent, in the menu as in a match.
  for (const char* scene : {"Menu", "Game"}) {
    SCOPED_TRACE(scene);
    TestEngine next(1, first.dataDir());
    loadWithMode(next, scene, 1);
    EXPECT_TRUE(next->audio().muted());
    EXPECT_EQ(next->audio().outputVolume(), 0);
  }
  TestEngine again(1, first.dataDir());
  loadWithMode(again, "Game", 1);
  again.tap("PauseBtn");
  EXPECT_EQ(soundSwitch(again), "off");
  again.tap("SoundBtn");
  again.tap("ResumeBtn");
  EXPECT_FALSE(again->audio().muted());
  EXPECT_EQ(again->audio().outputVolume(), 1);
  EXPECT_EQ(again->prefs().getInt("SoundMuted", -1), 0);
}

TEST(Pause, APressOnThePauseButtonIsThePausesAndLeavesNoAimBehind) {
  struct Case {
    const char* what;
    glm::vec3 releaseOffset;  // from the button, world units
    bool pauses;
  } cases[] = {{"let go on the button", {0, 0, 0}, true},
               {"slid off before it was let go", {3, -4, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    startDuel(t);
    ASSERT_TRUE(GameController::playersTurn);
    GameObject& panel = t.object("AimInfo");
    glm::vec3 at = t.object("PauseBtn").transform().position();
    t->input().pressMouse(t.screenOf(at));
    t.step();
    EXPECT_FALSE(panel.activeSelf()) << "the press began no aim";
    EXPECT_FALSE(t.log().contains("icp:"));
    t->input().moveMouse(t.screenOf(at + c.releaseOffset));
    t.step();
    t->input().releaseMouse(t.screenOf(at + c.releaseOffset));
    t.step();
    EXPECT_EQ(PauseManager::isGamePaused, c.pauses);
    if (c.pauses) t.tap("ResumeBtn");
    t.stepSeconds(0.5);
    EXPECT_FALSE(panel.activeSelf()) << "no angle and power panel over the match";
    EXPECT_EQ(GameController::playerArrowShot, 0);
    EXPECT_FALSE(t.log().contains("icp:"));
    // The next press elsewhere aims as ever.
    glm::vec3 anchor{2, -1, 0};
    pull(t, anchor, anchor - glm::vec3(1.5f, 1.5f, 0), 0.05, false);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(t.log().contains("icp:"));
  }
}

TEST(Pause, TheAdvertAfterTheResultsWaitsWhileTheAppIsOutOfSight) {
  for (const auto& c : kOutOfSight) {
    SCOPED_TRACE(appEventName(c.lost));
    TestEngine t;
    auto service = std::make_unique<StandInAdvertising>(t.engine().systems(), AdsMode::Fast);
    StandInAdvertising* ads = service.get();
    t->setAdvertising(std::move(service));
    startDuel(t);
    t.stepSeconds(1.5);  // the stand-in's interstitial has loaded
    enemyArcher(t).enemyCurrentHealth = 0;
    t.step(2);
    ASSERT_TRUE(GameController::gameIsFinished);
    t.stepSeconds(0.5);  // within the finish: the results are not in yet
    t->postAppEvent(c.lost);
    t.stepSeconds(6);  // past the slide, the panel's two seconds and the fanfare
    EXPECT_TRUE(t.object("GameOver").activeSelf()) << "the results came in meanwhile";
    EXPECT_FALSE(ads->interstitialShowing());
    EXPECT_FALSE(t.log().contains("Interstitial"));
    t->postAppEvent(c.back);
    t.step(2);
    EXPECT_TRUE(ads->interstitialShowing()) << "shown once the player is back";
    EXPECT_EQ(t.log().count("Interstitial"), 1);
  }
}

}  // namespace
}  // namespace fletch::test
