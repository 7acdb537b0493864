// A script class attached to a scene object, with the engine's lifecycle:
// creation (awake), before the first frame (start), per frame (update), late (lateUpdate),
// and the first contact of its object's body (onCollisionEnter).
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

  // Starts a timed sequence owned by this object: its first part runs now, and it stops for
  // good when this object is switched off or removed. `name` appears in error lines.
  void startSequence(Sequence sequence, std::string_view name = {});

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Scene;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace fletch
