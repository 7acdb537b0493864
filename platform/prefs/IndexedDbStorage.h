// The preferences store of the browser build: an IndexedDB object store of the page (its side
// is app/web/page.js), read whole before the game starts. A batch of updates goes to the page,
// which applies it inside one readwrite transaction (the browser runs those one at a time
// across every tab of the game, so two tabs adding coins keep both) by calling applyBatch with
// the values as stored at that moment: the same PrefsOp code as the file's. A transaction
// ends after the call that starts it, so commit answers Busy until the page says it is done.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefsStorage.h"

namespace fletch {

class IndexedDbStorage : public PrefsStorage {
 public:
  std::string where() const override;
  std::optional<PrefsValues> read(std::string* problem) override;
  // `wait` is not waited for: the page's transaction can only go on once this call returns.
  Commit commit(const std::vector<PrefsOp>& ops, std::chrono::milliseconds wait) override;

  // The batch as the page hands it on: a JSON array of updates.
  static std::string toJson(const std::vector<PrefsOp>& ops);
  // Inside the page's transaction: `request` is {"values": {key: integer}, "ops": [...]}.
  // Returns {"changed": {...}, "values": {...}, "outcomes": [...]}, or {"error": "..."} for a
  // request that is not of that form (then nothing is written).
  static std::string applyBatch(std::string_view request);

 private:
  // Updates in the page's transaction under way, 0 when none.
  size_t inFlight_ = 0;
};

}  // namespace fletch
