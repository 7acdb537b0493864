// Cameras: which layers each draws, the display camera on top, switching things off, and the
// maps between screen pixels and the world.
#include <gtest/gtest.h>

#include "platform/core/ScriptError.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/RenderFixtures.h"

namespace fletch::test {
namespace {

// Main camera (default layers: all but "UI") plus a display camera tagged "uiCamera" that
// draws only "UI". Red on Default at x = -3, green on UI at x = +3, and at the centre a
// yellow Default sprite far nearer than a blue UI one.
std::string twoCameraScene(const std::string& uiCameraFields) {
  // The caller's fields are pasted after the display camera's own "layers" key, so they must begin
  // with a comma, and a case may give "layers" a second time, where the later one is expected to
  // count. The cameras stand at z = -10 and look along +z, so yellow at z = -5 is 5 units away and
  // blue at z = 5 is 15.
  std::string objects =
      R"({"name": "UI Camera", "tag": "uiCamera", "position": [0, 0, -10], "components": [)"
      R"({"type": "Camera", "depth": 1, "layers": ["UI"])" +
      uiCameraFields + "}]}, " + spriteObject("Red", -3, 0, 0, "[1,0,0,1]") + ", " +
      spriteObject("Green", 3, 0, 0, "[0,1,0,1]", "", R"(, "layer": "UI")") + ", " +
      spriteObject("Yellow", 0, 0, -5, "[1,1,0,1]") + ", " +
      spriteObject("Blue", 0, 0, 5, "[0,0,1,1]", "", R"(, "layer": "UI")");
  return sceneWith(objects, 0, 0, 5, R"(, "background": [0, 0, 0.2, 1])");
}

TEST(RenderCamera, EachCameraDrawsItsLayersAndTheDisplayCameraDrawsOnTop) {
  struct Case {
    const char* what;
    std::string uiFields;
    Rgb red, green, centre, empty;
  };
  // Scene colours are fractions of 255: 0.2 gives 51, and 0.5 gives 127.5, which shows as 128.
  const Rgb navy{0, 0, 51}, grey{128, 128, 128};
  // In the first case blue wins the centre although yellow is nearer, because the order of cameras
  // comes before distance. In the last one no camera draws "UI", so green's place shows the main
  // background and yellow is left at the centre.
  const Case cases[] = {
      {"display camera over the main one", R"(, "clear": false)", kRed, kGreen, kBlue, navy},
      {"a clearing display camera hides the main one",
       R"(, "clear": true, "background": [0.5, 0.5, 0.5, 1])", grey, kGreen, kBlue, grey},
      {"display camera drawing the default layer instead",
       R"(, "clear": false, "layers": ["Default"])", kRed, navy, kYellow, navy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    useHeadless(t);
    t.loadJson("Cameras", twoCameraScene(c.uiFields));
    ASSERT_EQ(t->lastLoadError(), "");
    Shot shot = shoot(t);
    // At size 5 the view is 10 units over 180 rows, 18 pixels a unit, so the sprites at x = -3 and
    // 3 lie 54 pixels either side of column 160. No sprite reaches (20, 20), so that pixel tells
    // whose background was filled last.
    EXPECT_EQ(shot.at(160 - 54, 90), c.red);
    EXPECT_EQ(shot.at(160 + 54, 90), c.green);
    EXPECT_EQ(shot.at(160, 90), c.centre);
    EXPECT_EQ(shot.at(20, 20), c.empty);
  }
}

TEST(RenderCamera, TextBelowTheCamerasSmallestReadableSizeIsLeftOut) {
  // Two white lines of text at 18 pixels a unit: 0.5 units (9 px) and 1.2 units (21.6 px)
  // high. A camera that reads 12 px at least leaves the small one out; one that asks no
  // minimum draws both.
  const std::string labels =
      R"({"name": "Small", "position": [-4, 0, 0], "components": [{"type": "TextLabel",
          "text": "MM", "fontSize": 0.5, "color": [1, 1, 1, 1]}]},
        {"name": "Large", "position": [4, 0, 0], "components": [{"type": "TextLabel",
          "text": "MM", "fontSize": 1.2, "color": [1, 1, 1, 1]}]})";
  for (float minimum : {0.0f, 12.0f}) {
    SCOPED_TRACE(minimum);
    TestEngine t;
    useHeadless(t);
    t.loadJson("Text",
               sceneWith(labels, 0, 0, 5, R"(, "minTextPixels": )" + std::to_string(minimum)));
    ASSERT_EQ(t->lastLoadError(), "");
    Shot shot = shoot(t);
    // The small line sits about x = 88 (160 - 4 units of 18 px), the large about x = 232.
    EXPECT_EQ(shot.anyBright(78, 80, 98, 100, 200), minimum == 0);
    EXPECT_TRUE(shot.anyBright(212, 78, 252, 102, 200));
  }
}

