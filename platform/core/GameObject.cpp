#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/JsonErrors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneChanges.h"
#include "platform/core/VisibleChanges.h"

namespace fletch {

std::weak_ptr<GameObject> weakOwnerOf(const GameObject& object) {
  return const_cast<GameObject&>(object).weak_from_this();
}
bool isObjectGone(const GameObject& object) {
  return object.isGone();
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene),
      name_(std::move(name)),
      stamp_(VisibleChanges::mark()),
      treeStamp_(stamp_),
      transform_(*this) {}

GameObject::~GameObject() {
  // A component's clean-up must not be handed a sibling already freed.
  lookups_.clear();
}

bool GameObject::activeInHierarchy() const {
  // Every switch, new parent and removal marks a scene change after it is made.
  if (activeAt_ == SceneChanges::count()) return active_;
  bool on = !gone_;
  for (const GameObject* o = this; on && o; o = o->parent_)
    if (!o->activeSelf_) on = false;
  active_ = on;
  activeAt_ = SceneChanges::count();
  return on;
}

void GameObject::markInactiveBelow() {
  ++epoch_;
  for (GameObject* c : children_) c->markInactiveBelow();
}

void GameObject::setName(std::string name) {
  name_ = std::move(name);
  SceneChanges::markNamed();
}

void GameObject::stampChange() {
  stamp_ = VisibleChanges::mark();
  raiseTreeStamps(stamp_);
}

// A parent's tree stamp is never older than a child's, so the walk stops at the first one
// that is already new enough.
void GameObject::raiseTreeStamps(uint64_t stamp) {
  for (GameObject* a = this; a && a->treeStamp_ < stamp; a = a->parent_) a->treeStamp_ = stamp;
}

bool GameObject::changedSince(uint64_t at) const {
  // Every change stamps its object with a count newer than any taken before it.
  for (const GameObject* o = this; o; o = o->parent_)
    if (o->stamp_ > at) return true;
  return false;
}

// Tags pick the cameras' order and layers what each camera draws.
void GameObject::setTag(std::string tag) {
  if (tag != tag_) {
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    scene_.tagChanged(*this, old);
    SceneChanges::mark();
  }
  stampChange();
}

void GameObject::setLayer(int layer) {
  layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  stampChange();
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  stampChange();
  bool wasActive = activeInHierarchy();
  activeSelf_ = on;
  SceneChanges::mark();
  if (wasActive && !on) {
    markInactiveBelow();
  } else if (!wasActive && activeInHierarchy()) {
    scene_.objectActivated(*this);
  }
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) throw ScriptError("cannot make " + shortQuote(name_) + " a child of itself");
  stampChange();
  bool wasActive = activeInHierarchy();
  glm::vec3 pos = transform_.position();
  glm::quat rot = transform_.rotation();
  glm::vec3 scale = transform_.lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  SceneChanges::mark();
  if (parent_) {
    parent_->children_.push_back(this);
    // The new ancestors now hold everything this tree holds.
    parent_->raiseTreeStamps(treeStamp_);
  }
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i) ps[i] = ps[i] == 0.0f ? 1.0f : ps[i];
    transform_.setLocalScale(scale / ps);
  }
  bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) markInactiveBelow();
  if (!wasActive && nowActive) scene_.objectActivated(*this);
}

// Matches direct children on the part before the slash and recurses with the rest; if "a/b" fails
// under one "a", the next sibling named "a" is tried.
GameObject* GameObject::findChild(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* c : children_) {
    if (c->name_ != head) continue;
    if (slash == std::string_view::npos) return c;
    if (GameObject* found = c->findChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  component->owner_ = this;
  stampChange();
  Component& ref = *component;
  components_.push_back(std::move(component));
  lookups_.clear();
  scene_.componentAdded(ref);
  return ref;
}

}  // namespace fletch
