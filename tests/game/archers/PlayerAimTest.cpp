// Aiming like a slingshot, throwing, and the trajectory preview.
#include <gtest/gtest.h>

#include "game/archers/PlayerController.h"
#include "game/match/PauseManager.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

const glm::vec3 kAnchor{2, -1, 0};

TEST(PlayerAim, AHeldPullTurnsTheBodyAndShowsAngleAndPowerCutTowardZero) {
  TestEngine t;
  startDuel(t);
  // 45 degrees, a pull of 2.944 units: power 73.6.
  float d = 2.944f / std::sqrt(2.0f);
  pull(t, kAnchor, kAnchor - glm::vec3(d, d, 0), 0.1, false);
  auto& p = playerArcher(t);
  EXPECT_NEAR(p.shootDirection, 45, 0.05);
  EXPECT_NEAR(p.shootPower, 73.6, 0.1);
  EXPECT_EQ(labelText(t, "Degree"), std::to_string(int(p.shootDirection)));
  EXPECT_EQ(labelText(t, "Power"), std::to_string(int(p.shootPower)) + "%");
  EXPECT_NEAR(t.object("Player").findChild("Pivot")->transform().eulerAngles().z, p.shootDirection,
              1e-3);
  EXPECT_TRUE(t.object("AimInfo").activeSelf());
  // Four units or more is full power; the angle stops at 90 and at 0.
  t.move(kAnchor - glm::vec3(0, 6, 0));
  t.step();
  EXPECT_FLOAT_EQ(p.shootPower, 100);
  EXPECT_EQ(labelText(t, "Power"), "100%");
  EXPECT_FLOAT_EQ(p.shootDirection, 90);
  t.move(kAnchor + glm::vec3(3, 1, 0));
  t.step();
  EXPECT_FLOAT_EQ(p.shootDirection, 0);
}

TEST(PlayerAim, APressAimsFromWhereItLandsFromItsFirstFrame) {
  TestEngine t;
  startDuel(t);
  t.press({-3, -2, 0});
  t.step();
  auto& p = playerArcher(t);
  // No pull yet: the body stays level and nothing would be thrown.
  EXPECT_TRUE(p.isAiming());
  EXPECT_EQ(p.anchorPoint(), glm::vec2(-3, -2));
  EXPECT_FLOAT_EQ(p.shootDirection, 0);
  EXPECT_FLOAT_EQ(p.shootPower, 0);
  EXPECT_EQ(p.icp, glm::vec2(-3, -2));
  EXPECT_TRUE(t.log().contains("icp: (-3.00, -2.00)"));
}

GameObject& pivot(TestEngine& t) {
  return *t.object("Player").findChild("Pivot");
}

// How far the body is turned from level, in degrees.
float bodyTurn(TestEngine& t) {
  float z = pivot(t).transform().eulerAngles().z;
  return std::min(std::fabs(z), std::fabs(360 - z));
}

// What a fresh press from kAnchor dragged to `to` gives, released.
struct Aim {
  float angle, power;
  glm::vec3 vector;
};
Aim freshAim(glm::vec3 to) {
  TestEngine t;
  startDuel(t);
  pull(t, kAnchor, to, 0.1, false);
  Aim a{playerArcher(t).shootDirection, playerArcher(t).shootPower, {}};
  t.release(to);
  t.step();
  a.vector = t.object("PlayerProjectile").need<MainLauncherController>().playerShootVector;
  return a;
}

// Each way aiming is held off and then allowed again.
struct Gate {
  const char* what;
  std::function<void()> close, open;
};
const Gate kGates[] = {
    {"the rival's turn", [] { GameController::playersTurn = false; },
     [] {
       GameController::round += 1;
       GameController::playersTurn = true;
     }},
    {"a throw in flight", [] { GameController::isArrowInScene = true; },
     [] { GameController::isArrowInScene = false; }},
    {"the pause", [] { PauseManager::enableInput = false; },
     [] { PauseManager::enableInput = true; }},
    {"the opening pan", [] { GameController::gameIsStarted = false; },
     [] { GameController::gameIsStarted = true; }},
};

