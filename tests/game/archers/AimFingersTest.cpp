// Aiming on a touch screen with more than one finger: a resting finger never takes the aim,
// the first finger down in the turn does, one held into the turn does once it moves, and the
// others are ignored until the aiming one lifts.
#include <gtest/gtest.h>

#include "game/archers/PlayerController.h"
#include "game/projectiles/MainLauncherController.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

const glm::vec3 kAnchor{2, -1, 0};
const glm::vec3 kTo = kAnchor - glm::vec3(2.4f, 1.6f, 0);

// A finger's event at a world point.
void finger(TestEngine& t, int id, glm::vec3 world, TouchPhase phase) {
  t->input().touch(id, t.screenOf(world), phase);
}

// Drags finger `id` from `from` to `to` over four frames.
void drag(TestEngine& t, int id, glm::vec3 from, glm::vec3 to) {
  for (int i = 1; i <= 4; ++i) {
    finger(t, id, from + (to - from) * (float(i) / 4.0f), TouchPhase::Moved);
    t.step();
  }
}

// The launch vector of the throw made, or none.
std::optional<glm::vec3> thrown(TestEngine& t) {
  GameObject* p = t.scene().find("PlayerProjectile");
  if (!p) return std::nullopt;
  return p->need<MainLauncherController>().playerShootVector;
}

// What one finger pressed at kAnchor and dragged to kTo throws, alone on the screen.
glm::vec3 aloneThrow() {
  TestEngine t;
  startDuel(t);
  finger(t, 0, kAnchor, TouchPhase::Began);
  t.step();
  drag(t, 0, kAnchor, kTo);
  finger(t, 0, kTo, TouchPhase::Ended);
  t.step();
  auto v = thrown(t);
  EXPECT_TRUE(v.has_value());
  return v.value_or(glm::vec3(0));
}

// The rival's turn, then the player's.
void rivalsTurn() {
  GameController::playersTurn = false;
}
void playersTurn() {
  GameController::round += 1;
  GameController::playersTurn = true;
}

TEST(AimFingers, AFingerRestingSinceBeforeTheTurnLeavesTheAimToTheFirstFingerDownInIt) {
  const glm::vec3 alone = aloneThrow();
  TestEngine t;
  startDuel(t);
  auto& p = playerArcher(t);
  rivalsTurn();
  const glm::vec3 thumb = kAnchor + glm::vec3(-4, -2, 0);  // holding the phone's edge
  finger(t, 0, thumb, TouchPhase::Began);
  t.step();
  playersTurn();
  t.step(10);
  EXPECT_FALSE(p.isAiming());
  finger(t, 1, kAnchor, TouchPhase::Began);
  t.step();
  EXPECT_TRUE(p.isAiming());
  EXPECT_EQ(p.anchorPoint(), glm::vec2(kAnchor));
  drag(t, 1, kAnchor, kTo);
  // The resting thumb shifts a little: it is no aim of its own now.
  finger(t, 0, thumb + glm::vec3(0.5f, 0.3f, 0), TouchPhase::Moved);
  t.step();
  EXPECT_EQ(p.anchorPoint(), glm::vec2(kAnchor));
  finger(t, 1, kTo, TouchPhase::Ended);
  t.step();
  auto v = thrown(t);
  ASSERT_TRUE(v.has_value()) << "the second finger's release threw nothing";
  EXPECT_NEAR(glm::distance(*v, alone), 0, 1e-4);
}

TEST(AimFingers, AFingerHeldIntoTheTurnAimsOnceItMovesFromWhereItWasWhenTheTurnBegan) {
  const glm::vec3 alone = aloneThrow();
  TestEngine t;
  startDuel(t);
  auto& p = playerArcher(t);
  rivalsTurn();
  finger(t, 0, kAnchor + glm::vec3(3, 2, 0), TouchPhase::Began);
  t.step();
  finger(t, 0, kAnchor, TouchPhase::Moved);
  t.step();
  playersTurn();
  t.step(10);
  EXPECT_FALSE(p.isAiming()) << "a resting finger took the aim";
  drag(t, 0, kAnchor, kTo);
  EXPECT_TRUE(p.isAiming());
  EXPECT_NEAR(glm::distance(p.anchorPoint(), glm::vec2(kAnchor)), 0, 1e-3);
  finger(t, 0, kTo, TouchPhase::Ended);
  t.step();
  auto v = thrown(t);
  ASSERT_TRUE(v.has_value());
  EXPECT_NEAR(glm::distance(*v, alone), 0, 1e-4);
}

TEST(AimFingers, OtherFingersAreIgnoredUntilTheAimingOneLiftsAndThenAimOnlyOnceTheyMove) {
  TestEngine t;
  startDuel(t);
  auto& p = playerArcher(t);
  finger(t, 0, kAnchor, TouchPhase::Began);
  t.step();
  drag(t, 0, kAnchor, kTo);
  const float angle = p.shootDirection, power = p.shootPower;
  // A second finger comes down and drags the other way, then lifts: nothing of it counts.
  const glm::vec3 other = kAnchor + glm::vec3(1, 2, 0);
  finger(t, 1, other, TouchPhase::Began);
  t.step();
  drag(t, 1, other, other + glm::vec3(-3, -3, 0));
  finger(t, 1, other + glm::vec3(-3, -3, 0), TouchPhase::Ended);
  t.step();
  EXPECT_FLOAT_EQ(p.shootDirection, angle);
  EXPECT_FLOAT_EQ(p.shootPower, power);
  EXPECT_FALSE(thrown(t).has_value());
  EXPECT_EQ(p.anchorPoint(), glm::vec2(kAnchor));

  // A third finger rests while the first goes back to its anchor and lifts: a cancel.
  finger(t, 2, other, TouchPhase::Began);
  t.step();
  drag(t, 0, kTo, kAnchor);
  finger(t, 0, kAnchor, TouchPhase::Ended);
  t.step(2);
  EXPECT_FALSE(thrown(t).has_value());
  EXPECT_FALSE(p.isAiming()) << "the resting finger took the aim as the other lifted";
  // It aims once it moves, from where it rests.
  drag(t, 2, other, other + (kTo - kAnchor));
  EXPECT_TRUE(p.isAiming());
  EXPECT_NEAR(glm::distance(p.anchorPoint(), glm::vec2(other)), 0, 1e-3);
  finger(t, 2, other + (kTo - kAnchor), TouchPhase::Ended);
  t.step();
  EXPECT_TRUE(thrown(t).has_value());
}

}  // namespace
}  // namespace fletch::test
