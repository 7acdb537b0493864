// A duel scene with the opening pan skipped, and helpers to throw projectiles by hand.
#pragma once

#include "game/projectiles/MainLauncherController.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {

// Loads the duel in `mode` (1, or 3 for two players) and starts the match at once; the rival
// stands at `enemyX`.
inline void startDuel(TestEngine& t, float enemyX = 20, int mode = 1) {
  loadWithMode(t, "Game", mode);
  t.object("Enemy").transform().setPosition({enemyX, -4, 0});
  // Switching the camera off and on stops its opening pan for good.
  GameObject& cameraObject = t.object("Main Camera");
  cameraObject.setActive(false);
  cameraObject.setActive(true);
  cameraObject.transform().setPosition({0, 0, -10});
  auto& camera = cameraDirector(t);
  camera.startMoveIsDoneFlag = true;
  GameController::gameIsStarted = true;
  t.step();
}

inline TemplateRef weapon(TestEngine& t, const std::string& name) {
  TemplateRef ref;
  ref.def = t->loader().loadTemplate("templates/" + name + ".json");
  return ref;
}

// Clones a weapon at `from`; owners 0 and 2 are launched with `velocity` (as an impulse).
inline GameObject& throwWeapon(TestEngine& t, const std::string& name, int owner, glm::vec3 from,
                               glm::vec3 velocity, glm::vec3 euler = {0, 180, 0}) {
  GameObject& p = t->instantiate(weapon(t, name), from, euler);
  auto& launcher = p.need<MainLauncherController>();
  launcher.ownerID = MainLauncherController::owners(owner);
  launcher.playerShootVector = velocity * p.need<Rigidbody>().mass();
  return p;
}

// Moves a held press from `from` to `to` over four frames.
inline void drag(TestEngine& t, glm::vec3 from, glm::vec3 to) {
  for (int i = 1; i <= 4; ++i) {
    t.move(from + (to - from) * (float(i) / 4.0f));
    t.step();
  }
}

// Presses at `anchor`, pulls to `to` over a few frames, holds `holdSeconds`, and releases.
inline void pull(TestEngine& t, glm::vec3 anchor, glm::vec3 to, double holdSeconds = 0.1,
                 bool release = true) {
  t.press(anchor);
  t.step();
  drag(t, anchor, to);
  t.stepSeconds(holdSeconds);
  if (release) {
    t.release(to);
    t.step();
  }
}

}  // namespace fletch::test
