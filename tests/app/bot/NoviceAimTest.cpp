// The novice computer player: what it reads off the screen and how it aims from it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/bot/NoviceAim.h"
#include "game/birdhunt/BirdsController.h"
#include "game/feedback/ShotReport.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

TEST(NoviceAim, ReadsTheToldMissAsSignedMetresAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<int> metres;
  } cases[] = {{"short by 6 m", -6},          {"long by 12 m", 12},
               {"short by 1 m", -1},          {"", std::nullopt},
               {"long by m", std::nullopt},   {"wide by 3 m", std::nullopt},
               {"Short by 3 m", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(NoviceAim::toldMiss(c.text), c.metres) << c.text;
}

// Drags the player's slingshot at `angle` degrees with `pullLength` and returns where the
// throw came to rest, in x.
float throwAndLand(TestEngine& t, float angle, float pullLength) {
  glm::vec3 anchor = t.object("Player").transform().position() + glm::vec3(1.5f, 1.2f, 0);
  glm::vec3 back(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)), 0);
  pull(t, anchor, anchor - back * pullLength, 0.3);
  Ref<GameObject> p = t.scene().find("PlayerProjectile");
  for (int i = 0; i < 60 * 8 && p && !p->need<MainLauncherController>().stopUpdate; ++i) t.step();
  return p ? p->transform().position().x : NAN;
}

TEST(NoviceAim, APullFromThePreviewsModelLandsWhereItWasMeantTo) {
  for (float angle : {40.0f, 52.0f, 60.0f}) {
    for (float target : {16.0f, 32.0f}) {
      TestEngine t;
      startDuel(t, 90);  // the rival far beyond, out of the way
      PlayerController& archer = playerArcher(t);
      archer.arrow = weapon(t, "arrow");
      float pullLength = NoviceAim::pullToLand(archer, angle, target, -4, t->physics().gravity());
      ASSERT_GT(pullLength, 0.6f);
      ASSERT_LT(pullLength, NoviceAim::kFullPull);
      EXPECT_NEAR(throwAndLand(t, angle, pullLength), target, 1.0f)
          << "angle " << angle << " target " << target;
    }
  }
}

// Shows a miss report as the screen would after the novice's throw.
void showMiss(TestEngine& t, const std::string& text, float pinX) {
  auto& report = t.object("ShotReport").need<ShotReport>();
  report.label->need<TextLabel>().setText(text);
  report.label->parent()->setActive(true);
  report.marker->setActive(true);
  glm::vec3 at = report.marker->transform().position();
  report.marker->transform().setPosition({pinX, at.y, at.z});
}

TEST(NoviceAim, KeepsItsAngleAndCorrectsFromThePinBySevenTenthsOfTheToldMiss) {
  TestEngine t;
  startDuel(t, 30);
  PlayerController& archer = playerArcher(t);
  archer.arrow = weapon(t, "arrow");
  glm::vec3 g = t->physics().gravity();
  float groundY = t.object("Enemy").transform().position().y;
  NoviceAim novice(7);
  auto first = novice.plan(t.engine());
  ASSERT_TRUE(first);
  EXPECT_GE(first->angle, 40);
  EXPECT_LE(first->angle, 60);
  // The first pull is the one that reaches the rival, misjudged by 0.75 to 1.25.
  float reach = NoviceAim::pullToLand(archer, first->angle, 30, groundY, g);
  EXPECT_GE(first->pull, 0.75f * reach - 1e-4f);
  EXPECT_LE(first->pull, 1.25f * reach + 1e-4f);

  struct Told {
    const char* text;
    float pinX;
    float aimX;
  } told[] = {{"short by 10 m", 20, 27}, {"long by 5 m", 35.4f, 31.9f}};
  for (const auto& c : told) {
    showMiss(t, c.text, c.pinX);
    auto next = novice.plan(t.engine());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->angle, first->angle) << c.text;
    EXPECT_NEAR(next->pull, NoviceAim::pullToLand(archer, first->angle, c.aimX, groundY, g), 1e-4f)
        << c.text;
  }
  // No report (it hit him): the same pull again.
  showMiss(t, "", 0);
  float last = NoviceAim::pullToLand(archer, first->angle, 31.9f, groundY, g);
  EXPECT_NEAR(novice.plan(t.engine())->pull, last, 1e-4f);

  // He stepped back: a fresh guess at where he stands now, whatever the report says.
  t.object("Enemy").transform().setPosition({36, groundY, 0});
  showMiss(t, "short by 2 m", 29);
  float fresh = novice.plan(t.engine())->pull;
  float reachNow = NoviceAim::pullToLand(archer, first->angle, 36, groundY, g);
  EXPECT_GE(fresh, 0.75f * reachNow - 1e-4f);
  EXPECT_LE(fresh, 1.25f * reachNow + 1e-4f);

  // A new duel: the angle is picked again.
  novice.newDuel();
  bool changed = false;
  for (int i = 0; i < 5 && !changed; ++i) {
    changed = novice.plan(t.engine())->angle != first->angle;
    novice.newDuel();
  }
  EXPECT_TRUE(changed);
}

