// Sprite-sheet tiles and the explosion's removal after its last tile.
#include <gtest/gtest.h>

#include "game/projectiles/AtlasFrame.h"
#include "game/projectiles/ExplosionAtlas.h"
#include "platform/audio/AudioSystem.h"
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

// The explosion goes after its last tile (about 0.94 s); its 1.3 s sound plays on to its end.
TEST(Atlas, AnExplosionsSoundOutlivesTheExplosion) {
  TestEngine t;
  startDuel(t);
  Ref<GameObject> boom = &t->instantiate(weapon(t, "explosion"), {3, 0, 0}, glm::vec3(0));
  t.stepSeconds(1.0);
  ASSERT_FALSE(boom);
  EXPECT_EQ(t->audio().lingeringCount(), 1);
  t.stepSeconds(0.25);
  EXPECT_EQ(t->audio().lingeringCount(), 1);
  t.stepSeconds(0.1);
  EXPECT_EQ(t->audio().lingeringCount(), 0);
}

// A sheet with no columns or rows would never show its last tile, so the explosion would stay
// for ever: the file is refused at load, naming the file, the object and the field.
TEST(Atlas, ASheetWithoutColumnsOrRowsIsALoadError) {
  struct Case {
    const char* type;
    const char* tiles;
    const char* field;
  } cases[] = {{"ExplosionAtlas", R"("tileX": 0, "tileY": 4)", "ExplosionAtlas.tileX"},
               {"ExplosionAtlas", R"("tileX": 4, "tileY": -2)", "ExplosionAtlas.tileY"},
               {"AnimatedAtlas", R"("tileX": 0, "tileY": 1)", "AnimatedAtlas.tileX"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tiles);
    TestEngine t;
    t.loadJson("Fine", R"({"objects": []})");
    t.loadJson("Sheet", std::string(R"({"objects": [{"name": "Boom", "components": [
      {"type": "SpriteRenderer"}, {"type": "AudioSource"}, {"type": ")") +
                            c.type + R"(", )" + c.tiles + "}]}]}");
    EXPECT_EQ(t.scene().name(), "Fine");
    const std::string& error = t->lastLoadError();
    EXPECT_NE(error.find("scenes/Sheet.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object \"Boom\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    EXPECT_NE(error.find("at least 1"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fletch::test
