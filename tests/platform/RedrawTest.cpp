// A frame that would look exactly like the last one drawn is not drawn again: every change to
// what shows on screen brings one redraw, and setting a value that is already there none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "tests/support/CountingRenderer.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Counts real redraws of a small scene with a camera, a sprite with a child sprite, and a label.
// SetUp loads the scene, hands the engine a renderer that counts into `draws`, and uses up the
// first picture, so each test starts from a still screen with a count of 1. The tests then change
// something, run frames and compare the count before and after. The scene, the counter and the
// object pointers are shared by all steps of one test, so a change stays in force for the steps
// after it.
struct Still : ::testing::Test {
  TestEngine t;
  int draws = 0;
  GameObject* camera = nullptr;
  GameObject* box = nullptr;
  GameObject* child = nullptr;
  GameObject* text = nullptr;
  CountingRenderer* renderer = nullptr;

  void SetUp() override {
    t.loadJson("Still", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera"}]},
      {"name": "Box", "components": [{"type": "SpriteRenderer", "size": [2, 1]}],
       "children": [{"name": "Child", "position": [1, 0, 0],
                     "components": [{"type": "SpriteRenderer"}]}]},
      {"name": "Text", "components": [{"type": "TextLabel", "text": "12"}]}
    ]})");
    camera = &t.object("Main Camera");
    box = &t.object("Box");
    child = &t.object("Child");
    text = &t.object("Text");
    auto counting = std::make_unique<CountingRenderer>(draws);
    // The raw pointer is taken before ownership moves to the engine, so the tests can still resize
    // the renderer. It is valid only as long as the engine keeps that renderer.
    renderer = counting.get();
    t->setRenderer(std::move(counting));
    t->setDrawing(true);
    t.step();
    // ASSERT, because a wrong starting count would make each later comparison meaningless.
    ASSERT_EQ(draws, 1);  // a new surface always gets its first picture
    ASSERT_TRUE(t->drewLastFrame());
  }
  // Frames drawn over the next three frames.
  int drawsOverThreeFrames() {
    int before = draws;
    // Three frames tell one redraw from a redraw in every frame: the difference is 1 in the first
    // case and 3 in the second.
    t.step(3);
    return draws - before;
  }
};

TEST_F(Still, NothingChangedDrawsNothing) {
  EXPECT_EQ(drawsOverThreeFrames(), 0);
  EXPECT_FALSE(t->drewLastFrame());
}

struct Change {
  const char* what;
  std::function<void(Still&)> apply;
  int draws;  // over the three frames after it
};

