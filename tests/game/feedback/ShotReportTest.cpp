// After a miss the player is told by how much, and a pin marks where the throw came down.
#include <gtest/gtest.h>

#include "game/feedback/ShotReport.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

TEST(ShotReport, ShortOnThePlayersSideOfTheRivalLongBeyondHimInWholeMetres) {
  struct Case {
    float landed, rival, player;
    const char* text;
  } cases[] = {{6, 20, 0, "short by 14 m"},    {26.7f, 20, 0, "long by 6 m"},
               {19.6f, 20, 0, "short by 1 m"}, {20.2f, 20, 0, "long by 1 m"},
               {-5, -20, 0, "short by 15 m"},  {-30, -20, 0, "long by 10 m"}};
  for (const auto& c : cases)
    EXPECT_EQ(ShotReport::missText(c.landed, c.rival, c.player), c.text) << c.landed;
}

struct Landing {
  int owner;
  float x;
  const char* word;  // "short", "long", or "" for no report
};

TEST(ShotReport, APlayersMissIsToldAndPinnedUntilTheNextThrowEveryLandingThuds) {
  Landing cases[] = {{0, 6, "short"}, {0, 26, "long"}, {1, 6, ""}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    GameObject& text = *t.object("HUD").findChild("EnemyPanel/Box/Miss/Text");
    GameObject& marker = t.object("LandingMarker");
    Ref<GameObject> p = &throwWeapon(t, "arrow", c.owner, {c.x, -3, 0}, {0, -6, 0});
    GameController::isArrowInScene = true;  // as the archer who threw it says
    for (int i = 0; i < 60 && p && !p->need<MainLauncherController>().stopUpdate; ++i) t.step();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->need<MainLauncherController>().stopUpdate);
    EXPECT_TRUE(t.object("ShotReport").need<AudioSource>().isPlaying()) << "the thud";
    std::string shown = *c.word ? ShotReport::missText(p->transform().position().x, 20, 0) : "";
    EXPECT_EQ(shown.rfind(c.word, 0), 0u);
    EXPECT_EQ(text.need<TextLabel>().text(), shown) << c.owner << " at " << c.x;
    EXPECT_EQ(marker.activeSelf(), !shown.empty());
    // The log says what the screen says, once, and nothing for a throw it does not report.
    EXPECT_EQ(t.log().count("Missed: " + shown), shown.empty() ? 0 : 1);
    if (shown.empty()) continue;
    EXPECT_NEAR(marker.transform().position().x, p->transform().position().x, 1e-3);
    // The report waits through the rival's turn and is there when the player aims again.
    GameController::playersTurn = true;
    t.stepSeconds(8);
    EXPECT_TRUE(text.parent()->activeInHierarchy());
    EXPECT_EQ(text.need<TextLabel>().text(), shown);
    EXPECT_TRUE(marker.activeSelf());
    GameController::playerArrowShot += 1;
    t.step();
    EXPECT_EQ(text.need<TextLabel>().text(), "");
    EXPECT_FALSE(marker.activeSelf());
  }
}

TEST(ShotReport, AHitIsNoMiss) {
  TestEngine t;
  startDuel(t, 20);
  GameObject* body = t.object("Enemy").findChild("Body");
  GameObject& p = throwWeapon(t, "arrow", 0, body->transform().position() + glm::vec3(-3, 0, 0),
                              glm::vec3(0), {0, 180, 0});
  p.need<Rigidbody>().setUseGravity(false);
  t.step();
  p.need<Rigidbody>().setVelocity({15, 0, 0});
  t.stepSeconds(0.6);
  ASSERT_NE(p.parent(), nullptr);
  EXPECT_EQ(t.object("HUD").findChild("EnemyPanel/Box/Miss/Text")->need<TextLabel>().text(), "");
  EXPECT_FALSE(t.object("LandingMarker").activeSelf());
  EXPECT_FALSE(t.log().contains("Missed: "));
}

}  // namespace
}  // namespace fletch::test