// Both sprites cover the centre pixel, so its colour tells which camera drew last. The main
// camera's text gives no depth, so the test relies on its default lying between -1 and 1.
TEST(RenderCamera, DepthDecidesTheOrderOfCameras) {
  // The display camera listed first but deeper still draws last; swap depths and it is hidden.
  for (float uiDepth : {1.0f, -1.0f}) {
    SCOPED_TRACE(uiDepth);
    TestEngine t;
    useHeadless(t);
    std::string ui = R"({"name": "UI Camera", "tag": "uiCamera", "position": [0, 0, -10],)"
                     R"( "components": [{"type": "Camera", "layers": ["UI"], "depth": )" +
                     std::to_string(uiDepth) + "}]}";
    t.loadJson("Order",
               sceneWith(ui + ", " + spriteObject("Red", 0, 0, 0, "[1,0,0,1]") + ", " +
                         spriteObject("Blue", 0, 0, 0, "[0,0,1,1]", "", R"(, "layer": "UI")")));
    EXPECT_EQ(shoot(t).at(160, 90), uiDepth > 0 ? kBlue : kRed);
  }
}

TEST(RenderCamera, SwitchedOffPartsDrawNothing) {
  struct Case {
    const char* what;
    std::string objects;
    std::string cameraFields;
    Rgb centre;
  };
  const Case cases[] = {
      {"all on", spriteObject("S", 0, 0, 0, "[1,0,0,1]"), "", kRed},
      {"renderer off", spriteObject("S", 0, 0, 0, "[1,0,0,1]", R"(, "enabled": false)"), "",
       kBlack},
      {"object off", spriteObject("S", 0, 0, 0, "[1,0,0,1]", "", R"(, "active": false)"), "",
       kBlack},
      {"parent off",
       R"({"name": "P", "active": false, "children": [)" + spriteObject("S", 0, 0, 0, "[1,0,0,1]") +
           "]}",
       "", kBlack},
      // No camera draws: not even its background.
      {"camera off", spriteObject("S", 0, 0, 0, "[1,0,0,1]"),
       R"(, "enabled": false, "background": [0, 1, 0, 1])", kBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    useHeadless(t);
    t.loadJson("Off", sceneWith(c.objects, 0, 0, 5, c.cameraFields));
    // Four of the five cases expect black, which a scene that never loaded could give as well, so
    // the load is checked before the picture.
    ASSERT_EQ(t->lastLoadError(), "");
    EXPECT_EQ(shoot(t).at(160, 90), c.centre);
  }
}

// Each switch is turned back on before the next goes off, so every black frame has a single cause.
// The red frame at the end shows that all three came back.
TEST(RenderCamera, SwitchingOffFromCodeTakesEffectOnTheNextFrame) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Code", sceneWith(spriteObject("S", 0, 0, 0, "[1,0,0,1]")));
  EXPECT_EQ(shoot(t).at(160, 90), kRed);
  auto& sprite = t.object("S").need<SpriteRenderer>();
  sprite.setEnabled(false);
  EXPECT_EQ(shoot(t).at(160, 90), kBlack);
  sprite.setEnabled(true);
  t.object("Main Camera").need<Camera>().setEnabled(false);
  EXPECT_EQ(shoot(t).at(160, 90), kBlack);
  t.object("Main Camera").need<Camera>().setEnabled(true);
  t.object("S").setActive(false);
  EXPECT_EQ(shoot(t).at(160, 90), kBlack);
  t.object("S").setActive(true);
  EXPECT_EQ(shoot(t).at(160, 90), kRed);
}

