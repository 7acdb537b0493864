// The harness every test uses: a fresh engine with no window, fixed frame time, a seeded random
// source, preferences in a private temporary folder and the log kept in memory.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"

namespace fletch::test {

class TestEngine {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit TestEngine(uint64_t seed = 1, std::filesystem::path dataDir = {});
  ~TestEngine();

  Engine& engine() { return *engine_; }
  Engine* operator->() { return engine_.get(); }
  Log& log() { return engine_->log(); }
  Scene& scene() { return engine_->scene(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Serves a small fixture as if it were a file under assets/.
  void addFile(const std::string& path, const std::string& text);
  // Loads a scene from assets/ (or a fixture) and runs the frame that applies it.
  void load(const std::string& sceneName);
  // Registers `json` as scene `name` and loads it.
  void loadJson(const std::string& name, const std::string& json);
  // Runs n frames of kFrame seconds each.
  void step(int frames = 1);
  // Runs frames until at least `seconds` of real time have passed.
  void stepSeconds(double seconds);

  // The object of the current scene with that name (switched on or not), or a test failure.
  GameObject& object(const std::string& name);

  // Input, queued for the next frame. World points go through the main camera.
  glm::vec2 screenOf(glm::vec3 world);
  void press(glm::vec3 world) { engine_->input().pressMouse(screenOf(world)); }
  void move(glm::vec3 world) { engine_->input().moveMouse(screenOf(world)); }
  void release(glm::vec3 world) { engine_->input().releaseMouse(screenOf(world)); }
  // Press in one frame, release in the next, on the object's position.
  void tap(const std::string& objectName);
  // Key down in one frame, up in the next.
  void pressKey(Key key);

 private:
  std::filesystem::path dataDir_;
  bool ownDataDir_ = false;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fletch::test
