// A duel between two players on one device: the right archer aims by hand as the left does,
// mirrored, and throws by impulse with its own owner code; one wind, drawn anew each turn,
// bends the throws of both; a press sets off only the bomb of the archer whose turn it is.
#include <gtest/gtest.h>

#include <set>

#include "game/archers/FriendAim.h"
#include "game/feedback/AimGuide.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

using Owner = MainLauncherController::owners;

void startFriendDuel(TestEngine& t, float rightX = 20) {
  startDuel(t, rightX, 3);
}

TEST(FriendDuel, TheRightArcherAimsMirroredAndThrowsTowardTheLeftByImpulse) {
  struct Case {
    glm::vec2 pull;  // the anchor minus the pointer
    float angle;
    glm::vec3 direction;
  } cases[] = {{{-1, 1}, 45, {-0.7071f, 0.7071f, 0}},
               {{-2, 0}, 0, {-1, 0, 0}},
               {{0, 3}, 90, {0, 1, 0}},
               {{1, 1}, 90, {0, 0.7071f, 0}},  // toward the rival: held to straight up
               {{1, -1}, 0, {0, 0, 0}}};
  for (const auto& c : cases) {
    EXPECT_NEAR(FriendAim::angleOf(c.pull), c.angle, 1e-3) << c.pull.x << "," << c.pull.y;
    glm::vec3 d = FriendAim::directionOf(c.pull);
    EXPECT_NEAR(d.x, c.direction.x, 1e-3);
    EXPECT_NEAR(d.y, c.direction.y, 1e-3);
  }

  TestEngine t;
  startFriendDuel(t, 20);
  GameController::playersTurn = false;
  GameController::enemysTurn = true;
  t.step();
  // Press before the right archer, pull down and to the right, let go.
  glm::vec3 at = t.object("Enemy").transform().position() + glm::vec3(-1.5f, 1.2f, 0);
  pull(t, at, at + glm::vec3(2.2f, -2.2f, 0), 0.3);
  t.step();
  GameObject* thrown = t.scene().find(names::EnemyProjectile);
  ASSERT_NE(thrown, nullptr);
  auto& launcher = thrown->need<MainLauncherController>();
  EXPECT_EQ(launcher.ownerID, Owner::rightArcher);
  EXPECT_LT(launcher.playerShootVector.x, 0) << "toward the left archer";
  EXPECT_GT(launcher.playerShootVector.y, 0);
  EXPECT_NEAR(launcher.playerShootVector.x, -launcher.playerShootVector.y, 1e-3) << "at 45";
  EXPECT_LT(thrown->need<Rigidbody>().velocity().x, 0) << "launched by its impulse";
  EXPECT_EQ(t.object("Enemy").need<FriendAim>().throws, 1);
  EXPECT_EQ(GameController::playerArrowShot, 0) << "the left archer threw nothing";
  EXPECT_TRUE(t.log().contains("Right archer shootPower: "));
}

TEST(FriendDuel, AFingerRestingIntoTheRightArchersTurnLeavesTheAimToTheFirstFingerDownInIt) {
  TestEngine t;
  startFriendDuel(t, 20);
  auto& right = t.object("Enemy").need<FriendAim>();
  const glm::vec3 at = t.object("Enemy").transform().position() + glm::vec3(-1.5f, 1.2f, 0);
  const glm::vec3 to = at + glm::vec3(2.2f, -2.2f, 0);
  // The left archer's thumb rests on the screen as the turn passes to the right archer.
  const glm::vec3 thumb = at + glm::vec3(-6, -1, 0);
  t->input().touch(0, t.screenOf(thumb), TouchPhase::Began);
  t.step();
  GameController::playersTurn = false;
  GameController::enemysTurn = true;
  GameController::round += 1;
  t.step(10);
  EXPECT_FALSE(right.isAiming()) << "the resting thumb took the right archer's aim";
  t->input().touch(1, t.screenOf(at), TouchPhase::Began);
  t.step();
  EXPECT_TRUE(right.isAiming());
  for (int i = 1; i <= 4; ++i) {
    t->input().touch(1, t.screenOf(at + (to - at) * (float(i) / 4.0f)), TouchPhase::Moved);
    t.step();
  }
  EXPECT_NEAR(glm::distance(right.anchorPoint(), glm::vec2(at)), 0, 1e-3);
  t->input().touch(1, t.screenOf(to), TouchPhase::Ended);
  t.step();
  EXPECT_EQ(right.throws, 1);
  GameObject* thrown = t.scene().find(names::EnemyProjectile);
  ASSERT_NE(thrown, nullptr);
  EXPECT_NEAR(thrown->need<MainLauncherController>().playerShootVector.x,
              -thrown->need<MainLauncherController>().playerShootVector.y, 1e-3)
      << "the second finger's pull, at 45";
}

