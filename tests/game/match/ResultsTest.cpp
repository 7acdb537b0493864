// The end of a match: coins, the best bird-hunt score, the results panel and its buttons.
#include <gtest/gtest.h>

#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

// The rows sit on the edges of the brackets. Time earns 250 up to and including 30 s, 100 up to
// and including 60 s, 50 just below 90 s and nothing at 90 s. Three throws still earn 150, ten
// earn 25 and eleven nothing. A hunt, result 2, pays 100 a bird whatever its throws and time.
TEST(Results, CoinsByThrowsTimeAndResult) {
  struct Case {
    int res, throws;
    double seconds;
    int birds, coins;
  } cases[] = {
      {1, 5, 45, 0, 375},    {0, 2, 25, 0, 400},    {1, 10, 95, 0, 225}, {1, 11, 95, 0, 200},
      {0, 3, 30, 0, 400},    {0, 4, 30.01, 0, 175}, {0, 7, 60, 0, 125},  {0, 7, 60.01, 0, 75},
      {0, 0, 89.99, 0, 200}, {0, 0, 90, 0, 150},    {2, 0, 60, 7, 700},  {2, 12, 5, 0, 0},
  };
  // The first row adds up as 200 for the win, 75 for five throws and 100 for 45 s, which makes
  // 375.
  for (const auto& c : cases)
    EXPECT_EQ(GameController::matchCoins(c.res, c.throws, c.seconds, c.birds), c.coins)
        << c.res << " " << c.throws << " " << c.seconds;
}

// Ends the hunt with `birds` hit and returns the best score shown.
std::string huntWith(TestEngine& t, int birds) {
  loadWithMode(t, "BirdHunt", 2);
  GameController::birdsHit = birds;
  // Leaves half a second of the hunt; the 1.6 s below cover that and the second or so before the
  // results come in.
  GameController::gameTimer = 0.5f;
  t.stepSeconds(1.6);
  EXPECT_TRUE(GameController::gameIsFinished);
  return labelText(t, "Best");
}

TEST(Results, BestScoreIsKeptOnlyWhenBeaten) {
  // One engine plays all four hunts, so each meets the best score and the coins that the ones
  // before it stored.
  TestEngine t;
  EXPECT_EQ(huntWith(t, 0), "0");
  // A score of 0 does not beat a missing best, so the panel shows 0 but no key is written.
  EXPECT_FALSE(t->prefs().hasKey("BirdHuntBestScore"));
  EXPECT_EQ(huntWith(t, 7), "7");
  EXPECT_EQ(t->prefs().getInt("BirdHuntBestScore"), 7);
  EXPECT_EQ(labelText(t, "Hits"), "7");
  EXPECT_EQ(labelText(t, "Earned"), "700");
  EXPECT_EQ(huntWith(t, 7), "7");
  EXPECT_EQ(huntWith(t, 4), "7");
  EXPECT_EQ(t->prefs().getInt("BirdHuntBestScore"), 7);
  // At 100 coins a bird the hunts paid 0, 700, 700 and 400: a hunt that sets no new best still
  // pays.
  EXPECT_EQ(t->prefs().getInt("PlayerCoins"), 700 + 700 + 400);
}

TEST(Results, AWonDuelShowsItsHeadlineSlidesInAndPaysIntoTheStoredTotal) {
  TestEngine t;
  t->prefs().setInt("PlayerCoins", 1000);
  loadWithMode(t, "Game", 1);
  waitForStart(t);
  GameController::playerArrowShot = 5;
  enemyArcher(t).enemyCurrentHealth = 0;
  t.step(2);
  ASSERT_TRUE(GameController::gameIsFinished);
  // Kept because the coins depend on the match time, which is counted until the results come in, a
  // second after the finish. A finish at 8 s would pay matchCoins(1, 5, 9, 0), which is 75 + 250 +
  // 200 = 525.
  double finishedAt = t->time().sinceSceneLoad();
  GameObject& panel = t.object("GameOver");
  EXPECT_FALSE(panel.activeSelf());
  t.stepSeconds(1.05);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(t.object("UICamera").activeSelf());
  EXPECT_EQ(labelText(t, "Headline"), "You have Won !");
  int coins = GameController::matchCoins(1, 5, finishedAt + 1.0, 0);
  EXPECT_EQ(labelText(t, "Earned"), std::to_string(coins));
  EXPECT_EQ(t->prefs().getInt("PlayerCoins"), 1000 + coins);
  // The panel is active but still on its way up; a second later it rests at height 0, centred on
  // the main camera.
  EXPECT_LT(panel.transform().position().y, -1);
  t.stepSeconds(1.0);
  EXPECT_FLOAT_EQ(panel.transform().position().y, 0);
  EXPECT_FLOAT_EQ(panel.transform().position().x, t.object("Main Camera").transform().position().x);
}

TEST(Results, AMatchPaysIntoTheTotalStoredNowWhichAnotherGameMayHaveRaised) {
  struct Case {
    const char* scene;
    int mode;
  } cases[] = {{"Game", 1}, {"BirdHunt", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    TestEngine t;
    t->prefs().setInt("PlayerCoins", 1000);
    t->prefs().setInt("BirdHuntBestScore", 3);
    loadWithMode(t, c.scene, c.mode);
    waitForStart(t);
    {
      // A second game on the same store finishes its own match meanwhile.
      Log log;
      log.setEcho(false);
      // Opened after this game has loaded its scene, so a total worked out from the 1000 coins
      // seen at the start would wipe out the other game's 600.
      Prefs other(t.dataDir(), log);
      other.setInt("PlayerCoins", 1600);
      other.setInt("BirdHuntBestScore", 9);
    }
    if (c.mode == 2) {
      GameController::birdsHit = 5;
      GameController::gameTimer = 0.5f;
    } else {
      enemyArcher(t).enemyCurrentHealth = 0;
    }
    t.stepSeconds(1.6);
    ASSERT_TRUE(GameController::gameIsFinished);
    int coins = std::stoi(labelText(t, "Earned"));
    EXPECT_GT(coins, 0);
    Log log;
    log.setEcho(false);
    // A fresh Prefs on the same directory shows what was really stored, not what the running game
    // holds. Five birds earn 500, so the hunt must leave 2100.
    Prefs later(t.dataDir(), log);
    EXPECT_EQ(later.getInt("PlayerCoins"), 1600 + coins);
    // 5 beats the 3 this game read, not the 9 stored since.
    EXPECT_EQ(later.getInt("BirdHuntBestScore"), 9);
  }
}

TEST(Results, ButtonsLeadToTheMenuOrReplayAndAPulseBlocksASecondTap) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"Button-Play", "Menu"}, {"Button-Menu", "Menu"}, {"Button-Retry", "Game"}};
  for (const auto& c : cases) {
    TestEngine t;
    loadWithMode(t, "Game", 1);
    waitForStart(t);
    playerArcher(t).playerCurrentHealth = 0;
    // Long enough for the results to come in and finish sliding, so the button is at rest when it
    // is tapped.
    t.stepSeconds(2.2);
    ASSERT_EQ(labelText(t, "Headline"), "You have Lost :(");
    t.tap(c.button);
    EXPECT_FALSE(director(t).canTap);
    t.tap("Button-Menu");  // during the pulse: ignored
    t.stepSeconds(0.3);
    // Retry stays in Game, so for that row this also shows that the second tap, on Button-Menu,
    // was ignored.
    EXPECT_EQ(t.scene().name(), c.scene) << c.button;
    EXPECT_EQ(t->prefs().getInt("GAMEMODE"), 1);
  }
}

}  // namespace
}  // namespace fletch::test
