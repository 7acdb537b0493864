// A projectile stuck in an archer moves with the body part it struck.
#include <gtest/gtest.h>

#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

TEST(Pinned, AProjectileInTheRivalStepsBackWithHim) {
  for (const char* weapon : {"arrow", "axe", "sword"}) {
    for (const char* part : {"Head", "Body", "Legs"}) {
      TestEngine t;
      startDuel(t, 20);
      GameObject* zone = t.object("Enemy").findChild(part);
      glm::vec3 target = zone->transform().position();
      GameObject& p =
          throwWeapon(t, weapon, 0, target + glm::vec3(-3, 0.1f, 0), glm::vec3(0), {0, 180, 0});
      p.need<Rigidbody>().setUseGravity(false);
      Ref<GameObject> stuck = &p;
      GameController::isArrowInScene = true;
      t.step();
      p.need<Rigidbody>().setVelocity({15, 0, 0});
      t.stepSeconds(0.6);
      ASSERT_TRUE(stuck) << weapon << " " << part;
      // Stuck in the part it struck (an arrow aimed at the legs may catch the body).
      ASSERT_NE(stuck->parent(), nullptr) << weapon << " " << part;
      ASSERT_EQ(stuck->parent()->parent(), &t.object("Enemy")) << weapon << " " << part;
      zone = stuck->parent();
      glm::vec3 offset = stuck->transform().position() - zone->transform().position();
      // The hit passed him the turn: he steps back 4 to 8 units before he throws.
      float before = t.object("Enemy").transform().position().x;
      t.stepSeconds(4);
      float after = t.object("Enemy").transform().position().x;
      EXPECT_GE(after - before, 4) << weapon << " " << part;
      EXPECT_NEAR(
          glm::distance(stuck->transform().position() - zone->transform().position(), offset), 0,
          1e-3)
          << weapon << " " << part;
    }
  }
}

}  // namespace
}  // namespace fletch::test
