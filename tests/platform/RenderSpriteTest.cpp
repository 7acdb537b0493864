// Sprites on screen: where the camera puts them, turned and mirrored, and in depth order.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/RenderFixtures.h"

namespace fletch::test {
namespace {

// At 320 × 180 pixels a camera of size 5 shows 10 units of height: 18 pixels per unit.
struct PlacementCase {
  const char* what;
  float camX, camY, camSize;
  std::string sprite;  // one object
  int cx, cy;          // expected centre, pixels from the bottom-left
  int halfX, halfY;    // expected half extent in pixels
};

TEST(RenderSprite, LandsWhereTheCameraPutsIt) {
  const PlacementCase cases[] = {
      {"centred", 0, 0, 5, spriteObject("S", 0, 0, 0, "[1,0,0,1]", R"(, "size": [2, 2])"), 160, 90,
       18, 18},
      {"offset", 0, 0, 5, spriteObject("S", 2, 1, 0, "[1,0,0,1]"), 196, 108, 9, 9},
      {"camera moved and zoomed", 3, -2, 2.5f, spriteObject("S", 4, -1, 5, "[1,0,0,1]"), 196, 126,
       18, 18},
      {"scaled object", 0, 0, 5,
       spriteObject("S", -4, 0, 0, "[1,0,0,1]", R"(, "size": [1, 1])", R"(, "scale": [2, 1, 1])"),
       88, 90, 18, 9},
      {"child of a moved parent", 0, 0, 5,
       R"({"name": "P", "position": [-2, -2, 0], "children": [)" +
           spriteObject("S", 1, 0, 0, "[1,0,0,1]") + "]}",
       142, 54, 9, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    useHeadless(t);
    t.loadJson("Placement", sceneWith(c.sprite, c.camX, c.camY, c.camSize));
    Shot shot = shoot(t);
    EXPECT_EQ(shot.at(c.cx, c.cy), kRed);
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        EXPECT_EQ(shot.at(c.cx + sx * (c.halfX - 2), c.cy + sy * (c.halfY - 2)), kRed);
        EXPECT_EQ(shot.at(c.cx + sx * (c.halfX + 2), c.cy), kBlack);
        EXPECT_EQ(shot.at(c.cx, c.cy + sy * (c.halfY + 2)), kBlack);
      }
  }
}

// A 16 × 8 picture, red on the left and blue on the right, on a 4 × 2 sprite at the origin
// (big enough that the software renderer's lost texel column on turned quads does not matter):
// world x = -1.5 lands at pixel 133, x = +1.5 at 187.
struct TurnCase {
  const char* what;
  const char* transform;
  Rgb left, right, below, above;  // at (-1.5, 0), (1.5, 0), (0, -1.5), (0, 1.5) world units
};

TEST(RenderSprite, FollowsTurnsAndMirroring) {
  const TurnCase cases[] = {
      {"as drawn", "", kRed, kBlue, kBlack, kBlack},
      {"mirrored by negative scale", R"(, "scale": [-1, 1, 1])", kBlue, kRed, kBlack, kBlack},
      {"turned 180 degrees about y", R"(, "rotation": [0, 180, 0])", kBlue, kRed, kBlack, kBlack},
      {"turned 180 degrees about z", R"(, "rotation": [0, 0, 180])", kBlue, kRed, kBlack, kBlack},
      // Left end goes down, right end up; the 4-unit length now runs vertically.
      {"turned 90 degrees about z", R"(, "rotation": [0, 0, 90])", kBlack, kBlack, kRed, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    useHeadless(t);
    t.addFile("textures/halves.png",
              pngBytes(16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; }));
    t.loadJson("Turns", sceneWith(spriteObject(
                            "S", 0, 0, 0, "[1,1,1,1]",
                            R"(, "texture": "textures/halves.png", "size": [4, 2])", c.transform)));
    Shot shot = shoot(t);
    EXPECT_EQ(shot.at(133, 90), c.left);
    EXPECT_EQ(shot.at(187, 90), c.right);
    EXPECT_EQ(shot.at(160, 63), c.below);
    EXPECT_EQ(shot.at(160, 117), c.above);
  }
}

TEST(RenderSprite, ThinBarTurnedByFortyFiveDegreesRunsAlongTheDiagonal) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Bar", sceneWith(spriteObject("S", 0, 0, 0, "[0,1,0,1]", R"(, "size": [8, 0.3])",
                                           R"(, "rotation": [0, 0, 45])")));
  Shot shot = shoot(t);
  // (2, 2) world units lies on the bar; (3, 0) and (0, 3) lie where an unturned bar would be
  // or far from it.
  EXPECT_EQ(shot.at(160 + 36, 90 + 36), kGreen);
  EXPECT_EQ(shot.at(160 - 36, 90 - 36), kGreen);
  EXPECT_EQ(shot.at(160 + 54, 90), kBlack);
  EXPECT_EQ(shot.at(160, 90 + 54), kBlack);
}

struct DepthCase {
  const char* what;
  float redZ, blueZ;
  int redOrder, blueOrder;
  bool redFirstInFile;
  Rgb seen;
};

TEST(RenderSprite, NearerIsOnTopThenOrderThenFileOrder) {
  const DepthCase cases[] = {
      {"red nearer, listed first", 0, 1, 0, 0, true, kRed},
      {"red nearer, listed last", 0, 1, 0, 0, false, kRed},
      {"blue nearer", 2, 1, 0, 0, true, kBlue},
      {"blue nearer despite a higher red order", 2, 1, 5, 0, true, kBlue},
      {"same depth, red order higher", 1, 1, 1, 0, true, kRed},
      {"same depth, blue order higher", 1, 1, 0, 1, false, kBlue},
      {"same depth and order: the later one", 1, 1, 0, 0, true, kBlue},
      {"same depth and order: the later one (swapped)", 1, 1, 0, 0, false, kRed},
      {"red behind the camera's plane is not drawn", -11, 1, 0, 0, true, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    useHeadless(t);
    std::string red = spriteObject("Red", 0, 0, c.redZ, "[1,0,0,1]",
                                   ", \"order\": " + std::to_string(c.redOrder));
    std::string blue = spriteObject("Blue", 0, 0, c.blueZ, "[0,0,1,1]",
                                    ", \"order\": " + std::to_string(c.blueOrder));
    t.loadJson("Depth", sceneWith(c.redFirstInFile ? red + ", " + blue : blue + ", " + red));
    EXPECT_EQ(shoot(t).at(160, 90), c.seen);
  }
}

TEST(RenderSprite, TranslucentColourBlendsOverWhatIsBehind) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Blend", sceneWith(spriteObject("Back", 0, 0, 1, "[0,0,1,1]") + ", " +
                                spriteObject("Front", 0, 0, 0, "[1,0,0,0.5]")));
  Rgb c = shoot(t).at(160, 90);
  EXPECT_NEAR(c.r, 128, 3);
  EXPECT_EQ(c.g, 0);
  EXPECT_NEAR(c.b, 127, 3);
}

}  // namespace
}  // namespace fletch::test