TEST(NoviceAim, APullFromThePreviewsModelPassesThroughThePointItWasMeantFor) {
  struct Case {
    float angle;
    glm::vec2 target;
  } cases[] = {{35, {6, 0}}, {50, {10, 3}}, {65, {5, 4}}, {45, {14, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " at " << c.target.x << ", " << c.target.y);
    TestEngine t;
    startDuel(t, 90);  // the rival far beyond, out of the way
    PlayerController& archer = playerArcher(t);
    archer.arrow = weapon(t, "arrow");
    std::optional<float> pullLength =
        NoviceAim::pullToPass(archer, c.angle, c.target, t->physics().gravity());
    ASSERT_TRUE(pullLength);
    glm::vec3 anchor = t.object("Player").transform().position() + glm::vec3(1.5f, 1.2f, 0);
    glm::vec3 back(std::cos(glm::radians(c.angle)), std::sin(glm::radians(c.angle)), 0);
    pull(t, anchor, anchor - back * *pullLength, 0.3);
    Ref<GameObject> p = t.scene().find("PlayerProjectile");
    ASSERT_TRUE(p);
    // Its height where it crosses the target's x, between the two frames either side.
    glm::vec3 last = p->transform().position();
    std::optional<float> height;
    for (int i = 0; i < 60 * 4 && p && !height; ++i) {
      t.step();
      if (!p) break;
      glm::vec3 now = p->transform().position();
      if (last.x < c.target.x && now.x >= c.target.x)
        height = last.y + (now.y - last.y) * (c.target.x - last.x) / (now.x - last.x);
      last = now;
    }
    ASSERT_TRUE(height);
    EXPECT_NEAR(*height, c.target.y, 0.3f);
  }
  // Out of reach at any pull: straight up and far.
  TestEngine t;
  startDuel(t, 90);
  PlayerController& archer = playerArcher(t);
  archer.arrow = weapon(t, "arrow");
  EXPECT_FALSE(NoviceAim::pullToPass(archer, 20, {60, 30}, t->physics().gravity()));
}

// A bird of the hunt at `at`, before its first step.
GameObject& birdAt(TestEngine& t, glm::vec3 at) {
  TemplateRef bird;
  bird.def = t->loader().loadTemplate("templates/bird_a.json");
  return t->instantiate(bird, at, glm::vec3(0));
}

TEST(NoviceAim, InTheHuntItAimsAboveTheNearestBirdOnScreenAndKeepsItsArcOnIt) {
  TestEngine t;
  loadWithMode(t, "BirdHunt", 2);
  t.object("BirdSpawner").setActive(false);
  t.step();
  PlayerController& archer = playerArcher(t);
  glm::vec3 g = t->physics().gravity();
  glm::vec3 eye = archer.playerTurnPivot->transform().position();
  NoviceAim novice(5);
  EXPECT_FALSE(novice.startBirdThrow(t.engine())) << "no bird, no throw";

  // The nearest of all is off the screen behind him; of those on screen the nearer is taken.
  birdAt(t, {-11.5f, -1, 0});
  Ref<GameObject> near = &birdAt(t, {-2, 2, 0});
  Ref<GameObject> far = &birdAt(t, {5, 4, 0});
  auto aimsAt = [&](const std::optional<NoviceAim::Throw>& th, glm::vec3 at, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(th);
    float sight = glm::degrees(std::atan2(at.y - eye.y, at.x - eye.x));
    EXPECT_GE(th->angle - sight, 10 - 1e-3f);
    EXPECT_LE(th->angle - sight, 20 + 1e-3f);
    std::optional<float> pass = NoviceAim::pullToPass(archer, th->angle, {at.x, at.y}, g);
    ASSERT_TRUE(pass);
    EXPECT_NEAR(th->pull, *pass, 1e-4f);
  };
  std::optional<NoviceAim::Throw> shaken = novice.startBirdThrow(t.engine());
  std::optional<NoviceAim::Throw> meant = novice.birdPlan(t.engine());
  aimsAt(meant, near->transform().position(), "first");
  ASSERT_TRUE(shaken);
  const float angleShake = shaken->angle - meant->angle, pullShake = shaken->pull - meant->pull;
  EXPECT_NE(angleShake, 0) << "a shaky hand";

  // The bird flies on: the arc follows it, the hand shaking the same way all through the throw.
  near->transform().setPosition({0, 2.5f, 0});
  shaken = novice.followBird(t.engine());
  meant = novice.birdPlan(t.engine());
  aimsAt(meant, near->transform().position(), "followed");
  ASSERT_TRUE(shaken);
  EXPECT_NEAR(shaken->angle - meant->angle, angleShake, 1e-4f);
  EXPECT_NEAR(shaken->pull - meant->pull, pullShake, 1e-4f);

  // Its bird is gone: the next in reach.
  t.scene().destroy(*near);
  t.step();
  ASSERT_FALSE(near);
  aimsAt(novice.followBird(t.engine()) ? novice.birdPlan(t.engine()) : std::nullopt,
         far->transform().position(), "the next");
}

}  // namespace
}  // namespace fletch::test
