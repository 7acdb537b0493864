// A projectile stuck in an archer moves with the body part it struck.
#include <gtest/gtest.h>

#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

TEST(Pinned, AProjectileInTheRivalMovesWithHim) {
  TestEngine t;
  startDuel(t, 20);
  GameObject* body = t.object("Enemy").findChild("Body");
  glm::vec3 target = body->transform().position();
  GameObject& p = throwWeapon(t, "arrow", 0, target + glm::vec3(-3, 0.2f, 0), glm::vec3(0));
  p.need<Rigidbody>().setUseGravity(false);
  Ref<GameObject> ref = &p;
  t.step();
  p.need<Rigidbody>().setVelocity({15, 0, 0});
  t.stepSeconds(0.6);
  ASSERT_TRUE(ref);
  ASSERT_EQ(ref->parent(), body);
  glm::vec3 before = ref->transform().position();
  glm::vec3 offset = before - body->transform().position();
  GameObject& enemy = t.object("Enemy");
  enemy.transform().setPosition(enemy.transform().position() + glm::vec3(6, 0, 0));
  t.stepSeconds(0.5);
  glm::vec3 after = ref->transform().position();
  printf("before %f %f after %f %f body %f\n", before.x, before.y, after.x, after.y, body->transform().position().x);
  EXPECT_NEAR(after.x - body->transform().position().x, offset.x, 1e-3);
}

TEST(Pinned, RealStepBack) {
  for (const char* w : {"arrow", "axe", "sword", "grenade"}) {
  TestEngine t;
  startDuel(t, 20);
  GameObject* body = t.object("Enemy").findChild("Body");
  glm::vec3 target = body->transform().position();
  GameObject& p = throwWeapon(t, w, 0, target + glm::vec3(-3, 0.2f, 0), glm::vec3(0));
  p.need<Rigidbody>().setUseGravity(false);
  Ref<GameObject> ref = &p;
  GameController::isArrowInScene = true;
  t.step();
  p.need<Rigidbody>().setVelocity({15, 0, 0});
  t.stepSeconds(0.6);
  ASSERT_TRUE(ref);
  printf("%s parent %s\n", w, ref->parent() ? ref->parent()->name().c_str() : "none");
  glm::vec3 before = ref->transform().position();
  float ex = t.object("Enemy").transform().position().x;
  t.stepSeconds(5);
  glm::vec3 after = ref->transform().position();
  printf("before %f %f after %f %f enemy %f -> %f\n", before.x, before.y, after.x, after.y, ex, t.object("Enemy").transform().position().x);
  }
}

}  // namespace
}  // namespace fletch::test
