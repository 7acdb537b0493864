#include "platform/core/SequenceScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FLETCH_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FLETCH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FLETCH_POISON(p, n) ((void)(p), (void)(n))
#define FLETCH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace fletch {

namespace {
// Spare coroutine frames by size, in steps of 64 bytes up to 2 KiB (a sequence's frame is a
// few hundred); a bigger one comes from the heap and goes back to it. A spare frame stays
// poisoned for the address sanitizer until it is handed out again, so a use after its end is
// still caught.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameKinds = 32;
constexpr std::size_t kSparesAKind = 32;

struct SpareFrames {
  SpareFrames() {
    for (auto& kind : byKind) kind.reserve(kSparesAKind);
  }
  std::vector<void*> byKind[kFrameKinds];
};

SpareFrames& spareFrames() {
  // Never freed: a frame may end after the program's static objects are gone.
  static SpareFrames* spares = new SpareFrames;
  return *spares;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t kind = (size + kFrameStep - 1) / kFrameStep;
  if (kind >= kFrameKinds) return ::operator new(size);
  auto& spare = spareFrames().byKind[kind];
  const std::size_t bytes = kind * kFrameStep;
  if (spare.empty()) return ::operator new(bytes);
  void* frame = spare.back();
  spare.pop_back();
  FLETCH_UNPOISON(frame, bytes);
  return frame;
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t kind = (size + kFrameStep - 1) / kFrameStep;
  // Unsized: not every compiler has sized deallocation on by default.
  if (kind >= kFrameKinds) return ::operator delete(frame);
  auto& spare = spareFrames().byKind[kind];
  // Reserved room: keeping a frame never allocates.
  if (spare.size() >= kSparesAKind) return ::operator delete(frame);
  FLETCH_POISON(frame, kind * kFrameStep);
  spare.push_back(frame);
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

// Only a scheduler resumes a sequence, and it says who it is before the first part runs.
void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Sequence::promise_type::Wait::Seconds;
  // Counted from the moment of waiting: 0.5 s asked for at clock 2.0 is due at 2.5, and if it
  // resumes at 2.51, another 0.5 s ends at 3.01.
  p.resumeAt = p.scheduler->clock() + double(seconds);
}

void WaitFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Sequence::promise_type::Wait::Frame;
  // A wait begun in frame 10 is due from 11, so a resumeDue() later in frame 10 passes it over.
  p.resumeFrame = p.scheduler->frame() + 1;
}

struct SequenceScheduler::Entry {
  Sequence::Handle handle;
  std::weak_ptr<GameObject> owner;
  // The script that started it: lives as long as `owner` (components go with their object).
  const Behaviour* script = nullptr;
  uint32_t epoch = 0;
  // The class (a type name: static text) and the sequence's name, put together only for an
  // error line: sequences are started every frame.
  const char* cls = "";
  std::string name;

  std::string label() const { return std::string(cls) + "." + (name.empty() ? "sequence" : name); }

  ~Entry() {
    if (handle) handle.destroy();
  }
  // Ends the sequence (if it has not) and makes the entry as new.
  void clear() {
    if (handle) handle.destroy();
    handle = {};
    owner.reset();
    script = nullptr;
    epoch = 0;
    cls = "";
    name.clear();
  }
};

SequenceScheduler::SequenceScheduler(GameTime& time, Log& log) : time_(time), log_(log) {}

SequenceScheduler::~SequenceScheduler() {
  clear();
}

double SequenceScheduler::clock() const {
  return time_.clock();
}
uint64_t SequenceScheduler::frame() const {
  return time_.frame();
}

bool SequenceScheduler::alive(const Entry& e) const {
  auto owner = e.owner.lock();
  if (!owner || owner->isGone() || owner->activationEpoch() != e.epoch) return false;
  if (!owner->activeInHierarchy()) return false;
  // Started by a creation step that then failed: what it would resume on is half made.
  if (e.script->broken()) return false;
  const auto& p = e.handle.promise();
  if (p.hasContext) {
    auto ctx = p.context.lock();
    if (!ctx || ctx->isGone()) return false;
  }
  return true;
}

bool SequenceScheduler::resume(Entry& e) {
  e.handle.promise().wait = Sequence::promise_type::Wait::None;
  e.handle.resume();
  auto& p = e.handle.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      log_.error(e.label() + ": " + ex.what() + " (sequence stopped)");
    } catch (...) {
      log_.error(e.label() + ": unknown failure (sequence stopped)");
    }
    return false;
  }
  return !e.handle.done();
}

void SequenceScheduler::start(Behaviour& owner, Sequence sequence, std::string_view name) {
  std::unique_ptr<Entry> e = takeEntry();
  e->handle = sequence.release();
  if (!e->handle) return recycle(std::move(e));
  e->handle.promise().scheduler = this;
  GameObject& object = owner.gameObject();
  const auto& p = e->handle.promise();
  e->cls = p.contextClass ? p.contextClass : owner.typeName();
  e->name = name;
  if (!object.activeInHierarchy()) {
    log_.error(e->label() + ": cannot start a sequence on the switched-off object " +
               shortQuote(object.name()));
    return recycle(std::move(e));
  }
  e->owner = weakOwnerOf(object);
  e->script = &owner;
  e->epoch = object.activationEpoch();
  if (!resume(*e)) return recycle(std::move(e));
  (resuming_ ? started_ : entries_).push_back(std::move(e));
}

void SequenceScheduler::resumeDue() {
  using Wait = Sequence::promise_type::Wait;
  resuming_ = true;
  const double now = time_.clock();
  const uint64_t frame = time_.frame();
  for (auto& slot : entries_) {
    Entry& e = *slot;
    if (!alive(e)) {
      recycle(std::move(slot));
      continue;
    }
    const auto& p = e.handle.promise();
    // A small tolerance: frame times summed in floating point land a hair short of a wait.
    bool due = (p.wait == Wait::Frame && p.resumeFrame <= frame) ||
               (p.wait == Wait::Seconds && now + 1e-6 >= p.resumeAt) || p.wait == Wait::None;
    if (due && !resume(e)) recycle(std::move(slot));
  }
  resuming_ = false;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
  for (auto& e : started_) entries_.push_back(std::move(e));
  started_.clear();
}

std::unique_ptr<SequenceScheduler::Entry> SequenceScheduler::takeEntry() {
  if (spare_.empty()) return std::make_unique<Entry>();
  std::unique_ptr<Entry> e = std::move(spare_.back());
  spare_.pop_back();
  return e;
}

void SequenceScheduler::recycle(std::unique_ptr<Entry> e) {
  e->clear();
  // Enough for every sequence a frame starts and ends; more are freed.
  if (spare_.size() < 64) spare_.push_back(std::move(e));
}

void SequenceScheduler::clear() {
  entries_.clear();
  started_.clear();
}

}  // namespace fletch
