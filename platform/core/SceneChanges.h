// A count of changes to what a look-up by tag or by name can find: objects made or removed,
// switched on or off, moved to another parent, renamed or re-tagged, components added or
// switched on or off. A look-up kept at one count still holds while the count stays: scripts
// that ask for the same objects every frame look them up again only after such a change.
#pragma once

#include <cstdint>

namespace fletch {

class SceneChanges {
 public:
  // Something a look-up could find has changed; returns the new count.
  static uint64_t mark() { return ++count_; }
  // Grows with every mark; starts at 1, so 0 is older than any count.
  static uint64_t count() { return count_; }

 private:
  // One count for the process, like VisibleChanges: a change in another engine's scene (tests
  // build several) only costs a look-up, and a scene made where a removed one lived never
  // meets a count that the old one gave out.
  static inline uint64_t count_ = 1;
};

}  // namespace fletch
