// Updates of the store against the value on disk: games sharing a folder, purchases, and a
// lock held by another program, which never stops the frame.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
using namespace std::chrono_literals;
using Purchase = Prefs::Purchase;

// What the file holds now ({} when there is none), as a fresh game would read it.
PrefsValues onDisk(const fs::path& dir) {
  // A missing file gives no values and no problem text, while an unreadable one fails the check
  // here, so {} is not mistaken for a broken store.
  std::string problem;
  auto values = PrefsFile(dir).read(&problem);
  EXPECT_TRUE(problem.empty()) << problem;
  return values ? *values : PrefsValues{};
}

std::vector<std::string> linesAt(const Log& log, LogLevel level) {
  std::vector<std::string> texts;
  for (const auto& l : log.lines())
    if (l.level == level) texts.push_back(l.text);
  return texts;
}

// A log that is silent from construction but still collects its lines for the checks.
struct Quiet : Log {
  Quiet() { setEcho(false); }
};

// Each update must be applied to the file's value, not to the one read at the start. The second
// game still holds 1000 while the file has 1600, so its 250 must give 1850, not 1250. Its 7 beats
// the 5 it read but not the stored 9. Bits 1 and 3 together are 2 + 8 = 10.
TEST(PrefsUpdate, TwoGamesThatReadTheSameTotalBothPayIn) {
  TempDir dir;
  dir.write("prefs.json", R"({"PlayerCoins": 1000, "BirdHuntBestScore": 5})");
  Quiet log;
  Prefs first(dir.path, log);
  Prefs second(dir.path, log);  // read before the first game's writes
  first.addInt("PlayerCoins", 600);
  second.addInt("PlayerCoins", 250);
  first.maxInt("BirdHuntBestScore", 9);
  second.maxInt("BirdHuntBestScore", 7);  // beats what it read, not what is stored
  first.setBit("UnlockedWeapons", 1);
  second.setBit("UnlockedWeapons", 3);
  PrefsValues want{{"PlayerCoins", 1850}, {"BirdHuntBestScore", 9}, {"UnlockedWeapons", 10}};
  // Compares the whole map, so an extra key would fail as well as a wrong value.
  EXPECT_EQ(onDisk(dir.path), want);
  // Each write takes in what the other stored.
  EXPECT_EQ(second.getInt("PlayerCoins"), 1850);
  EXPECT_EQ(second.getInt("BirdHuntBestScore"), 9);
  EXPECT_TRUE(log.lines().empty());
}

