// Timed sequences: C++20 coroutines started by a behaviour and resumed by the frame loop.
// A sequence runs its first part at once inside the call that starts it; `co_await
// waitSeconds(s)` resumes it once s seconds of scaled game time have passed, `co_await
// waitFrame()` in the next frame (after the per-frame steps, before the late steps).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>

#include "platform/core/Component.h"

namespace fletch {

class GameObject;
class SequenceScheduler;

class Sequence {
 public:
  struct promise_type {
    enum class Wait { None, Seconds, Frame };

    promise_type() = default;
    // A member-function sequence remembers whose method it is: if that object goes, the
    // sequence stops instead of touching a removed object.
    template <class Self, class... Args>
    requires std::is_base_of_v<Component, std::remove_cvref_t<Self>> promise_type(Self& self,
                                                                                  Args&...)
        : context(weakOwnerOf(self.gameObject())),
          hasContext(true),
          contextClass(self.typeName()) {}

    // Frames are kept for reuse (see SequenceScheduler.cpp): a camera that follows a shot
    // starts a sequence every frame.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    Wait wait = Wait::None;
    double resumeAt = 0;
    uint64_t resumeFrame = 0;
    std::weak_ptr<GameObject> context;
    bool hasContext = false;
    const char* contextClass = nullptr;
    // Set when it is started; its waits read this scheduler's clock.
    SequenceScheduler* scheduler = nullptr;
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine over to the scheduler.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

// Waits `seconds` of scaled game time (frozen while the time scale is 0).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float seconds) {
  return WaitSeconds{seconds};
}
inline WaitFrame waitFrame() {
  return WaitFrame{};
}

}  // namespace fletch
