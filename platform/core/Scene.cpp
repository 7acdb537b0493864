#include "platform/core/Scene.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "platform/core/Behaviour.h"
#include "platform/core/GameTime.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/Log.h"
#include "platform/core/SceneChanges.h"
#include "platform/core/Systems.h"

namespace fletch {

Scene::Scene(Systems& systems, std::string name, bool scratch)
    : systems_(systems), name_(std::move(name)), scratch_(scratch) {}

Scene::~Scene() {
  SceneChanges::mark();
  if (!scratch_) {
    for (auto& o : objects_) {
      o->gone_ = true;
      SceneChanges::mark();
      for (auto& c : o->components_) c->detached();
    }
  }
  behaviours_.clear();
  pendingStarts_.clear();
  tagged_.clear();
  byClass_.clear();
  objects_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  auto obj = std::make_shared<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  ref.serial_ = nextSerial_++;
  SceneChanges::markNamed();
  objects_.push_back(std::move(obj));
  tagged_[ref.tag()].push_back(&ref);
  if (parent) ref.setParent(parent, false);
  return ref;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) out.push_back(o);
  return out;
}

void Scene::tagChanged(GameObject& object, const std::string& oldTag) {
  if (auto it = tagged_.find(oldTag); it != tagged_.end()) {
    std::erase(it->second, &object);
    if (it->second.empty()) tagged_.erase(it);
  }
  auto& list = tagged_[object.tag()];
  auto at = std::lower_bound(list.begin(), list.end(), object.serial_,
                             [](const GameObject* o, uint64_t s) { return o->serial_ < s; });
  list.insert(at, &object);
}

GameObject* Scene::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void Scene::destroy(GameObject& object, float delaySeconds) {
  // The due time is absolute: a delay of 2 asked for at clock 10 gives 12. A negative delay counts
  // as none.
  double due = systems_.time.clock() + (delaySeconds > 0 ? delaySeconds : 0.0f);
  // Held weakly, so a request does not keep alive an object that goes sooner by another way.
  removals_.push_back({weakOwnerOf(object), due});
}

void Scene::markGone(GameObject& object) {
  object.stampChange();
  if (!object.gone_) {
    object.gone_ = true;
    ++object.epoch_;
  }
  SceneChanges::mark();
  for (GameObject* c : object.children_) markGone(*c);
  anyGone_ = true;
}

void Scene::destroyNow(GameObject& object) {
  markGone(object);
}

void Scene::stepFailed(Behaviour& b, const char* stepName, const char* what, const char* outcome) {
  systems_.log.error(std::string(b.typeName()) + "." + stepName + " on " +
                     shortQuote(b.gameObject().name()) + ": " + what + " (" + outcome + ")");
}

void Scene::runAwake(Behaviour& b) {
  b.awoken_ = true;
  if (invoke(
          b, "awake", [&b] { b.awake(); }, "the script is switched off")) {
    b.startQueued_ = true;
    pendingStarts_.push_back(&b);
    return;
  }
  b.broken_ = true;
  b.setEnabled(false);
}

void Scene::awakeSubtree(GameObject& root) {
  if (building_ > 0 || scratch_ || !root.activeInHierarchy()) return;
  // Components can be added while awake runs; index so that growth is safe.
  for (size_t i = 0; i < root.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(root.components_[i].get());
    if (!b) continue;
    if (!b->awoken_) {
      runAwake(*b);
    } else if (!b->broken_ && !b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      pendingStarts_.push_back(b);
    }
    if (root.gone_ || !root.activeInHierarchy()) return;
  }
  for (size_t i = 0; i < root.children_.size(); ++i) awakeSubtree(*root.children_[i]);
}

void Scene::objectActivated(GameObject& object) {
  awakeSubtree(object);
}

void Scene::componentAdded(Component& component) {
  if (scratch_) return;
  byClass_[std::type_index(typeid(component))].push_back(&component);
  component.attached();
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    behaviours_.push_back(b);
    if (building_ == 0 && b->gameObject().activeInHierarchy()) runAwake(*b);
  }
}

void Scene::runPendingStarts() {
  // Starts may clone objects that queue starts of their own: those run in a later frame.
  std::vector<Behaviour*> batch;
  batch.swap(pendingStarts_);
  for (Behaviour* b : batch) {
    GameObject& o = b->gameObject();
    if (o.isGone()) continue;
    if (!o.activeInHierarchy()) {
      b->startQueued_ = false;  // queued again when switched on
      continue;
    }
    if (!b->enabled()) {
      // A disabled behaviour goes back in the queue with startQueued_ still set, so it is looked
      // at again next time and awakeSubtree does not add it twice.
      pendingStarts_.push_back(b);
      continue;
    }
    b->startQueued_ = false;
    // Set before the call: a start that throws still counts as done and is not tried again.
    b->started_ = true;
    invoke(*b, "start", [b] { b->start(); });
  }
}

void Scene::sweep(double clock) {
  // Removals asked for now are applied with the others; those not due yet keep their order.
  // Marking runs no script, so nothing is asked for meanwhile, and a frame with delayed
  // removals waiting (every projectile has one) allocates nothing.
  std::erase_if(removals_, [&](const PendingRemoval& r) {
    auto o = r.object.lock();
    if (!o || o->gone_) return true;
    if (clock + 1e-6 < r.due) return false;
    markGone(*o);
    return true;
  });
  if (!anyGone_) return;
  anyGone_ = false;
  for (auto& o : objects_)
    if (o->gone_)
      for (auto& c : o->components_) c->detached();
  auto isGoneBehaviour = [](Behaviour* b) { return b->gameObject().isGone(); };
  behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), isGoneBehaviour),
                    behaviours_.end());
  pendingStarts_.erase(
      std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), isGoneBehaviour),
      pendingStarts_.end());
  for (auto& o : objects_) {
    if (!o->gone_) continue;
    if (o->parent_ && !o->parent_->gone_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
    }
  }
  for (auto it = tagged_.begin(); it != tagged_.end();) {
    std::erase_if(it->second, [](const GameObject* o) { return o->gone_; });
    it = it->second.empty() ? tagged_.erase(it) : std::next(it);
  }
  for (auto it = byClass_.begin(); it != byClass_.end();) {
    std::erase_if(it->second, [](const Component* c) { return c->gameObject().gone_; });
    it = it->second.empty() ? byClass_.erase(it) : std::next(it);
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::shared_ptr<GameObject>& o) { return o->gone_; }),
                 objects_.end());
}

}  // namespace fletch
