/*
 * Turns layer names into mask bits through the project's settings, for scene files and direct
 * callers alike.
 */
#include "platform/render/LayerMask.h"

#include "platform/core/JsonErrors.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Systems.h"

namespace fletch {

LayerMask LayerMask::named(const std::vector<std::string>& names, const ProjectSettings& settings) {
  // Starts empty because a default mask holds all 32 layers, so an empty list gives an empty set.
  LayerMask m{0};
  for (const auto& n : names) {
    int i = settings.layerIndex(n);
    if (i < 0 || i > 31) throw FieldError("unknown layer " + shortQuote(n));
    m.bits |= 1u << i;
  }
  return m;
}

LayerMask LayerMask::allExcept(const std::string& name, const ProjectSettings& settings) {
  LayerMask m;
  int i = settings.layerIndex(name);
  // Layer 2, for example, leaves 0xfffffffb.
  if (i >= 0 && i < 32) m.bits &= ~(1u << i);
  return m;
}

void FieldCodec<LayerMask>::read(const nlohmann::json& j, LayerMask& out, LoadContext& ctx) {
  std::vector<std::string> names;
  if (!j.is_array()) throw FieldError("expected a list of layer names");
  for (const auto& n : j) {
    if (!n.is_string()) throw FieldError("expected a list of layer names");
    names.push_back(n.get<std::string>());
  }
  // Assigned only once every name has resolved, so a throw leaves `out` as it was.
  out = LayerMask::named(names, ctx.systems().settings);
}

}  // namespace fletch
