// What the software renderer keeps drawn from frame to frame (stretched pictures, turned
// quads): entries by key, each noted by every frame that draws it and dropped the first frame
// that does not, within a budget of pixels held in all. The caches decide what an entry holds
// and when it is worth making; this holds the life cycle they share.
#pragma once

#include <cstdint>
#include <map>

namespace fletch {

template <class Key, class Entry>
class KeptPerFrame {
 public:
  // One key's place: `entry` is what the cache made of it, if anything yet.
  struct Slot {
    Entry entry{};
    int64_t area = 0;   // pixels held for it (0 until made)
    bool drawn = true;  // noted in this frame
  };
  // What note() found.
  struct Noted {
    Slot& slot;
    bool first;  // the key is new this frame
    bool again;  // it was drawn in the last frame too, and this is this frame's first note
  };

  // At most `pixels` pixels held in all.
  void setBudget(int64_t pixels) { budget_ = pixels; }
  // This frame draws `key`.
  Noted note(const Key& key) {
    auto [it, first] = slots_.try_emplace(key);
    Slot& s = it->second;
    const bool again = !first && !s.drawn;
    s.drawn = true;
    return {s, first, again};
  }
  // Whether `area` more pixels fit the budget.
  bool fits(int64_t area) const { return held_ + area <= budget_; }
  // The slot now holds `area` pixels (it has been made).
  void hold(Slot& slot, int64_t area) {
    held_ += area - slot.area;
    slot.area = area;
  }
  // The slot of `key`, or null.
  const Slot* find(const Key& key) const {
    auto it = slots_.find(key);
    return it == slots_.end() ? nullptr : &it->second;
  }
  // Drops what this frame did not draw.
  void endFrame() {
    for (auto it = slots_.begin(); it != slots_.end();) {
      if (!it->second.drawn) {
        held_ -= it->second.area;
        it = slots_.erase(it);
      } else {
        it->second.drawn = false;
        ++it;
      }
    }
  }
  // Drops everything (a resize, or the device lost its textures).
  void clear() {
    slots_.clear();
    held_ = 0;
  }
  // Pixels held now, and keys noted (made or not).
  int64_t held() const { return held_; }
  size_t size() const { return slots_.size(); }

 private:
  std::map<Key, Slot> slots_;
  int64_t budget_ = 0;
  int64_t held_ = 0;
};

}  // namespace fletch