// No frame is drawn here: the screen's size is set straight on the engine, and the camera is moved
// and resized from code, so the maps must follow the current values without a step in between.
TEST(RenderCamera, ScreenAndWorldPointsMapBothWaysAndKeepTheVerticalView) {
  struct Case {
    int w, h;
    glm::vec3 cam;
    float size;
  };
  const Case cases[] = {{320, 180, {0, 0, -10}, 5},
                        {180, 320, {0, 0, -10}, 5},
                        {640, 180, {3, -2, -10}, 5},
                        {1280, 720, {-7.5f, 12, -10}, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    TestEngine t;
    t->setScreenSize({c.w, c.h});
    t.loadJson("Map", sceneWith(""));
    Camera* cam = Camera::main(t.scene());
    ASSERT_NE(cam, nullptr);
    cam->transform().setPosition(c.cam);
    cam->setOrthographicSize(c.size);
    // The screen's top and bottom edges are size units above and below the camera.
    glm::vec3 top = cam->screenToWorldPoint({0, float(c.h)});
    // Opposite corners are used, top left and bottom right, so the same two points also give the
    // width of the view.
    glm::vec3 bottom = cam->screenToWorldPoint({float(c.w), 0});
    EXPECT_NEAR(top.y - c.cam.y, c.size, 1e-4);
    EXPECT_NEAR(bottom.y - c.cam.y, -c.size, 1e-4);
    // The width follows from the height and the aspect: at size 5, 320 x 180 shows 10 * 320 / 180
    // = 17.78 units across, and 180 x 320 only 5.625.
    EXPECT_NEAR(bottom.x - top.x, 2 * c.size * c.w / c.h, 1e-3);
    // A screen point keeps no depth, so the way back is compared in x and y only. The ray starts
    // in the camera's own plane, whatever the point's z was, and runs straight along +z.
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1.25f, -3.5f, 4), glm::vec3(-6, 2, 0.5f)}) {
      glm::vec2 s = cam->worldToScreenPoint(p);
      Ray r = cam->screenPointToRay(s);
      EXPECT_NEAR(r.origin.x, p.x, 1e-4);
      EXPECT_NEAR(r.origin.y, p.y, 1e-4);
      EXPECT_NEAR(r.origin.z, c.cam.z, 1e-4);
      EXPECT_NEAR(r.direction.z, 1, 1e-6);
      EXPECT_NEAR(glm::length(glm::vec2(r.direction)), 0, 1e-6);
    }
  }
}

TEST(RenderCamera, AnotherAspectShowsTheSameHeight) {
  // A sprite 4 units above the camera sits at 90 % of the screen height, however wide.
  for (glm::ivec2 size : {glm::ivec2(320, 180), glm::ivec2(180, 320), glm::ivec2(640, 180)}) {
    SCOPED_TRACE(size.x);
    TestEngine t;
    useHeadless(t, size.x, size.y);
    t.loadJson("Aspect",
               sceneWith(spriteObject("S", 0, 4, 0, "[1,1,1,1]", R"(, "size": [0.4, 0.2])")));
    Shot shot = shoot(t);
    EXPECT_EQ(t->screenSize(), size);
    auto [lo, hi] = shot.brightRows();
    // The view is 10 units high, so the sprite's centre is at (4 + 5) / 10 = 0.9 of the height:
    // row 162 of 180, or 288 of 320. Rows lo to hi are both lit, hence the + 1 in the middle and
    // in the height, which is 0.2 * 18 = 3.6 rows on the 180-row screens.
    float rowsPerUnit = size.y / 10.0f;
    EXPECT_NEAR((lo + hi + 1) * 0.5f, size.y * 0.9f, 1.0f);
    EXPECT_NEAR(hi + 1 - lo, 0.2f * rowsPerUnit, 1.5f);
  }
}

