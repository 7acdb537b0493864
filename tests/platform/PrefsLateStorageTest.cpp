// The store over a storage whose writes end after the call that starts them, as a browser's
// database does: updates made while a write is under way go in the next write, started as
// soon as the one under way is done, never left for some later update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStorage.h"

namespace fletch::test {
namespace {

using namespace std::chrono_literals;

// One write at a time, each done when the test says (the browser's transaction ending
// between two frames).
class LateStorage : public PrefsStorage {
 public:
  std::string where() const override { return "late storage"; }
  std::optional<PrefsValues> read(std::string*) override { return stored; }

  Commit commit(const std::vector<PrefsOp>& ops, std::chrono::milliseconds) override {
    Commit c;
    if (writing > 0) {
      if (!done) return c;  // Busy: the write goes on
      c.status = Commit::Status::Stored;
      c.applied = writing;
      c.values = stored;
      writing = 0;
      done = false;
      return c;
    }
    if (ops.empty()) {
      c.status = Commit::Status::Stored;
      c.values = stored;
      return c;
    }
    // The write starts now and ends later: its updates are applied when it ends.
    pending = ops;
    writing = ops.size();
    ++writes;
    return c;
  }

  // The write under way ends.
  void finishWrite() {
    for (const PrefsOp& op : pending) op.applyTo(stored);
    pending.clear();
    done = true;
  }

  PrefsValues stored;
  std::vector<PrefsOp> pending;
  size_t writing = 0;
  bool done = false;
  int writes = 0;
};

TEST(PrefsLateStorage, TwoUpdatesOfOneFrameAreBothStoredWithoutWaitingForAThird) {
  Log log;
  log.setEcho(false);
  auto owned = std::make_unique<LateStorage>();
  LateStorage& storage = *owned;
  Prefs prefs(std::move(owned), log);
  // One frame: a hunt's best score, then its coins.
  prefs.maxInt("BirdHuntBestScore", 12);
  prefs.addInt("PlayerCoins", 100);
  EXPECT_EQ(storage.writes, 1);
  storage.finishWrite();
  // The next frame learns the first write is done and hands the coins on at once.
  prefs.pump(Prefs::kFrameBudget);
  EXPECT_EQ(storage.writes, 2) << "the second update waits for another";
  storage.finishWrite();
  prefs.pump(Prefs::kFrameBudget);
  EXPECT_FALSE(prefs.unsaved());
  EXPECT_EQ(storage.stored, (PrefsValues{{"BirdHuntBestScore", 12}, {"PlayerCoins", 100}}));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace fletch::test
