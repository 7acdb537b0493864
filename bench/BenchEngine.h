// The engine every benchmark starts from: no log printed, preferences in a scratch folder.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/Engine.h"

namespace fletch {

inline std::unique_ptr<Engine> makeBenchEngine() {
  EngineOptions o;
  o.echoLog = false;
  o.dataDir = std::filesystem::temp_directory_path() / "fletch-bench";
  return std::make_unique<Engine>(o);
}

}  // namespace fletch
