// The preferences store: persistence, the corrupt-file path, and writes that never lose data.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsFile.h"
#include "tests/support/HeldLock.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"
#include "tests/support/Watchdog.h"

namespace fletch::test {
namespace {

namespace fs = std::filesystem;

// A value counts as stored here only once a later store has read it back from the same folder, so
// the tests write through one Prefs or Engine and check through another. Each test works in its
// own TempDir, and bad files, links or permissions are put there before the store under test is
// opened. Logs have their echo off and are inspected instead, because how many lines appear, and
// at what level, is part of the behaviour. Two tests need more: one forks a child that gives up
// root, and one points XDG_DATA_HOME at the folder and lets the engine choose its default place.
TEST(Prefs, ValuesSurviveIntoTheNextRunWithoutAnExplicitSave) {
  TempDir dir;
  {
    TestEngine first(1, dir.path);
    // A key that was not stored reads as 0, or as the fallback given with the call.
    EXPECT_EQ(first->prefs().getInt("PlayerCoins"), 0);
    EXPECT_EQ(first->prefs().getInt("GAMEMODE", 5), 5);
    first->prefs().setInt("PlayerCoins", 375);
    first->prefs().setInt("GAMEMODE", 2);
    // The lowest 32-bit integer, written as a subtraction because 2147483648 alone does not fit an
    // int. It also replaces the 375 set above, so the last write of a key must win.
    first->prefs().setInt("PlayerCoins", -2147483647 - 1);
  }
  // The first engine was destroyed at the end of the block, so these values come from the folder
  // and not from its memory.
  TestEngine second(1, dir.path);
  EXPECT_EQ(second->prefs().getInt("PlayerCoins"), -2147483647 - 1);
  EXPECT_EQ(second->prefs().getInt("GAMEMODE"), 2);
  EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));
}

TEST(Prefs, ACorruptFileIsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
  const char* broken[] = {"{\"PlayerCoins\": 3", "[1, 2]", "\"PlayerCoins\"", ""};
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

TEST(Prefs, OneValueOfTheWrongTypeIsLeftOutAndEveryOtherKeyKept) {
  std::string many = R"({"PlayerCoins": 375, "UnlockedWeapons": 5)";
  for (int i = 0; i < 2000; ++i) many += ",\"Junk" + std::to_string(i) + "\": \"x\"";
  many += "}";
  struct Case {
    std::string text;
    std::string keys;  // as the warning names them
  } cases[] = {
      {R"({"PlayerCoins": 375, "EnemySkill": "hard", "UnlockedWeapons": 5})", "\"EnemySkill\""},
      {R"({"PlayerCoins": 375, "EnemySkill": 2.0, "UnlockedWeapons": 5})", "\"EnemySkill\""},
      {R"({"PlayerCoins": 375, "EnemySkill": 99999999999, "UnlockedWeapons": 5})",
       "\"EnemySkill\""},
      {R"({"PlayerCoins": 375, "EnemySkill": null, "UnlockedWeapons": 5, "A": [1], "B": {}})",
       "\"A\", \"B\", \"EnemySkill\""},
      {"{\"PlayerCoins\": 375, \"UnlockedWeapons\": 5, \"\\u001b[31mred\\nfletch: x\": true}",
       "\"\\x1b[31mred\\nfletch: x\""},
      {many, "\"Junk0\", \"Junk1\", \"Junk10\", \"Junk100\", \"Junk1000\" and 1995 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    dir.write("prefs.json", c.text);
    Log log;
    log.setEcho(false);
    {
      Prefs prefs(dir.path, log);
      EXPECT_EQ(prefs.getInt("PlayerCoins"), 375);
      EXPECT_EQ(prefs.getInt("UnlockedWeapons"), 5);
      EXPECT_EQ(prefs.getInt("EnemySkill", -1), -1);
      ASSERT_EQ(log.lines().size(), 1u);
      const std::string& warning = log.lines()[0].text;
      EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
      EXPECT_NE(warning.find("under " + c.keys + "; left out"), std::string::npos) << warning;
      EXPECT_NE(warning.find("kept in \"" + (dir.path / "prefs.json.corrupt").string() + "\""),
                std::string::npos)
          << warning;
      EXPECT_LT(warning.size(), 400u);
      prefs.addInt("PlayerCoins", 25);
    }
    // The file as it was is kept beside the store, once; the store holds the sound keys.
    EXPECT_EQ(dir.read("prefs.json.corrupt"), c.text);
    Log again;
    again.setEcho(false);
    Prefs next(dir.path, again);
    EXPECT_EQ(next.getInt("PlayerCoins"), 400);
    EXPECT_EQ(next.getInt("UnlockedWeapons"), 5);
    EXPECT_TRUE(again.lines().empty());
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.corrupt.1"));
  }
}

TEST(Prefs, AValueOfTheWrongTypeMetWhileAnotherGameHoldsTheLockIsLeftOutTheSameWay) {
  Watchdog watchdog(20);
  TempDir dir;
  const std::string text = R"({"PlayerCoins": 375, "EnemySkill": "hard"})";
  dir.write("prefs.json", text);
  Log log;
  log.setEcho(false);
  {
    HeldLock lock(dir.path);
    Prefs prefs(dir.path, log);
    EXPECT_EQ(prefs.getInt("PlayerCoins"), 375);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("\"EnemySkill\"; those keys are left out, the others kept"),
              std::string::npos)
        << log.lines()[0].text;
    EXPECT_EQ(dir.read("prefs.json"), text);  // untouched while the lock is held
    lock.release();
    prefs.addInt("PlayerCoins", 25);
  }
  EXPECT_EQ(dir.read("prefs.json.corrupt"), text);
  Prefs next(dir.path, log);
  EXPECT_EQ(next.getInt("PlayerCoins"), 400);
  EXPECT_EQ(next.getInt("EnemySkill", -1), -1);
}

TEST(Prefs, AStoreThatIsNoRegularFileOrIsTooLongIsMovedAsideWithOneWarning) {
  Watchdog watchdog(20);  // opening a pipe, or reading /dev/zero, would never end
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* warning;
  } cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       "is not a regular file but a folder"},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "is not a regular file but a pipe"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "is not a regular file but a device"},
      {"a file over 1 MiB",
       [](const fs::path& p) {
         // Leading spaces are legal in JSON, so this text would parse and give 5. Only its length,
         // the limit plus the object, can be the reason it is refused.
         std::ofstream(p) << std::string(PrefsFile::kMaxBytes, ' ') << R"({"PlayerCoins": 5})";
       },
       "is larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.make(dir.path / "prefs.json");
    Log log;
    log.setEcho(false);
    Prefs prefs(dir.path, log);
    EXPECT_EQ(prefs.getInt("PlayerCoins"), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find(c.warning), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("moved aside"), std::string::npos) << log.lines()[0].text;
    // symlink_status looks at the entry itself, so a link that was moved aside is found as a link
    // and its target does not matter.
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path / "prefs.json.corrupt")));
    // With the odd entry out of the way, the name is free again and the store works as usual.
    prefs.setInt("PlayerCoins", 10);
    EXPECT_EQ(Prefs(dir.path, log).getInt("PlayerCoins"), 10);
  }
}

