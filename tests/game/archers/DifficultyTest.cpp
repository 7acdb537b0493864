// The duel's difficulty: the stored choice, and what each archer takes from it when the scene
// is created (the rival's skill, both healths, the rival's step back).
#include <gtest/gtest.h>

#include "game/archers/Difficulty.h"
#include "game/projectiles/WeaponTable.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

using Level = EnemyController::enemySkillLevels;

// Both archers with a value per level that differs at every level and from the defaults.
const char* kArchers = R"({"objects": [
  {"template": "templates/archer_player.json", "name": "Player", "position": [0, -4, 0],
   "set": {"PlayerController": {"playerHealthPerLevel": [110, 120, 130, 140]}}},
  {"template": "templates/archer_enemy.json", "name": "Enemy", "position": [30, -4, 0],
   "set": {"EnemyController": {"enemyHealthPerLevel": [60, 70, 80, 90],
                               "moveAfterEachHitPerLevel": [false, true, false, true]}}}
]})";

// Each case is one stored number and the level it must give. Only 0 to 3 name a level, so 4, -1
// and 1 << 30 all fall back to easy, as does a choice never stored.
TEST(Difficulty, TheStoredChoiceReadsAsItsLevelAndAnythingElseAsEasy) {
  struct Case {
    std::optional<int> stored;
    Level level;
  } cases[] = {
      {std::nullopt, Level::easy}, {0, Level::easy}, {1, Level::normal}, {2, Level::hard},
      {3, Level::Robinhood},       {4, Level::easy}, {-1, Level::easy},  {1 << 30, Level::easy}};
  for (const auto& c : cases) {
    TestEngine t;
    // The empty case skips the write, so the key stays absent rather than holding a 0 that would
    // also read as easy.
    if (c.stored) t->prefs().setInt("EnemySkill", *c.stored);
    // The -99 is only for the failure message: it tells the unset case apart from the stored -1.
    EXPECT_EQ(Difficulty::stored(), c.level) << c.stored.value_or(-99);
    // The rival takes the same level, and its aim error with it, in its creation step.
    loadWithMode(t, "Game", 1);
    ASSERT_EQ(t->lastLoadError(), "");
    // Indexed by the level's number, so the order must follow the enum: hard is 2 and expects 0.4,
    // Robinhood is 3 and expects no error at all.
    const float errors[] = {1.5f, 0.7f, 0.4f, 0.0f};
    EXPECT_EQ(enemyArcher(t).enemySkill, c.level) << c.stored.value_or(-99);
    EXPECT_FLOAT_EQ(enemyArcher(t).shootAngleError, errors[int(c.level)]);
    // The HUD names it.
    EXPECT_EQ(labelText(t, "Level"), Difficulty::label(c.level));
  }
}

// Hits to bring down an archer of `health` with direct hits of `hit`.
int hitsFor(int health, int hit) {
  return (health + hit - 1) / hit;
}

// Every weapon the armoury sells changes a duel: at every level, against the rival's health as
// the duel scene ships it, each needs fewer direct hits than the free arrow and no more than
// any cheaper one (a bomb goes off where it strikes, so its blast adds to its hit).
TEST(Difficulty, AtEveryLevelEachWeaponSoldNeedsFewerHitsThanTheArrowAndNoMoreThanACheaperOne) {
  for (int level = 0; level < Difficulty::kLevels; ++level) {
    TestEngine t;
    t->prefs().setInt("EnemySkill", level);
    t->prefs().setInt("GAMEMODE", 1);
    t.load("Game");
    ASSERT_EQ(t->lastLoadError(), "");
    const int health = enemyArcher(t).enemyHealth;
    const int arrowHits = hitsFor(health, WeaponTable::freeWeapon().directHit());
    for (const auto& sold : WeaponTable::rows()) {
      if (sold.price == 0) continue;
      const int hits = hitsFor(health, sold.directHit());
      EXPECT_LT(hits, arrowHits) << sold.label << " at level " << level;
      for (const auto& cheaper : WeaponTable::rows())
        if (cheaper.price < sold.price) {
          EXPECT_LE(hits, hitsFor(health, cheaper.directHit()))
              << sold.label << " against " << cheaper.label << " at level " << level;
        }
    }
  }
}

