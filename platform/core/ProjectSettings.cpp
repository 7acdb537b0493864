#include "platform/core/ProjectSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/AssetStore.h"
#include "platform/core/JsonErrors.h"

namespace fletch {

int ProjectSettings::layerIndex(const std::string& name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return int(i);
  return -1;
}

ProjectSettings ProjectSettings::load(const AssetStore& assets) {
  const std::string file = "project.json";
  ProjectSettings s;
  auto text = assets.readText(file);
  if (!text) return s;
  nlohmann::json j = parseJsonOrThrow(*text, file);
  auto fail = [&](const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
  };
  if (!j.is_object()) fail("top level", "expected an object");
  if (j.contains("startScene")) {
    if (!j["startScene"].is_string()) fail("startScene", "expected a scene name");
    s.startScene = j["startScene"];
  }
  if (j.contains("layers")) {
    const auto& l = j["layers"];
    if (!l.is_array() || l.empty() || l.size() > 32) fail("layers", "expected 1 to 32 names");
    s.layers.clear();
    for (const auto& n : l) {
      if (!n.is_string()) fail("layers", "expected names");
      s.layers.push_back(n);
    }
  }
  if (j.contains("ignoreCollisions")) {
    const auto& pairs = j["ignoreCollisions"];
    if (!pairs.is_array()) fail("ignoreCollisions", "expected a list of layer pairs");
    for (size_t i = 0; i < pairs.size(); ++i) {
      const auto& p = pairs[i];
      std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
        fail(where, "expected a pair of layer names");
      int a = s.layerIndex(p[0]), b = s.layerIndex(p[1]);
      if (a < 0 || b < 0) fail(where, "unknown layer name");
      s.collisionMasks[a] &= ~(1u << b);
      s.collisionMasks[b] &= ~(1u << a);
    }
  }
  if (j.contains("window")) {
    const auto& w = j["window"];
    if (!w.is_array() || w.size() != 2 || !w[0].is_number_integer() || !w[1].is_number_integer())
      fail("window", "expected [width, height] in pixels");
    // Checked here, where the file can be named, not later as a surface that cannot be made.
    auto inRange = [](const nlohmann::json& v) {
      return v.get<int64_t>() >= kMinWindowSide && v.get<int64_t>() <= kMaxWindowSide &&
             !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(kMaxWindowSide));
    };
    if (!inRange(w[0]) || !inRange(w[1]))
      fail("window", "expected a width and height from " + std::to_string(kMinWindowSide) + " to " +
                         std::to_string(kMaxWindowSide) + " pixels, not " + w.dump());
    s.windowWidth = w[0];
    s.windowHeight = w[1];
  }
  return s;
}

}  // namespace fletch
