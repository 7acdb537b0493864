// Project settings: a good file gives its values; every bad one is refused at load with an
// error that names project.json, the place and the problem.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/AssetStore.h"
#include "platform/core/ProjectSettings.h"

namespace fletch::test {
namespace {

// Puts the given text into an asset store as project.json and loads it, so each test is a text and
// the settings or error it gives. The store's root does not exist, which means that only this text
// can be found. A good text is checked through the loaded values, and a bad one through the
// message of the exception that load throws.
ProjectSettings loadText(const std::string& text) {
  AssetStore assets("/nonexistent");
  assets.put("project.json", text);
  return ProjectSettings::load(assets);
}

TEST(ProjectSettings, AGoodFileGivesItsValues) {
  ProjectSettings s = loadText(R"({"startScene": "Menu", "window": [800, 600],
    "layers": ["Default", "UI"], "ignoreCollisions": [["UI", "UI"]]})");
  EXPECT_EQ(s.startScene, "Menu");
  EXPECT_EQ(s.windowWidth, 800);
  EXPECT_EQ(s.windowHeight, 600);
  EXPECT_EQ(s.layerIndex("UI"), 1);
  // The ignored pair names "UI" twice, so layer 1 does not collide with itself but still collides
  // with layer 0.
  EXPECT_FALSE(s.layersCollide(1, 1));
  EXPECT_TRUE(s.layersCollide(0, 1));
}

std::string advertsWith(const std::string& extra) {
  return R"({"adverts": {"advertisingAppId": "a", "bannerUnitId": "b", "interstitialUnitId": "i",
    "promotedStoreId": "com.example.game")" +
         extra + "}}";
}

TEST(ProjectSettings, TheGapBetweenInterstitialsIsThreeMinutesUnlessTheFileSaysOtherwise) {
  EXPECT_EQ(loadText("{}").adverts.interstitialMinGapSeconds, 180);
  EXPECT_EQ(loadText(advertsWith("")).adverts.interstitialMinGapSeconds, 180);
  EXPECT_EQ(loadText(advertsWith(R"(, "interstitialMinGapSeconds": 0)"))
                .adverts.interstitialMinGapSeconds,
            0);
  EXPECT_EQ(loadText(advertsWith(R"(, "interstitialMinGapSeconds": 45.5)"))
                .adverts.interstitialMinGapSeconds,
            45.5);
}

struct BadSettings {
  const char* what;
  std::string text;
  const char* expected;
};

TEST(ProjectSettings, BadFilesAreRefusedNamingTheFileAndThePlace) {
  const std::string range = "expected a width and height from 1 to 16384 pixels";
  std::vector<BadSettings> cases = {
      {"no window at all", R"({"window": [0, 0]})", "project.json: window: "},
      {"a window no screen has", R"({"window": [100000, 100000]})", "project.json: window: "},
      {"a negative side", R"({"window": [-1280, 720]})", "project.json: window: "},
      {"a side beyond 64 bits", R"({"window": [18446744073709551615, 720]})",
       "project.json: window: "},
      {"one number", R"({"window": [1280]})", "project.json: window: expected [width, height]"},
      {"a number beyond a double", R"({"window": [1e999, 720]})",
       "project.json:1:17: malformed JSON: number overflow"},
      {"deep nesting", R"({"layers": )" + std::string(100000, '['), "project.json:1:"},
      {"not an object", "[]", "project.json: top level: expected an object"},
      {"a negative advert gap", advertsWith(R"(, "interstitialMinGapSeconds": -1)"),
       "project.json: adverts.interstitialMinGapSeconds: expected seconds from 0 to 86400"},
      {"an advert gap in words", advertsWith(R"(, "interstitialMinGapSeconds": "3 min")"),
       "project.json: adverts.interstitialMinGapSeconds: expected seconds from 0 to 86400"},
      {"unknown layer pair", R"({"ignoreCollisions": [["Sky", "Default"]]})",
       "project.json: ignoreCollisions[0]: unknown layer name"},
  };
  for (const auto& c : cases) {
    try {
      loadText(c.text);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const std::runtime_error& e) {
      std::string message = e.what();
      EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.what << ": " << message;
      if (std::string(c.expected) == "project.json: window: ") {
        EXPECT_NE(message.find(range), std::string::npos) << c.what << ": " << message;
      }
    }
  }
}

}  // namespace
}  // namespace fletch::test
