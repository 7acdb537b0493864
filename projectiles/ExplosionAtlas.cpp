/*
 * Plays the sound in awake() and notes the start time there; each update() hands that time to
 * AtlasFrame, copies the result into the fields and checks for the end.
 */
#include "projectiles/ExplosionAtlas.h"

#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "projectiles/AtlasFrame.h"

namespace fletch {

FLETCH_REGISTER(ExplosionAtlas);

void ExplosionAtlas::declareFields(Fields& f) {
  f.add("explosionSfx", explosionSfx);
  f.add("tileX", tileX, Fields::Required);
  f.add("tileY", tileY, Fields::Required);
  f.add("framesPerSecond", framesPerSecond);
}

void ExplosionAtlas::awake() {
  index = 0;
  startTime = float(engine().time().sinceSceneLoad());
  playSfx(explosionSfx);
}

void ExplosionAtlas::update() {
  AtlasFrame f = AtlasFrame::show(gameObject(), startTime, framesPerSecond, tileX, tileY);
  index = f.index;
  size = f.size;
  uIndex = f.uIndex;
  vIndex = f.vIndex;
  offset = f.offset;
  // Tiles count from zero, so a 4 by 2 sheet ends at index 7. With the default 1 by 1 sheet the
  // last index is 0, the first tile itself.
  if (index == tileX * tileY - 1) engine().scene().destroy(gameObject());
}

void ExplosionAtlas::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

}  // namespace fletch
