// Anchored HUD objects: held at their corner or edge of the camera's view at every screen
// shape, re-placed in the frame the screen changes, riding on a moving camera they belong to.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenAnchor.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// A display camera of size 6 at the origin, a moving main camera carrying a button, and
// anchored objects at three corners and an edge.
const char* kScene = R"({"objects": [
  {"name": "UICamera", "tag": "uiCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 6, "layers": ["UI"]}]},
  {"name": "Main", "tag": "MainCamera", "position": [40, 3, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}],
   "children": [
     {"name": "Button", "position": [0, 0, 2],
      "components": [{"type": "ScreenAnchor", "anchor": "top", "offset": [0, -0.6]}]}]},
  {"name": "TopLeft", "position": [0, 0, 1],
   "components": [{"type": "ScreenAnchor", "anchor": "top-left", "offset": [0.5, -0.5]}]},
  {"name": "TopRight", "position": [0, 0, 0.5],
   "components": [{"type": "ScreenAnchor", "anchor": "top-right", "offset": [-1, -1.5]}]},
  {"name": "BottomRight",
   "components": [{"type": "ScreenAnchor", "anchor": "bottom-right", "offset": [-2, 0.25]}]},
  {"name": "Right",
   "components": [{"type": "ScreenAnchor", "anchor": "right", "offset": [-0.5, 0]}]}
]})";

struct Expect {
  const char* object;
  const char* camera;
  glm::vec2 fraction;
  glm::vec2 offset;
};

const Expect kExpected[] = {
    {"TopLeft", "UICamera", {0, 1}, {0.5f, -0.5f}},   {"TopRight", "UICamera", {1, 1}, {-1, -1.5f}},
    {"BottomRight", "UICamera", {1, 0}, {-2, 0.25f}}, {"Right", "UICamera", {1, 0.5f}, {-0.5f, 0}},
    {"Button", "Main", {0.5f, 1}, {0, -0.6f}},
};

// The screen point where the object's origin is drawn must be the anchor's point of the
// screen moved by the offset in that camera's pixels.
void expectAnchored(TestEngine& t, glm::ivec2 screen) {
  for (const Expect& e : kExpected) {
    SCOPED_TRACE(e.object);
    const Camera& cam = t.object(e.camera).need<Camera>();
    glm::vec2 want = e.fraction * glm::vec2(screen) + e.offset * cam.pixelsPerUnit();
    glm::vec2 got = cam.worldToScreenPoint(t.object(e.object).transform().position());
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
  }
}

// The same against each camera's own part of the screen (its viewport).
void expectAnchoredInViews(TestEngine& t) {
  for (const Expect& e : kExpected) {
    SCOPED_TRACE(e.object);
    const Camera& cam = t.object(e.camera).need<Camera>();
    const ScreenRect view = cam.pixelRect();
    glm::vec2 want = view.min + e.fraction * view.size() + e.offset * cam.pixelsPerUnit();
    glm::vec2 got = cam.worldToScreenPoint(t.object(e.object).transform().position());
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
  }
}

TEST(ScreenAnchor, HoldsEachObjectToItsPlaceOfTheScreenAtEveryShape) {
  const glm::ivec2 screens[] = {{900, 600}, {1280, 720}, {1560, 720}, {720, 1560}, {1, 1}};
  for (glm::ivec2 screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    TestEngine t;
    t->setScreenSize(screen);
    t.loadJson("Anchors", kScene);
    ASSERT_EQ(t->lastLoadError(), "");
    expectAnchored(t, screen);
    // Only the place across the view changes: the distance in front of the camera stays.
    EXPECT_FLOAT_EQ(t.object("TopLeft").transform().position().z, 1.0f);
    EXPECT_FLOAT_EQ(t.object("Button").transform().localPosition().z, 2.0f);
  }
}

TEST(ScreenAnchor, FollowsAResizeAZoomAndItsCameraInTheSameFrame) {
  TestEngine t;
  t->setScreenSize({1280, 720});
  t.loadJson("Anchors", kScene);
  t->setScreenSize({900, 600});
  t.object("Main").need<Camera>().setOrthographicSize(6);
  t.object("Main").transform().setPosition({-12, 0, -10});
  t.step();
  expectAnchored(t, {900, 600});
}