// The game has read 1000 coins and weapons 1, and the price is 500 for bit 2, which is worth 4. A
// purchase therefore leaves weapons at 1 + 4 = 5. With 499 coins stored it is refused by one coin,
// and with 1500 it leaves 1000.
TEST(PrefsUpdate, APurchaseIsDecidedByTheCoinsAndWeaponsStoredNow) {
  struct Case {
    const char* meanwhile;  // what another game stored after this one read the store
    PrefsValues other;
    Purchase outcome;
    PrefsValues after;
  } cases[] = {
      {"nothing", {}, Purchase::Bought, {{"PlayerCoins", 500}, {"UnlockedWeapons", 5}}},
      {"spent the coins",
       {{"PlayerCoins", 499}},
       Purchase::TooFewCoins,
       {{"PlayerCoins", 499}, {"UnlockedWeapons", 1}}},
      {"bought it",
       {{"UnlockedWeapons", 5}},
       Purchase::AlreadyOwned,
       {{"PlayerCoins", 1000}, {"UnlockedWeapons", 5}}},
      {"earned the price",
       {{"PlayerCoins", 1500}},
       Purchase::Bought,
       {{"PlayerCoins", 1000}, {"UnlockedWeapons", 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    TempDir dir;
    dir.write("prefs.json", R"({"PlayerCoins": 1000, "UnlockedWeapons": 1})");
    Quiet log;
    Prefs game(dir.path, log);
    {
      Prefs other(dir.path, log);
      for (const auto& [k, v] : c.other) other.setInt(k, v);
    }
    // The lock is free, so the purchase is settled within this call and its status can be read
    // without a frame in between.
    uint64_t ticket = game.purchase("PlayerCoins", 500, "UnlockedWeapons", 2);
    EXPECT_EQ(game.purchaseStatus(ticket), c.outcome);
    EXPECT_EQ(onDisk(dir.path), c.after);
    // The game's own values must match the file after a refusal too, since it has just learned
    // what the other game stored.
    EXPECT_EQ(game.getInt("PlayerCoins"), c.after.at("PlayerCoins"));
    EXPECT_EQ(game.getInt("UnlockedWeapons"), c.after.at("UnlockedWeapons"));
    EXPECT_FALSE(game.unsaved());
  }
}

TEST(PrefsUpdate, WhileAnotherProgramHoldsTheLockUpdatesWaitAndReadsSeeThemAtOnce) {
  Watchdog watchdog(20);  // a store that waits for the lock would hang here for good
  TestEngine t;
  const fs::path dir = t.dataDir();
  // Stored before the lock is taken, so the file holds exactly this value while the later updates
  // wait.
  t->prefs().setInt("PlayerCoins", 1000);
  HeldLock lock(dir);
  Prefs& prefs = t->prefs();
  prefs.setInt("GAMEMODE", 1);
  prefs.addInt("PlayerCoins", 600);
  uint64_t ticket = prefs.purchase("PlayerCoins", 500, "UnlockedWeapons", 2);
  t.step(3);
  EXPECT_EQ(prefs.purchaseStatus(ticket), Purchase::Pending);
  // The waiting updates are laid over the stored value: 1000 + 600 - 500 = 1100, though the
  // purchase is still pending.
  EXPECT_EQ(prefs.getInt("PlayerCoins"), 1100);
  EXPECT_EQ(prefs.getInt("UnlockedWeapons"), 4);
  EXPECT_EQ(prefs.getInt("GAMEMODE"), 1);
  EXPECT_EQ(prefs.unsavedKeys(),
            (std::vector<std::string>{"GAMEMODE", "PlayerCoins", "UnlockedWeapons"}));
  EXPECT_EQ(onDisk(dir), (PrefsValues{{"PlayerCoins", 1000}}));

  lock.release();
  t.step(1);  // the frame's try gets the lock
  EXPECT_EQ(prefs.purchaseStatus(ticket), Purchase::Bought);
  EXPECT_FALSE(prefs.unsaved());
  EXPECT_EQ(onDisk(dir),
            (PrefsValues{{"GAMEMODE", 1}, {"PlayerCoins", 1100}, {"UnlockedWeapons", 4}}));
  // Waiting for a busy lock is normal and leaves nothing in the log.
  EXPECT_TRUE(t.log().lines().empty()) << t.log().lines()[0].text;
}

// While waiting, the game shows 1000 - 800 + 50 = 250. The other game then leaves 100 on disk, so
// the purchase no longer fits and is dropped, but the 50 earned still counts: 100 + 50 = 150.
TEST(PrefsUpdate, AWaitingPurchaseRefusedByTheStoreGivesItsCoinsBack) {
  Watchdog watchdog(20);
  TempDir dir;
  dir.write("prefs.json", R"({"PlayerCoins": 1000})");
  Quiet log;
  Prefs game(dir.path, log);
  // Held by pointer so that the test can let the lock go at a chosen moment.
  auto lock = std::make_unique<HeldLock>(dir.path);
  uint64_t ticket = game.purchase("PlayerCoins", 800, "UnlockedWeapons", 2);
  game.addInt("PlayerCoins", 50);
  EXPECT_EQ(game.getInt("PlayerCoins"), 250);
  lock.reset();
  // Another game gets the lock first and spends.
  Prefs(dir.path, log).addInt("PlayerCoins", -900);
  game.pump(Prefs::kFrameBudget);
  EXPECT_EQ(game.purchaseStatus(ticket), Purchase::TooFewCoins);
  EXPECT_EQ(game.getInt("PlayerCoins"), 150);
  EXPECT_EQ(game.getInt("UnlockedWeapons"), 0);
  EXPECT_EQ(onDisk(dir.path), (PrefsValues{{"PlayerCoins", 150}}));
  // No purchase was given this ticket, so it must not be confused with a refused or waiting one.
  EXPECT_EQ(game.purchaseStatus(ticket + 1), Purchase::Unknown);
}

TEST(PrefsUpdate, TheEndOfARunNamesInOneWarningWhatALockHeldThroughoutKeptFromDisk) {
  Watchdog watchdog(20);
  TempDir dir;
  Quiet log;
  HeldLock lock(dir.path);
  {
    Prefs game(dir.path, log);
    game.setInt("GAMEMODE", 2);
    // A price of 0 lets the purchase go through without coins, so all three keys are waiting.
    game.purchase("PlayerCoins", 0, "UnlockedWeapons", 1);
    game.addInt("PlayerCoins", 5);
    // The lock is not released during the wait, so finish gives up after its limit and returns
    // false.
    EXPECT_FALSE(game.finish(20ms));
  }  // going adds no second line
  auto warnings = linesAt(log, LogLevel::Warning);
  ASSERT_EQ(log.lines().size(), 1u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not stored"), std::string::npos) << warnings[0];
  // The colon before and the bracket after pin the list down: a missing or additional key would
  // break the match.
  EXPECT_NE(warnings[0].find(": GAMEMODE, PlayerCoins, UnlockedWeapons ("), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[0].find("lock"), std::string::npos) << warnings[0];
  EXPECT_FALSE(fs::exists(dir.path / "prefs.json"));
}

// No frame runs after the release, so finish itself has to make the write.
TEST(PrefsUpdate, TheEndOfARunStoresWhatWaitedOnceTheLockIsFree) {
  TempDir dir;
  Quiet log;
  auto lock = std::make_unique<HeldLock>(dir.path);
  Prefs game(dir.path, log);
  game.addInt("PlayerCoins", 5);
  lock.reset();
  EXPECT_TRUE(game.finish(20ms));
  EXPECT_EQ(onDisk(dir.path), (PrefsValues{{"PlayerCoins", 5}}));
  EXPECT_TRUE(log.lines().empty());
}

TEST(PrefsUpdate, AWriteErrorIsLoggedOnceNotEveryFrameAndAPurchaseHearsAtOnce) {
  TestEngine t;
  const fs::path dir = t.dataDir();
  t->prefs().setInt("PlayerCoins", 1000);
  // A folder where the write's temporary file goes: every write fails for a while.
  fs::create_directories(dir / "prefs.json.tmp" / "in the way");
  t->prefs().addInt("PlayerCoins", 100);
  // Ten frames pass with the coins still unsaved, yet the one failure may be logged only once.
  t.step(10);
  EXPECT_EQ(linesAt(t.log(), LogLevel::Error).size(), 1u);
  uint64_t ticket = t->prefs().purchase("PlayerCoins", 500, "UnlockedWeapons", 0);
  // A write error, unlike a busy lock, settles the purchase at once as Failed. Its 500 coins are
  // not taken and the shown total stays 1100.
  EXPECT_EQ(t->prefs().purchaseStatus(ticket), Purchase::Failed);
  EXPECT_EQ(t->prefs().getInt("PlayerCoins"), 1100);
  EXPECT_EQ(t->prefs().getInt("UnlockedWeapons"), 0);
  EXPECT_EQ(linesAt(t.log(), LogLevel::Error).size(), 2u);
  // The coins earned are still owed, and stored once the way is clear.
  fs::remove_all(dir / "prefs.json.tmp");
  EXPECT_TRUE(t->prefs().flush());
  // Only the earned coins are written; the failed purchase must not come back with the later
  // write.
  EXPECT_EQ(onDisk(dir), (PrefsValues{{"PlayerCoins", 1100}}));
}

// A store whose writes finish a frame after they were asked for, as a browser's database
// does: while one is under way it answers Busy, and the next call reports what it stored.
class LateStorage : public PrefsStorage {
 public:
  explicit LateStorage(PrefsValues& stored) : stored_(stored) {}
  std::string where() const override { return "late store"; }
  std::optional<PrefsValues> read(std::string*) override { return stored_; }
  Commit commit(const std::vector<PrefsOp>& ops, std::chrono::milliseconds) override {
    Commit c;
    if (inFlight_ > 0) {
      c.status = Commit::Status::Stored;
      c.applied = std::exchange(inFlight_, 0);
      for (size_t i = 0; i < c.applied; ++i) c.outcomes.push_back(ops[i].applyTo(stored_));
      c.values = stored_;
    } else if (!ops.empty()) {
      inFlight_ = ops.size();  // Busy: under way
    } else {
      c.status = Commit::Status::Stored;
      c.values = stored_;
    }
    return c;
  }

 private:
  PrefsValues& stored_;
  size_t inFlight_ = 0;
};

TEST(PrefsUpdate, TwoUpdatesOfOneFrameAreBothStoredWithinTwoFrames) {
  // The end of a hunt that beat the best score: the coins and the best score in one frame.
  auto twoUpdates = [](Prefs& prefs) {
    prefs.addInt("PlayerCoins", 100);
    prefs.maxInt("BirdHuntBestScore", 12);
  };
  const PrefsValues both{{"BirdHuntBestScore", 12}, {"PlayerCoins", 150}};
  {
    SCOPED_TRACE("a store that finishes its writes later");
    PrefsValues stored{{"PlayerCoins", 50}};
    EngineOptions o;
    o.echoLog = false;
    o.prefsStorage = [&stored] { return std::make_unique<LateStorage>(stored); };
    Engine engine(o);
    twoUpdates(engine.prefs());
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_EQ(stored, both);
    EXPECT_FALSE(engine.prefs().unsaved());
    // Nothing is asked again once all is stored.
    engine.frame(1.0 / 60);
    EXPECT_EQ(stored, both);
  }
  {
    SCOPED_TRACE("the file");
    TestEngine t;
    t->prefs().setInt("PlayerCoins", 50);
    twoUpdates(t->prefs());
    t.step();
    EXPECT_EQ(onDisk(t.dataDir()), both);
  }
}

}  // namespace
}  // namespace fletch::test