TEST(FriendDuel, TheRightArchersAimHasItsOwnRingAndArc) {
  TestEngine t;
  startFriendDuel(t, 20);
  GameController::playersTurn = false;
  GameController::enemysTurn = true;
  t.step();
  glm::vec3 at = t.object("Enemy").transform().position() + glm::vec3(-1.5f, 1.2f, 0);
  pull(t, at, at + glm::vec3(2.2f, -2.2f, 0), 0.4, false);
  GameObject& ring = t.object("Ring");
  ASSERT_TRUE(ring.activeSelf());
  EXPECT_NEAR(ring.transform().position().x, at.x, 0.05f) << "at the right archer's press";
  EXPECT_GT(t.object("AimGuide").need<AimGuide>().shownDots(), 3);
  // The arc leaves the right archer toward the left one.
  bool leftward = false;
  for (GameObject* dot : t.object("AimGuide").children())
    leftward |= dot->activeSelf() && dot->transform().position().x < at.x - 1;
  EXPECT_TRUE(leftward);
  t.release(at + glm::vec3(2.2f, -2.2f, 0));
  t.step();
  EXPECT_FALSE(ring.activeSelf());
}

TEST(FriendDuel, APressInTheLeftArchersTurnDoesNotAimTheRightOne) {
  TestEngine t;
  startFriendDuel(t, 20);
  ASSERT_TRUE(GameController::playersTurn);
  glm::vec3 at = t.object("Enemy").transform().position() + glm::vec3(-1.5f, 1.2f, 0);
  pull(t, at, at + glm::vec3(2.2f, -2.2f, 0), 0.3);
  EXPECT_EQ(t.scene().find(names::EnemyProjectile), nullptr);
  EXPECT_EQ(t.object("Enemy").need<FriendAim>().throws, 0);
}

TEST(FriendDuel, OneWindDrawnEachTurnBendsTheThrowsOfBoth) {
  for (int mode : {1, 3}) {
    TestEngine t;
    startDuel(t, 40, mode);
    EnemyController::fakeWindPower = 6;
    GameObject& left = throwWeapon(t, "arrow", 0, {0, 4, 0}, glm::vec3(0));
    GameObject& right = throwWeapon(t, "rival/arrow", 3, {10, 4, 0}, glm::vec3(0));
    left.need<MainLauncherController>().playerShootVector = glm::vec3(0);
    t.step();
    float l = left.need<Rigidbody>().velocity().x, r = right.need<Rigidbody>().velocity().x;
    if (mode == 3) {
      EXPECT_GT(l, 0.05f) << "the wind pushes the left archer's throw along +x";
      EXPECT_NEAR(r, l, 1e-4) << "and the right archer's alike";
    } else {
      EXPECT_NEAR(l, 0, 1e-6) << "against the computer the wind bends only its throws";
    }
  }
  // Drawn anew every turn, from the normal level's winds.
  TestEngine t;
  startFriendDuel(t, 30);
  auto& gc = director(t);
  std::set<float> winds;
  for (int i = 0; i < 24; ++i) {
    gc.startSequence(gc.roundTurnManager(), "roundTurnManager");
    winds.insert(EnemyController::fakeWindPower);
    EXPECT_GE(EnemyController::fakeWindPower, 0);
    EXPECT_LT(EnemyController::fakeWindPower, 7);
  }
  EXPECT_GE(winds.size(), 3u);
}

TEST(FriendDuel, APressSetsOffOnlyTheBombOfTheArcherWhoseTurnItIs) {
  for (bool rightsTurn : {false, true}) {
    TestEngine t;
    startFriendDuel(t, 30);
    GameController::playersTurn = !rightsTurn;
    GameController::enemysTurn = rightsTurn;
    // Both bombs high in the air, held still there.
    Ref<GameObject> leftBomb = &throwWeapon(t, "bomb", 0, {5, 8, 0}, glm::vec3(0));
    Ref<GameObject> rightBomb = &throwWeapon(t, "rival/bomb", 3, {25, 8, 0}, glm::vec3(0));
    for (auto& b : {leftBomb, rightBomb}) b->need<Rigidbody>().setUseGravity(false);
    t.step(3);
    t.press({0, 0, 0});
    t.step();
    t.release({0, 0, 0});
    t.step(2);
    EXPECT_EQ(bool(leftBomb), rightsTurn) << "the left archer's bomb stays in the right's turn";
    EXPECT_EQ(bool(rightBomb), !rightsTurn);
  }
}

}  // namespace
}  // namespace fletch::test
