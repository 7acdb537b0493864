#include "platform/core/SceneLoader.h"

#include <algorithm>

#include "platform/core/AssetStore.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/Systems.h"

namespace fletch {

using nlohmann::json;

const std::string& TemplateRef::path() const {
  // Static, so that the reference returned for an unset template stays valid.
  static const std::string none;
  return def ? def->file : none;
}

void FieldCodec<TemplateRef>::read(const json& j, TemplateRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out.def.reset();
    return;
  }
  if (!j.is_string()) throw FieldError("expected a template path such as \"templates/x.json\"");
  try {
    out.def = ctx.loadTemplate(j.get<std::string>());
  } catch (const SceneError& e) {
    // A fault inside the template: say which file and field led there.
    throw SceneError(std::string(e.what()) + "; named by " + ctx.file() + ": " + ctx.where());
  }
}

void FieldCodec<Ref<GameObject>>::read(const json& j, Ref<GameObject>& out, LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) throw FieldError("expected the name or path of an object");
  std::string path = j.get<std::string>();
  std::string where = ctx.where();
  // Objects further down the file may not exist yet: resolve once the unit is complete.
  ctx.defer([&out, path, where, &ctx] {
    GameObject* target = ctx.findObject(path);
    if (!target)
      throw SceneError(ctx.file() + ": " + where + ": no object named " + shortQuote(path));
    out = Ref<GameObject>(target);
  });
}

namespace {

glm::vec3 readVec3(const json& j, const std::string& what) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw FieldError(what + ": expected an array of 3 numbers");
  try {
    return {readFieldFloat(j[0]), readFieldFloat(j[1]), readFieldFloat(j[2])};
  } catch (const FieldError& e) {
    // The inner error does not say which key the number belongs to, so the key is put in front.
    throw FieldError(what + ": " + e.what());
  }
}

// Pops the last entry of a chain when a build step ends, however it ends.
class ChainEntry {
 public:
  ChainEntry(std::vector<std::string>& chain, std::string entry) : chain_(chain) {
    chain_.push_back(std::move(entry));
  }
  // Runs on an exception too, so a failed build leaves no stale path behind to be taken for a
  // cycle later.
  ~ChainEntry() { chain_.pop_back(); }
  ChainEntry(const ChainEntry&) = delete;
  ChainEntry& operator=(const ChainEntry&) = delete;

 private:
  std::vector<std::string>& chain_;
};

// Counts one level of object nesting for as long as the object is being built.
class DepthLevel {
 public:
  explicit DepthLevel(int& depth) : depth_(depth) { ++depth_; }
  // The level is given back even when the depth check itself throws.
  ~DepthLevel() { --depth_; }
  DepthLevel(const DepthLevel&) = delete;
  DepthLevel& operator=(const DepthLevel&) = delete;

 private:
  int& depth_;
};

}  // namespace

std::string LoadContext::where() const {
  if (!where_.place) return {};
  return *where_.place + ": " + *where_.label + ", " + where_.type + "." + *where_.field;
}

