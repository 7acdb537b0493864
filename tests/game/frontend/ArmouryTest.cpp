// The armoury: what the store's weapon keys mean, buying, equipping, and the way in and out.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/archers/PlayerArsenal.h"
#include "game/frontend/ArmouryController.h"
#include "game/match/GameNames.h"
#include "game/projectiles/WeaponTable.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsFile.h"
#include "tests/support/HeldLock.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

using Kind = WeaponTable::Kind;

// The result of find is dereferenced without a check, so kind must have a row in the table.
const WeaponTable::Row& rowOf(Kind kind) {
  return *WeaponTable::find(kind);
}

// The store packs the owned weapons into one integer, with each kind's number as its bit position.
// The axe is kind 3, so owning it is 1 << 3 = 8, and adding the bomb, kind 4, makes 8 | 16 = 24.
int bitOf(Kind kind) {
  return 1 << int(kind);
}

// Loads the armoury over a store holding these values (a negative one leaves its key absent).
void openArmoury(TestEngine& t, int coins, int unlocked = -1, int equipped = -1) {
  // The values must be in the store before the scene loads, so that the screen starts from them.
  // An absent key is a case of its own here: tests that leave equipped out can later check that no
  // choice was ever written.
  t->prefs().setInt(keys::PlayerCoins, coins);
  if (unlocked >= 0) t->prefs().setInt(keys::UnlockedWeapons, unlocked);
  if (equipped >= 0) t->prefs().setInt(keys::EquippedWeapon, equipped);
  t.load(scenes::Armoury);
}

// A row's object is found by the weapon's label in the table, so a label and its object's name
// must change together.
GameObject& rowObject(TestEngine& t, Kind kind) {
  return t.object(std::string("Row-") + rowOf(kind).label);
}

std::string rowText(TestEngine& t, Kind kind, const char* part) {
  GameObject* o = rowObject(t, kind).findChild(part);
  EXPECT_NE(o, nullptr) << part;
  if (!o) return "";
  // The action is a button that carries its text on a child, while the other parts are labels
  // themselves. A missing part has already failed the expectation above and reads as empty text,
  // so the test goes on instead of crashing.
  if (std::string(part) == "Action") o = o->findChild("Label");
  return o->need<TextLabel>().text();
}

// Presses and lets go on the row's action button, then lets its pulse end.
void pressAction(TestEngine& t, Kind kind) {
  // The place is taken once, before the press, so that the release lands on the same point
  // whatever the button does in between.
  glm::vec3 at = rowObject(t, kind).findChild("Action")->transform().position();
  t.press(at);
  t.step();
  t.release(at);
  t.step();
  t.stepSeconds(0.3);
}

// The value under `key` in the store's file now, as another game would read it (0 when absent).
int onDisk(const std::filesystem::path& dir, const char* key) {
  std::string problem;
  // A fresh reader goes to the file itself and not to the running engine's values, so it sees just
  // what has been saved. A result of 0 does not tell an absent key from a stored zero.
  auto values = PrefsFile(dir).read(&problem);
  EXPECT_TRUE(problem.empty()) << problem;
  if (!values || !values->count(key)) return 0;
  return values->at(key);
}

ArmouryController& armoury(TestEngine& t) {
  return t.object("Armoury").need<ArmouryController>();
}

