// What the screen shows of the player's aim: a pull measured on the screen while the camera
// moves, the cancel ring, the still arc of dots (under the HUD's boxes), and the warning for a
// pull toward the rival.
#include <gtest/gtest.h>

#include "game/feedback/AimGuide.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/RenderFixtures.h"
#include "tests/support/DuelFixture.h"
#include "tests/support/SpriteBounds.h"

namespace fletch::test {
namespace {

const glm::vec3 kAnchor{2, -1, 0};

AimGuide& guide(TestEngine& t) {
  return t.object("AimGuide").need<AimGuide>();
}

int liveDots(TestEngine& t) {
  int n = 0;
  for (const auto& o : t.scene().objects())
    if (o->name() == "Dot" && !o->isGone()) ++n;
  return n;
}

TEST(AimOnScreen, AStillFingerMakesNoPullWhileTheCameraGlides) {
  TestEngine t;
  startDuel(t);
  GameObject& camera = t.object("Main Camera");
  glm::vec2 finger = t.screenOf(kAnchor);
  t->input().pressMouse(finger);
  t.step();
  // The camera moves 3 units right and 1 up under a finger that does not move.
  for (int i = 1; i <= 30; ++i) {
    camera.transform().setPosition({0.1f * float(i), 0.033f * float(i), -10});
    t->input().moveMouse(finger);
    t.step();
  }
  auto& p = playerArcher(t);
  EXPECT_NEAR(p.shootPower, 0, 0.5);
  // A pull of 2 units on the screen is two units of pull, wherever the camera went.
  float pixelsPerUnit = float(t->screenSize().y) / 12.0f;
  t->input().moveMouse(finger - glm::vec2(2 * pixelsPerUnit, 0));
  t.step();
  EXPECT_NEAR(p.shootPower, 50, 0.5);
  EXPECT_NEAR(p.shootDirection, 0, 0.5);
  // The ring stays under the point of the screen where the press began.
  glm::vec3 ring = t.object("Ring").transform().position();
  EXPECT_NEAR(glm::distance(t.screenOf(ring), finger), 0, 1.0);
}

TEST(AimOnScreen, WithAStillCameraThePullIsTheWorldPullAsBefore) {
  TestEngine t;
  startDuel(t);
  float d = 2.944f / std::sqrt(2.0f);
  pull(t, kAnchor, kAnchor - glm::vec3(d, d, 0), 0.1, false);
  EXPECT_NEAR(playerArcher(t).shootDirection, 45, 0.05);
  EXPECT_NEAR(playerArcher(t).shootPower, 73.6, 0.1);
}

TEST(CancelRing, MarksTheShortestPullThatThrowsAndASoftSoundSaysAReleaseCancelled) {
  TestEngine t;
  startDuel(t);
  GameObject& ring = t.object("Ring");
  EXPECT_FALSE(ring.activeSelf());
  // Its width is the shortest pull that throws: 15 % of four units, on each side.
  EXPECT_FLOAT_EQ(ring.need<SpriteRenderer>().size().x, 2 * 0.15f * 4);
  pull(t, kAnchor, kAnchor - glm::vec3(0.4f, 0.2f, 0), 0.1, false);
  ASSERT_TRUE(ring.activeSelf());
  EXPECT_NEAR(ring.transform().position().x, kAnchor.x, 1e-3);
  EXPECT_NEAR(ring.transform().position().y, kAnchor.y, 1e-3);
  glm::vec4 inside = ring.need<SpriteRenderer>().material().color();
  t.move(kAnchor - glm::vec3(2, 1, 0));
  t.step();
  glm::vec4 outside = ring.need<SpriteRenderer>().material().color();
  EXPECT_GT(inside.r - inside.g, 0.4f) << "red while a release would cancel";
  EXPECT_LT(std::fabs(outside.r - outside.g), 0.05f);
  // Back inside and let go: nothing is thrown, and the string eases back with a sound.
  t.move(kAnchor - glm::vec3(0.3f, 0, 0));
  t.step();
  t.release(kAnchor - glm::vec3(0.3f, 0, 0));
  t.step();
  EXPECT_EQ(GameController::playerArrowShot, 0);
  EXPECT_FALSE(ring.activeSelf());
  EXPECT_TRUE(t.object("AimGuide").need<AudioSource>().isPlaying());
}

TEST(AimArc, EvenlySpacedPointsOnThePathTheThrowTakes) {
  const glm::vec3 g{0, -9.81f, 0};
  auto points = AimGuide::arcPoints({0, 0, 0}, {6, 8, 0}, g, 0.5f, 14, -3);
  ASSERT_EQ(points.size(), 14u);
  for (size_t i = 0; i < points.size(); ++i) {
    float t = points[i].x / 6.0f;
    EXPECT_NEAR(points[i].y, 8 * t - 0.5f * 9.81f * t * t, 1e-3) << i;
    if (i > 0) {
      EXPECT_NEAR(glm::distance(points[i], points[i - 1]), 0.5f, 0.03f) << i;
    }
  }
  // Below the floor there are none; without speed, none at all.
  EXPECT_LT(AimGuide::arcPoints({0, 0, 0}, {6, 0, 0}, g, 0.5f, 40, -1).size(), 10u);
  EXPECT_TRUE(AimGuide::arcPoints({0, 0, 0}, {0, 0, 0}, g, 0.5f, 14, -3).empty());
}

TEST(AimArc, ShowsWithThePreviewAndTheThrownProjectileFollowsIt) {
  TestEngine t;
  startDuel(t, 50);
  glm::vec3 to = kAnchor - glm::vec3(2.0f, 1.6f, 0);
  pull(t, kAnchor, to, 0.1, false);
  EXPECT_EQ(guide(t).shownDots(), 0) << "not before the preview's fifth of a second";
  t.stepSeconds(0.2);
  ASSERT_EQ(guide(t).shownDots(), guide(t).dotCount);
  std::vector<glm::vec3> arc;
  for (const auto& o : t.object("AimGuide").children())
    if (o->activeSelf() && o->name() == "ArcDot") arc.push_back(o->transform().position());
  t.release(to);
  t.step();
  GameObject* thrown = t.scene().find("PlayerProjectile");
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(guide(t).shownDots(), 0);
  // The projectile passes through every dot of the arc, give or take a few hundredths.
  Ref<GameObject> p = thrown;
  size_t next = 0;
  float closest = 1e9f;
  for (int i = 0; i < 120 && p && next < arc.size(); ++i) {
    t.step();
    glm::vec2 at(p->transform().position());
    float d = glm::distance(at, glm::vec2(arc[next]));
    closest = std::min(closest, d);
    if (at.x > arc[next].x) {
      EXPECT_LT(closest, 0.3f) << "dot " << next;
      closest = 1e9f;
      ++next;
    }
  }
  EXPECT_EQ(next, arc.size());
}

TEST(AimArc, FollowsTheAimWhenItMovesAgainAfterRestingStill) {
  TestEngine t;
  startDuel(t, 50);
  auto shownArc = [&] {
    std::vector<glm::vec2> arc;
    for (const auto& o : t.object("AimGuide").children())
      if (o->activeSelf() && o->name() == "ArcDot") arc.emplace_back(o->transform().position());
    return arc;
  };
  // The arc the aim of the moment takes, as the guide works it out.
  auto wantedArc = [&] {
    auto& pc = t.object("Player").need<PlayerController>();
    glm::vec3 from = pc.playerShootPosition->transform().position();
    std::vector<glm::vec2> arc;
    for (glm::vec3 p : AimGuide::arcPoints(
             from, pc.launchVelocity(AimGuide::templateMass(pc.arrow)), t->physics().gravity(),
             guide(t).dotSpacing, guide(t).dotCount, from.y - 3.2f))
      arc.emplace_back(p);
    return arc;
  };
  auto expectSame = [](const std::vector<glm::vec2>& got, const std::vector<glm::vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "dot " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "dot " << i;
    }
  };
  pull(t, kAnchor, kAnchor - glm::vec3(2.0f, 1.6f, 0), 0.3, false);
  const std::vector<glm::vec2> still = shownArc();
  ASSERT_FALSE(still.empty());
  expectSame(still, wantedArc());
  t.step(3);
  EXPECT_EQ(shownArc(), still);
  t.move(kAnchor - glm::vec3(1.2f, 2.4f, 0));
  t.step();
  const std::vector<glm::vec2> moved = shownArc();
  ASSERT_FALSE(moved.empty());
  EXPECT_GT(glm::distance(moved.back(), still.back()), 0.1f);
  expectSame(moved, wantedArc());
}

TEST(WrongWay, APullTowardTheRivalSaysSoAndShowsNoDotsButStillThrowsAsItAlwaysDid) {
  TestEngine t;
  startDuel(t);
  pull(t, kAnchor, kAnchor + glm::vec3(2.5f, 1.5f, 0), 0.6, false);
  auto& p = playerArcher(t);
  EXPECT_TRUE(p.pullIsWrongWay());
  GameObject& hint = *t.object("AimInfo").findChild("Hint");
  EXPECT_TRUE(hint.activeSelf());
  EXPECT_EQ(hint.findChild("Text")->need<TextLabel>().text(), "Pull back, away from the rival");
  EXPECT_FALSE(t.object("AimInfo").findChild("Power")->activeSelf());
  EXPECT_FALSE(t.object("AimInfo").findChild("Degree")->activeSelf());
  EXPECT_EQ(liveDots(t), 0);
  EXPECT_EQ(guide(t).shownDots(), 0);
  // Pulled back the right way, the figures and the dots return.
  t.move(kAnchor - glm::vec3(2.5f, 1.5f, 0));
  t.stepSeconds(0.3);
  EXPECT_FALSE(p.pullIsWrongWay());
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_TRUE(t.object("AimInfo").findChild("Power")->activeSelf());
  EXPECT_GT(liveDots(t), 0);
  EXPECT_GT(guide(t).shownDots(), 0);
  // Toward the rival again and let go: the throw is the one it always was, with no forward
  // speed (here straight down the pull's clamp to nothing).
  t.move(kAnchor + glm::vec3(2.5f, 1.5f, 0));
  t.step();
  t.release(kAnchor + glm::vec3(2.5f, 1.5f, 0));
  t.step();
  GameObject* thrown = t.scene().find("PlayerProjectile");
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(thrown->need<MainLauncherController>().playerShootVector, glm::vec3(0));
}

TEST(WrongWay, AShortPullOrOneAwayFromTheRivalIsNotWarnedAbout) {
  struct Case {
    glm::vec3 pull;
    bool warned;
  } cases[] = {{{0.3f, 0.2f, 0}, false},  // inside the cancel ring
               {{-2, -1, 0}, false},      // back and down: a throw up and forward
               {{-2, 1, 0}, false},       // back and up: a flat throw
               {{2, -1, 0}, true},        // toward the rival and down
               {{1.5f, 2, 0}, true}};     // toward the rival and up
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t);
    pull(t, kAnchor, kAnchor + c.pull, 0.1, false);
    EXPECT_EQ(playerArcher(t).pullIsWrongWay(), c.warned) << c.pull.x << ", " << c.pull.y;
    EXPECT_EQ(t.object("AimInfo").findChild("Hint")->activeSelf(), c.warned);
  }
}

