// Whole duels played by the computer player through the input path, headless and fast.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "app/bot/HeadlessDuel.h"
#include "app/bot/NoviceAim.h"
#include "game/match/GameController.h"

namespace fletch {
namespace {

HeadlessDuel playDuel(uint64_t seed) {
  return HeadlessDuel::play(
      seed, std::filesystem::temp_directory_path() /
                ("fletch-bot-" + std::to_string(::getpid()) + "-" + std::to_string(seed)));
}

int count(const std::vector<std::string>& log, const std::string& prefix) {
  int n = 0;
  for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
  return n;
}

int lastHealth(const std::vector<std::string>& log, const std::string& prefix, int full) {
  int h = full;
  for (const auto& l : log)
    if (l.rfind(prefix, 0) == 0) h = std::stoi(l.substr(prefix.size()));
  return h;
}

TEST(BotDuel, SeededDuelsArePlayedToTheEndWithAlternatingTurnsAndPaidCoins) {
  int wins = 0, playerHurt = 0, enemyHurt = 0;
  // The player throws the weapon equipped in the armoury: a new player's arrow.
  for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    HeadlessDuel d = playDuel(seed);
    ASSERT_EQ(d.exitCode, 0) << seed;
    ASSERT_EQ(count(d.log, "Game Is Finished"), 1) << seed;
    // The rival answers every throw but one that ends the match.
    EXPECT_GE(count(d.log, "whosTurn: Enemy"), count(d.log, "shootPower: ") - 1) << seed;
    // Turns alternate: rounds count up one by one, odd ones the player's, and each camera
    // move names the archer of the latest round. A throw, or a press that sets off bombs,
    // passes the turn once, so no round starts before the last one was cued (the first
    // round's cue is the opening pan).
    int round = 0;
    bool cued = true;
    for (const auto& l : d.log) {
      if (l.rfind("Round: ", 0) == 0) {
        EXPECT_EQ(std::stoi(l.substr(7)), round + 1) << seed;
        EXPECT_TRUE(cued || round <= 1)
            << "round " << round << " of seed " << seed << " was cut short";
        round = std::stoi(l.substr(7));
        cued = false;
      }
      if (l.rfind("whosTurn: ", 0) == 0) {
        EXPECT_EQ(l, round % 2 == 1 ? "whosTurn: Player" : "whosTurn: Enemy") << seed;
        cued = true;
      }
    }
    bool won = false;
    for (const auto& l : d.log) won |= l == "Enemy is dead...";
    wins += won;
    ASSERT_GT(d.playerFullHealth, 0) << seed;
    ASSERT_GT(d.enemyFullHealth, 0) << seed;
    playerHurt +=
        lastHealth(d.log, "playerCurrentHealth: ", d.playerFullHealth) < d.playerFullHealth;
    enemyHurt += lastHealth(d.log, "enemyCurrentHealth: ", d.enemyFullHealth) < d.enemyFullHealth;
    int throws = count(d.log, "shootPower: ");
    // The stored coins are those of the match: throws, time and result (the time band is the
    // one the results used, between the extremes).
    int low = GameController::matchCoins(won ? 1 : 0, throws, 1e9, 0);
    int high = GameController::matchCoins(won ? 1 : 0, throws, 0, 0);
    EXPECT_GE(d.storedCoins, low) << seed;
    EXPECT_LE(d.storedCoins, high) << seed;
  }
  EXPECT_GE(wins, 5);
  EXPECT_GE(enemyHurt, 5);
  EXPECT_GE(playerHurt + enemyHurt, 5);
}

TEST(BotDuel, TheNovicePlaysWholeDuelsTellingEveryMissAndTheSameSeedTheSameWay) {
  int misses = 0;
  for (uint64_t seed : {1, 2, 3}) {
    HeadlessDuel d = HeadlessDuel::playNovice(
        seed,
        std::filesystem::temp_directory_path() /
            ("fletch-novice-" + std::to_string(::getpid()) + "-" + std::to_string(seed)),
        int(seed % 4));
    ASSERT_EQ(d.exitCode, 0) << seed;
    ASSERT_EQ(count(d.log, "Game Is Finished"), 1) << seed;
    // A throw is told at most once, as "Missed: short by N m" or "Missed: long by N m".
    int told = count(d.log, "Missed: ");
    EXPECT_LE(told, count(d.log, "shootPower: ")) << seed;
    for (const auto& l : d.log) {
      if (l.rfind("Missed: ", 0) == 0) {
        EXPECT_TRUE(NoviceAim::toldMiss(l.substr(8))) << l;
      }
    }
    misses += told;
    if (seed == 1) {
      HeadlessDuel again =
          HeadlessDuel::playNovice(seed,
                                   std::filesystem::temp_directory_path() /
                                       ("fletch-novice-again-" + std::to_string(::getpid())),
                                   1);
      EXPECT_EQ(again.log, d.log);
    }
  }
  EXPECT_GT(misses, 0);
}

// The turns of a duel lost to their archer, from its log: each round is one archer's turn
// (odd rounds the player's), and a turn that passes with no throw of its archer is lost.
int lostTurns(const std::vector<std::string>& log) {
  int lost = 0, round = 0;
  bool thrown = true;
  for (const auto& l : log) {
    if (l.rfind("Round: ", 0) == 0) {
      lost += !thrown;
      round = std::stoi(l.substr(7));
      thrown = false;
    }
    if (round % 2 == 1 && l.rfind("shootPower: ", 0) == 0) thrown = true;
    if (round % 2 == 0 && l == "Enemy Fired!") thrown = true;
  }
  return lost;
}

TEST(BotDuel, NoTurnPassesWithoutAThrowOfItsArcher) {
  // Seed 4 at easy is a duel in which a rival's bomb stuck in the player once waited for the
  // player's next press, which set it off and handed turn after turn back to the rival.
  const std::pair<uint64_t, int> duels[] = {{4, 0}, {5, 1}, {6, 2}, {7, 3}};
  for (auto [seed, level] : duels) {
    HeadlessDuel d = HeadlessDuel::playNovice(
        seed,
        std::filesystem::temp_directory_path() /
            ("fletch-lost-" + std::to_string(::getpid()) + "-" + std::to_string(seed)),
        level);
    ASSERT_EQ(d.exitCode, 0) << seed;
    ASSERT_EQ(count(d.log, "Game Is Finished"), 1) << seed;
    EXPECT_GE(count(d.log, "Round: "), 2) << seed;
    EXPECT_EQ(lostTurns(d.log), 0) << "seed " << seed << " at level " << level;
  }
}

TEST(BotDuel, TheSameSeedPlaysTheSameDuelLineForLine) {
  HeadlessDuel a = playDuel(11), b = playDuel(11), c = playDuel(12);
  EXPECT_EQ(a.log, b.log);
  EXPECT_NE(a.log, c.log);
}

}  // namespace
}  // namespace fletch
