#include "platform/core/SceneLookup.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneChanges.h"

namespace fletch {

GameObject* SceneLookup::in(const Scene& scene) const {
  // A removal marks a change before the object's memory goes, and so does a scene's end: a
  // kept answer at the count of now is alive.
  if (&scene != scene_ || at_ != SceneChanges::count()) {
    found_ = byName_ ? scene.find(key_) : scene.findWithTag(key_);
    scene_ = &scene;
    at_ = SceneChanges::count();
  }
  return found_;
}

}  // namespace fletch
