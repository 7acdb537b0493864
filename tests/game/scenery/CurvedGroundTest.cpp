// The curved ground: where its tiles go, that they close up into one strip, and that the duel is
// playable on it (a ground collider, archers standing on the curve).
#include <gtest/gtest.h>

#include <cmath>

#include "game/scenery/CurvedGround.h"
#include "platform/physics/BoxCollider.h"
#include "tests/platform/RenderFixtures.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

constexpr float kK = CurvedGround::k;

float curve(float middle, float x) {
  return middle + 1.15f * std::sin(kK * x);
}

struct LayoutCase {
  const char* what;
  glm::vec3 start;
  float segmentSize;
  int numSegments;
  size_t tiles;
  float lastX;  // start of the last tile
};

TEST(CurvedGround, LayoutCoversItsEdgeCases) {
  const LayoutCase cases[] = {
      {"construction values", {-80, -0.6f, 0.5f}, 1, 180, 180, 99},
      {"one tile", {-80, -0.6f, 0.5f}, 1, 1, 1, -80},
      {"half-unit segments", {0, 2, -1}, 0.5f, 4, 4, 1.5f},
      {"no tiles at 0", {-80, -0.6f, 0.5f}, 1, 0, 0, 0},
      {"no tiles below 0", {-80, -0.6f, 0.5f}, 1, -3, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto tiles = CurvedGround::layout(c.start, c.segmentSize, c.numSegments);
    ASSERT_EQ(tiles.size(), c.tiles);
    if (tiles.empty()) continue;
    EXPECT_FLOAT_EQ(tiles.back().localPosition.x, c.lastX);
    for (size_t i = 0; i < tiles.size(); ++i) {
      const auto& tile = tiles[i];
      float x0 = c.start.x + float(i) * c.segmentSize, x1 = x0 + c.segmentSize;
      float y0 = curve(c.start.y, x0), y1 = curve(c.start.y, x1);
      // Starts on the curve, at the strip's depth.
      EXPECT_FLOAT_EQ(tile.localPosition.x, x0);
      EXPECT_NEAR(tile.localPosition.y, y0, 1e-5f);
      EXPECT_EQ(tile.localPosition.z, c.start.z);
      // Tilted by the chord to the next point, never by the tangent at its start.
      float chord = glm::degrees(std::atan2(y1 - y0, x1 - x0));
      float tangent = glm::degrees(std::atan(1.15f * kK * std::cos(kK * x0)));
      EXPECT_NEAR(tile.angleDegrees, chord, 1e-3f);
      if (std::abs(chord - tangent) > 0.05f) {
        EXPECT_GT(std::abs(tile.angleDegrees - tangent), 0.05f);
      }
      // 1.4 chords long, so that it reaches past the next tile's start.
      float length = std::hypot(x1 - x0, y1 - y0);
      EXPECT_NEAR(tile.localScale.x, 1.4f * length, 1e-5f);
      EXPECT_EQ(tile.localScale.y, 3.8f);
      EXPECT_EQ(tile.localScale.z, 1.0f);
    }
  }
  // The first tile of the strip, as the scene builds it.
  auto strip = CurvedGround::layout({-80, -0.6f, 0.5f}, 1, 180);
  EXPECT_EQ(strip.front().localPosition, glm::vec3(-80, -0.6f + 1.15f * std::sin(-80 * kK), 0.5f));
}

// A holder and white tiles of the same make as the game's: nothing of the black background
// may show anywhere in the strip, from its top down to the depth of a tile.
TEST(CurvedGround, TilesCloseUpIntoOneStripWithoutGaps) {
  TestEngine t;
  useHeadless(t, 640, 180);
  t.addFile("templates/white_tile.json", R"({"object": {
    "name": "curvedBg", "tag": "ground", "layer": "Terrain",
    "components": [{"type": "BoxCollider", "size": [1, 1, 4], "center": [0.5, -0.5, 0]}],
    "children": [{"name": "Turf", "layer": "Terrain", "position": [0.5, -0.5, 0],
      "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 1], "size": [1, 1]}]}]}})");
  t.loadJson("Strip", sceneWith(R"({"name": "Holder", "position": [0, 0, 0],
    "components": [{"type": "CurvedGround", "bgHolder": "Holder",
                    "tile": "templates/white_tile.json"}]})",
                                0, -1, 2.5f));
  Shot shot = shoot(t);
  // 640 × 180 pixels show 16 × 5 units around (0, -1): 36 pixels a unit, bottom at y = -3.5.
  const float ppu = 36;
  int misses = 0;
  for (int px = 0; px < shot.width(); ++px) {
    float x = (float(px) + 0.5f - 320) / ppu;
    float top = curve(-0.6f, x);
    // Up to a pixel under the strip's top (the chords sag below the curve by at most 0.003),
    // down to a little less than a tile's 3.8 (the tiles are tilted by up to 12 degrees).
    int topRow = int(std::floor((top + 3.5f) * ppu)) - 2;
    int bottomRow = std::max(0, int(std::ceil((top - 3.6f + 3.5f) * ppu)));
    for (int py = bottomRow; py < topRow; ++py)
      if (shot.at(px, py) != kWhite) ++misses;
  }
  EXPECT_EQ(misses, 0);
}

TEST(CurvedGround, TheDuelIsPlayableOnIt) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  GameObject& holder = t.object("CurvedGround");
  ASSERT_TRUE(holder.activeInHierarchy());
  EXPECT_FALSE(t.object("FlatGround").activeInHierarchy());
  ASSERT_EQ(holder.children().size(), 180u);
  for (GameObject* tile : holder.children()) {
    EXPECT_EQ(tile->name(), "curvedBg");
    EXPECT_EQ(tile->tag(), "ground");
    EXPECT_NE(tile->getComponent<BoxCollider>(), nullptr);
  }
  // Both archers stand on the curve where they are (the holder's middle line is at y -4).
  auto onCurve = [&](const char* name) {
    glm::vec3 p = t.object(name).transform().position();
    return curve(holder.transform().position().y - 0.6f, p.x) - p.y;
  };
  EXPECT_NEAR(onCurve("Player"), 0, 0.01f);
  EXPECT_NEAR(onCurve("Enemy"), 0, 0.01f);

  // A hit rival steps back in its next turn and stands on the curve at its new place.
  GameController::gameIsStarted = true;
  auto& enemy = enemyArcher(t);
  float before = t.object("Enemy").transform().position().x;
  enemy.gotLastHit = true;
  GameController::enemysTurn = true;
  GameController::playersTurn = false;
  t.stepSeconds(2.2 + 2 + 1.05);
  float after = t.object("Enemy").transform().position().x;
  EXPECT_GE(after - before, 4);
  EXPECT_LE(after - before, 8);
  EXPECT_NEAR(onCurve("Enemy"), 0, 0.01f);
}

}  // namespace
}  // namespace fletch::test
