// Fuzz target: the scene and template loader. One input is a scene file, optionally followed
// by template files, each after a line "%%" (the first becomes templates/fuzz1.json, the next
// templates/fuzz2.json, ...), so that templates placing and naming each other get tried. The
// scene is built where nothing runs; a broken file must end in one load error, never a crash.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"

namespace {

std::filesystem::path dataDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("fletch-fuzz-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string templateFile(int i) {
  return "templates/fuzz" + std::to_string(i) + ".json";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fletch::Engine& engine = []() -> fletch::Engine& {
    fletch::EngineOptions options;
    options.dataDir = dataDir();
    options.echoLog = false;
    return *new fletch::Engine(options);
  }();
  static int filesServed = 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // Only this input's files: none that an earlier input left in the overlay.
  for (int i = 1; i < filesServed; ++i) engine.assets().drop(templateFile(i));
  int file = 0;
  for (size_t pos = 0; pos <= input.size();) {
    size_t end = input.find("\n%%\n", pos);
    if (end == std::string_view::npos) end = input.size();
    engine.assets().put(file == 0 ? "scenes/Fuzz.json" : templateFile(file),
                        std::string(input.substr(pos, end - pos)));
    ++file;
    pos = end + 4;
  }
  filesServed = std::max(filesServed, file);
  // A fresh loader: no template read for one input may serve the next. The engine, and the
  // pictures and sounds it has decoded, stay.
  fletch::SceneLoader loader(engine.systems());
  fletch::Scene scene(engine.systems(), "Fuzz", true);
  try {
    loader.buildScene(scene);
  } catch (const std::exception&) {
    // A load error is the expected end of a broken file.
  }
  return 0;
}
