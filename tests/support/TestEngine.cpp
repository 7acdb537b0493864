/*
 * Builds an engine over a data folder and advances it in whole frames of kFrame. Loading, waiting,
 * taps and key presses all go through step(), and queued input is followed by a frame that can
 * consume it.
 */
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>

#include "platform/render/Camera.h"

namespace fletch::test {

namespace {
std::filesystem::path freshTempDir() {
  // Keeps engines of one process apart; the process id in the name keeps parallel processes apart.
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("fletch-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

TestEngine::TestEngine(uint64_t seed, std::filesystem::path dataDir) {
  if (dataDir.empty()) {
    dataDir_ = freshTempDir();
    ownDataDir_ = true;
  } else {
    dataDir_ = dataDir;
  }
  EngineOptions o;
  o.seed = seed;
  o.dataDir = dataDir_;
  o.echoLog = false;
  o.gameTimeAudio = true;
  engine_ = std::make_unique<Engine>(o);
}

TestEngine::~TestEngine() {
  // The engine goes first, so that it no longer uses the folder when that is deleted. A folder
  // passed in by the caller stays, which lets a later engine reopen it.
  engine_.reset();
  if (ownDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void TestEngine::addFile(const std::string& path, const std::string& text) {
  engine_->assets().put(path, text);
}

void TestEngine::load(const std::string& sceneName) {
  engine_->loadScene(sceneName);
  step();
}

void TestEngine::loadJson(const std::string& name, const std::string& json) {
  addFile("scenes/" + name + ".json", json);
  load(name);
}

void TestEngine::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
}

void TestEngine::stepSeconds(double seconds) {
  // Rounds up, but the small tolerance stops a rounding error from adding a frame: 0.1 s is 6
  // frames even if the quotient lands just above 6, while 0.11 s (6.6) takes 7.
  int frames = int(std::ceil(seconds / kFrame - 1e-9));
  step(frames);
}

GameObject& TestEngine::object(const std::string& name) {
  for (const auto& o : engine_->scene().objects())
    if (o->name() == name) return *o;
  ADD_FAILURE() << "no object named " << name;
  // The recorded failure does not stop the test, and there is no object to return a reference to,
  // so this throws.
  throw std::runtime_error("no object named " + name);
}

glm::vec2 TestEngine::screenOf(glm::vec3 world) {
  Camera* camera = Camera::main(scene());
  if (!camera) {
    ADD_FAILURE() << "no main camera";
    return glm::vec2(0.0f);
  }
  return camera->worldToScreenPoint(world);
}

void TestEngine::tap(const std::string& objectName) {
  // Read once, so the release uses the same world point even if the object moves during the first
  // frame.
  glm::vec3 at = object(objectName).transform().position();
  press(at);
  step();
  release(at);
  step();
}

void TestEngine::pressKey(Key key) {
  engine_->input().keyDown(key);
  step();
  engine_->input().keyUp(key);
  step();
}

}  // namespace fletch::test