// A write takes effect at its rename, so a partial temporary file beside a whole store must be
// ignored: the answer is 400, not the 7 in the leftover, and no line is logged for it.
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

// The error lines of a log, in order.
std::vector<std::string> errorTexts(const Log& log) {
  std::vector<std::string> texts;
  for (const auto& l : log.lines())
    if (l.level == LogLevel::Error) texts.push_back(l.text);
  return texts;
}

TEST(Prefs, ALinkPlantedBesideTheStoreIsNeverFollowed) {
  struct Case {
    const char* name;
    const char* error;  // empty: the write goes through
  } cases[] = {{"prefs.json.tmp", ""},
               {"prefs.json.lock", "prefs.json.lock\": Too many levels of symbolic links"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("victim.txt", "keep me");
    fs::create_symlink(dir.path / "victim.txt", dir.path / c.name);
    Log log;
    log.setEcho(false);
    Prefs prefs(dir.path, log);
    prefs.setInt("PlayerCoins", 50);
    EXPECT_EQ(dir.read("victim.txt"), "keep me");
    EXPECT_EQ(prefs.getInt("PlayerCoins"), 50) << "the value holds for this run";
    auto errors = errorTexts(log);
    if (*c.error) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
      EXPECT_FALSE(fs::exists(dir.path / "prefs.json"));
    } else {
      EXPECT_TRUE(errors.empty()) << errors[0];
      EXPECT_FALSE(fs::is_symlink(dir.path / "prefs.json"));
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path / c.name)));
      EXPECT_EQ(Prefs(dir.path, log).getInt("PlayerCoins"), 50);
    }
  }
}

// Runs `body` in a child process as the unprivileged user "nobody" when the tests run as root
// (root writes anywhere, so a read-only folder would prove nothing), and returns what it wrote
// to the pipe it is given.
std::string asUnprivilegedChild(const std::function<std::string()>& body) {
  int fds[2];
  // The text holds none of the phrases the caller looks for, so a failed pipe shows up as a failed
  // test.
  if (::pipe(fds) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // The group has to change first: once the user is no longer root, the process may not change
    // its group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    std::string out = body();
    ssize_t n = ::write(fds[1], out.data(), out.size());
    ::_exit(n == ssize_t(out.size()) ? 0 : 4);
  }
  ::close(fds[1]);
  std::string out;
  char chunk[512];
  // The read returns 0 only when every write end is closed, which is why the parent closes its own
  // copy first. Reading before waitpid also keeps a child with more output than the pipe holds
  // from blocking for good.
  for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) out.append(chunk, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Exit code 3 means the user could not be changed, 4 that the output was not written in full.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return out;
}

