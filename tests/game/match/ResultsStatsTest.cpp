// The figures on the results panel: throws, hits, accuracy and the best hit of a duel; throws,
// accuracy and "NEW BEST" of a hunt.
#include <gtest/gtest.h>

#include "game/match/MatchTally.h"
#include "game/match/ResultsStats.h"
#include "game/projectiles/WeaponTable.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

TEST(ResultsStats, AccuracyInWholePercentAndTheZonesInTheirOrder) {
  struct Case {
    int hits, throws, percent;
  } cases[] = {{2, 3, 67}, {1, 3, 33}, {0, 0, 0}, {0, 5, 0}, {5, 5, 100}, {7, 5, 100}, {1, 8, 13}};
  for (const auto& c : cases)
    EXPECT_EQ(MatchTally::accuracy(c.hits, c.throws), c.percent) << c.hits << "/" << c.throws;
  using Zone = MatchTally::Zone;
  EXPECT_GT(Zone::head, Zone::body);
  EXPECT_GT(Zone::body, Zone::leg);
  EXPECT_GT(Zone::leg, Zone::blast);
  EXPECT_EQ(MatchTally::rivalZone("enemyHead"), Zone::head);
  EXPECT_EQ(MatchTally::rivalZone("enemyLeg"), Zone::leg);
  EXPECT_EQ(MatchTally::rivalZone("playerHead"), Zone::none) << "his own side is no hit";
  EXPECT_STREQ(MatchTally::zoneName(Zone::none), "-");
}