TEST(RenderCamera, TheViewsMeasuresFollowTheScreenTheViewportAndTheSize) {
  // Each step changes one thing the measures are made of; they are asked before it too, so a
  // measure kept past its change would show.
  using Change = void (*)(TestEngine&, Camera&);
  struct Step {
    const char* what;
    Change change;
    glm::vec2 min, max;
    float pixelsPerUnit;
    glm::vec2 half;
  } steps[] = {
      {"as loaded", [](TestEngine&, Camera&) {}, {0, 0}, {1280, 720}, 72, {1280 / 144.0f, 5}},
      {"a smaller screen",
       [](TestEngine& t, Camera&) {
         t->setScreenSize({640, 360});
       },
       {0, 0},
       {640, 360},
       36,
       {640 / 72.0f, 5}},
      {"the right half of it",
       [](TestEngine&, Camera& c) {
         c.setViewport({0.5f, 0, 0.5f, 1});
       },
       {320, 0},
       {640, 360},
       36,
       {320 / 72.0f, 5}},
      {"a closer zoom",
       [](TestEngine&, Camera& c) { c.setOrthographicSize(3); },
       {320, 0},
       {640, 360},
       60,
       {160 / 60.0f, 3}},
      {"the larger screen again",
       [](TestEngine& t, Camera&) {
         t->setScreenSize({1280, 720});
       },
       {640, 0},
       {1280, 720},
       120,
       {320 / 120.0f, 3}},
  };
  TestEngine t;
  t->setScreenSize({1280, 720});
  t.loadJson("Measures", sceneWith(""));
  Camera& cam = *Camera::main(t.scene());
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(t, cam);
    EXPECT_EQ(cam.pixelRect().min, s.min);
    EXPECT_EQ(cam.pixelRect().max, s.max);
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), s.pixelsPerUnit);
    EXPECT_FLOAT_EQ(cam.halfExtents().x, s.half.x);
    EXPECT_FLOAT_EQ(cam.halfExtents().y, s.half.y);
    EXPECT_EQ(cam.screenSize(), s.max - s.min);
  }
}

// The untagged camera stays enabled throughout, so the null results show that main() does not fall
// back to another camera when the tagged one is disabled or its object is inactive.
TEST(RenderCamera, MainIsTheEnabledCameraTaggedMainCamera) {
  TestEngine t;
  t.loadJson("Main", sceneWith(R"({"name": "Other", "components": [{"type": "Camera"}]})"));
  Camera* main = Camera::main(t.scene());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(&main->gameObject(), &t.object("Main Camera"));
  main->setEnabled(false);
  EXPECT_EQ(Camera::main(t.scene()), nullptr);
  main->setEnabled(true);
  t.object("Main Camera").setActive(false);
  EXPECT_EQ(Camera::main(t.scene()), nullptr);
}

TEST(RenderCamera, BadLayerNamesAndSizesAreRefused) {
  TestEngine t;
  t.loadJson("BadLayer", sceneWith("", 0, 0, 5, R"(, "layers": ["Default", "Nope"])"));
  // The message must name both the field and the unknown layer, so that the mistake can be found
  // in the scene text.
  EXPECT_NE(t->lastLoadError().find("Camera.layers: unknown layer \"Nope\""), std::string::npos)
      << t->lastLoadError();
  t.loadJson("Good", sceneWith(""));
  Camera& cam = t.object("Main Camera").need<Camera>();
  EXPECT_THROW(cam.setLayers({"Nope"}), ScriptError);
  EXPECT_THROW(cam.setOrthographicSize(0), ScriptError);
  // The list replaces the layers drawn before instead of adding to them, so Default is no longer
  // drawn.
  cam.setLayers({"UI", "Archer"});
  EXPECT_TRUE(cam.drawsLayer(t->settings().layerIndex("Archer")));
  EXPECT_FALSE(cam.drawsLayer(t->settings().layerIndex("Default")));
}

}  // namespace
}  // namespace fletch::test

