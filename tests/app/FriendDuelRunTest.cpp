// Seeded duels between two players played to the end by the computer player, which plays both
// sides through the same press and drag as a person: both archers throw in turn, the results
// name the winner, and no coins are paid.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "app/App.h"
#include "app/bot/AutoPlayer.h"
#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/match/GameNames.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {
namespace {

TEST(FriendDuelRun, BothSidesThrowInTurnTheWinnerIsNamedAndNoCoinsArePaid) {
  for (uint64_t seed : {1, 2, 3}) {
    auto dir = std::filesystem::temp_directory_path() /
               ("fletch-friends-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    AppOptions o;
    o.headless = true;
    o.fast = true;
    o.autoplay = true;
    o.oneMatch = true;
    o.seconds = 900;
    o.ads = AdsMode::Off;
    o.scene = scenes::Game;
    o.seed = seed;
    o.dataDir = dir;
    std::ostringstream errors;
    App app(o, errors);
    app.setEchoLog(false);
    app.onEngineReady([](Engine& e) { e.prefs().setInt(keys::GAMEMODE, 3); });
    AutoPlayer bot(seed, true);
    std::set<std::string> cues;
    app.setDriver([&](Engine& e) {
      if (GameObject* hud = e.scene().find("HUD"))
        if (GameObject* cue = hud->findChild("TurnCue/Text"))
          if (cue->activeInHierarchy() && !cue->need<TextLabel>().text().empty())
            cues.insert(cue->need<TextLabel>().text());
      return bot.beforeFrame(e);
    });
    ASSERT_EQ(app.run(), 0) << seed;
    Engine& e = *app.engine();
    std::vector<std::string> log = e.log().infoLines();
    int left = 0, right = 0, finished = 0;
    bool leftDead = false, rightDead = false;
    std::string lastThrow;
    for (const auto& l : log) {
      bool isLeft = l.starts_with("shootPower: "),
           isRight = l.starts_with("Right archer shootPower: ");
      // Turns alternate: never two throws of one side in a row.
      if (isLeft || isRight) {
        EXPECT_NE(lastThrow, isLeft ? "left" : "right") << seed;
        lastThrow = isLeft ? "left" : "right";
      }
      left += isLeft;
      right += isRight;
      finished += l == "Game Is Finished";
      leftDead |= l == "Player is dead...";
      rightDead |= l == "Enemy is dead...";
    }
    EXPECT_EQ(finished, 1) << seed;
    EXPECT_GE(left, 1) << seed;
    EXPECT_GE(right, 1) << seed;
    EXPECT_FALSE(e.log().contains("Enemy Fired!")) << "no computer throws for the right archer";
    GameObject* over = e.scene().find("GameOver");
    ASSERT_TRUE(over);
    std::string headline = over->findChild("Headline")->need<TextLabel>().text();
    EXPECT_EQ(headline, rightDead ? "Left archer wins!" : "Right archer wins!") << seed;
    EXPECT_TRUE(rightDead || leftDead) << seed;
    EXPECT_EQ(e.prefs().getInt(keys::PlayerCoins, 0), 0) << "a duel between friends pays nothing";
    EXPECT_FALSE(over->findChild("CoinRow")->activeSelf());
    // Both start with the player's health of the normal level, and neither steps back.
    auto& pc = e.scene().findWithTag(tags::Player)->need<PlayerController>();
    auto& ec = e.scene().findWithTag(tags::enemy)->need<EnemyController>();
    EXPECT_EQ(ec.enemyHealth, pc.playerHealth);
    EXPECT_FALSE(ec.moveAfterEachHit);
    EXPECT_TRUE(cues.count("Left archer's turn")) << seed;
    EXPECT_TRUE(cues.count("Right archer's turn")) << seed;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace fletch
