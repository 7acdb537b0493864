// A whole run by synthetic input: start-up, menu, a duel ended with the debug keys, the
// results, and back to the menu with the coins stored.
#include <gtest/gtest.h>

#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

TEST(WholeRun, FromStartUpThroughADuelBackToTheMenu) {
  TestEngine t(42);
  t->setDebugKeys(true);
  t.load("Startup");
  t.stepSeconds(0.6);
  ASSERT_EQ(t.scene().name(), "Menu");
  EXPECT_EQ(labelText(t, "Count"), "0");
  t.tap("Button-01");
  t.stepSeconds(1.1);
  ASSERT_EQ(t.scene().name(), "Game");
  waitForStart(t);
  ASSERT_TRUE(GameController::gameIsStarted);
  for (int i = 0; i < 10; ++i) t.pressKey(Key::E);
  t.step();
  EXPECT_TRUE(t.log().contains("Enemy is dead..."));
  EXPECT_EQ(t.log().count("Game Is Finished"), 1);
  t.stepSeconds(2.2);
  EXPECT_EQ(labelText(t, "Headline"), "You have Won !");
  int coins = std::stoi(labelText(t, "Earned"));
  // No throws, about nine seconds of play, a win: 150 + 250 + 200.
  EXPECT_EQ(coins, 600);
  t.tap("Button-Menu");
  t.stepSeconds(0.3);
  ASSERT_EQ(t.scene().name(), "Menu");
  EXPECT_EQ(labelText(t, "Count"), "600");
  EXPECT_EQ(t->prefs().getInt("PlayerCoins"), 600);
}

}  // namespace
}  // namespace fletch::test
