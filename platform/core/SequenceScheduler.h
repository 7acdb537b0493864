// Owns every running timed sequence and resumes those whose wait is over.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Sequence.h"

namespace fletch {

class Behaviour;
class GameTime;
class Log;

class SequenceScheduler {
 public:
  SequenceScheduler(GameTime& time, Log& log);
  ~SequenceScheduler();

  // Runs the first part at once; keeps the rest owned by `owner`'s object.
  void start(Behaviour& owner, Sequence sequence, std::string_view name);
  // Resumes every sequence whose wait is over; drops those whose owner is gone or switched off.
  void resumeDue();
  // Stops and frees every sequence (a scene is being unloaded).
  void clear();
  // Sequences still waiting.
  size_t size() const { return entries_.size(); }

  double clock() const;
  uint64_t frame() const;

 private:
  struct Entry;
  bool alive(const Entry& e) const;
  // Resumes once; returns false when the sequence has ended (or failed) and was freed.
  bool resume(Entry& e);
  // Entries are reused: sequences are started every frame.
  std::unique_ptr<Entry> takeEntry();
  // Ends its sequence (frees the coroutine) and keeps the entry for the next start.
  void recycle(std::unique_ptr<Entry> e);

  GameTime& time_;
  Log& log_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> started_;  // started while resumeDue runs
  std::vector<std::unique_ptr<Entry>> spare_;
  bool resuming_ = false;
};

}  // namespace fletch