GameObject* LoadContext::findObject(const std::string& path) const {
  // "A/B/C": an object named A anywhere in the unit (roots first), then B and C below it.
  auto slash = path.find('/');
  // Without a slash, find gives npos and substr takes the whole path as the head.
  std::string head = path.substr(0, slash);
  std::vector<GameObject*> candidates;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    if (o.name() == head) candidates.push_back(&o);
    for (GameObject* c : o.children()) collect(*c);
  };
  for (GameObject* r : roots)
    if (r->name() == head) candidates.push_back(r);
  // Starts from the children, because the roots were already collected above and would be listed
  // twice.
  for (GameObject* r : roots)
    for (GameObject* c : r->children()) collect(*c);
  // Each candidate is tried in turn. For "Door/Handle" with two Doors, the first having no Handle,
  // the second one's Handle is returned.
  for (GameObject* c : candidates) {
    if (slash == std::string::npos) return c;
    if (GameObject* f = c->findChild(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

std::shared_ptr<const TemplateDef> LoadContext::loadTemplate(const std::string& path) {
  return loader_.loadTemplate(path);
}

// Sets the fields a definition gives on a component; "type" names the component itself.
void SceneLoader::applyFields(Component& component, const Fields& fields, const json& cdef,
                              LoadContext& ctx, const std::string& cplace,
                              const std::string& label) {
  const char* type = component.typeName();
  // The field's place is put into words only for a message (see LoadContext::where).
  struct Reading {
    LoadContext& ctx;
    ~Reading() { ctx.clearWhere(); }
  } reading{ctx};
  for (auto it = cdef.begin(); it != cdef.end(); ++it) {
    if (it.key() == "type") continue;
    if (it.key() == "enabled") {
      if (!it.value().is_boolean())
        throw SceneError(ctx.file() + ": " + cplace + ": " + label + ", " + type +
                         ".enabled: expected true or false");
      component.setEnabled(it.value().get<bool>());
      continue;
    }
    const auto& specs = fields.specs();
    auto spec = std::find_if(specs.begin(), specs.end(),
                             [&](const FieldSpec& s) { return s.name == it.key(); });
    if (spec == specs.end())
      throw SceneError(ctx.file() + ": " + cplace + ": " + label + ", " + type + "." + it.key() +
                       ": unknown field");
    ctx.setWhere(cplace, label, type, it.key());
    try {
      spec->set(it.value(), ctx);
    } catch (const FieldError& e) {
      throw SceneError(ctx.file() + ": " + ctx.where() + ": " + e.what());
    } catch (const SceneError&) {
      throw;
    } catch (const std::exception& e) {
      throw SceneError(ctx.file() + ": " + ctx.where() + ": " + e.what());
    }
  }
}

void SceneLoader::deferChecks(const Fields& fields, LoadContext& ctx, const std::string& where) {
  for (const auto& check : fields.checks())
    ctx.defer([check, where, file = ctx.file()] {
      try {
        check();
      } catch (const FieldError& e) {
        throw SceneError(file + ": " + where + ": " + e.what());
      }
    });
}

GameObject& SceneLoader::buildObject(Scene& scene, const json& def, GameObject* parent,
                                     LoadContext& ctx, const std::string& place) {
  auto fail = [&](const std::string& what) -> SceneError {
    return SceneError(ctx.file() + ": " + place + ": " + what);
  };
  if (!def.is_object()) throw fail("expected an object definition");

  static const char* known[] = {"name",     "tag",      "active", "layer",
                                "position", "rotation", "scale",  "components",
                                "children", "template", "set"};
  for (auto it = def.begin(); it != def.end(); ++it)
    if (std::find_if(std::begin(known), std::end(known),
                     [&](const char* k) { return it.key() == k; }) == std::end(known))
      throw fail("unknown key " + shortQuote(it.key()));

  // Recursion is bounded here rather than by the stack: a file may nest only so deep.
  DepthLevel level(depth_);
  if (depth_ > kMaxObjectDepth) {
    // The place itself is a hundred levels long; its ends say enough.
    std::string where =
        place.size() <= 80 ? place : place.substr(0, 40) + "..." + place.substr(place.size() - 30);
    throw SceneError(ctx.file() + ": " + where + ": objects nested deeper than " +
                     std::to_string(kMaxObjectDepth) + " levels");
  }

  GameObject* objPtr = nullptr;
  if (def.contains("template")) {
    if (!def["template"].is_string()) throw fail("\"template\": expected a template path");
    const std::string path = def["template"].get<std::string>();
    if (auto first = std::find(placing_.begin(), placing_.end(), path); first != placing_.end()) {
      std::string chain;
      for (auto it = first; it != placing_.end(); ++it) chain += *it + " -> ";
      throw fail("\"template\": template cycle: " + chain + path);
    }
    std::shared_ptr<const TemplateDef> t;
    try {
      t = loadTemplate(path);
    } catch (const FieldError& e) {
      throw fail(std::string("\"template\": ") + e.what());
    } catch (const SceneError& e) {
      throw SceneError(std::string(e.what()) + "; placed by " + ctx.file() + ": " + place);
    }
    // Only a template being read names itself back here, and the chain above caught that.
    if (!t) throw fail("\"template\": template cycle through " + shortQuote(path));
    ChainEntry placing(placing_, t->file);
    LoadContext inner(*this, systems_, t->file);
    objPtr = &buildObject(scene, t->object, parent, inner, "object");
    inner.roots.push_back(objPtr);
    finish(inner);
    // "set": {"Component": {"field": value}} changes a placed template's fields, with
    // references resolved in the enclosing file (a template cannot name scene objects).
    if (def.contains("set")) {
      const json& set = def["set"];
      if (!set.is_object()) throw fail("\"set\": expected {\"Component\": {fields}}");
      for (auto it = set.begin(); it != set.end(); ++it) {
        Component* target = nullptr;
        for (const auto& c : objPtr->components())
          if (it.key() == c->typeName()) target = c.get();
        if (!target)
          throw fail("\"set\": the template has no " + shortQuote(it.key()) + " on its root");
        if (!it.value().is_object()) throw fail("\"set\"." + it.key() + ": expected an object");
        Fields fields;
        target->declareFields(fields);
        applyFields(*target, fields, it.value(), ctx, place + "/set/" + it.key(),
                    "object " + shortQuote(objPtr->name()));
        if (!fields.checks().empty())
          deferChecks(fields, ctx,
                      place + "/set/" + it.key() + ": object " + shortQuote(objPtr->name()));
      }
    }
  } else {
    std::string name = "GameObject";
    if (def.contains("name")) {
      if (!def["name"].is_string()) throw fail("\"name\": expected a string");
      name = def["name"];
    }
    objPtr = &scene.createObject(name, parent);
  }
  GameObject& obj = *objPtr;
  std::string label = "object " + shortQuote(obj.name());
  if (def.contains("name") && def.contains("template")) {
    if (!def["name"].is_string()) throw fail("\"name\": expected a string");
    obj.setName(def["name"]);
  }
  try {
    if (def.contains("tag")) {
      if (!def["tag"].is_string()) throw FieldError("\"tag\": expected a string");
      obj.setTag(def["tag"]);
    }
    if (def.contains("layer")) {
      const json& l = def["layer"];
      int index = -1;
      if (l.is_string()) index = systems_.settings.layerIndex(l);
      if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31 &&
          !(l.is_number_unsigned() && l.get<uint64_t>() > 31))
        index = int(l.get<int64_t>());
      if (index < 0 || index > 31)
        throw FieldError("\"layer\": unknown layer " +
                         (l.is_string() ? shortQuote(l.get<std::string>()) : shortQuote(l.dump())));
      obj.setLayer(index);
    }
    if (def.contains("position"))
      obj.transform().setLocalPosition(readVec3(def["position"], "\"position\""));
    if (def.contains("rotation"))
      obj.transform().setLocalEulerAngles(readVec3(def["rotation"], "\"rotation\""));
    if (def.contains("scale")) obj.transform().setLocalScale(readVec3(def["scale"], "\"scale\""));
  } catch (const FieldError& e) {
    throw fail(label + ", " + e.what());
  }

  if (def.contains("components")) {
    const json& comps = def["components"];
    if (!comps.is_array()) throw fail(label + ", \"components\": expected an array");
    for (size_t ci = 0; ci < comps.size(); ++ci) {
      const json& cdef = comps[ci];
      std::string cplace = place + "/components/" + std::to_string(ci);
      if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string())
        throw SceneError(ctx.file() + ": " + cplace + ": " + label +
                         ": expected a component with a \"type\" name");
      std::string type = cdef["type"];
      auto component = ComponentRegistry::instance().create(type);
      if (!component)
        throw SceneError(ctx.file() + ": " + cplace + ": " + label + ": unknown component type " +
                         shortQuote(type));
      Fields fields;
      component->declareFields(fields);
      applyFields(*component, fields, cdef, ctx, cplace, label);
      // Most components check nothing once the unit is built: no message to make for them.
      if (!fields.checks().empty()) deferChecks(fields, ctx, cplace + ": " + label + ", " + type);
      for (const auto& s : fields.specs())
        if (s.required && !cdef.contains(s.name))
          throw SceneError(ctx.file() + ": " + cplace + ": " + label + ", " + type + "." + s.name +
                           ": required field missing");
      obj.addComponent(std::move(component));
    }
  }

  if (def.contains("children")) {
    const json& kids = def["children"];
    if (!kids.is_array()) throw fail(label + ", \"children\": expected an array");
    for (size_t i = 0; i < kids.size(); ++i)
      buildObject(scene, kids[i], &obj, ctx, place + "/children/" + std::to_string(i));
  }
  if (def.contains("active")) {
    if (!def["active"].is_boolean()) throw fail(label + ", \"active\": expected true or false");
    obj.setActive(def["active"].get<bool>());
  }
  return obj;
}

// Call it only after ctx.roots is filled: the queued steps look objects up from there, and an
// empty list would make every name unknown.
void SceneLoader::finish(LoadContext& ctx) {
  // Resolution can queue more (nested units), so index rather than iterate.
  for (size_t i = 0; i < ctx.deferred_.size(); ++i) ctx.deferred_[i]();
  ctx.deferred_.clear();
}

// Fills the scene from its file; the name "Startup" gives "scenes/Startup.json". It wakes nothing
// itself: when it returns, the behaviours still wait for awakeSubtree.
void SceneLoader::buildScene(Scene& scene) {
  const std::string file = "scenes/" + scene.name() + ".json";
  auto text = systems_.assets.readText(file);
  if (!text) {
    // A game that finds no scenes at all was most likely started away from its assets.
    if (!systems_.assets.holdsScenes())
      throw SceneError(file + ": no such scene file: the assets folder " +
                       shortQuote(systems_.assets.root().string(), 200) +
                       " holds no scenes (looked for it in " + AssetStore::searchedRoots() + ")");
    throw SceneError(file + ": no such scene file");
  }
  json doc;
  try {
    doc = parseJsonOrThrow(*text, file);
  } catch (const std::runtime_error& e) {
    // The message already holds the file, line and column, so only the type of the error changes.
    throw SceneError(e.what());
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw SceneError(file + ": top level: expected {\"objects\": [...]}");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects")
      throw SceneError(file + ": top level: unknown key " + shortQuote(it.key()));
  LoadContext ctx(*this, systems_, file);
  // Holds back every awake until endBuild, by when finish has resolved the references, so no
  // script sees a half-built scene.
  scene.beginBuild();
  const json& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    ctx.roots.push_back(
        &buildObject(scene, objects[i], nullptr, ctx, "/objects/" + std::to_string(i)));
  finish(ctx);
  scene.endBuild();
}

// Builds a template as a unit of its own and returns its root. The given position and rotation
// replace those in the definition, while its scale is kept.
GameObject& SceneLoader::instantiate(Scene& scene, const TemplateDef& def, glm::vec3 position,
                                     glm::quat rotation) {
  LoadContext ctx(*this, systems_, def.file);
  scene.beginBuild();
  try {
    GameObject& root = buildObject(scene, def.object, nullptr, ctx, "object");
    ctx.roots.push_back(&root);
    finish(ctx);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    scene.endBuild();
    return root;
  } catch (...) {
    // Keeps the build count balanced. If it stayed above zero, awakeSubtree would return at once
    // for the rest of this scene's life.
    scene.endBuild();
    throw;
  }
}

// Returns the cached template, or null when the path is already being loaded further up the call
// chain. It throws FieldError when the file cannot be read, leaving the caller to add the place,
// and SceneError when the contents are wrong.
std::shared_ptr<const TemplateDef> SceneLoader::loadTemplate(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
    // A template that names itself (directly or through others) is fine as data; it is
    // checked once, by the outermost load.
    return nullptr;
  }
  std::optional<std::string> text;
  try {
    text = systems_.assets.readText(path);
  } catch (const std::exception& e) {
    throw FieldError(e.what());
  }
  if (!text) throw FieldError("no template file " + shortQuote(path));
  json doc;
  try {
    doc = parseJsonOrThrow(*text, path);
  } catch (const std::runtime_error& e) {
    throw SceneError(e.what());
  }
  // The size check refuses any key beside "object".
  if (!doc.is_object() || !doc.contains("object") || doc.size() != 1)
    throw SceneError(path + ": top level: expected {\"object\": {...}}");
  auto def = std::make_shared<TemplateDef>(TemplateDef{path, doc["object"]});
  // Check it once by building it where nothing runs. While it is built it is also being
  // placed, so that a template that places itself is caught as a cycle.
  {
    // Two chains, because naming and placing differ: a path in loading_ makes a field that names
    // it read as null, while a path in placing_ makes a "template" key that names it an error.
    ChainEntry loading(loading_, path);
    ChainEntry placing(placing_, path);
    // In a scratch scene componentAdded and awakeSubtree return at once, so the trial build sets
    // fields and resolves references without running a script.
    Scene scratch(systems_, "check", true);
    instantiate(scratch, *def, glm::vec3(0), glm::quat(1, 0, 0, 0));
  }
  // Stored only after the trial build has succeeded, so a faulty template never enters the cache
  // and is read afresh at the next request.
  templates_[path] = def;
  return def;
}

}  // namespace fletch
