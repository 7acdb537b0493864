// The adverts in the scenes: one banner for the whole run, the interstitial of the pause
// screen and the results (shown only once loaded, never without an InterstitialAdCls), the
// store link on the menu's MORE GAMES control, and the menu's relay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/adverts/InterstitialAdCls.h"
#include "game/feedback/WinCelebration.h"
#include "game/frontend/Pulse.h"
#include "game/match/PauseManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/StandInAdvertising.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/SilentWav.h"

namespace fletch::test {
namespace {

// A test engine with the stand-in advertising service of a `--ads fast` run.
struct AdRun {
  AdRun() {
    auto service = std::make_unique<StandInAdvertising>(t.engine().systems(), AdsMode::Fast);
    ads = service.get();
    t->setAdvertising(std::move(service));
  }
  TestEngine t;
  StandInAdvertising* ads = nullptr;
};

TEST(Adverts, OneBannerServesTheWholeRunAcrossSceneChanges) {
  AdRun r;
  r.t.load("Menu");
  EXPECT_TRUE(r.ads->initialised());
  EXPECT_EQ(r.ads->bannersCreated(), 1);
  EXPECT_EQ(r.t.log().count("BannerAds"), 1);
  r.t.stepSeconds(1);
  EXPECT_TRUE(r.ads->bannerShowing());
  for (const char* scene : {"Game", "Menu", "BirdHunt", "Menu"}) {
    loadWithMode(r.t, scene, std::string(scene) == "BirdHunt" ? 2 : 1);
    ASSERT_EQ(r.t.scene().name(), scene);
    r.t.step();
    // Up at once in the new scene: it is the same banner, not a new one loading.
    EXPECT_TRUE(r.ads->bannerShowing()) << scene;
  }
  EXPECT_EQ(r.ads->bannersCreated(), 1);
  EXPECT_EQ(r.t.log().count("BannerAds"), 1);
}

TEST(Adverts, WithoutAServiceNothingIsAskedForAndPausingStillWorks) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  t.stepSeconds(1.5);
  t.pressKey(Key::P);
  EXPECT_TRUE(PauseManager::isGamePaused);
  EXPECT_FALSE(t.log().contains("BannerAds"));
  EXPECT_FALSE(t.log().contains("Interstitial"));
}

TEST(Adverts, PausingBeforeTheInterstitialHasLoadedShowsNothingLaterItShowsOnce) {
  AdRun r;
  loadWithMode(r.t, "Game", 1);
  ASSERT_TRUE(InterstitialAdCls::Instance);
  r.t.pressKey(Key::P);  // a fast advert needs 1 s
  ASSERT_TRUE(PauseManager::isGamePaused);
  EXPECT_FALSE(r.ads->interstitialShowing());
  EXPECT_FALSE(r.t.log().contains("Interstitial"));
  r.t.pressKey(Key::P);
  r.t.stepSeconds(1);
  r.t.pressKey(Key::P);
  EXPECT_TRUE(r.ads->interstitialShowing());
  EXPECT_EQ(r.t.log().count("Interstitial"), 1);
  // Closed with Escape: its release must not reach the pause screen and resume the game.
  r.t.pressKey(Key::Escape);
  EXPECT_FALSE(r.ads->interstitialShowing());
  EXPECT_TRUE(PauseManager::isGamePaused);
  // Its one advert is spent: the next pause shows none.
  r.t.pressKey(Key::P);
  r.t.pressKey(Key::P);
  EXPECT_TRUE(PauseManager::isGamePaused);
  EXPECT_FALSE(r.ads->interstitialShowing());
  EXPECT_EQ(r.t.log().count("Interstitial"), 1);
}

TEST(Adverts, WithNoInterstitialObjectAShowRequestDoesNothingAndSaysNothing) {
  AdRun r;
  loadWithMode(r.t, "Game", 1);
  r.t.stepSeconds(1.5);
  r.t.scene().destroyNow(r.t.object("Adverts"));
  r.t.step();
  EXPECT_FALSE(InterstitialAdCls::Instance);
  r.t.pressKey(Key::P);
  EXPECT_TRUE(PauseManager::isGamePaused);
  EXPECT_FALSE(r.ads->interstitialShowing());
  EXPECT_FALSE(r.t.log().contains("Interstitial"));
}

TEST(Adverts, TheResultsInterstitialWaitsTwoSecondsOfThePanelAndAWinsWholeFanfare) {
  struct Case {
    const char* what;
    bool won;
    double fanfare;   // seconds of the win's sound; 0 keeps the scene's own
    double expected;  // real seconds from the panel in place to the advert
  };
  const Case cases[] = {
      {"lost", false, 0, GameController::kResultsReadSeconds},
      {"won, the scene's fanfare", true, 0, GameController::kResultsReadSeconds},
      {"won, a long fanfare", true, 3.5, 3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdRun r;
    if (c.fanfare > 0) r.t.addFile("sounds/win.wav", silentWav(c.fanfare));
    loadWithMode(r.t, "Game", 1);
    waitForStart(r.t);
    (c.won ? enemyArcher(r.t).enemyCurrentHealth : playerArcher(r.t).playerCurrentHealth) = 0;
    r.t.step(2);
    ASSERT_TRUE(GameController::gameIsFinished);
    GameObject& panel = r.t.object("GameOver");
    for (int i = 0; i < 200 && !(panel.activeSelf() && panel.transform().position().y == 0); ++i)
      r.t.step();
    ASSERT_EQ(panel.transform().position().y, 0);
    const double inPlace = r.t->time().unscaledClock();
    for (int i = 0; i < 600 && !r.ads->interstitialShowing(); ++i) r.t.step();
    ASSERT_TRUE(r.ads->interstitialShowing());
    // Never before; after at most the frame that ends the slide and the one that shows it.
    const double waited = r.t->time().unscaledClock() - inPlace;
    EXPECT_GE(waited, c.expected - 1e-6);
    EXPECT_LE(waited, c.expected + 2.5 * TestEngine::kFrame);
    EXPECT_EQ(r.t.log().count("Interstitial"), 1);
    EXPECT_EQ(r.t.object("WinCelebration").need<WinCelebration>().celebrated(), c.won);
    // A tap meant for a results button while it shows goes to the advert.
    r.t.tap("Button-Menu");
    r.t.stepSeconds(0.5);
    EXPECT_EQ(r.t.scene().name(), "Game");
  }
}

TEST(Adverts, TwoMatchesInAMinuteShowOneInterstitialWhenTheProjectKeepsItsGap) {
  // As a run of the game makes it: the gap of project.json.
  TestEngine t;
  auto service = std::make_unique<StandInAdvertising>(
      t.engine().systems(), AdsMode::Fast, t->settings().adverts.interstitialMinGapSeconds);
  StandInAdvertising* ads = service.get();
  t->setAdvertising(std::move(service));
  ASSERT_GT(t->settings().adverts.interstitialMinGapSeconds, 60);
  loadWithMode(t, "Game", 1);
  t.stepSeconds(1.5);
  // The first pause shows one; the end of the match, and the pause of the next, show none.
  t.pressKey(Key::P);
  EXPECT_TRUE(ads->interstitialShowing());
  t.pressKey(Key::Escape);
  t.pressKey(Key::P);
  enemyArcher(t).enemyCurrentHealth = 0;
  waitForStart(t);
  t.stepSeconds(6);
  ASSERT_TRUE(t.object("GameOver").activeSelf());
  t.tap("Button-Retry");
  t.stepSeconds(1.5);
  ASSERT_FALSE(GameController::gameIsFinished);
  t.pressKey(Key::P);
  EXPECT_TRUE(PauseManager::isGamePaused);
  EXPECT_FALSE(ads->interstitialShowing());
  EXPECT_EQ(t.log().count("Interstitial"), 1);
}

TEST(Adverts, MoreGamesOpensTheSameStorePageEveryTimeAndLogsTwoLines) {
  TestEngine t;
  t.load("Menu");
  const std::string id = t->settings().adverts.promotedStoreId;
  const std::vector<std::string> expected = {
      "Opening https://play.google.com/store/apps/details?id=" + id +
          " (headless: nothing launched)",
      "Play Store Open", id};
  for (int i = 0; i < 2; ++i) {
    t.log().clear();
    t.tap("MoreGames");
    t.stepSeconds(0.3);  // past the button's pulse
    EXPECT_EQ(t.log().infoLines(), expected);
  }
  // A press that slides off the control before it lets go opens nothing.
  t.log().clear();
  t.press(t.object("MoreGames").transform().position());
  t.step();
  t.release({0, 3.4f, 0});
  t.step();
  EXPECT_TRUE(t.log().infoLines().empty());
  // It chooses no mode.
  t.stepSeconds(1.2);
  EXPECT_EQ(t.scene().name(), "Menu");
  EXPECT_FALSE(t->prefs().hasKey("GAMEMODE"));
}

// A project without an app to promote has no store link: MORE GAMES is not on the menu
// (it used to stay and log an error at every press).
TEST(Adverts, WithoutAStoreIdTheMenuHasNoMoreGames) {
  for (bool promoted : {true, false}) {
    SCOPED_TRACE(promoted ? "with a store id" : "without adverts");
    auto dir = std::filesystem::temp_directory_path() /
               ("fletch-nostore-" + std::to_string(::getpid()) + (promoted ? "-a" : "-b"));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(AssetStore::defaultRoot(), dir / "assets",
                          std::filesystem::copy_options::recursive);
    if (!promoted) {
      std::ifstream in(dir / "assets" / "project.json");
      nlohmann::json project = nlohmann::json::parse(in);
      project.erase("adverts");
      std::ofstream(dir / "assets" / "project.json") << project.dump();
    }
    {
      EngineOptions o;
      o.assets = dir / "assets";
      o.dataDir = dir / "data";
      o.echoLog = false;
      Engine e(o);
      e.loadScene("Menu");
      e.frame(1.0 / 60);
      ASSERT_EQ(e.lastLoadError(), "");
      EXPECT_EQ(e.scene().find("MoreGames") != nullptr, promoted);
      EXPECT_NE(e.scene().find("Adverts"), nullptr);
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(Adverts, TheMenusRelayStartsTheTuneAndTheCoinCountsSwell) {
  TestEngine t;
  t.load("Menu");
  EXPECT_TRUE(t.object("Music").need<AudioSource>().isPlaying());
  GameObject& coins = t.object("Coins");
  EXPECT_GT(coins.need<Pulse>().speed, 0);
  float smallest = 10, largest = 0;
  for (int i = 0; i < 120; ++i) {
    t.step();
    smallest = std::min(smallest, coins.transform().localScale().x);
    largest = std::max(largest, coins.transform().localScale().x);
  }
  EXPECT_NEAR(smallest, 1.0f, 0.01f);
  EXPECT_GT(largest, 1.04f);
  EXPECT_LT(largest, 1.1f);
}

TEST(Adverts, ARelayWhoseTargetWentBeforeItFiresLogsOneErrorAndFiresTheRest) {
  TestEngine t;
  t.loadJson("Relay", R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/tap.wav"}]},
    {"name": "Coins", "components": [{"type": "Pulse"}]},
    {"name": "Relay", "active": false, "components": [{"type": "EventRelay", "funAnyType": [
      {"target": "Music", "component": "AudioSource", "operation": "play"},
      {"target": "Coins", "component": "Pulse", "operation": "setSpeed", "argument": 2}]}]}
  ]})");
  ASSERT_EQ(t->lastLoadError(), "");
  t.scene().destroyNow(t.object("Music"));
  t.object("Relay").setActive(true);  // its creation step runs now
  int errors = 0;
  for (const LogLine& l : t.log().lines())
    if (l.level == LogLevel::Error) {
      ++errors;
      EXPECT_NE(l.text.find("EventRelay on \"Relay\": entry 0 (Music AudioSource.play)"),
                std::string::npos)
          << l.text;
    }
  EXPECT_EQ(errors, 1);
  EXPECT_FLOAT_EQ(t.object("Coins").need<Pulse>().speed, 2);
}

TEST(Adverts, ARelayNamingSomethingTheSceneLacksStopsTheLoad) {
  TestEngine t;
  t.loadJson("Relay", R"({"objects": [
    {"name": "Relay", "components": [{"type": "EventRelay", "funAnyType": [
      {"target": "Music", "component": "AudioSource", "operation": "play"}]}]}
  ]})");
  EXPECT_EQ(t->lastLoadError(),
            "scenes/Relay.json: /objects/0/components/0: object \"Relay\", "
            "EventRelay.funAnyType: entry 0 (Music AudioSource.play): no object named \"Music\"");
}

}  // namespace
}  // namespace fletch::test
