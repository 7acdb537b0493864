// A scene: owns its objects, runs their lifecycle steps in the engine's order, and sweeps
// removed objects at one known point of the frame.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace fletch {

struct Systems;

class Scene {
 public:
  // A scratch scene only checks files: nothing in it is attached to a subsystem or run.
  // `systems` are the engine's: its clock times delayed removals, its log takes the failure
  // lines.
  Scene(Systems& systems, std::string name, bool scratch = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // The engine's subsystems, settings, assets, log and screen, for the platform's components.
  Systems& systems() const { return systems_; }
  bool scratch() const { return scratch_; }

  // A new, empty, switched-on object (child of `parent` when given).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // The first switched-on object with that tag, or null.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // The first switched-on object with that name, or null.
  GameObject* find(std::string_view name) const;
  // Every component whose class is exactly T (derived classes not included) on an object not
  // removed, switched on or not, in the order they were added. The pointers hold until the
  // frame's sweep; keep a Ref to hold one longer.
  template <class T>
  std::vector<T*> componentsOf() const {
    std::vector<T*> out;
    auto it = byClass_.find(std::type_index(typeid(T)));
    if (it == byClass_.end()) return out;
    for (Component* c : it->second)
      if (!c->gameObject().isGone()) out.push_back(static_cast<T*>(c));
    return out;
  }
  // The same without making a list: `visit(T&)` for each, in that order. `visit` may look and
  // change, but must not add components of T.
  template <class T, class Visit>
  void forEachComponentOf(const Visit& visit) const {
    auto it = byClass_.find(std::type_index(typeid(T)));
    if (it == byClass_.end()) return;
    for (Component* c : it->second)
      if (!c->gameObject().isGone()) visit(*static_cast<T*>(c));
  }
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

  // Removes the object (and everything below it) at the end of this frame, or `delaySeconds`
  // of scaled game time from now.
  void destroy(GameObject& object, float delaySeconds = 0);
  // Removes it now: from here on it takes no part in the frame and every Ref to it is empty;
  // its memory goes at the sweep, so the calling step can finish safely.
  void destroyNow(GameObject& object);

 private:
  // The frame loop's side: only the engine, the loader and objects call these.
  friend class Engine;
  friend class GameObject;
  friend class SceneLoader;

  // Runs the creation steps of every switched-on behaviour under `root` that has not had one.
  void awakeSubtree(GameObject& root);
  // Runs the step before the first frame for every behaviour waiting for it.
  void runPendingStarts();
  // Calls `step(behaviour)` on every started, enabled behaviour of a switched-on object. A
  // template, not a std::function: it runs for every behaviour twice a frame.
  template <class Step>
  void forEachRunning(const char* stepName, const Step& step) {
    // Behaviours added during the pass wait for their start; index so that growth is safe.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (!b->started_ || !b->enabled() || !b->gameObject().activeInHierarchy()) continue;
      invoke(*b, stepName, [&] { step(*b); });
    }
  }
  // Frees what was removed and what is due; `clock` is the scaled game clock.
  void sweep(double clock);
  // While building, creation steps wait until the whole unit (scene or template) exists.
  void beginBuild() { ++building_; }
  void endBuild() { --building_; }

  // --- Hooks from GameObject ---
  void objectActivated(GameObject& object);
  void componentAdded(Component& component);
  void tagChanged(GameObject& object, const std::string& oldTag);

  // Runs one lifecycle step of a behaviour; a failure is logged with the class, the step and
  // `outcome` (what becomes of the behaviour). False when it failed.
  template <class Step>
  bool invoke(Behaviour& b, const char* stepName, const Step& step,
              const char* outcome = "rest of the step skipped") {
    try {
      step();
      return true;
    } catch (const std::exception& e) {
      stepFailed(b, stepName, e.what(), outcome);
      return false;
    }
  }
  // Logs the failure of a step.
  void stepFailed(Behaviour& b, const char* stepName, const char* what, const char* outcome);
  // The creation step; its success queues the step before the first frame, its failure
  // switches the behaviour off for good.
  void runAwake(Behaviour& b);

  struct PendingRemoval {
    std::weak_ptr<GameObject> object;
    double due;
  };
  void markGone(GameObject& object);

  Systems& systems_;
  std::string name_;
  bool scratch_;
  int building_ = 0;
  bool anyGone_ = false;
  std::vector<std::shared_ptr<GameObject>> objects_;
  // The objects of each tag in creation order (the order of objects_), so that a look-up by
  // tag, which scripts make every frame, reads only the few objects that carry it.
  std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
  // The components of each class, in the order they were added: a script that follows every
  // projectile reads its few instead of asking every object.
  std::map<std::type_index, std::vector<Component*>> byClass_;
  uint64_t nextSerial_ = 0;
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<PendingRemoval> removals_;
};

}  // namespace fletch
