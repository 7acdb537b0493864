// The start-up scene and the menu.
#include <gtest/gtest.h>

#include "game/frontend/FightLoadManager.h"
#include "game/frontend/MenuController.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

// The two steps bracket the half second: at 0.45 s the start-up scene is still there, at 0.55 s
// the menu has replaced it.
TEST(Menu, StartUpLeadsToTheMenuAfterHalfASecondShowingTheStoredCoins) {
  TestEngine t;
  t.load("Startup");
  EXPECT_EQ(labelText(t, "Title"), "FLETCH");
  t.stepSeconds(0.45);
  EXPECT_EQ(t.scene().name(), "Startup");
  t.stepSeconds(0.1);
  EXPECT_EQ(t.scene().name(), "Menu");
  EXPECT_EQ(labelText(t, "Count"), "0");
  // The menu is loaded again after the write, since the count is expected to come from the store
  // when the scene comes up.
  t->prefs().setInt("PlayerCoins", 1234);
  t.load("Menu");
  EXPECT_EQ(labelText(t, "Count"), "1234");
}

TEST(Menu, AButtonStoresItsModeAndOpensItsSceneOneSecondLater) {
  struct Case {
    const char* button;
    int mode;
    const char* scene;
  } cases[] = {{"Button-01", 1, "Game"}, {"Button-02", 2, "BirdHunt"}};
  for (const auto& c : cases) {
    TestEngine t;
    t.load("Menu");
    t.tap(c.button);
    // The tap itself stores the mode and sets the static to match; only the scene change waits,
    // until between 0.9 and 1.05 s later.
    EXPECT_EQ(t->prefs().getInt("GAMEMODE"), c.mode);
    EXPECT_EQ(MenuController::gameMode, GameMode(c.mode));
    t.stepSeconds(0.9);
    EXPECT_EQ(t.scene().name(), "Menu");
    t.stepSeconds(0.15);
    EXPECT_EQ(t.scene().name(), c.scene);
  }
}

TEST(Menu, OnlyAnEndedFirstTouchOrAMouseReleaseIsATap) {
  TestEngine t;
  t.load("Menu");
  glm::vec2 button = t.screenOf(t.object("Button-02").transform().position());
  // Raw touches instead of tap(), so that each phase gets a frame of its own and the store can be
  // checked before the finger lifts.
  t->input().touch(0, button, TouchPhase::Began);
  t.step();
  t->input().touch(0, button, TouchPhase::Moved);
  t.step();
  EXPECT_FALSE(t->prefs().hasKey("GAMEMODE"));
  t->input().touch(0, button, TouchPhase::Ended);
  t.step();
  EXPECT_EQ(t->prefs().getInt("GAMEMODE"), 2);
  // A tap on empty sky changes nothing.
  TestEngine u;
  u.load("Menu");
  u->input().pressMouse({5, 5});
  u.step();
  u->input().releaseMouse({5, 5});
  u.step();
  EXPECT_FALSE(u->prefs().hasKey("GAMEMODE"));
  // A tap that hits no button must not lock the menu, so canTap has to stay true.
  EXPECT_TRUE(u.object("Menu").need<MenuController>().canTap);
}

TEST(Menu, OnlyTheFirstModePressIsTakenAndItsSceneOpensCleanly) {
  struct Case {
    const char* first;
    const char* second;
    int mode;
    const char* scene;
  } cases[] = {{"Button-01", "Button-02", 1, "Game"},
               {"Button-02", "Button-01", 2, "BirdHunt"},
               {"Button-01", "Button-01", 1, "Game"}};
  // In the last row the mode and the scene come out the same whether or not the second press is
  // taken, so there only the log checks could tell.
  for (const auto& c : cases) {
    TestEngine t;
    t.load("Menu");
    t.tap(c.first);
    t.stepSeconds(0.3);  // the pulse is over, the wait goes on
    t.tap(c.second);
    EXPECT_EQ(t->prefs().getInt("GAMEMODE"), c.mode) << c.first << " then " << c.second;
    EXPECT_EQ(MenuController::gameMode, GameMode(c.mode));
    // Bounded at 60 frames, so a scene that never opens fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 60 && t.scene().name() == "Menu"; ++i) t.step();
    EXPECT_EQ(t.scene().name(), c.scene);
    // Gives a load left over from the second press time to show; in the first row it would replace
    // Game with BirdHunt.
    t.stepSeconds(1);
    EXPECT_EQ(t.scene().name(), c.scene);
    EXPECT_FALSE(t.log().contains("You need to run this game from menu scene."));
    EXPECT_EQ(errorLines(t), 0) << c.first << " then " << c.second;
  }
}

TEST(Menu, HeadIconsFollowTheStoredMode) {
  struct Case {
    int mode;
    int enemyIcon;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}};
  // The player's icon is entry 0 in every row, the rival's is the entry numbered like the mode:
  // mode 2 shows entry 2, and mode 0 gives both the same picture.
  for (const auto& c : cases) {
    TestEngine t;
    loadWithMode(t, "Game", c.mode);
    auto& icons = t.object("VersusIcons").need<FightLoadManager>();
    EXPECT_EQ(t.object("PlayerIcon").need<SpriteRenderer>().material().mainTexture(),
              icons.availableHeadIcons[0]);
    EXPECT_EQ(t.object("EnemyIcon").need<SpriteRenderer>().material().mainTexture(),
              icons.availableHeadIcons[size_t(c.enemyIcon)])
        << c.mode;
  }
}

}  // namespace
}  // namespace fletch::test
