#include "game/archers/DemoCharacter.h"

#include "game/archers/ArcherThrow.h"
#include "game/archers/BodyReturn.h"
#include "game/projectiles/MainLauncherController.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(DemoCharacter);

void DemoCharacter::declareFields(Fields& f) {
  // Each throw picks one of them: an empty list is refused with the file.
  f.addSetter<std::vector<TemplateRef>>(
      "weapons",
      [this](const std::vector<TemplateRef>& list) {
        if (list.empty()) throw FieldError("expected at least one weapon template");
        weapons = list;
      },
      Fields::Required);
  f.add("enemyTurnPivot", enemyTurnPivot, Fields::Required);
  f.add("enemyShootPosition", enemyShootPosition, Fields::Required);
  f.add("shootSfx", shootSfx);
  f.add("hitSfx", hitSfx);
}

void DemoCharacter::awake() {
  shootAngleError = 1.5f;
  canShoot = true;
}

// Armed from the start and with a timer running too: two throw cycles run side by side, the
// first throwing about 2.95 s in, the second about 7.95 s.
void DemoCharacter::start() {
  startSequence(reactiveEnemyShoot(), "reactiveEnemyShoot");
}

void DemoCharacter::update() {
  if (canShoot) startSequence(shootArrow(), "shootArrow");
}

Sequence DemoCharacter::reactiveEnemyShoot() {
  co_await waitSeconds(5.0f);
  canShoot = true;
}

Sequence DemoCharacter::shootArrow() {
  Engine& e = engine();
  if (!canShoot) co_return;
  canShoot = false;
  co_await waitSeconds(1.95f);
  float targetAngle = float(e.random().range(55, 75));
  float t = 0;
  do {
    t = ArcherThrow::turnBow(*enemyTurnPivot, targetAngle, t);
    co_await waitFrame();
  } while (t < 1);
  e.log().info("Fire!");
  playSfx(randomClip(shootSfx, engine().random()));
  if (weapons.empty()) throw ScriptError("DemoCharacter.weapons is empty");  // set by code
  const TemplateRef& weapon = weapons[size_t(e.random().range(0, int(weapons.size())))];
  auto& launcher =
      ArcherThrow::release(weapon, *enemyShootPosition, MainLauncherController::owners::demo,
                           baseShootAngle, shootAngleError);
  launcher.playerShootVector = kShootVector;
  startSequence(reactiveEnemyShoot(), "reactiveEnemyShoot");
  startSequence(resetBodyRotation(), "resetBodyRotation");
}

// Unlike the rival's snap back, the bow eases down in half a second.
Sequence DemoCharacter::resetBodyRotation() {
  return BodyReturn::resetBodyRotation(enemyTurnPivot, 0.5f, 2);
}

void DemoCharacter::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

}  // namespace fletch
