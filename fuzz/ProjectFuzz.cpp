// Fuzz target: the project settings (assets/project.json). A broken file must end in one
// error naming project.json, never a crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/core/AssetStore.h"
#include "platform/core/ProjectSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fletch::AssetStore assets("/nonexistent");
  assets.put("project.json", std::string(reinterpret_cast<const char*>(data), size));
  try {
    fletch::ProjectSettings s = fletch::ProjectSettings::load(assets);
    // What the engine does with the settings next: layer look-ups and collision pairs.
    for (size_t i = 0; i < s.layers.size(); ++i) (void)s.layerIndex(s.layers[i]);
    (void)s.layersCollide(int(s.layers.size()) - 1, 0);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
