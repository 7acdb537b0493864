// The scrolling backdrops: a layer that follows the camera by a fraction, and a texture that
// drifts with scaled game time.
#include <gtest/gtest.h>

#include "game/scenery/SimpleScroller.h"
#include "game/scenery/TextureScroller.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/RenderFixtures.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

// Two objects for a scene's object list. COEF is no valid JSON until layersWith puts a number in
// its place.
const char* kLayers = R"({"name": "Far", "position": [40, -1.5, 60],
   "components": [{"type": "SpriteRenderer", "size": [10, 2]},
                  {"type": "TextureScroller", "coef": COEF, "cam": "Main Camera"}]},
  {"name": "Clouds", "position": [0, 3, 55],
   "components": [{"type": "SpriteRenderer", "size": [10, 2], "tiling": [4, 1]},
                  {"type": "SimpleScroller"}]})";

std::string layersWith(float coef) {
  std::string s = kLayers;
  // The search is case-sensitive, so it passes over the lowercase "coef" key and finds the
  // placeholder. The 4 is the placeholder's length.
  s.replace(s.find("COEF"), 4, std::to_string(coef));
  return s;
}

struct FollowCase {
  float coef, cameraX, layerX;
};

TEST(TextureScroller, FollowsTheCameraByAFraction) {
  // The layer's x is the camera's x divided by coef: 6 / 1.2 = 5 and -10 / 5 = -2. The x of 40
  // from the scene is replaced, not used as a base.
  const FollowCase cases[] = {{1.2f, 6, 5}, {1, 6, 6}, {5, -10, -2}, {2.5f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coef);
    TestEngine t;
    t.loadJson("Layers", sceneWith(layersWith(c.coef)));
    t.object("Main Camera").transform().setPosition({c.cameraX, 3, -10});
    t.step();
    glm::vec3 p = t.object("Far").transform().position();
    EXPECT_FLOAT_EQ(p.x, c.layerX);
    // Height and depth stay as the scene has them, although the camera sits at y 3 and z -10.
    EXPECT_EQ(p.y, -1.5f);
    EXPECT_EQ(p.z, 60.0f);
  }
}

TEST(TextureScroller, ACoefBelowOneIsALoadError) {
  for (float coef : {0.0f, -2.0f, 0.5f}) {
    SCOPED_TRACE(coef);
    TestEngine t;
    // A scene that loads gives the failed load something to leave in place: the current scene must
    // still be this one afterwards.
    t.loadJson("Fine", R"({"objects": []})");
    t.loadJson("Layers", sceneWith(layersWith(coef)));
    EXPECT_EQ(t.scene().name(), "Fine");
    const std::string& error = t->lastLoadError();
    EXPECT_NE(error.find("TextureScroller.coef: expected a number of at least 1"),
              std::string::npos)
        << error;
  }
}

// The camera moving in a late step (the camera director's follow) reaches the layer a frame on.
struct LateMover : Behaviour {
  FLETCH_COMPONENT(LateMover)
  void lateUpdate() override { transform().setPosition({12, 0, -10}); }
};

TEST(TextureScroller, SeesALateCameraMoveOneFrameLater) {
  TestEngine t;
  t.loadJson("Layers", sceneWith(layersWith(1.2f)));
  t.object("Main Camera").addComponent<LateMover>();
  t.step();
  // The layer was placed before the late step moved the camera, so it still reflects the camera's
  // starting x of 0. The next step sees 12 and gives 12 / 1.2 = 10.
  EXPECT_FLOAT_EQ(t.object("Far").transform().position().x, 0);
  t.step();
  EXPECT_FLOAT_EQ(t.object("Far").transform().position().x, 10);
}

TEST(SimpleScroller, DriftsWithScaledTimeAndStandsStillWhenPaused) {
  TestEngine t;
  t.loadJson("Layers", sceneWith(layersWith(1)));
  auto& scroller = t.object("Clouds").need<SimpleScroller>();
  // Held by reference, so that the reads after each step see what the scroller has written to the
  // renderer's material since.
  const Material& m = t.object("Clouds").need<SpriteRenderer>().material();
  t.stepSeconds(10);
  // The drift is 0.4 texture widths per second of game time, so 10 s bring the offset to 4. The
  // material gets what is left after those four whole widths.
  EXPECT_NEAR(scroller.offset, 4.0f, 0.01f);
  EXPECT_NEAR(m.textureOffset("_MainTex").x, scroller.offset - 4.0f, 0.01f);
  EXPECT_EQ(m.textureOffset("_MainTex").y, 0);
  // The tiling is the scene's and stays.
  EXPECT_EQ(m.textureScale("_MainTex"), glm::vec2(4, 1));

  float paused = scroller.offset;
  // stepSeconds goes on running frames at scale 0, but they add no game time. The offset must
  // therefore stay exactly equal, without a tolerance.
  t->time().setTimeScale(0);
  t.stepSeconds(2);
  EXPECT_EQ(scroller.offset, paused);
  t->time().setTimeScale(0.5f);
  t.stepSeconds(1);
  // One second at half scale is 0.5 s of game time, and 0.5 x 0.4 = 0.2.
  EXPECT_NEAR(scroller.offset, paused + 0.2f, 0.01f);
}

// However long the session, the renderer is handed the fraction of a texture width.
TEST(SimpleScroller, HandsTheRendererTheOffsetModuloOne) {
  TestEngine t;
  t.loadJson("Layers", sceneWith(layersWith(1)));
  auto& scroller = t.object("Clouds").need<SimpleScroller>();
  const Material& m = t.object("Clouds").need<SpriteRenderer>().material();
  // The starts cover zero, a value just under a whole width and large offsets. Near 100000
  // neighbouring floats are 1/128 apart, so one frame's drift is rounded to that grid, and the
  // check below compares with the stored offset instead of a computed sum.
  for (float start : {0.0f, 0.99f, 2047.5f, 100000.25f}) {
    SCOPED_TRACE(start);
    scroller.offset = start;
    t.step();
    float shown = m.textureOffset("_MainTex").x;
    EXPECT_GE(shown, 0);
    EXPECT_LT(shown, 1);
    // The whole widths are dropped: an offset of 2047.5 would be shown as 0.5.
    EXPECT_NEAR(shown, scroller.offset - std::floor(scroller.offset), 1e-6f);
    EXPECT_GE(scroller.offset, start);  // the value itself is kept, never wrapped
  }
}

// Both match scenes carry far layers that follow the main camera and clouds that drift.
TEST(Scrollers, BothMatchScenesCarryEachKind) {
  for (auto [scene, mode] : {std::pair{"Game", 1}, std::pair{"BirdHunt", 2}}) {
    SCOPED_TRACE(scene);
    TestEngine t;
    loadWithMode(t, scene, mode);
    int following = 0, drifting = 0;
    for (const auto& o : t.scene().objects()) {
      if (auto* layer = o->getComponent<TextureScroller>()) {
        ++following;
        // The camera named in the scene file must have resolved to this scene's own object, for
        // each following layer.
        EXPECT_EQ(layer->cam.get(), &t.object("Main Camera")) << o->name();
      }
      if (o->getComponent<SimpleScroller>()) ++drifting;
    }
    // Without a minimum count, a scene that had lost its layers would pass, since the camera check
    // in the loop would not run at all.
    EXPECT_GE(following, 1);
    EXPECT_GE(drifting, 1);
  }
}

}  // namespace
}  // namespace fletch::test
