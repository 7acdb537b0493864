// A part attached to a scene object: a script (Behaviour), a body, a collider, a renderer...
#pragma once

#include "platform/core/Ref.h"

namespace fletch {

class Fields;
class GameObject;
class Operations;
class Transform;

class Component {
 public:
  virtual ~Component() = default;
  // The registered class name, as scene files and error lines spell it.
  virtual const char* typeName() const = 0;
  // Lists the fields a scene file may set (name, member, default from the constructor).
  virtual void declareFields(Fields&) {}
  // Lists the operations an event list in a scene file may call (name, argument kind).
  virtual void declareOperations(Operations&) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // A switched-off component keeps its state but takes no part in the frame.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

 protected:
  // Called once the component belongs to an object of a scene (subsystems register here).
  virtual void attached() {}
  // Called when its object is removed or its scene unloaded.
  virtual void detached() {}
  // Called after `enabled` changed.
  virtual void enabledChanged() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
};

}  // namespace fletch

// Gives a component class its registered name.
#define FLETCH_COMPONENT(Name)                    \
 public:                                          \
  static constexpr const char* kTypeName = #Name; \
  const char* typeName() const override {         \
    return kTypeName;                             \
  }
