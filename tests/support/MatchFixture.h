// Helpers for tests that play the real match scenes.
#pragma once

#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "platform/render/TextLabel.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {

// Stores the mode (0 leaves the key absent), loads the scene and runs its first frame.
inline void loadWithMode(TestEngine& t, const std::string& scene, int mode) {
  if (mode != 0) t->prefs().setInt("GAMEMODE", mode);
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