TEST(Difficulty, TheMenuChoiceIsKeptAsTheLevelsNumber) {
  TestEngine t;
  Difficulty::store(Level::hard);
  // The fallback of -1 is no level's number, so a choice that was never written fails here instead
  // of passing as a level.
  EXPECT_EQ(t->prefs().getInt("EnemySkill", -1), 2);
  Difficulty::store(Level::Robinhood);
  EXPECT_EQ(Difficulty::stored(), Level::Robinhood);
}

TEST(Difficulty, EachLevelGivesBothArchersTheScenesHealthAndTheRivalItsStepBack) {
  for (int level = 0; level < Difficulty::kLevels; ++level) {
    TestEngine t;
    // Set before the load, because the archers read the choice while the scene is created.
    t->prefs().setInt("EnemySkill", level);
    t.loadJson("Levels", kArchers);
    ASSERT_EQ(t->lastLoadError(), "");
    PlayerController& player = playerArcher(t);
    EnemyController& enemy = enemyArcher(t);
    // The formula repeats the list in the scene: level 2 gives 110 + 20 = 130, its third entry.
    // The current health is checked as well, since it must start from the level's value and not
    // from the default.
    EXPECT_EQ(player.playerHealth, 110 + 10 * level);
    EXPECT_EQ(player.playerCurrentHealth, 110 + 10 * level);
    EXPECT_EQ(enemy.enemyHealth, 60 + 10 * level);
    EXPECT_EQ(enemy.enemyCurrentHealth, 60 + 10 * level);
    // The scene's list is false, true, false, true, so the odd levels step back.
    EXPECT_EQ(enemy.moveAfterEachHit, level % 2 == 1) << level;
    EXPECT_EQ(int(enemy.enemySkill), level);
  }
}

TEST(Difficulty, WithoutPerLevelValuesTheArchersKeepTheirOwn) {
  TestEngine t;
  // A level other than easy, so the last check shows that the rival still takes its skill from the
  // choice when the scene has no lists.
  t->prefs().setInt("EnemySkill", 2);
  t.loadJson("Plain", R"({"objects": [
    {"template": "templates/archer_player.json", "name": "Player",
     "set": {"PlayerController": {"playerHealth": 77}}},
    {"template": "templates/archer_enemy.json", "name": "Enemy",
     "set": {"EnemyController": {"enemyHealth": 66, "moveAfterEachHit": false}}}]})");
  ASSERT_EQ(t->lastLoadError(), "");
  EXPECT_EQ(playerArcher(t).playerCurrentHealth, 77);
  EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, 66);
  EXPECT_FALSE(enemyArcher(t).moveAfterEachHit);
  EXPECT_EQ(enemyArcher(t).enemySkill, Level::hard);
}

TEST(Difficulty, APerLevelListOfTheWrongLengthIsALoadErrorThatNamesIt) {
  // The last case has the right length but a number among the booleans; entries are counted from
  // 0, so the bad one is entry 1.
  struct Case {
    const char* set;
    const char* says;
  } cases[] = {
      {R"("PlayerController": {"playerHealthPerLevel": [100, 100, 100]})",
       "PlayerController.playerHealthPerLevel: expected an array of 4 values"},
      {R"("EnemyController": {"enemyHealthPerLevel": [1, 2, 3, 4, 5]})",
       "EnemyController.enemyHealthPerLevel: expected an array of 4 values"},
      {R"("EnemyController": {"moveAfterEachHitPerLevel": [true, 1, true, true]})",
       "EnemyController.moveAfterEachHitPerLevel: entry 1: expected true or false"},
  };
  for (const auto& c : cases) {
    TestEngine t;
    // The set must name a component its template has, so the template is picked by the text of the
    // case.
    std::string archer = std::string(c.set).find("Player") != std::string::npos
                             ? "templates/archer_player.json"
                             : "templates/archer_enemy.json";
    // Each case is a bare member, so the closing text ends the set, the object, the array and the
    // root in turn.
    t.loadJson("Broken", std::string(R"({"objects": [{"template": ")") + archer +
                             R"(", "name": "A", "set": {)" + c.set + "}}]}");
    EXPECT_NE(t->lastLoadError().find(c.says), std::string::npos) << t->lastLoadError();
    // Searching backwards from position 0 can match only at the start, so the message must open
    // with the scene's path and the place of the value in it.
    EXPECT_EQ(t->lastLoadError().rfind("scenes/Broken.json: /objects/0/set/", 0), 0u)
        << t->lastLoadError();
  }
}

}  // namespace
}  // namespace fletch::test
