// Counts of changes to what a look-up by tag or by name can find, so that a look-up kept at a
// count still holds while the count stays: scripts that ask for the same objects every frame
// look them up again only after such a change.
//
// count() moves with what any look-up can see: objects removed, switched on or off, moved to
// another parent, re-tagged, cameras added or switched on or off (Camera marks those). Objects made
// or renamed move only withNames(): a new object carries no tag but "Untagged" and takes a tag
// through setTag, so a look-up by any other tag stays good while clones come and go (the inset's
// trail, the aim's dots).
#pragma once

#include <cstdint>

namespace fletch {

class SceneChanges {
 public:
  // Something any look-up could find has changed.
  static void mark() { ++count_; }
  // An object was made or renamed.
  static void markNamed() { ++named_; }
  // Grows with every mark(); starts at 1, so 0 is older than any count.
  static uint64_t count() { return count_; }
  // Grows with every mark() and markNamed(): both only grow, so their sum does at each.
  static uint64_t withNames() { return count_ + named_; }

 private:
  // One count for the process, like VisibleChanges: a change in another engine's scene (tests
  // build several) only costs a look-up, and a scene made where a removed one lived never
  // meets a count that the old one gave out.
  static inline uint64_t count_ = 1;
  static inline uint64_t named_ = 0;
};

}  // namespace fletch