TEST(ResultsStats, SayWhatTheCoinsAreForNext) {
  const WeaponTable::Row& axe = *WeaponTable::find(WeaponTable::Kind::Axe);
  EXPECT_EQ(ResultsStats::nextWeaponText(axe.price - 175, &axe), "175 more for the AXE");
  EXPECT_EQ(ResultsStats::nextWeaponText(0, &axe), std::to_string(axe.price) + " more for the AXE");
  EXPECT_EQ(ResultsStats::nextWeaponText(axe.price, &axe),
            "Enough for the AXE: buy it in the ARMOURY");
  EXPECT_EQ(ResultsStats::nextWeaponText(5000, nullptr), ResultsStats::kAllOwnedText);

  // The cheapest weapon not owned yet, by the total stored after the match's coins.
  struct Case {
    int coinsBefore;
    int owned;  // bits of "UnlockedWeapons"
    std::string expected;
  };
  auto bit = [](WeaponTable::Kind k) { return 1 << int(k); };
  const WeaponTable::Row& grenade = *WeaponTable::find(WeaponTable::Kind::Grenade);
  const Case cases[] = {
      {0, 0, "AXE"},
      {0, bit(WeaponTable::Kind::Axe), "GRENADE"},
      {grenade.price * 2, bit(WeaponTable::Kind::Axe), "Enough for the GRENADE"},
      {0, 0x1f, ResultsStats::kAllOwnedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TestEngine t;
    t->prefs().setInt("PlayerCoins", c.coinsBefore);
    t->prefs().setInt("UnlockedWeapons", c.owned);
    startDuel(t, 20);
    // A quick loss pays 400, less than any weapon costs.
    playerArcher(t).playerCurrentHealth = 0;
    t.stepSeconds(1.2);
    ASSERT_TRUE(t.object("GameOver").activeSelf());
    const std::string line = labelText(t, "NextWeapon");
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    if (c.expected == "AXE") {
      int total = t->prefs().getInt("PlayerCoins");
      ASSERT_LT(total, axe.price);
      EXPECT_EQ(line, std::to_string(axe.price - total) + " more for the AXE");
    }
  }
}

// Throws the player's arrow flat at `target` (a zone of the rival, or empty ground) as the
// archer would: counted, and handed to the camera.
void throwAt(TestEngine& t, glm::vec3 target) {
  Ref<GameObject> p = &throwWeapon(t, "arrow", 0, target + glm::vec3(-3, 0, 0), glm::vec3(0));
  p->need<Rigidbody>().setUseGravity(false);
  GameController::playerArrowShot += 1;
  cameraDirector(t).targetToFollow = p;
  t.step();
  ASSERT_TRUE(p);
  p->need<Rigidbody>().setVelocity({15, 0, 0});
  t.stepSeconds(0.6);
}

TEST(ResultsStats, ADuelShowsItsThrowsHitsAccuracyAndBestHit) {
  struct Case {
    std::vector<std::string> targets;  // zones of the rival, or "" for a miss
    const char *hits, *accuracy, *best;
  } cases[] = {{{"Legs", "Head", "", "Body"}, "3", "75%", "Head"},
               {{"Legs", ""}, "1", "50%", "Leg"},
               {{"", ""}, "0", "0%", "-"}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    for (const std::string& zone : c.targets) {
      glm::vec3 at = zone.empty() ? glm::vec3(10, -3.5f, 0)
                                  : t.object("Enemy").findChild(zone)->transform().position();
      throwAt(t, at);
    }
    enemyArcher(t).enemyCurrentHealth = 0;
    t.stepSeconds(1.2);
    ASSERT_TRUE(t.object("GameOver").activeSelf());
    EXPECT_EQ(labelText(t, "Throws"), std::to_string(c.targets.size()));
    EXPECT_EQ(labelText(t, "RivalHits"), c.hits);
    EXPECT_EQ(labelText(t, "Accuracy"), c.accuracy);
    EXPECT_EQ(labelText(t, "BestHit"), c.best);
    EXPECT_TRUE(t.object("DuelRows").activeSelf());
    EXPECT_FALSE(t.object("NewBest").activeSelf());
    // The headline and the coins are there as ever.
    EXPECT_EQ(labelText(t, "Headline"), "You have Won !");
    EXPECT_NE(labelText(t, "Earned"), "0");
  }
}

// The player's throw of `weapon` from `from`, counted and handed to the camera as the archer
// does; with `gravity` off it flies straight.
Ref<GameObject> playerThrow(TestEngine& t, const std::string& weapon, glm::vec3 from,
                            glm::vec3 velocity, bool gravity) {
  Ref<GameObject> p = &throwWeapon(t, weapon, 0, from, gravity ? velocity : glm::vec3(0));
  p->need<Rigidbody>().setUseGravity(gravity);
  GameController::playerArrowShot += 1;
  GameController::isArrowInScene = true;
  cameraDirector(t).targetToFollow = p;
  t.step();
  if (!gravity) p->need<Rigidbody>().setVelocity(velocity);
  return p;
}

// Every way a throw of the player's can hurt the rival counts as its hit, with what it struck;
// a blast the rival did not feel counts for nothing.
TEST(ResultsStats, AThrowCountsAsAHitWhenTheRivalTookItsStrikeOrItsBlast) {
  enum class How {
    strike,       // flies into a zone of the rival
    strikePress,  // into the rival, then a press while it is stuck there
    ground,       // comes down on the ground, nobody presses
    groundPress,  // comes down on the ground, then a press while it lies there
    airPress,     // a press while it is in the air
  };
  struct Case {
    const char* weapon;
    How how;
    const char* zone;  // the rival's zone it flies into, or where it comes down or hangs
    int loss;          // what the rival takes
    int hits;
    MatchTally::Zone best;
  };
  using Z = MatchTally::Zone;
  const Case cases[] = {
      {"arrow", How::strike, "Body", 25, 1, Z::body},
      {"axe", How::strike, "Head", 30, 1, Z::head},
      {"sword", How::strike, "Legs", 50, 1, Z::leg},
      {"grenade", How::strike, "Body", 35, 1, Z::body},
      // A bomb goes off where it strikes: its blast adds to its hit, and a later press finds
      // nothing left to set off.
      {"bomb", How::strike, "Body", 60, 1, Z::body},
      {"bomb", How::strikePress, "Head", 60, 1, Z::head},
      {"arrow", How::ground, "near", 0, 0, Z::none},
      {"grenade", How::groundPress, "near", 0, 0, Z::none},
      {"bomb", How::ground, "near", 40, 1, Z::blast},
      {"bomb", How::ground, "far", 0, 0, Z::none},
      {"bomb", How::groundPress, "near", 40, 1, Z::blast},
      {"bomb", How::groundPress, "far", 0, 0, Z::none},
      {"bomb", How::airPress, "near", 40, 1, Z::blast},
      {"bomb", How::airPress, "far", 0, 0, Z::none},
  };
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    GameObject& rival = t.object("Enemy");
    glm::vec3 at = rival.transform().position();
    const bool near = std::string(c.zone) == "near";
    Ref<GameObject> p;
    if (c.how == How::strike || c.how == How::strikePress) {
      glm::vec3 zone = rival.findChild(c.zone)->transform().position();
      p = playerThrow(t, c.weapon, zone + glm::vec3(-3, 0.2f, 0), {12, 0, 0}, false);
    } else if (c.how == How::airPress) {
      p = playerThrow(t, c.weapon, at + (near ? glm::vec3(-1.5f, 2, 0) : glm::vec3(-6, 4, 0)),
                      glm::vec3(0), false);
    } else {
      // Dropped onto the ground two units or eight short of the rival.
      p = playerThrow(t, c.weapon, {at.x - (near ? 2.0f : 8.0f), -1, 0}, {0, -9, 0}, true);
    }
    std::string what = std::string(c.weapon) + " " + std::to_string(int(c.how)) + " " + c.zone;
    // Until it is down (or, in the air, for a moment), then the press in the next frame.
    for (int i = 0; i < 120 && p && !p->need<MainLauncherController>().stopUpdate; ++i) {
      t.step();
      if (c.how == How::airPress && i == 3) break;
    }
    ASSERT_TRUE(p) << what;
    if (c.how == How::strikePress || c.how == How::groundPress || c.how == How::airPress) {
      t->input().pressMouse({10, 10});
      t.step();
      t->input().releaseMouse({10, 10});
    }
    t.stepSeconds(0.3);
    auto& tally = t.object("MatchTally").need<MatchTally>();
    EXPECT_EQ(100 - enemyArcher(t).enemyCurrentHealth, c.loss) << what;
    EXPECT_EQ(tally.throws(), 1) << what;
    EXPECT_EQ(tally.hits(), c.hits) << what;
    EXPECT_EQ(tally.bestHit(), c.best) << what;
  }
}