TEST(Prefs, AReadOnlyFolderIsReportedWithTheRealReason) {
  // The store's folder itself read-only, and a store folder still to be made in one.
  for (const char* sub : {"", "fletch"}) {
    SCOPED_TRACE(sub);
    TempDir dir;
    dir.write("prefs.json", "{\"PlayerCoins\": 9}");
    // Read and search rights without write: files can be opened, but none can be created or
    // renamed in the folder.
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // The store file itself stays writable, so the refusal can only come from the folder.
    fs::permissions(dir.path / "prefs.json", fs::perms::all, fs::perm_options::add);
    std::string errors = asUnprivilegedChild([&] {
      Log log;
      log.setEcho(false);
      Prefs prefs(dir.path / sub, log);
      prefs.setInt("PlayerCoins", 10);
      std::string all;
      for (const auto& e : errorTexts(log)) all += e + "\n";
      // A failed EXPECT in the child would not reach the parent's results, so the outcome travels
      // back as text and is judged there.
      return all + (prefs.getInt("PlayerCoins") == 10 ? "kept" : "lost");
    });
    // Write access comes back before TempDir goes, since entries cannot be removed from a
    // read-only folder.
    fs::permissions(dir.path, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_NE(errors.find("cannot write preferences to"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Permission denied"), std::string::npos) << errors;
    // This would be the follow-on error of a "fletch" folder that could not be made, hiding the
    // real cause.
    EXPECT_EQ(errors.find("No such file or directory"), std::string::npos) << errors;
    EXPECT_NE(errors.find("kept"), std::string::npos) << errors;
    EXPECT_EQ(dir.read("prefs.json"), "{\"PlayerCoins\": 9}");
  }
}

// The store's folder may come from the command line: its name is quoted in every message, so
// it can neither forge a line nor drive the terminal.
TEST(Prefs, TheFolderIsNamedQuotedInItsMessages) {
  TempDir dir;
  const std::string name = "a\nfletch: error: forged \x1b[31mred";
  dir.write(name, "a file where the folder should be");
  Log log;
  log.setEcho(false);
  Prefs prefs(dir.path / name / "store", log);
  prefs.setInt("PlayerCoins", 10);
  std::vector<std::string> errors = errorTexts(log);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("a\\nfletch: error: forged \\x1b[31mred"), std::string::npos)
      << errors[0];
  EXPECT_EQ(errors[0].find_first_of("\n\x1b"), std::string::npos) << errors[0];
}

// Both stores open on an empty folder, so each holds an outdated picture when it writes. Writing
// that picture out whole would drop the other's key; three keys survive only if each write merges
// with the file.
TEST(Prefs, AWriteKeepsWhatAnotherGameStoredMeanwhile) {
  TempDir dir;
  Log log;
  log.setEcho(false);
  Prefs first(dir.path, log);
  Prefs second(dir.path, log);
  first.setInt("PlayerCoins", 100);
  second.setInt("BirdHuntBestScore", 12);  // second never saw the coins
  first.setInt("GAMEMODE", 2);             // first never saw the best score
  EXPECT_TRUE(errorTexts(log).empty());
  Prefs later(dir.path, log);
  EXPECT_EQ(later.getInt("PlayerCoins"), 100);
  EXPECT_EQ(later.getInt("BirdHuntBestScore"), 12);
  EXPECT_EQ(later.getInt("GAMEMODE"), 2);
  // A write takes in what the others stored.
  EXPECT_EQ(first.getInt("BirdHuntBestScore"), 12);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object, as a string
  // literal does.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer getenv returned. A
    // variable that was not set stays an empty optional, so the destructor removes it instead of
    // leaving it set to an empty string.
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
  // Must come before defaultDataDir and both engines, which are expected to find their folder
  // through it.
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
    // The old file is gone, so the store was moved and not copied.
    EXPECT_FALSE(fs::exists(dir.path / "fletch" / "prefs.json"));
    first.prefs().setInt("PlayerCoins", 1300);
  }
  // A stray old file that turns up later never overwrites the store that moved.
  dir.write("fletch/prefs.json", "{\"PlayerCoins\": 5}");
  Engine second(playersRun);
  // The stored 1300 wins over the stray 5, and the stray file is left where it lies.
  EXPECT_EQ(second.prefs().getInt("PlayerCoins"), 1300);
  EXPECT_TRUE(fs::exists(dir.path / "fletch" / "prefs.json"));
}

}  // namespace
}  // namespace fletch::test
