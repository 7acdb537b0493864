// A look-up by tag or by name that a script makes every frame, kept between calls: it asks the
// scene again only after something a look-up could find has changed (see SceneChanges), so it
// always answers what Scene::findWithTag or Scene::find would answer now, and the object it
// keeps is never handed out after it was removed.
#pragma once

#include <cstdint>
#include <string>

namespace fletch {

class GameObject;
class Scene;

class SceneLookup {
 public:
  // The first switched-on object tagged `tag`.
  static SceneLookup tag(std::string tag) { return SceneLookup(false, std::move(tag)); }
  // The first switched-on object named `name`.
  static SceneLookup name(std::string name) { return SceneLookup(true, std::move(name)); }

  // The object in `scene`, or null.
  GameObject* in(const Scene& scene) const;

 private:
  SceneLookup(bool byName, std::string key);
  // The SceneChanges count its answer follows.
  uint64_t now() const;

  bool byName_;
  std::string key_;
  // Found by name, or by the tag every new object carries: a new object can change the answer.
  bool withNames_;
  // The answer for scene_ at the count at_ (0: never asked).
  mutable const Scene* scene_ = nullptr;
  mutable uint64_t at_ = 0;
  mutable GameObject* found_ = nullptr;
};

}  // namespace fletch
