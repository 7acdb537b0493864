// A scene object: name, tag, layer, active flag, place in the hierarchy, transform, components.
// Objects are owned by their scene; code holds them through Ref handles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/Ref.h"
#include "platform/core/ScriptError.h"
#include "platform/core/Transform.h"

namespace fletch {

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // Collision and camera layer, 0 to 31.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  // Switched on itself and every ancestor switched on.
  bool activeInHierarchy() const;
  // Switching off stops the timed sequences of this object and all below it for good;
  // switching on runs the creation steps that have not run yet.
  void setActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the world position, rotation and (as far as possible) scale by default.
  void setParent(GameObject* parent, bool worldPositionStays = true);
  // A descendant by name or by a path "child/grandchild".
  GameObject* findChild(std::string_view path) const;

  // The first component that is a T, or null. Scripts ask for the same few kinds every
  // frame, so each answer (null too) is kept until a component is added: the type test runs
  // once per object and kind instead of on every call.
  template <class T>
  T* getComponent() const {
    const void* kind = &ComponentKind<T>::key;
    for (const Lookup& l : lookups_)
      if (l.kind == kind) return static_cast<T*>(l.component);
    T* found = nullptr;
    for (const auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    lookups_.push_back({kind, found});
    return found;
  }
  // The component, or a ScriptError naming the object and the type.
  template <class T>
  T& need() const {
    if (T* t = getComponent<T>()) return *t;
    throw ScriptError("object " + shortQuote(name_) + " has no " + std::string(T::kTypeName));
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object's component, or the first one found below it (depth first).
  template <class T>
  T* getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (GameObject* c : children_)
      if (T* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene& scene() const { return scene_; }
  // Removed: no longer part of the frame, every Ref to it empty, memory freed at the sweep.
  bool isGone() const { return gone_; }
  // Changes whenever this object leaves the active hierarchy or is removed.
  uint32_t activationEpoch() const { return epoch_; }
  // The VisibleChanges count of this object's last change (transform, switch, parent, layer,
  // tag, components): whoever mirrors the object elsewhere (the physics world) re-reads only
  // objects whose chain of parents holds a stamp newer than its last look.
  uint64_t changeStamp() const { return stamp_; }
  void stampChange();
  // Whether this object or one of its parents changed after the VisibleChanges count `at`:
  // what was worked out from their places at that count no longer holds.
  bool changedSince(uint64_t at) const;
  // The newest change stamp of this object and of everything below it, so that a mirror can
  // pass over a whole tree that has not changed (the ground's tiles) without reading each.
  uint64_t treeStamp() const { return treeStamp_; }

 private:
  friend class Scene;
  void markInactiveBelow();
  // Raises this object's and its ancestors' tree stamps to at least `stamp`.
  void raiseTreeStamps(uint64_t stamp);

  // One address per component type, to tell kinds apart without type names.
  template <class T>
  struct ComponentKind {
    static constexpr char key = 0;
  };
  struct Lookup {
    const void* kind;
    void* component;  // the T* found, as void* so that it converts back exactly
  };

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool gone_ = false;
  uint32_t epoch_ = 0;
  uint64_t stamp_;
  uint64_t treeStamp_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  // Before the components, so that it outlives them while they are freed.
  mutable std::vector<Lookup> lookups_;
  std::vector<std::unique_ptr<Component>> components_;
  // Creation order within the scene: the scene's lists by tag keep to it.
  uint64_t serial_ = 0;
  // activeInHierarchy() at the SceneChanges count activeAt_ (0: not worked out yet): the loop
  // asks for every behaviour twice a frame, and switches are rare.
  mutable uint64_t activeAt_ = 0;
  mutable bool active_ = false;
};

}  // namespace fletch
