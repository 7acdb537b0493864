// The store under stress: a game killed at random moments of its writes, and several games
// writing into one folder at once. The file must always parse, keep every game's values, and
// no game may report an error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsFile.h"
#include "tests/support/TempDir.h"

namespace fletch::test {
namespace {

namespace fs = std::filesystem;

// Files in the folder other than the store and its lock: what writes left behind.
std::vector<std::string> leftovers(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name != "prefs.json" && name != "prefs.json.lock") names.push_back(name);
  }
  return names;
}

TEST(PrefsStress, AGameKilledAtRandomMomentsOfItsWritesLeavesAWholeFile) {
  TempDir dir;
  std::mt19937 random(12);
  int32_t lastSeen = 0;
  for (int kill = 0; kill < 40; ++kill) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A game that does nothing but write, until it is killed.
      Log log;
      log.setEcho(false);
      Prefs prefs(dir.path, log);
      for (int32_t v = prefs.getInt("PlayerCoins");;) {
        prefs.setInt("PlayerCoins", ++v);
        prefs.setInt("BirdHuntBestScore", v % 7);
      }
    }
    ::usleep(useconds_t(random() % 20000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;

    std::string problem;
    auto values = PrefsFile(dir.path).read(&problem);
    ASSERT_TRUE(problem.empty()) << "after kill " << kill << ": the store " << problem;
    if (!values) continue;  // killed before its first write
    // Whatever the moment, the file holds a value that was written, and none is lost.
    int32_t coins = values->count("PlayerCoins") ? values->at("PlayerCoins") : 0;
    EXPECT_GE(coins, lastSeen) << "after kill " << kill;
    lastSeen = coins;
  }
  EXPECT_GT(lastSeen, 0) << "no write ever reached the file";
  // The next game starts without a warning, and its first write clears what a kill left.
  Log log;
  log.setEcho(false);
  Prefs prefs(dir.path, log);
  EXPECT_EQ(prefs.getInt("PlayerCoins"), lastSeen);
  prefs.setInt("GAMEMODE", 1);
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
  EXPECT_TRUE(leftovers(dir.path).empty()) << leftovers(dir.path)[0];
}

TEST(PrefsStress, GamesSharingAFolderKeepEachOthersValuesAndCoinsAndReportNoError) {
  constexpr int kGames = 4;
  constexpr int kWrites = 150;
  TempDir dir;
  dir.write("prefs.json", R"({"PlayerCoins": 1000})");
  std::vector<pid_t> games;
  for (int g = 0; g < kGames; ++g) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log log;
      log.setEcho(false);
      Prefs prefs(dir.path, log);
      // Each game its own key, one key they all set, and coins they all earn.
      for (int i = 1; i <= kWrites; ++i) {
        prefs.setInt("Game" + std::to_string(g), i);
        prefs.setInt("GAMEMODE", 1 + (i + g) % 2);
        prefs.addInt("PlayerCoins", g + 1);
      }
      // Whatever a busy lock kept waiting is stored before the game ends.
      bool stored = prefs.finish(std::chrono::seconds(10));
      // The exit code says how many warnings or errors this game logged.
      ::_exit(stored ? std::min<int>(int(log.lines().size()), 100) : 101);
    }
    games.push_back(pid);
  }
  for (pid_t pid : games) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a game logged warnings or errors";
  }
  std::string problem;
  auto values = PrefsFile(dir.path).read(&problem);
  ASSERT_TRUE(values) << problem;
  for (int g = 0; g < kGames; ++g)
    EXPECT_EQ(values->at("Game" + std::to_string(g)), kWrites) << "game " << g;
  EXPECT_TRUE(values->at("GAMEMODE") == 1 || values->at("GAMEMODE") == 2);
  // Every coin of every game: 1000 + 150 * (1 + 2 + 3 + 4).
  EXPECT_EQ(values->at("PlayerCoins"), 1000 + kWrites * kGames * (kGames + 1) / 2);
  EXPECT_TRUE(leftovers(dir.path).empty()) << leftovers(dir.path)[0];
}

}  // namespace
}  // namespace fletch::test
