// Sprite-sheet tiles and the explosion's removal after its last tile.
#include <gtest/gtest.h>

#include "game/projectiles/AtlasFrame.h"
#include "game/projectiles/ExplosionAtlas.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

TEST(Atlas, TilesGoRowByRowFromTheTopLeftAtTheirRate) {
  AtlasFrame five = AtlasFrame::at(5.0 / 16 + 1e-4, 16, 4, 4);
  EXPECT_EQ(five.index, 5);
  EXPECT_EQ(five.uIndex, 1);
  EXPECT_EQ(five.vIndex, 1);
  EXPECT_EQ(five.size, glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(five.offset, glm::vec2(0.25f, 0.5f));
  AtlasFrame last = AtlasFrame::at(15.0 / 16 + 1e-4, 16, 4, 4);
  EXPECT_EQ(last.index, 15);
  EXPECT_EQ(last.offset, glm::vec2(0.75f, 0.0f));
  // An 8-tile sheet at 16 tiles a second repeats every half second.
  EXPECT_EQ(AtlasFrame::at(0.5 + 3.0 / 16 + 1e-4, 16, 8, 1).index, 3);
  EXPECT_EQ(AtlasFrame::at(0, 16, 1, 1).index, 0);
}

TEST(Atlas, AnExplosionGoesOnTheFirstFrameThatShowsItsLastTile) {
  TestEngine t;
  startDuel(t);
  TemplateRef fx = weapon(t, "explosion");
  Ref<GameObject> boom = &t->instantiate(fx, {3, 0, 0}, glm::vec3(0));
  t.stepSeconds(0.9);
  ASSERT_TRUE(boom);
  EXPECT_LT(boom->need<ExplosionAtlas>().index, 15);
  t.stepSeconds(0.1);
  EXPECT_FALSE(boom);
}

}  // namespace
}  // namespace fletch::test
