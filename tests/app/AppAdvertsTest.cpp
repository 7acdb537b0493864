// The run's advertising service and store settings: --ads picks the stand-in's mode or none,
// and a bad promoted store identifier stops the run before it starts with one error line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "platform/engine/Engine.h"
#include "platform/services/StandInAdvertising.h"

namespace fletch {
namespace {

// A tenth of a second is about six frames at 1/60 s, which keeps each run short; the run's data
// goes to the given folder.
AppOptions quickRun(const std::filesystem::path& data) {
  AppOptions o;
  o.headless = true;
  o.fast = true;
  o.seconds = 0.1;
  o.scene = "Menu";
  o.dataDir = data;
  return o;
}

// Gives an empty folder. The seed in the name can repeat between runs, so leftovers are deleted
// before the folder is made; the caller removes it afterwards.
std::filesystem::path tempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("fletch-ads-" + name + "-" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(AppAdverts, TheAdsFlagPicksTheStandInsModeOrNoService) {
  auto data = tempDir("mode");
  for (AdsMode mode : {AdsMode::Fast, AdsMode::Slow, AdsMode::Fail, AdsMode::Off}) {
    SCOPED_TRACE(adsModeName(mode));
    AppOptions o = quickRun(data);
    o.ads = mode;
    std::ostringstream errors;
    App app(o, errors);
    app.setEchoLog(false);
    ASSERT_EQ(app.run(), 0) << errors.str();
    // The cast gives null both for no service and for one of another type, so the Off branch asks
    // the engine directly.
    auto* service = dynamic_cast<StandInAdvertising*>(app.engine()->advertising());
    if (mode == AdsMode::Off) {
      EXPECT_EQ(app.engine()->advertising(), nullptr);
      EXPECT_FALSE(app.engine()->log().contains("BannerAds"));
    } else {
      ASSERT_NE(service, nullptr);
      EXPECT_EQ(service->mode(), mode);
      EXPECT_EQ(service->bannersCreated(), 1);
    }
  }
  std::filesystem::remove_all(data);
}

TEST(AppAdverts, ABadPromotedStoreIdStopsTheRunWithOneErrorLine) {
  auto assets = tempDir("assets");
  std::ifstream real(AssetStore::defaultRoot() / "project.json");
  std::stringstream text;
  text << real.rdbuf();
  std::string project = text.str();
  const std::string good = "\"promotedStoreId\": \"";
  auto at = project.find(good);
  // The file is edited as text, so a different spacing after the colon fails here instead of
  // running an unedited project.
  ASSERT_NE(at, std::string::npos);
  project.insert(at + good.size(), "1");  // "1com.example...": a segment starting with a digit
  // The temporary stream closes at the end of this statement, so the text is written out before
  // App reads it.
  std::ofstream(assets / "project.json") << project;

  const char* old = std::getenv("FLETCH_ASSETS");
  // Copied, because setenv may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  setenv("FLETCH_ASSETS", assets.c_str(), 1);
  std::ostringstream errors;
  int code = 0;
  {
    // The inner scope destroys App before the environment is restored and its folder deleted; code
    // and errors outlive it.
    App app(quickRun(assets / "data"), errors);
    app.setEchoLog(false);
    code = app.run();
  }
  if (old) {
    setenv("FLETCH_ASSETS", saved.c_str(), 1);
  } else {
    unsetenv("FLETCH_ASSETS");
  }
  std::filesystem::remove_all(assets);

  EXPECT_NE(code, 0);
  std::string e = errors.str();
  EXPECT_EQ(e.rfind("fletch: error: project.json: adverts.promotedStoreId: ", 0), 0u) << e;
  EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
}

}  // namespace
}  // namespace fletch
