// Helpers for tests that play the real match scenes.
#pragma once

#include <nlohmann/json.hpp>

#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "platform/render/TextLabel.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {

// The duel without the difficulty's levers: both archers at their own full health (100) and
// the rival stepping back after every hit, whatever the level. The tests of hits, turns and
// the HUD count from those; the difficulty's own tests read the levers as shipped.
inline void serveDuelWithoutLevers(TestEngine& t) {
  auto text = t->assets().readText("scenes/Game.json");
  if (!text) return;
  nlohmann::json scene = nlohmann::json::parse(*text);
  for (auto& o : scene["objects"]) {
    if (!o.contains("set")) continue;
    for (auto& [component, fields] : o["set"].items())
      for (const char* lever : {"playerHealthPerLevel", "enemyHealth", "enemyHealthPerLevel",
                                "moveAfterEachHitPerLevel"})
        fields.erase(lever);
  }
  t.addFile("scenes/Game.json", scene.dump());
}

// Stores the mode (0 leaves the key absent), loads the scene and runs its first frame. The
// duel comes without the difficulty's levers (above).
inline void loadWithMode(TestEngine& t, const std::string& scene, int mode) {
  if (mode != 0) t->prefs().setInt("GAMEMODE", mode);
  if (scene == "Game") serveDuelWithoutLevers(t);
  t.load(scene);
}

// How many error lines the log holds (a clean run has none).
inline int errorLines(TestEngine& t) {
  int n = 0;
  for (const auto& l : t.log().lines()) n += l.level == LogLevel::Error;
  return n;
}

inline std::string labelText(TestEngine& t, const std::string& objectName) {
  return t.object(objectName).need<TextLabel>().text();
}

inline GameController& director(TestEngine& t) {
  return t.object("GameController").need<GameController>();
}
inline PlayerController& playerArcher(TestEngine& t) {
  return t.object("Player").need<PlayerController>();
}
inline EnemyController& enemyArcher(TestEngine& t) {
  return t.object("Enemy").need<EnemyController>();
}
inline CameraController& cameraDirector(TestEngine& t) {
  return t.object("Main Camera").need<CameraController>();
}

// Runs frames until the camera's opening pan has started the match (at most `limit` seconds).
inline void waitForStart(TestEngine& t, double limit = 12) {
  for (double s = 0; s < limit && !GameController::gameIsStarted; s += TestEngine::kFrame) t.step();
}

}  // namespace fletch::test