TEST(ResultsStats, AHuntShowsThrowsAccuracyAndNewBestOnlyWhenTheBestWasBeaten) {
  struct Case {
    int stored;  // -1: no best stored yet
    int birds, throws;
    bool newBest;
    const char* accuracy;
  } cases[] = {{5, 6, 8, true, "75%"},
               {5, 5, 8, false, "63%"},
               {-1, 0, 0, false, "0%"},
               {-1, 1, 4, true, "25%"}};
  for (const auto& c : cases) {
    TestEngine t;
    if (c.stored >= 0) t->prefs().setInt("BirdHuntBestScore", c.stored);
    loadWithMode(t, "BirdHunt", 2);
    GameController::birdsHit = c.birds;
    GameController::playerArrowShot = c.throws;
    GameController::gameTimer = 0.5f;
    t.stepSeconds(1.6);
    ASSERT_TRUE(t.object("GameOver").activeSelf());
    EXPECT_EQ(labelText(t, "Throws"), std::to_string(c.throws));
    EXPECT_EQ(labelText(t, "Accuracy"), c.accuracy);
    EXPECT_EQ(labelText(t, "Hits"), std::to_string(c.birds));
    EXPECT_FALSE(t.object("DuelRows").activeSelf());
    GameObject& badge = t.object("NewBest");
    EXPECT_EQ(badge.activeSelf(), c.newBest) << c.stored << " then " << c.birds;
    if (c.newBest) {
      EXPECT_EQ(badge.need<TextLabel>().text(), ResultsStats::kNewBestText);
    }
  }
}

}  // namespace
}  // namespace fletch::test
