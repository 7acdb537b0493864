// The preferences store: persistence, the corrupt-file path, and writes that never lose data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path =
      fs::temp_directory_path() / ("fletch-prefs-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(path / name, std::ios::binary) << text;
  }
};

TEST(Prefs, ValuesSurviveIntoTheNextRunWithoutAnExplicitSave) {
  TempDir dir;
  {
    TestEngine first(1, dir.path);
    EXPECT_EQ(first->prefs().getInt("PlayerCoins"), 0);
    EXPECT_EQ(first->prefs().getInt("GAMEMODE", 5), 5);
    first->prefs().setInt("PlayerCoins", 375);
    first->prefs().setInt("GAMEMODE", 2);
    first->prefs().setInt("PlayerCoins", -2147483647 - 1);
  }
  TestEngine second(1, dir.path);
  EXPECT_EQ(second->prefs().getInt("PlayerCoins"), -2147483647 - 1);
  EXPECT_EQ(second->prefs().getInt("GAMEMODE"), 2);
  EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));
}

TEST(Prefs, ACorruptFileIsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
  const char* broken[] = {"{\"PlayerCoins\": 3", "[1, 2]", "{\"PlayerCoins\": \"lots\"}",
                          "{\"PlayerCoins\": 99999999999}"};
  for (const char* text : broken) {
    TempDir dir;
    dir.write("prefs.json", text);
    Log log;
    log.setEcho(false);
    Prefs prefs(dir.path, log);
    EXPECT_EQ(prefs.getInt("PlayerCoins"), 0) << text;
    ASSERT_EQ(log.lines().size(), 1u) << text;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("moved aside"), std::string::npos);
    std::ifstream kept(dir.path / "prefs.json.corrupt");
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, text);
    prefs.setInt("PlayerCoins", 10);
    Prefs again(dir.path, log);
    EXPECT_EQ(again.getInt("PlayerCoins"), 10);
  }
}

TEST(Prefs, AWriteCutOffBeforeItsRenameLeavesTheOldValue) {
  TempDir dir;
  {
    Log log;
    log.setEcho(false);
    Prefs prefs(dir.path, log);
    prefs.setInt("PlayerCoins", 400);
  }
  // What a crash half-way through the next write leaves behind: a partial temporary file.
  dir.write("prefs.json.tmp", "{\n  \"PlayerCoins\": 7");
  Log log;
  log.setEcho(false);
  Prefs prefs(dir.path, log);
  EXPECT_EQ(prefs.getInt("PlayerCoins"), 400);
  EXPECT_TRUE(log.lines().empty());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Prefs, TheStoreOfEarlierBuildsMovesIntoSdlsFolderOnceAndNothingIsLost) {
  TempDir dir;
  ScopedEnv xdg("XDG_DATA_HOME", dir.path.string());
  fs::create_directories(dir.path / "fletch");
  dir.write("fletch/prefs.json", "{\"PlayerCoins\": 1234, \"BirdHuntBestScore\": 7}");

  fs::path sdlFolder = Prefs::defaultDataDir();
  EXPECT_EQ(sdlFolder, (dir.path / "fletch" / "fletch").lexically_normal());
  EngineOptions playersRun;  // no --data-dir: the default folder
  playersRun.echoLog = false;
  {
    Engine first(playersRun);
    EXPECT_EQ(first.prefs().file(), sdlFolder / "prefs.json");
    EXPECT_EQ(first.prefs().getInt("PlayerCoins"), 1234);
    EXPECT_EQ(first.prefs().getInt("BirdHuntBestScore"), 7);
    EXPECT_FALSE(fs::exists(dir.path / "fletch" / "prefs.json"));
    first.prefs().setInt("PlayerCoins", 1300);
  }
  // A stray old file that turns up later never overwrites the store that moved.
  dir.write("fletch/prefs.json", "{\"PlayerCoins\": 5}");
  Engine second(playersRun);
  EXPECT_EQ(second.prefs().getInt("PlayerCoins"), 1300);
  EXPECT_TRUE(fs::exists(dir.path / "fletch" / "prefs.json"));
}

}  // namespace
}  // namespace fletch::test