TEST(Arsenal, TheArrowIsAlwaysOwnedAndAnyOtherChoiceMustBeOwnedAndInRange) {
  struct Case {
    int unlocked;  // -1: absent
    int equipped;  // -1: absent
    Kind expected;
  } cases[] = {
      {-1, -1, Kind::Arrow},                // a new player
      {0, 3, Kind::Arrow},                  // the axe chosen but not owned
      {bitOf(Kind::Axe), 3, Kind::Axe},     // owned and chosen
      {bitOf(Kind::Axe), 7, Kind::Arrow},   // no such kind
      {bitOf(Kind::Axe), -2, Kind::Arrow},  // no such kind
      {-1, 0, Kind::Arrow},                 // the arrow, with no bits at all
      {bitOf(Kind::Sword) | bitOf(Kind::Bomb), 4, Kind::Bomb},
  };
  for (const auto& c : cases) {
    TestEngine t;
    if (c.unlocked >= 0) t->prefs().setInt(keys::UnlockedWeapons, c.unlocked);
    // This compares with -1, not with zero as openArmoury does, because the case of -2 has to
    // reach the store as a bad value.
    if (c.equipped != -1) t->prefs().setInt(keys::EquippedWeapon, c.equipped);
    EXPECT_EQ(PlayerArsenal::equipped(t->prefs()).kind, c.expected)
        << c.unlocked << " " << c.equipped;
  }
  TestEngine t;
  // The arrow's bit means nothing: it is owned with the bit clear.
  t->prefs().setInt(keys::UnlockedWeapons, 0);
  EXPECT_TRUE(PlayerArsenal::owns(t->prefs(), rowOf(Kind::Arrow)));
  EXPECT_FALSE(PlayerArsenal::owns(t->prefs(), rowOf(Kind::Grenade)));
  // A refused equip must also leave the store untouched, so the key is still absent afterwards.
  EXPECT_FALSE(PlayerArsenal::equip(t->prefs(), rowOf(Kind::Grenade)));
  EXPECT_FALSE(t->prefs().hasKey(keys::EquippedWeapon));
}

TEST(Armoury, ListsEveryWeaponWithItsDamageAndPriceAndWhatThePlayerOwns) {
  TestEngine t;
  openArmoury(t, 100, bitOf(Kind::Axe), int(Kind::Axe));
  EXPECT_EQ(labelText(t, "Count"), "100");
  for (const auto& row : WeaponTable::rows()) {
    EXPECT_EQ(rowText(t, row.kind, "Name"), row.label);
    // Just the beginning is compared, so the label may say more after the number.
    EXPECT_TRUE(
        rowText(t, row.kind, "Damage").starts_with("DAMAGE " + std::to_string(row.damage())))
        << row.label;
  }
  // The arrow is free and owned without its bit, yet it offers EQUIP here because the axe is the
  // current choice. The three weapons checked below cover the three button states: owned, equipped
  // and not yet bought.
  EXPECT_EQ(rowText(t, Kind::Arrow, "Price"), "FREE");
  EXPECT_EQ(rowText(t, Kind::Arrow, "Action"), "EQUIP");
  EXPECT_EQ(rowText(t, Kind::Axe, "Price"), "OWNED");
  EXPECT_EQ(rowText(t, Kind::Axe, "Action"), "EQUIPPED");
  EXPECT_EQ(rowText(t, Kind::Sword, "Price"), std::to_string(rowOf(Kind::Sword).price));
  EXPECT_EQ(rowText(t, Kind::Sword, "Action"), "BUY");
  EXPECT_EQ(errorLines(t), 0);
}

TEST(Armoury, BuyPaysOnlyWhenTheCoinsCoverThePriceAndSaysWhyNot) {
  // Taken from the table so that the cases stay on the boundary when the price changes: one coin
  // less is refused, and the exact price is accepted and leaves 0.
  const int price = rowOf(Kind::Grenade).price;
  struct Case {
    int coins;
    bool bought;
    const char* says;
  } cases[] = {{price - 1, false, "Not enough coins"},
               {price, true, "GRENADE bought"},
               {price + 250, true, "GRENADE bought"},
               {0, false, "Not enough coins"}};
  for (const auto& c : cases) {
    TestEngine t;
    // The axe is owned beforehand to show that a purchase adds its bit to those already set and
    // does not replace them.
    openArmoury(t, c.coins, bitOf(Kind::Axe));
    pressAction(t, Kind::Grenade);
    Prefs& prefs = t->prefs();
    EXPECT_EQ(prefs.getInt(keys::PlayerCoins), c.bought ? c.coins - price : c.coins) << c.coins;
    EXPECT_EQ(prefs.getInt(keys::UnlockedWeapons),
              bitOf(Kind::Axe) | (c.bought ? bitOf(Kind::Grenade) : 0))
        << c.coins;
    EXPECT_NE(armoury(t).status().find(c.says), std::string::npos) << armoury(t).status();
    EXPECT_EQ(labelText(t, "Count"), std::to_string(prefs.getInt(keys::PlayerCoins)));
    EXPECT_EQ(rowText(t, Kind::Grenade, "Action"), c.bought ? "EQUIP" : "BUY");
    // Buying is not equipping.
    EXPECT_FALSE(prefs.hasKey(keys::EquippedWeapon));
  }
}