namespace fletch::test {
namespace {

// A red square at the world's origin, seen by the main camera (navy, whole screen) and by a
// second camera that draws into the screen's bottom-right quarter over a grey fill.
TEST(RenderCamera, AViewportDrawsTheCamerasViewIntoItsRectangleOnly) {
  TestEngine t;
  useHeadless(t);
  std::string inset =
      R"({"name": "Inset", "position": [0, 0, -10], "components": [{"type": "Camera", )"
      R"("depth": 0.5, "orthographicSize": 5, "viewport": [0.5, 0, 0.5, 0.5], )"
      R"("background": [0.5, 0.5, 0.5, 1]}]})";
  t.loadJson("Inset", sceneWith(inset + ", " + spriteObject("Red", 0, 0, 0, "[1,0,0,1]"), 0, 0, 5,
                                R"(, "background": [0, 0, 0.2, 1])"));
  ASSERT_EQ(t->lastLoadError(), "");
  // The viewport is x, y, width and height as fractions of the screen, counted from the bottom
  // left: [0.5, 0, 0.5, 0.5] covers columns 160 to 319 and rows 0 to 89.
  const Camera& cam = t.object("Inset").need<Camera>();
  // A quarter of 320 x 180: the same height of world (10 units) in 90 pixels.
  EXPECT_EQ(cam.pixelRect().min, glm::vec2(160, 0));
  EXPECT_EQ(cam.pixelRect().max, glm::vec2(320, 90));
  EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 9.0f);
  // The world's origin falls in the middle of the inset, not of the screen. One unit is 9 pixels
  // there, so (249, 54) is one unit right and one up.
  EXPECT_EQ(cam.worldToScreenPoint({0, 0, 0}), glm::vec2(240, 45));
  EXPECT_NEAR(cam.screenPointToRay({249, 54}).origin.x, 1.0f, 1e-5);
  EXPECT_NEAR(cam.screenPointToRay({249, 54}).origin.y, 1.0f, 1e-5);
  Shot shot = shoot(t);
  const Rgb navy{0, 0, 51}, grey{128, 128, 128};
  // The inset ends below row 90, so this pixel belongs to the main view. The main camera's square
  // spans columns 151 to 168 and rows 81 to 98, and the inset covers its lower right part.
  EXPECT_EQ(shot.at(160, 90), kRed) << "the main view";
  EXPECT_EQ(shot.at(240, 45), kRed) << "the inset's view of the same square";
  EXPECT_EQ(shot.at(300, 10), grey) << "the inset's own background";
  EXPECT_EQ(shot.at(300, 120), navy) << "above the inset: the main view";
  EXPECT_EQ(shot.at(20, 10), navy) << "left of the inset";
  // The main camera's square is 1 unit across: nothing of the inset leaks over it.
  EXPECT_EQ(shot.at(150, 80), navy);
}

TEST(RenderCamera, AViewportIsHeldInsideTheScreen) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Held", sceneWith(spriteObject("Red", 0, 0, 0, "[1,0,0,1]")));
  Camera* cam = Camera::main(t.scene());
  ASSERT_NE(cam, nullptr);
  // The rectangle's edges are cut, not shifted: x from -0.5 to 0.5 becomes 0 to 0.5, and 0.9 to
  // 1.4 leaves a width of 0.1. A negative height becomes 0, and one NaN empties the whole
  // rectangle.
  struct Case {
    glm::vec4 asked, held;
  } cases[] = {{{0.25f, 0.25f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.5f, 0.5f}},
               {{-0.5f, 0.5f, 1, 1}, {0, 0.5f, 0.5f, 0.5f}},
               {{0.9f, 0, 0.5f, -1}, {0.9f, 0, 0.1f, 0}},
               {{NAN, 0, 1, 1}, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    // The viewport of the last case stays set for the frame drawn after the loop, so a case
    // without area has to remain last.
    cam->setViewport(c.asked);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(cam->viewport()[i], c.held[i]) << i;
  }
  // With no area it draws nothing: the screen stays black.
  EXPECT_EQ(shoot(t).at(160, 90), kBlack);
}

}  // namespace
}  // namespace fletch::test
