// A set of layers (bit i: layer i of the project's list). Scene files give it as a list of
// layer names: "layers": ["Default", "Archer"].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace fletch {

struct ProjectSettings;

struct LayerMask {
  uint32_t bits = 0xffffffffu;

  // Whether layer `layer` (0..31) is in the set.
  bool contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u); }

  // The layers of those names; FieldError for a name the project does not have.
  static LayerMask named(const std::vector<std::string>& names, const ProjectSettings& settings);
  // Every layer except the one of that name (all of them when the project lacks it).
  static LayerMask allExcept(const std::string& name, const ProjectSettings& settings);
};

template <>
struct FieldCodec<LayerMask> {
  static void read(const nlohmann::json& j, LayerMask& out, LoadContext& ctx);
};

}  // namespace fletch