TEST(Armoury, AnOwnedWeaponIsEquippedNotBoughtAgainAndStaysEquippedAcrossRuns) {
  auto dir = std::filesystem::temp_directory_path() / "fletch-armoury-equip-test";
  // Clears what an interrupted earlier run may have left, since this test depends on what the
  // store holds from one engine to the next.
  std::filesystem::remove_all(dir);
  {
    // Each engine lives in its own block, so it is gone before the next one opens the same
    // directory, as with separate runs of the game.
    TestEngine t(1, dir);
    openArmoury(t, 5000, bitOf(Kind::Sword));
    pressAction(t, Kind::Sword);
    EXPECT_EQ(t->prefs().getInt(keys::PlayerCoins), 5000);
    EXPECT_EQ(t->prefs().getInt(keys::UnlockedWeapons), bitOf(Kind::Sword));
    EXPECT_EQ(t->prefs().getInt(keys::EquippedWeapon), int(Kind::Sword));
    EXPECT_EQ(rowText(t, Kind::Sword, "Action"), "EQUIPPED");
    EXPECT_EQ(rowText(t, Kind::Arrow, "Action"), "EQUIP");
  }
  {
    // The next run throws the sword in its duels, and the bird hunt keeps its arrow.
    TestEngine t(1, dir);
    loadWithMode(t, scenes::Game, 1);
    EXPECT_EQ(playerArcher(t).arrow.path(), rowOf(Kind::Sword).playerTemplate);
    // The sword is still the stored choice at this point, so the arrow comes from the hunt's own
    // rule and not from a changed store.
    loadWithMode(t, scenes::BirdHunt, 2);
    EXPECT_EQ(playerArcher(t).arrow.path(), rowOf(Kind::Arrow).playerTemplate);
  }
  {
    // Back to the arrow, which needs no bit.
    TestEngine t(1, dir);
    // Loaded directly, because openArmoury would write the coins again and this run should start
    // from the store the earlier ones left.
    t.load(scenes::Armoury);
    pressAction(t, Kind::Arrow);
    EXPECT_EQ(t->prefs().getInt(keys::EquippedWeapon), int(Kind::Arrow));
  }
  std::filesystem::remove_all(dir);
}

TEST(Armoury, TheRivalKeepsARandomWeaponWhateverThePlayerEquips) {
  std::set<std::string> seen;
  // Fixed seeds make the draw repeatable. The set keeps distinct templates, so twelve duels must
  // give the rival at least three different weapons.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    TestEngine t(seed);
    t->prefs().setInt(keys::UnlockedWeapons, bitOf(Kind::Bomb));
    t->prefs().setInt(keys::EquippedWeapon, int(Kind::Bomb));
    loadWithMode(t, scenes::Game, 1);
    EXPECT_EQ(playerArcher(t).arrow.path(), rowOf(Kind::Bomb).playerTemplate);
    seen.insert(enemyArcher(t).arrow.path());
  }
  EXPECT_GE(seen.size(), 3u);
  for (const auto& path : seen) EXPECT_TRUE(path.starts_with("templates/rival/")) << path;
}

TEST(Armoury, TheMenuOpensItAndBackEscapeAndTheBackKeyReturn) {
  TestEngine t;
  t.load(scenes::Menu);
  t.tap(names::ButtonArmoury);
  // Going to the armoury is not a choice of game, so no mode may be stored on the way.
  EXPECT_FALSE(t->prefs().hasKey(keys::GAMEMODE));
  t.stepSeconds(0.4);
  EXPECT_EQ(t.scene().name(), scenes::Armoury);
  t.stepSeconds(0.2);
  t.tap(names::ButtonBack);
  t.step();
  EXPECT_EQ(t.scene().name(), scenes::Menu);
  // Escape is also the phone's Back button.
  t.load(scenes::Armoury);
  t.pressKey(Key::Escape);
  t.step();
  EXPECT_EQ(t.scene().name(), scenes::Menu);
  EXPECT_EQ(errorLines(t), 0);
}

