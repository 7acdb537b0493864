// Weak references to scene objects and their components. Once the object is removed, every
// reference to it tests empty; using an empty one raises a ScriptError, never a dangling access.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/ScriptError.h"

namespace fletch {

class GameObject;

// Implemented in GameObject.cpp so that this header needs only the declaration.
std::weak_ptr<GameObject> weakOwnerOf(const GameObject& object);
bool isObjectGone(const GameObject& object);
std::string describeRefTarget(const GameObject* object);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // From a live object or component.
  Ref(T* target) {
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      object_ = target;
    } else {
      object_ = &target->gameObject();
    }
    owner_ = weakOwnerOf(*object_);
    ptr_ = target;
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other)
      : owner_(other.ownerWeak()), object_(other.objectUnchecked()), ptr_(other.rawUnchecked()) {}

  // The target, or null when it was never set or has been removed.
  T* get() const {
    // Everything runs on the loop's one thread: while the owner's count is above 0 the object
    // is alive, so the check needs no lock (scripts make it many times a frame).
    if (!ptr_ || owner_.expired() || isObjectGone(*object_)) return nullptr;
    return ptr_;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  void reset() {
    owner_.reset();
    object_ = nullptr;
    ptr_ = nullptr;
  }

  // Same target (two empty references are equal).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  const std::weak_ptr<GameObject>& ownerWeak() const { return owner_; }
  T* rawUnchecked() const { return ptr_; }
  GameObject* objectUnchecked() const { return object_; }

 private:
  T& deref() const {
    T* p = get();
    if (!p) {
      throw ScriptError(ptr_ ? "used a reference to a removed object"
                             : "used an empty reference (never set)");
    }
    return *p;
  }

  std::weak_ptr<GameObject> owner_;
  GameObject* object_ = nullptr;  // the owner's object, read only while owner_ holds
  T* ptr_ = nullptr;
};

}  // namespace fletch