TEST(PlayerAim, APressHeldIntoTheTurnAimsOnceItMovesFromWhereItWasWhenTheTurnBegan) {
  const glm::vec3 to = kAnchor - glm::vec3(2.4f, 1.6f, 0);
  const Aim fresh = freshAim(to);
  for (const Gate& g : kGates) {
    TestEngine t;
    startDuel(t);
    auto& p = playerArcher(t);
    g.close();
    // Pressed elsewhere, wandering, and resting on kAnchor when aiming is allowed.
    t.press(kAnchor + glm::vec3(3, 2, 0));
    t.step();
    t.move(kAnchor + glm::vec3(-1, 1, 0));
    t.step(5);
    t.move(kAnchor);
    t.step();
    g.open();
    t.step(20);
    // Held still: no aim, no panel, no turn of the body.
    EXPECT_FALSE(p.isAiming()) << g.what;
    EXPECT_FALSE(t.object("AimInfo").activeSelf()) << g.what;
    EXPECT_FALSE(t.object("Ring").activeSelf()) << g.what;
    EXPECT_LT(bodyTurn(t), 1e-3) << g.what;
    drag(t, kAnchor, to);
    t.stepSeconds(0.1);
    EXPECT_TRUE(p.isAiming()) << g.what;
    EXPECT_TRUE(t.object("AimInfo").activeSelf()) << g.what;
    EXPECT_TRUE(t.object("Ring").activeSelf()) << g.what;
    EXPECT_NEAR(glm::distance(p.anchorPoint(), glm::vec2(kAnchor)), 0, 1e-3) << g.what;
    EXPECT_NEAR(p.shootDirection, fresh.angle, 1e-3) << g.what;
    EXPECT_NEAR(p.shootPower, fresh.power, 1e-3) << g.what;
    t.release(to);
    t.step();
    GameObject* thrown = t.scene().find("PlayerProjectile");
    ASSERT_NE(thrown, nullptr) << g.what;
    EXPECT_NEAR(
        glm::distance(thrown->need<MainLauncherController>().playerShootVector, fresh.vector), 0,
        1e-4)
        << g.what;
  }
}

TEST(PlayerAim, APressHeldIntoTheTurnAndLetGoWithoutAMoveDoesNothing) {
  for (const Gate& g : kGates) {
    TestEngine t;
    startDuel(t);
    // Where a press against any other anchor would throw at full power.
    playerArcher(t).shootPower = 100;
    g.close();
    t.press(kAnchor - glm::vec3(3, 3, 0));
    t.step();
    g.open();
    t.step(10);
    t.release(kAnchor - glm::vec3(3, 3, 0));
    t.step(2);
    EXPECT_EQ(t.scene().find("PlayerProjectile"), nullptr) << g.what;
    EXPECT_EQ(GameController::playerArrowShot, 0) << g.what;
    EXPECT_FALSE(t.object("AimInfo").activeSelf()) << g.what;
  }
}

TEST(PlayerAim, AnAimGoesWithItsTurnItsPanelAndRingWithItAndTheBodyTurnsBack) {
  struct Case {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"the turn passed", [] { GameController::playersTurn = false; }},
      {"a new round", [] { GameController::round += 1; }},
      {"the match ended", [] { GameController::gameIsFinished = true; }},
      {"the pause", [] { PauseManager::enableInput = false; }},
  };
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t);
    auto& p = playerArcher(t);
    pull(t, kAnchor, kAnchor - glm::vec3(2, 2, 0), 0.3, false);
    ASSERT_TRUE(t.object("AimInfo").activeSelf());
    ASSERT_GT(bodyTurn(t), 40);
    c.end();
    t.step();
    EXPECT_FALSE(p.isAiming()) << c.what;
    EXPECT_FALSE(t.object("AimInfo").activeSelf()) << c.what;
    EXPECT_FALSE(t.object("Ring").activeSelf()) << c.what;
    t.stepSeconds(0.7);
    EXPECT_LT(bodyTurn(t), 1e-3) << c.what;
    // Letting go now throws nothing, whatever the pull was.
    t.release(kAnchor - glm::vec3(2, 2, 0));
    t.step();
    EXPECT_EQ(t.scene().find("PlayerProjectile"), nullptr) << c.what;
  }
}

