// A hit bird falls out of the sky, and the hunt shows the time it earned.
#include <gtest/gtest.h>

#include "game/birdhunt/BirdsController.h"
#include "game/feedback/BirdFall.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

std::vector<GameObject*> named(TestEngine& t, const std::string& name) {
  std::vector<GameObject*> out;
  for (const auto& o : t.scene().objects())
    if (o->name() == name && !o->isGone()) out.push_back(o.get());
  return out;
}

TEST(BirdFall, AHitBirdTumblesDownWithItsLookAndTheHuntShowsPlusThreeSeconds) {
  EXPECT_EQ(BirdFall::bonusText(3), "+3 s");
  struct Case {
    int mode;
    const char* popup;  // "" for none
  } cases[] = {{2, "+3 s"}, {1, ""}};
  for (const auto& c : cases) {
    TestEngine t;
    loadWithMode(t, c.mode == 2 ? "BirdHunt" : "Sandbox", c.mode);
    TemplateRef tmpl;
    tmpl.def = t->loader().loadTemplate("templates/bird_b.json");
    GameObject& bird = t->instantiate(tmpl, {-4, 3, 0.1f}, glm::vec3(0, 180, 0));
    Ref<GameObject> alive = &bird;
    t.step(3);
    bird.need<BirdsController>().die();
    // The feathers flutter audibly as they burst.
    auto feathers = named(t, "FeatherFX");
    ASSERT_EQ(feathers.size(), 1u);
    EXPECT_TRUE(feathers[0]->need<AudioSource>().isPlaying());
    auto bodies = named(t, "FallingBird");
    ASSERT_EQ(bodies.size(), 1u) << c.mode;
    Ref<GameObject> body = bodies[0];
    EXPECT_EQ(body->need<SpriteRenderer>().material().mainTexture().path(), "textures/bird_b.png");
    std::vector<std::string> texts;
    for (GameObject* p : named(t, "Popup")) texts.push_back(p->need<TextLabel>().text());
    EXPECT_EQ(texts, *c.popup ? std::vector<std::string>{c.popup} : std::vector<std::string>{});
    // It rises a touch, then drops well below where it was hit, turning over.
    float y0 = body->transform().position().y;
    t.stepSeconds(0.8);
    ASSERT_TRUE(body);
    EXPECT_LT(body->transform().position().y, y0 - 1.5f);
    EXPECT_GT(std::fabs(body->transform().eulerAngles().z), 30.0f);
    // A second hit within its last second: another bonus, but one body.
    ASSERT_TRUE(alive);
    alive->need<BirdsController>().die();
    EXPECT_EQ(named(t, "FallingBird").size(), 1u);
    t.stepSeconds(2);
    EXPECT_FALSE(body) << "gone after its time";
  }
}

}  // namespace
}  // namespace fletch::test
