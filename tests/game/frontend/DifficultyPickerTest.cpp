// The menu's difficulty row: which button is lit, and what a tap on one stores.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/archers/Difficulty.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

const char* kButtons[] = {"Easy", "Normal", "Hard", "Robinhood"};

// The one lit button of the row, or -1 when none or several are.
int litButton(TestEngine& t) {
  int lit = -1;
  for (int i = 0; i < 4; ++i) {
    if (t.object(kButtons[i]).need<SpriteRenderer>().material().color() != glm::vec4(1.0f))
      continue;
    if (lit >= 0) return -1;
    lit = i;
  }
  return lit;
}

TEST(DifficultyPicker, LightsTheStoredLevelAndEasyForAnyOtherValue) {
  struct Case {
    int stored;  // -1 leaves the key absent
    int lit;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {7, 0}};
  for (const auto& c : cases) {
    TestEngine t;
    if (c.stored >= 0) t->prefs().setInt("EnemySkill", c.stored);
    t.load("Menu");
    EXPECT_EQ(litButton(t), c.lit) << c.stored;
  }
}

TEST(DifficultyPicker, TheChosenLevelLooksUnlikeTheActionButtonsAndTheOtherLevels) {
  // Lit in the orange of DUEL and ARMOURY it read as one more thing to press.
  TestEngine t;
  t->prefs().setInt("EnemySkill", 1);
  t.load("Menu");
  auto picture = [&](const char* name) {
    return t.object(name).need<SpriteRenderer>().material().mainTexture().path();
  };
  const std::string chosen = picture("Normal");
  for (const char* action : {"Button-01", "Button-Armoury"})
    EXPECT_NE(chosen, picture(action)) << action;
  for (const char* other : {"Easy", "Hard", "Robinhood"})
    EXPECT_NE(chosen, picture(other)) << other;
}

TEST(DifficultyPicker, ATapStoresItsLevelAtOnceAndTheDuelIsFoughtAtIt) {
  TestEngine t;
  t.load("Menu");
  t.tap("Hard");
  EXPECT_EQ(t->prefs().getInt("EnemySkill", -1), 2);
  EXPECT_EQ(litButton(t), 2);
  EXPECT_EQ(t.scene().name(), "Menu");  // choosing is not playing
  t.stepSeconds(0.5);
  t.tap("Robinhood");
  EXPECT_EQ(t->prefs().getInt("EnemySkill", -1), 3);
  EXPECT_EQ(litButton(t), 3);
  t.stepSeconds(0.5);
  t.tap("Button-01");
  t.stepSeconds(1.2);
  ASSERT_EQ(t.scene().name(), "Game");
  EXPECT_EQ(enemyArcher(t).enemySkill, EnemyController::enemySkillLevels::Robinhood);
  EXPECT_EQ(labelText(t, "Level"), "ROBINHOOD");
  EXPECT_EQ(errorLines(t), 0);
}

// A menu whose row names too few or too many buttons: the picker says so once and is switched
// off; taps on its buttons change nothing and the rest of the menu plays on.
TEST(DifficultyPicker, ARowOfTheWrongLengthIsOneErrorAndTapsOnItChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> choices;
  } cases[] = {
      {"three", {"Difficulty/Easy", "Difficulty/Normal", "Difficulty/Hard"}},
      {"five",
       {"Difficulty/Easy", "Difficulty/Normal", "Difficulty/Hard", "Difficulty/Robinhood",
        "Difficulty/Easy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine t;
    nlohmann::json menu = nlohmann::json::parse(*t->assets().readText("scenes/Menu.json"));
    bool set = false;
    for (auto& o : menu["objects"]) {
      if (!o.contains("components")) continue;
      for (auto& component : o["components"])
        if (component["type"] == "DifficultyPicker") {
          component["choices"] = c.choices;
          set = true;
        }
    }
    ASSERT_TRUE(set);
    t.addFile("scenes/Menu.json", menu.dump());
    t.load("Menu");
    ASSERT_EQ(errorLines(t), 1);
    EXPECT_TRUE(t.log().contains("DifficultyPicker.awake")) << t.log().lines().back().text;
    for (const char* level : {"Hard", "Easy", "Robinhood"}) {
      t.tap(level);
      t.stepSeconds(0.3);
    }
    EXPECT_EQ(t->prefs().getInt("EnemySkill", -1), -1);
    EXPECT_EQ(errorLines(t), 1);
    t.tap("Button-01");
    t.stepSeconds(1.2);
    EXPECT_EQ(t.scene().name(), "Game");
  }
}

TEST(DifficultyPicker, ADragFromOneLevelToAnotherChoosesNeither) {
  TestEngine t;
  t->prefs().setInt("EnemySkill", 1);
  t.load("Menu");
  t.press(t.object("Easy").transform().position());
  t.step();
  t.move(t.object("Hard").transform().position());
  t.step();
  t.release(t.object("Hard").transform().position());
  t.step();
  EXPECT_EQ(t->prefs().getInt("EnemySkill", -1), 1);
  EXPECT_EQ(litButton(t), 1);
}

}  // namespace
}  // namespace fletch::test
