#include "platform/core/SceneLookup.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneChanges.h"

namespace fletch {

SceneLookup::SceneLookup(bool byName, std::string key)
    : byName_(byName), key_(std::move(key)), withNames_(byName_ || key_ == "Untagged") {}

uint64_t SceneLookup::now() const {
  return withNames_ ? SceneChanges::withNames() : SceneChanges::count();
}

GameObject* SceneLookup::in(const Scene& scene) const {
  // A removal marks a change before the object's memory goes, and so does a scene's end: a
  // kept answer at the count of now is alive.
  if (&scene != scene_ || at_ != now()) {
    found_ = byName_ ? scene.find(key_) : scene.findWithTag(key_);
    scene_ = &scene;
    at_ = now();
  }
  return found_;
}

}  // namespace fletch
