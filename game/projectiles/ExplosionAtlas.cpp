#include "game/projectiles/ExplosionAtlas.h"

#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(ExplosionAtlas);

void ExplosionAtlas::declareFields(Fields& f) {
  f.add("explosionSfx", explosionSfx);
  AnimatedAtlas::declareFields(f);
}

void ExplosionAtlas::awake() {
  AnimatedAtlas::awake();
  playSfx(explosionSfx);
}

void ExplosionAtlas::update() {
  AnimatedAtlas::update();
  // The last tile is shown in this frame; the object goes at its end.
  if (index == tileX * tileY - 1) engine().scene().destroy(gameObject());
}

void ExplosionAtlas::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

}  // namespace fletch