TEST(PlayerAim, InTheHuntAPressMadeWhileAnArrowFliesAimsOnceAThrowIsAllowed) {
  TestEngine t;
  loadWithMode(t, "BirdHunt", 2);
  t.step();
  glm::vec3 at = t.object("Player").transform().position() + glm::vec3(2, 2, 0);
  pull(t, at, at - glm::vec3(2, 1, 0), 0.1);
  ASSERT_EQ(t.log().count("shootPower: "), 1);
  ASSERT_TRUE(GameController::isArrowInScene);
  // Pressed while it flies, held still until it is gone: no throw.
  t.press(at);
  t.step();
  for (int i = 0; i < 180 && GameController::isArrowInScene; ++i) t.step();
  ASSERT_FALSE(GameController::isArrowInScene);
  t.step(10);
  EXPECT_EQ(t.log().count("shootPower: "), 1);
  // Then dragged: an aim from where the finger was, and a throw along the drag.
  drag(t, at, at - glm::vec3(2, 1, 0));
  t.release(at - glm::vec3(2, 1, 0));
  t.step();
  ASSERT_EQ(t.log().count("shootPower: "), 2);
  glm::vec3 v = playerArcher(t).shootDirectionVector;
  EXPECT_NEAR(v.x, 2 / std::sqrt(5.0f), 1e-3);
  EXPECT_NEAR(v.y, 1 / std::sqrt(5.0f), 1e-3);
}

TEST(PlayerAim, AReleaseAtFifteenThrowsBelowItCancelsAndTheLaunchFactorFollowsPower) {
  struct Case {
    float power;
    bool throws;
    float factor;
  } cases[] = {{15, true, 0.46f}, {14.99f, false, 0}, {100, true, 2.16f}, {50, true, 1.16f}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t);
    glm::vec3 dir(std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), 0);
    glm::vec3 to = kAnchor - dir * 2.0f;
    pull(t, kAnchor, to, 0.05, false);
    // The release frame does not aim again: it throws with the power the pull left.
    playerArcher(t).shootPower = c.power;
    t.release(to);
    t.step();
    GameObject* thrown = t.scene().find("PlayerProjectile");
    EXPECT_EQ(thrown != nullptr, c.throws) << c.power;
    EXPECT_EQ(GameController::playerArrowShot, c.throws ? 1 : 0);
    EXPECT_EQ(GameController::isArrowInScene, c.throws);
    if (!thrown) continue;
    glm::vec3 v = thrown->need<MainLauncherController>().playerShootVector;
    // (power + the archer's base power of 8) / 50.
    EXPECT_EQ(playerArcher(t).baseShootPower, 8);
    EXPECT_NEAR(glm::length(v), c.factor, 1e-3) << c.power;
    EXPECT_NEAR(std::atan2(v.y, v.x), glm::radians(30.0f), 1e-3);
    EXPECT_TRUE(t.log().contains("shootPower: "));
  }
}

TEST(PlayerAim, APullToTheRightThrowsNothingForward) {
  TestEngine t;
  startDuel(t);
  pull(t, kAnchor, kAnchor + glm::vec3(3, 0, 0), 0.05);
  GameObject* thrown = t.scene().find("PlayerProjectile");
  ASSERT_NE(thrown, nullptr);
  // The pull points back along -x: 180 degrees, held at 90 for the body.
  EXPECT_FLOAT_EQ(playerArcher(t).shootDirection, 90);
  EXPECT_EQ(thrown->need<MainLauncherController>().playerShootVector, glm::vec3(0));
  // No impulse: it only starts to fall from its throw point (until it meets the archer).
  t.step(3);
  glm::vec3 v = thrown->need<Rigidbody>().velocity();
  EXPECT_NEAR(v.x, 0, 1e-3);
  EXPECT_LT(v.y, 0);
  EXPECT_GT(v.y, -1);
}

