// A script class attached to a scene object, with the engine's lifecycle:
// creation (awake), before the first frame (start), per frame (update), late (lateUpdate),
// the first contact of its object's body (onCollisionEnter), and the app's own events
// (focus, background and foreground, low memory, the end), at the start of the next frame.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fletch {

struct Collision;

class Behaviour : public Component {
 public:
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onCollisionEnter(const Collision&) {}
  // The app's window lost (false) or got back (true) the focus.
  virtual void onApplicationFocus(bool /*hasFocus*/) {}
  // The app goes to the background (true) or came back to the foreground (false).
  virtual void onApplicationPause(bool /*paused*/) {}
  // The system is short of memory: let go of what can be made again.
  virtual void onLowMemory() {}
  // The system ends the app; the preferences store is already written.
  virtual void onApplicationQuit() {}

  // Starts a timed sequence owned by this object: its first part runs now, and it stops for
  // good when this object is switched off or removed. `name` appears in error lines.
  void startSequence(Sequence sequence, std::string_view name = {});

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  // Its creation step failed: it is switched off for good and none of its later steps runs,
  // since they would meet a half-made object. Its object and the other scripts stay on.
  bool broken() const { return broken_; }

 private:
  friend class Scene;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool broken_ = false;
};

}  // namespace fletch