TEST(Armoury, WhileAnotherGameHoldsTheStoreTheScreenSaysItIsSavingThenBuys) {
  TestEngine t;
  openArmoury(t, 1000);
  const int price = rowOf(Kind::Axe).price;
  {
    // Stands in for another game holding the store. The lock goes at the end of this block, which
    // lets the pending purchase finish.
    HeldLock lock(t.dataDir());
    pressAction(t, Kind::Axe);
    EXPECT_NE(armoury(t).status().find("Saving"), std::string::npos) << armoury(t).status();
    // Not owned, nor to be equipped, until the store has it.
    EXPECT_EQ(rowText(t, Kind::Axe, "Action"), "SAVING");
    // The row is neither for sale nor owned while its purchase is pending, so this press must not
    // equip the axe.
    pressAction(t, Kind::Axe);
    EXPECT_FALSE(t->prefs().hasKey(keys::EquippedWeapon));
    // A second BUY waits for the first.
    pressAction(t, Kind::Grenade);
    EXPECT_NE(armoury(t).status().find("Saving"), std::string::npos) << armoury(t).status();
    EXPECT_EQ(onDisk(t.dataDir(), keys::PlayerCoins), 1000);
  }
  // No further press is made: the waiting purchase completes by itself once the lock is free.
  t.step(2);
  EXPECT_NE(armoury(t).status().find("AXE bought"), std::string::npos) << armoury(t).status();
  EXPECT_EQ(onDisk(t.dataDir(), keys::PlayerCoins), 1000 - price);
  // Exactly the axe's bit, and above exactly its price: the grenade pressed during the wait was
  // neither bought nor paid for.
  EXPECT_EQ(onDisk(t.dataDir(), keys::UnlockedWeapons), bitOf(Kind::Axe));
  EXPECT_EQ(labelText(t, "Count"), std::to_string(1000 - price));
  EXPECT_EQ(rowText(t, Kind::Axe, "Action"), "EQUIP");
}

TEST(Armoury, TheStoreOnDiskDecidesAPurchaseThatAnotherGameOvertook) {
  struct Case {
    const char* what;
    int otherCoins;     // what the other game leaves on disk
    int otherUnlocked;  // and its weapons
    const char* says;
  } cases[] = {
      {"the other game spent the coins", 100, 0, "Not enough coins"},
      {"the other game bought the sword", 900, bitOf(Kind::Sword), "own the SWORD already"}};
  for (const auto& c : cases) {
    TestEngine t;
    // This engine has seen 2000 coins and no weapons, so its row offers BUY even after the store
    // changes beneath it.
    openArmoury(t, 2000, 0);
    EXPECT_EQ(rowText(t, Kind::Sword, "Action"), "BUY");
    {
      // The second store has its own log, which keeps its lines out of the engine's, and it is
      // closed before the button is pressed.
      Log otherLog;
      Prefs other(t.dataDir(), otherLog);
      other.setInt(keys::PlayerCoins, c.otherCoins);
      other.setInt(keys::UnlockedWeapons, c.otherUnlocked);
    }
    // The purchase must be judged by the values on disk. In the first case 100 coins do not cover
    // the price although the screen started with 2000; in the second the sword's bit is already
    // set, so the 900 coins must stay whole.
    pressAction(t, Kind::Sword);
    EXPECT_NE(armoury(t).status().find(c.says), std::string::npos)
        << c.what << ": " << armoury(t).status();
    // Nothing changed on disk.
    EXPECT_EQ(onDisk(t.dataDir(), keys::PlayerCoins), c.otherCoins) << c.what;
    EXPECT_EQ(onDisk(t.dataDir(), keys::UnlockedWeapons), c.otherUnlocked) << c.what;
  }
}

}  // namespace
}  // namespace fletch::test