TEST(PlayerAim, NoAimingOutOfTurnWhilePausedOrWithAProjectileInFlight) {
  struct Case {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"enemy's turn", [] { GameController::playersTurn = false; }},
      {"input off", [] { PauseManager::enableInput = false; }},
      {"in flight", [] { GameController::isArrowInScene = true; }},
      {"not started", [] { GameController::gameIsStarted = false; }},
  };
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t);
    c.set();
    pull(t, kAnchor, kAnchor - glm::vec3(2, 2, 0));
    EXPECT_EQ(t.scene().find("PlayerProjectile"), nullptr) << c.what;
    EXPECT_FLOAT_EQ(playerArcher(t).shootPower, 0) << c.what;
  }
}

int dots(TestEngine& t) {
  int n = 0;
  for (const auto& o : t.scene().objects())
    if (o->name() == "Dot" && !o->isGone()) ++n;
  return n;
}

TEST(Preview, DotsAfterAFifthOfASecondAtMostOnePerGateAndAllGoOnRelease) {
  TestEngine t;
  startDuel(t);
  pull(t, kAnchor, kAnchor - glm::vec3(2, 2, 0), 0.0, false);  // ~5 frames held
  EXPECT_EQ(dots(t), 0);
  t.stepSeconds(0.6);
  // Held about 0.68 s: dots from 0.2 s on, one per 0.12 s gate.
  EXPECT_GE(dots(t), 4);
  EXPECT_LE(dots(t), 5);
  t.release(kAnchor - glm::vec3(2, 2, 0));
  t.step();
  EXPECT_EQ(dots(t), 0);
}

TEST(Preview, NoDotsForAShortPressAtPowerFifteenOrWithThePreviewOff) {
  {
    TestEngine t;
    startDuel(t);
    pull(t, kAnchor, kAnchor - glm::vec3(2, 2, 0), 0.05, false);  // under 0.2 s
    EXPECT_EQ(dots(t), 0);
  }
  {
    TestEngine t;
    startDuel(t);
    pull(t, kAnchor, kAnchor - glm::vec3(0.596f, 0, 0), 0.5, false);  // just under 15
    EXPECT_LT(playerArcher(t).shootPower, 15);
    EXPECT_EQ(dots(t), 0);
    t.move(kAnchor - glm::vec3(0.62f, 0, 0));  // just over
    t.stepSeconds(0.1);
    EXPECT_GT(dots(t), 0);
  }
  {
    TestEngine t;
    startDuel(t);
    playerArcher(t).useHelper = false;
    pull(t, kAnchor, kAnchor - glm::vec3(2, 2, 0), 0.5);
    EXPECT_EQ(dots(t), 0);
    EXPECT_NE(t.scene().find("PlayerProjectile"), nullptr);
  }
}

TEST(Preview, ADotFliesTheThrowsPathAndShrinksToAQuarterWithinItsSecond) {
  TestEngine t;
  startDuel(t);
  pull(t, kAnchor, kAnchor - glm::vec3(2, 2, 0), 0.25, false);
  ASSERT_GE(dots(t), 1);
  Ref<GameObject> dot = t.scene().find("Dot");
  glm::vec3 size0 = dot->transform().localScale();
  glm::vec3 from = dot->transform().position();
  t.stepSeconds(0.5);
  ASSERT_TRUE(dot);
  EXPECT_GT(dot->transform().position().x, from.x + 1);
  EXPECT_LT(dot->transform().localScale().x, size0.x);
  t.stepSeconds(0.6);
  EXPECT_FALSE(dot);  // gone after its second
}

}  // namespace
}  // namespace fletch::test
