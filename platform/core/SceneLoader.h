// Builds scenes and template clones from their JSON files. A scene file is
//   {"objects": [OBJECT, ...]}
// and a template file is {"object": OBJECT}, where OBJECT is
//   {"name": "Player", "tag": "Player", "active": true, "layer": "Default",
//    "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [sx, sy, sz],
//    "components": [{"type": "PlayerController", "field": value, ...}],
//    "children": [OBJECT, ...]}
// or {"template": "templates/x.json", ...} to place a template with its own name and transform,
// and "set": {"Component": {"field": value}} for fields of the template root's components.
// Object references are names or paths ("Archer/Pivot"); templates, pictures and sounds are
// paths under the assets folder.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Template.h"

namespace fletch {

class Component;
class Fields;
class GameObject;
class Scene;
class SceneLoader;
struct Systems;

// A broken scene or template file; the message names the file, the place and the problem.
class SceneError : public std::runtime_error {
 public:
  explicit SceneError(const std::string& what) : std::runtime_error(what) {}
};

// What a field reader needs while one unit (a scene or a template clone) is being built.
class LoadContext {
 public:
  LoadContext(SceneLoader& loader, Systems& systems, std::string file)
      : loader_(loader), systems_(systems), file_(std::move(file)) {}
  // The engine's settings, assets and subsystems, for the platform's field readers.
  Systems& systems() const { return systems_; }
  const std::string& file() const { return file_; }
  // Resolves an object reference once the whole unit exists.
  void defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
  // The object of the unit with that name or path, or null.
  GameObject* findObject(const std::string& path) const;
  std::shared_ptr<const TemplateDef> loadTemplate(const std::string& path);

  // The object and field being read, for messages ("objects/2/components/0: object \"Box\",
  // Rigidbody.mass"), empty between fields. Put into words only when asked: a clone's fields
  // are read by the hundred and almost never need it.
  std::string where() const;
  // The field being read from now on; the texts must outlive the reading (clearWhere()).
  void setWhere(const std::string& place, const std::string& label, const char* type,
                const std::string& field) {
    where_ = {&place, &label, type, &field};
  }
  void clearWhere() { where_ = {}; }

  std::vector<GameObject*> roots;
  std::vector<std::function<void()>> deferred_;

 private:
  struct FieldWhere {
    const std::string* place = nullptr;
    const std::string* label = nullptr;
    const char* type = nullptr;
    const std::string* field = nullptr;
  };
  FieldWhere where_;
  SceneLoader& loader_;
  Systems& systems_;
  std::string file_;
};

class SceneLoader {
 public:
  // Far deeper than any scene needs; a deeper file is refused rather than run out of stack.
  static constexpr int kMaxObjectDepth = 100;

  // Reads files from the assets of the engine's `systems`.
  explicit SceneLoader(Systems& systems) : systems_(systems) {}

  // Fills `scene` from "scenes/<name>.json" (no creation steps run yet).
  void buildScene(Scene& scene);
  // Builds a clone of the template at a world position and rotation (no creation steps yet).
  GameObject& instantiate(Scene& scene, const TemplateDef& def, glm::vec3 position,
                          glm::quat rotation);
  // The template at that path, read and checked once per run.
  std::shared_ptr<const TemplateDef> loadTemplate(const std::string& path);

 private:
  GameObject& buildObject(Scene& scene, const nlohmann::json& def, GameObject* parent,
                          LoadContext& ctx, const std::string& place);
  void applyFields(Component& component, const Fields& fields, const nlohmann::json& cdef,
                   LoadContext& ctx, const std::string& place, const std::string& label);
  // The component's checks, run once the unit is complete; a failure names `where`.
  void deferChecks(const Fields& fields, LoadContext& ctx, const std::string& where);
  void finish(LoadContext& ctx);

  Systems& systems_;
  std::map<std::string, std::shared_ptr<const TemplateDef>> templates_;
  std::vector<std::string> loading_;  // templates being checked, outermost first
  std::vector<std::string> placing_;  // templates being built inside each other, outermost first
  int depth_ = 0;                     // levels of objects being built, templates included
};

}  // namespace fletch
