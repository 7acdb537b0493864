// While a shot is in the air a second camera shows the whole field in an inset: the ground,
// both archers and the shot, in every frame of the flight, at every screen shape; and no
// writing too small to read.
#include <gtest/gtest.h>

#include "game/camera/FlightInset.h"
#include "game/feedback/PopupText.h"
#include "game/match/PauseManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/RenderFixtures.h"
#include "tests/support/DuelFixture.h"
#include "tests/support/SpriteBounds.h"

namespace fletch::test {
namespace {

bool inside(glm::vec4 field, glm::vec3 p) {
  return p.x >= field.x && p.x <= field.z && p.y >= field.y && p.y <= field.w;
}

bool flying(TestEngine& t) {
  const Ref<GameObject>& shot = cameraDirector(t).targetToFollow;
  return shot && !shot->need<MainLauncherController>().stopUpdate;
}

TEST(FlightInset, FramingHoldsTheFieldWithTheGroundOnTheBottomEdge) {
  struct Case {
    glm::vec4 field;
    float aspect;
    glm::vec4 shown;
  } cases[] = {
      // Wide and low: taller to fill the inset's shape, the ground kept at the bottom.
      {{-4, -6, 36, 2}, 2.5f, {-4, -6, 36, 10}},
      // High: wider, centred on the field.
      {{0, -6, 10, 14}, 2, {-15, -6, 25, 14}},
      // A broken aspect counts as square.
      {{0, 0, 4, 2}, 0, {0, 0, 4, 4}},
  };
  for (const auto& c : cases) {
    glm::vec4 got = FlightInset::framing(c.field, c.aspect);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.shown[i], 1e-4) << i;
  }
}

TEST(FlightInset, ShowsTheShotTheArchersAndTheGroundInEveryFrameOfAFlight) {
  struct Case {
    glm::ivec2 screen;
    float rivalX;
    int owner;  // 0: the player's pull; 1: a rival's throw back at him
  } cases[] = {{{900, 600}, 20, 0}, {{1560, 720}, 55, 0}, {{1280, 720}, 40, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y << ", owner " << c.owner);
    TestEngine t;
    t->setScreenSize(c.screen);
    startDuel(t, c.rivalX);
    auto& inset = t.object("FlightInset").need<FlightInset>();
    GameObject& insetCamera = t.object("InsetCamera");
    EXPECT_FALSE(inset.showing());
    EXPECT_FALSE(insetCamera.activeSelf());
    glm::vec3 anchor{2, -1, 0};
    pull(t, anchor, anchor - glm::vec3(2.9f, 2.9f, 0), 0.05, false);
    t.release(anchor - glm::vec3(2.9f, 2.9f, 0));
    if (c.owner == 1) {
      // Past the player's throw, to the rival's answer.
      auto rivalFlies = [&] {
        return flying(t) && cameraDirector(t).targetToFollow->name() == names::EnemyProjectile;
      };
      for (int i = 0; i < 1800 && !rivalFlies(); ++i) t.step();
      ASSERT_TRUE(rivalFlies());
    }
    const Camera& ui = t.object("UICamera").need<Camera>();
    int frames = 0;
    for (int i = 0; i < 600; ++i) {
      if (i > 0 || c.owner == 0) t.step();
      if (!flying(t)) {
        if (frames > 0) break;
        continue;
      }
      ++frames;
      ASSERT_TRUE(inset.showing()) << "frame " << frames;
      const Camera& cam = insetCamera.need<Camera>();
      ASSERT_TRUE(insetCamera.activeInHierarchy() && cam.enabled());
      glm::vec4 field = inset.shownField();
      EXPECT_TRUE(inside(field, cameraDirector(t).targetToFollow->transform().position()));
      EXPECT_TRUE(inside(field, t.object("Player").transform().position()));
      EXPECT_TRUE(inside(field, t.object("Enemy").transform().position()));
      // The ground under both archers, at the bottom edge.
      EXPECT_LT(field.y, t.object("Player").transform().position().y - 1.0f);
      // What the camera sees is that field, drawn inside the frame on the HUD.
      glm::vec2 lo = cam.worldToScreenPoint({field.x, field.y, 0});
      glm::vec2 hi = cam.worldToScreenPoint({field.z, field.w, 0});
      ScreenRect px = cam.pixelRect();
      EXPECT_NEAR(lo.x, px.min.x, 1.5);
      EXPECT_NEAR(hi.y, px.max.y, 1.5);
      glm::vec2 centre = ui.worldToScreenPoint(t.object("InsetFrame").transform().position());
      glm::vec2 half = inset.insideSize() * 0.5f * ui.pixelsPerUnit();
      EXPECT_NEAR(px.min.x, centre.x - half.x, 1.0);
      EXPECT_NEAR(px.max.y, centre.y + half.y, 1.0);
      EXPECT_TRUE(t.object("InsetFrame").activeInHierarchy());
      // Every dot of the path so far keeps its size on screen while the inset zooms out.
      const float unitsPerPixel = 2 * cam.orthographicSize() / std::max(px.size().y, 1.0f);
      for (const auto& o : t.scene().objects())
        if (o->name() == "InsetDot" && !o->isGone()) {
          EXPECT_FLOAT_EQ(o->transform().localScale().x, inset.trailPixels * unitsPerPixel)
              << "frame " << frames;
        }
    }
    EXPECT_GT(frames, 30) << "a flight of some length";
    // It stays a moment for the landing, then goes.
    t.stepSeconds(inset.holdSeconds + 0.1);
    EXPECT_FALSE(inset.showing());
    EXPECT_FALSE(insetCamera.activeSelf());
    EXPECT_FALSE(t.object("InsetFrame").activeSelf());
  }
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// On the main view the inset never hides the player's archer, the rival or the shot, in any
// frame of a flight: the player's throws and the rival's, flat and high, at every distance a
// rival starts at (every one at 3:2 and 19.5:9, a few at the shapes between).
class InsetClearance : public testing::TestWithParam<glm::ivec2> {};

TEST_P(InsetClearance, NeverCoversEitherArcherOrTheShotOnTheMainView) {
  const glm::ivec2 screen = GetParam();
  struct Throw {
    int owner;
    float angle;  // degrees above the horizontal
  };
  const bool extreme = screen == glm::ivec2(900, 600) || screen == glm::ivec2(1560, 720);
  for (int distance = 15; distance <= 59; distance += extreme ? 1 : 11) {
    // Flat and high by turns, as the rival's own angles range, and every weapon by turns.
    const bool high = distance % 2 == 1;
    const char* weapons[] = {"arrow", "grenade", "sword", "axe", "bomb"};
    const std::string name = weapons[distance % 5];
    const Throw throws[] = {{0, high ? 65.0f : 45.0f}, {1, high ? 75.0f : 55.0f}};
    for (const Throw& th : throws) {
      SCOPED_TRACE(testing::Message()
                   << screen.x << " x " << screen.y << ", " << distance << " m, owner " << th.owner
                   << " at " << th.angle << ", " << name);
      TestEngine t;
      t->setScreenSize(screen);
      startDuel(t, float(distance));
      GameObject& player = t.object("Player");
      GameObject& rival = t.object("Enemy");
      GameObject& thrower = th.owner == 0 ? player : rival;
      glm::vec3 from =
          thrower.transform().position() + glm::vec3(th.owner == 0 ? 0.8f : -0.8f, 1.2f, 0);
      // The camera waits over the thrower, where the turn's glide leaves it.
      t.object("Main Camera").transform().setPosition({from.x, 0, -10});
      Ref<GameObject> shot;
      if (th.owner == 0) {
        // At the rival's feet on level ground: the range of a throw at this angle.
        float speed = std::sqrt(float(distance) * 9.81f / std::sin(glm::radians(2 * th.angle)));
        glm::vec3 v = speed * glm::vec3(std::cos(glm::radians(th.angle)),
                                        std::sin(glm::radians(th.angle)), 0);
        shot = &throwWeapon(t, name, 0, from, v, {0, 180, -th.angle});
      } else {
        GameObject& p = t->instantiate(weapon(t, "rival/" + name), from, glm::vec3(0, 0, -45));
        auto& launcher = p.need<MainLauncherController>();
        launcher.ownerID = MainLauncherController::owners::enemy;
        launcher.enemyShootAngle = th.angle;
        shot = &p;
      }
      cameraDirector(t).targetToFollow = shot;
      auto& inset = t.object("FlightInset").need<FlightInset>();
      const Camera& main = t.object("Main Camera").need<Camera>();
      const Camera& insetCamera = t.object("InsetCamera").need<Camera>();
      int frames = 0;
      for (int i = 0; i < 600 && flying(t); ++i) {
        t.step();
        if (!flying(t) || !inset.showing()) continue;
        ++frames;
        ScreenRect covered = insetCamera.pixelRect();
        for (GameObject* o : {&player, &rival, shot.get()}) {
          ScreenRect drawn = spriteBounds(*o, main, true);
          ASSERT_FALSE(overlap(covered, drawn))
              << o->name() << " under the inset in frame " << frames << " of the flight";
        }
      }
      EXPECT_GT(frames, 20) << "a flight shown for some length";
    }
  }
}

// The shapes of the HUD's layout test: 3:2, 16:10, 16:9 at two densities, 18:9, 19.5:9 at two.
INSTANTIATE_TEST_SUITE_P(EveryShape, InsetClearance,
                         testing::Values(glm::ivec2(900, 600), glm::ivec2(1280, 800),
                                         glm::ivec2(1280, 720), glm::ivec2(1920, 1080),
                                         glm::ivec2(1440, 720), glm::ivec2(1560, 720),
                                         glm::ivec2(2340, 1080)));

TEST(FlightInset, APauseHidesItAndTheResumeBringsItBack) {
  TestEngine t;
  startDuel(t, 30);
  GameObject& shot = throwWeapon(t, "arrow", 0, {1, -1, 0}, {8, 12, 0});
  cameraDirector(t).targetToFollow = &shot;
  t.step(20);
  auto& inset = t.object("FlightInset").need<FlightInset>();
  ASSERT_TRUE(inset.showing());
  int dots = 0;
  for (const auto& o : t.scene().objects()) dots += o->name() == "InsetDot" && !o->isGone();
  ASSERT_GT(dots, 0);
  t.pressKey(Key::P);
  ASSERT_TRUE(PauseManager::isGamePaused);
  EXPECT_FALSE(inset.showing()) << "the pause screen is drawn by the main camera, under it";
  EXPECT_FALSE(t.object("InsetCamera").activeSelf());
  t.pressKey(Key::P);
  EXPECT_TRUE(inset.showing());
  int after = 0;
  for (const auto& o : t.scene().objects()) after += o->name() == "InsetDot" && !o->isGone();
  EXPECT_GE(after, dots) << "the path so far is kept through the pause";
}

TEST(FlightInset, ShowsNoTextTooSmallToRead) {
  // A damage number over the rival while the shot flies: on the main view it is there, in the
  // inset (where it would be a few pixels high) it is not.
  TestEngine t;
  useHeadless(t, 900, 600);
  t->setScreenSize({900, 600});
  startDuel(t, 20);
  glm::vec3 anchor{2, -1, 0};
  pull(t, anchor, anchor - glm::vec3(2.9f, 2.9f, 0), 0.05, false);
  t.release(anchor - glm::vec3(2.9f, 2.9f, 0));
  t.step(10);
  ASSERT_TRUE(t.object("FlightInset").need<FlightInset>().showing());
  const Camera& inset = t.object("InsetCamera").need<Camera>();
  glm::vec3 over = t.object("Enemy").transform().position() + glm::vec3(0, 3, -1);
  TemplateRef popupFx = weapon(t, "popup_text");
  GameObject& popup = PopupText::spawn(popupFx, over, "-25", {1, 1, 1});
  popup.need<PopupText>().life = 60;  // still for the two pictures
  t->time().setTimeScale(0);
  Shot with = shoot(t);
  popup.setActive(false);
  Shot without = shoot(t);
  glm::ivec2 at(inset.worldToScreenPoint(popup.transform().position()));
  ASSERT_TRUE(inset.pixelRect().contains(glm::vec2(at)));
  int changed = 0;
  for (int y = at.y - 8; y <= at.y + 8; ++y)
    for (int x = at.x - 12; x <= at.x + 12; ++x) changed += !(with.at(x, y) == without.at(x, y));
  EXPECT_EQ(changed, 0) << "the number shows in the inset";
}

}  // namespace
}  // namespace fletch::test