TEST(AimArc, TheDotsPassUnderTheHudsBoxesNotOverThem) {
  // A dot of the still arc and one of the flying preview, behind the distance box and the aim
  // readout: the box hides it. In the open sky the same dot shows, so the shot can see it.
  for (const char* dotTemplate : {"arc_dot", "dot"}) {
    for (const char* box : {"Box", "AimInfo"}) {
      SCOPED_TRACE(testing::Message() << dotTemplate << " behind " << box);
      TestEngine t;
      useHeadless(t, 900, 600);
      t->setScreenSize({900, 600});
      startDuel(t, 20);
      t.object("AimInfo").setActive(true);
      t.step();
      const Camera& ui = t.object("UICamera").need<Camera>();
      const Camera& main = t.object("Main Camera").need<Camera>();
      ScreenRect plate = spriteBounds(*t.object(box).findChild("Back"), ui);
      ASSERT_LT(plate.min.x, plate.max.x);
      // The lower left of the plate, clear of its words.
      glm::vec2 under = plate.min + (plate.max - plate.min) * glm::vec2(0.1f, 0.22f);
      glm::vec2 open{under.x, plate.min.y - 60};
      for (glm::vec2 at : {under, open}) {
        Shot before = shoot(t);
        glm::vec3 world = main.screenToWorldPoint(at);
        GameObject& dot =
            t->instantiate(weapon(t, dotTemplate), {world.x, world.y, 0}, glm::vec3(0));
        dot.setName("TestDot");
        if (auto* body = dot.getComponent<Rigidbody>()) body->setKinematic(true);
        Shot after = shoot(t);
        Rgb was = before.at(int(at.x), int(at.y)), is = after.at(int(at.x), int(at.y));
        if (at == under) {
          EXPECT_EQ(is, was) << "the dot shows through the box";
        } else {
          EXPECT_NE(is, was) << "the dot does not show in the open sky";
        }
        t.scene().destroyNow(dot);
      }
    }
  }
}

}  // namespace
}  // namespace fletch::test