TEST(ScreenAnchor, AStillHudFollowsEveryChangeOfWhatPlacesItInTheNextFrame) {
  // The anchors stand still for a few frames first, so that a kept placing would show.
  using Change = void (*)(TestEngine&);
  struct Case {
    const char* what;
    Change change;
  } cases[] = {
      {"the screen's size",
       [](TestEngine& t) {
         t->setScreenSize({900, 600});
       }},
      {"the display camera's zoom",
       [](TestEngine& t) { t.object("UICamera").need<Camera>().setOrthographicSize(4.5f); }},
      {"the display camera's viewport",
       [](TestEngine& t) {
         t.object("UICamera").need<Camera>().setViewport({0.25f, 0.5f, 0.5f, 0.5f});
       }},
      {"the display camera moves",
       [](TestEngine& t) {
         t.object("UICamera").transform().setPosition({5, -3, -10});
       }},
      {"the main camera, parent of the button, moves",
       [](TestEngine& t) {
         t.object("Main").transform().setPosition({-20, 4, -10});
       }},
      {"an anchored object is moved by a script",
       [](TestEngine& t) {
         t.object("TopRight").transform().setPosition({1, 1, 0.5f});
       }},
      {"the button is moved from under the camera",
       [](TestEngine& t) {
         t.object("Button").transform().setLocalPosition({3, 3, 2});
       }},
      {"the display camera is removed and another made elsewhere",
       [](TestEngine& t) {
         t.scene().destroyNow(t.object("UICamera"));
         GameObject& other = t.scene().createObject("UICamera");
         other.setTag("uiCamera");
         other.transform().setPosition({-30, 8, -10});
         other.addComponent<Camera>().setOrthographicSize(6);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    t->setScreenSize({1280, 720});
    t.loadJson("Anchors", kScene);
    ASSERT_EQ(t->lastLoadError(), "");
    t.step(3);
    c.change(t);
    t.step();
    expectAnchoredInViews(t);
  }
}

TEST(ScreenAnchor, ANewAnchorOrOffsetOfAStillObjectShowsInTheNextFrame) {
  TestEngine t;
  t->setScreenSize({1280, 720});
  t.loadJson("Anchors", kScene);
  t.step(3);
  auto& anchor = t.object("BottomRight").need<ScreenAnchor>();
  anchor.setAnchor(ScreenAnchor::Point::TopLeft);
  anchor.setOffset({0.5f, -0.5f});
  t.step();
  // Where TopLeft is held, at its own depth.
  glm::vec3 got = t.object("BottomRight").transform().position();
  glm::vec3 want = t.object("TopLeft").transform().position();
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_FLOAT_EQ(got.z, 0.0f);
}

TEST(ScreenAnchor, HoldsEdgesInsideTheSafeAreaAndKeepsTheMiddle) {
  // A phone held sideways: a notch's inset each side, a home bar's below.
  const glm::ivec2 screen(2532, 1170);
  const Screen::Insets insets{0.0557f, 0.054f, 0.0557f, 0.0f};
  TestEngine t;
  t->setScreenSize(screen);
  t->setSafeInsets(insets);
  t.loadJson("Anchors", kScene);
  ASSERT_EQ(t->lastLoadError(), "");
  const glm::vec2 s(screen);
  const glm::vec2 lo(insets.left * s.x, insets.bottom * s.y);
  const glm::vec2 hi((1 - insets.right) * s.x, (1 - insets.top) * s.y);
  for (const Expect& e : kExpected) {
    SCOPED_TRACE(e.object);
    const Camera& cam = t.object(e.camera).need<Camera>();
    glm::vec2 edge;
    for (int i = 0; i < 2; ++i)
      edge[i] = e.fraction[i] == 0.5f ? s[i] / 2 : e.fraction[i] == 0 ? lo[i] : hi[i];
    glm::vec2 want = edge + e.offset * cam.pixelsPerUnit();
    glm::vec2 got = cam.worldToScreenPoint(t.object(e.object).transform().position());
    EXPECT_NEAR(got.x, want.x, 0.05f);
    EXPECT_NEAR(got.y, want.y, 0.05f);
  }
  // A new safe area (the phone turned the other way round) moves them in the next frame.
  t->setSafeInsets({});
  t.step();
  expectAnchored(t, screen);
}

TEST(ScreenAnchor, ASafeAreaOutOfReasonIsHeldSoTheMiddleStays) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Screen::Insets given, held;
  } cases[] = {
      {{-1, 0.2f, 0.9f, nan}, {0, 0.2f, 0.45f, 0}},
      {{0.1f, 0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.1f}},
  };
  for (const Case& c : cases) {
    Screen screen({1000, 500});
    screen.setSafeInsets(c.given);
    EXPECT_EQ(screen.safeInsets(), c.held);
  }
  Screen screen({1000, 500});
  screen.setSafeInsets({0.1f, 0.2f, 0.05f, 0});
  EXPECT_EQ(screen.safeRect(), glm::vec4(100, 100, 950, 500));
}

TEST(ScreenAnchor, AnUnknownAnchorIsALoadErrorThatNamesIt) {
  TestEngine t;
  t.loadJson("Bad", R"({"objects": [{"name": "Box",
    "components": [{"type": "ScreenAnchor", "anchor": "upper-left"}]}]})");
  EXPECT_NE(t->lastLoadError().find("anchor"), std::string::npos) << t->lastLoadError();
  EXPECT_NE(t->lastLoadError().find("top-left"), std::string::npos) << t->lastLoadError();
}

TEST(ScreenAnchor, WithoutACameraTheObjectStaysWhereItIs) {
  TestEngine t;
  t.loadJson("Alone", R"({"objects": [{"name": "Box", "position": [1, 2, 3],
    "components": [{"type": "ScreenAnchor", "anchor": "top-left"}]}]})");
  ASSERT_EQ(t->lastLoadError(), "");
  t.step();
  EXPECT_EQ(t.object("Box").transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace fletch::test
