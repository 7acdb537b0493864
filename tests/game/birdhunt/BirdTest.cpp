// Birds: groups from one side, flight across, and what a hit does.
#include <gtest/gtest.h>

#include "game/birdhunt/BirdsController.h"
#include "tests/platform/RenderFixtures.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

std::vector<GameObject*> birds(TestEngine& t) {
  std::vector<GameObject*> out;
  for (const auto& o : t.scene().objects())
    if (o->name() == "Bird" && !o->isGone()) out.push_back(o.get());
  return out;
}

TEST(Birds, GroupsComeFromOneSideTwoSecondsInAndCrossTheSky) {
  TestEngine t(3);
  loadWithMode(t, "BirdHunt", 2);
  t.stepSeconds(1.9);
  EXPECT_TRUE(birds(t).empty());
  t.stepSeconds(0.35);
  auto group = birds(t);
  ASSERT_FALSE(group.empty());
  float side = group[0]->need<BirdsController>().startingPosition.x;
  EXPECT_FLOAT_EQ(std::fabs(side), 11);
  for (GameObject* b : group) {
    EXPECT_FLOAT_EQ(b->need<BirdsController>().startingPosition.x, side);
    float y = b->transform().position().y;
    EXPECT_GE(y, 2.5f);
    EXPECT_LE(y, 3.5f);
  }
  // They fly toward the other side.
  Ref<GameObject> first = group[0];
  float x0 = first->transform().position().x;
  t.step(10);
  ASSERT_TRUE(first) << "the first bird went within ten frames of coming";
  EXPECT_LT((first->transform().position().x - x0) * side, 0);
}

TEST(Birds, AHitCountsAndAddsThreeSecondsOnlyInTheBirdHunt) {
  for (int mode : {2, 1}) {
    TestEngine t(3);
    loadWithMode(t, mode == 2 ? "BirdHunt" : "Game", mode);
    TemplateRef tmpl;
    tmpl.def = t->loader().loadTemplate("templates/bird_a.json");
    GameObject& bird = t->instantiate(tmpl, {-11, 3, 0.1f}, glm::vec3(0, 180, 0));
    t.step();
    float before = GameController::gameTimer;
    bird.need<BirdsController>().die();
    EXPECT_EQ(GameController::birdsHit, mode == 2 ? 1 : 0);
    EXPECT_FLOAT_EQ(GameController::gameTimer, before + (mode == 2 ? 3.0f : 0.0f));
    EXPECT_NE(t.scene().find("FeatherFX"), nullptr);
    Ref<GameObject> gone = &bird;
    t.stepSeconds(0.5);
    EXPECT_TRUE(gone);  // still flying, no longer drawn, for one more second
    t.stepSeconds(0.6);
    EXPECT_FALSE(gone);
  }
}

TEST(Birds, AnArrowThatHitsABirdKillsItAndGoes) {
  TestEngine t(3);
  loadWithMode(t, "BirdHunt", 2);
  TemplateRef tmpl;
  tmpl.def = t->loader().loadTemplate("templates/bird_a.json");
  GameObject& bird = t->instantiate(tmpl, {0, 3, 0.1f}, glm::vec3(0, 180, 0));
  bird.need<BirdsController>().birdSpeed = 1;
  t.step();
  Ref<GameObject> arrow = &throwWeapon(t, "arrow", 0, {-3, 3, 0}, glm::vec3(0));
  arrow->need<Rigidbody>().setUseGravity(false);
  t.step();
  arrow->need<Rigidbody>().setVelocity({15, 0, 0});
  t.stepSeconds(0.5);
  EXPECT_EQ(GameController::birdsHit, 1);
  EXPECT_FALSE(arrow);
}

// The burst is cloned turned -90 degrees about x; it must still face the side camera and show.
TEST(Birds, TheFeatherBurstOfAHitShowsToTheSideCamera) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Sky", sceneWith(""));
  TemplateRef bird;
  bird.def = t->loader().loadTemplate("templates/bird_a.json");
  GameObject& b = t->instantiate(bird, {0, 0, 0.1f}, glm::vec3(0, 180, 0));
  t.step();
  b.need<BirdsController>().die();
  GameObject* burst = t.scene().find("FeatherFX");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(glm::round(burst->transform().eulerAngles()), glm::vec3(270, 0, 0));
  // The bird itself is no longer drawn: what shows is the burst, about 1.6 units (29 pixels)
  // across around the middle of the 320 x 180 view.
  Shot shot = shoot(t);
  int lit = 0;
  for (int x = 130; x < 190; ++x)
    for (int y = 60; y < 120; ++y)
      if (shot.at(x, y) != kBlack) ++lit;
  EXPECT_GT(lit, 100);
  EXPECT_TRUE(shot.anyBright(150, 80, 170, 100, 100));
}

}  // namespace
}  // namespace fletch::test