// The changes run in order on one scene, so their order matters. A "same" entry repeats the value
// set just before it and expects 0, which would turn into 1 if the two were separated by another
// change of that value.
TEST_F(Still, EveryChangeOnScreenBringsOneRedraw) {
  // Entries added after "removed object" must not use `child`, which that step destroys.
  std::vector<Change> changes = {
      {"move",
       [](Still& s) {
         s.box->transform().setPosition({1, 2, 0});
       },
       1},
      {"move to where it is",
       [](Still& s) {
         s.box->transform().setPosition({1, 2, 0});
       },
       0},
      {"turn",
       [](Still& s) {
         s.box->transform().setEulerAngles({0, 0, 30});
       },
       1},
      {"turn to how it is",
       [](Still& s) {
         s.box->transform().setEulerAngles({0, 0, 30});
       },
       0},
      {"turn by",
       [](Still& s) {
         // A relative turn: it starts from the 30 degrees set above and so changes the picture
         // each time it is applied.
         s.box->transform().rotate({0, 0, 5});
       },
       1},
      {"move along",
       [](Still& s) {
         s.box->transform().translate({0.5f, 0, 0});
       },
       1},
      {"scale a child",
       [](Still& s) {
         s.child->transform().setLocalScale({2, 2, 1});
       },
       1},
      {"same scale",
       [](Still& s) {
         // The same scale was set in the step before, so calling the setter is not enough to bring
         // a redraw.
         s.child->transform().setLocalScale({2, 2, 1});
       },
       0},
      {"switch off", [](Still& s) { s.child->setActive(false); }, 1},
      {"switch off again", [](Still& s) { s.child->setActive(false); }, 0},
      {"switch on", [](Still& s) { s.child->setActive(true); }, 1},
      {"new parent", [](Still& s) { s.child->setParent(s.text); }, 1},
      {"layer", [](Still& s) { s.box->setLayer(5); }, 1},
      {"sprite size",
       [](Still& s) {
         s.box->need<SpriteRenderer>().setSize({3, 1});
       },
       1},
      {"same sprite size",
       [](Still& s) {
         s.box->need<SpriteRenderer>().setSize({3, 1});
       },
       0},
      {"sprite order", [](Still& s) { s.box->need<SpriteRenderer>().setOrder(2); }, 1},
      {"sprite colour",
       [](Still& s) {
         // The colour is changed through the reference that material() returns, without a setter
         // of the renderer, and must be noticed all the same.
         s.box->need<SpriteRenderer>().material().setColor({1, 0, 0, 1});
       },
       1},
      {"same sprite colour",
       [](Still& s) {
         s.box->need<SpriteRenderer>().material().setColor({1, 0, 0, 1});
       },
       0},
      {"texture offset",
       [](Still& s) {
         s.box->need<SpriteRenderer>().material().setTextureOffset("_MainTex", {0.5f, 0});
       },
       1},
      {"same texture offset",
       [](Still& s) {
         // The offset is already 0.5, so setting it by its property name again must count as no
         // change.
         s.box->need<SpriteRenderer>().material().setTextureOffset("_MainTex", {0.5f, 0});
       },
       0},
      {"another sprite's material",
       [](Still& s) {
         // Assigns a whole material at once. The box's colour and offset were changed above, so
         // the child really looks different afterwards.
         s.child->need<SpriteRenderer>().material() = s.box->need<SpriteRenderer>().material();
       },
       1},
      {"picture",
       [](Still& s) {
         SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
         s.box->need<SpriteRenderer>().material().setMainTexture(Texture::fromSurface("px", px));
         SDL_FreeSurface(px);
       },
       1},
      {"sprite switched off", [](Still& s) { s.box->need<SpriteRenderer>().setEnabled(false); }, 1},
      {"label text", [](Still& s) { s.text->need<TextLabel>().setText("13"); }, 1},
      {"same label text", [](Still& s) { s.text->need<TextLabel>().setText("13"); }, 0},
      {"label colour",
       [](Still& s) {
         s.text->need<TextLabel>().setColor({0, 1, 0, 1});
       },
       1},
      {"label size", [](Still& s) { s.text->need<TextLabel>().setFontSize(0.5f); }, 1},
      {"label alignment", [](Still& s) { s.text->need<TextLabel>().setAlign(TextAlign::Left); }, 1},
      {"camera size", [](Still& s) { s.camera->need<Camera>().setOrthographicSize(4); }, 1},
      {"camera background",
       [](Still& s) {
         s.camera->need<Camera>().setBackground({0, 0, 1, 1});
       },
       1},
      {"camera moves",
       [](Still& s) {
         s.camera->transform().translate({1, 0, 0});
       },
       1},
      {"window resized",
       [](Still& s) {
         // No object in the scene changes here: the output size alone must bring the redraw.
         s.renderer->setSize({800, 600});
       },
       1},
      {"same size again",
       [](Still& s) {
         s.renderer->setSize({800, 600});
       },
       0},
      {"new object",
       [](Still& s) { s.t.scene().createObject("New").addComponent<SpriteRenderer>(); }, 1},
      {"removed object", [](Still& s) { s.t.scene().destroy(*s.child); }, 1},
      {"asked to", [](Still& s) { s.t->redrawNextFrame(); }, 1},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(*this);
    // The trace names the step, since a missed redraw would otherwise be hard to place among so
    // many.
    EXPECT_EQ(drawsOverThreeFrames(), c.draws);
  }
}

TEST_F(Still, AChangeInAFrameNotDrawnIsDrawnWithTheNextDrawnFrame) {
  // A headless run draws only the frames it saves: a change between them must still show.
  t->setDrawing(false);
  // Changed while drawing is off, so the two frames below must remember it without drawing it.
  box->transform().setPosition({4, 0, 0});
  t.step(2);
  // Still the one picture from SetUp.
  EXPECT_EQ(draws, 1);
  t->setDrawing(true);
  t.step();
  // One picture for the change, although two frames passed without drawing since it was made.
  EXPECT_EQ(draws, 2);
  EXPECT_TRUE(t->drewLastFrame());
}

// Nothing in the scene has changed, but a new renderer has shown no picture yet. It must get
// exactly one in three frames, so the still scene is drawn once for it and then left alone.
TEST_F(Still, ANewRendererGetsItsFirstPictureAtOnce) {
  int second = 0;
  t->setRenderer(std::make_unique<CountingRenderer>(second));
  t.step(3);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace fletch::test
