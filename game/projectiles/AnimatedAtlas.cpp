#include "game/projectiles/AnimatedAtlas.h"

#include "game/projectiles/AtlasFrame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(AnimatedAtlas);

void AnimatedAtlas::declareFields(Fields& f) {
  // A sheet of no columns or rows would never reach its last tile: such a file is refused.
  f.addAtLeast("tileX", tileX, 1, Fields::Required);
  f.addAtLeast("tileY", tileY, 1, Fields::Required);
  f.add("framesPerSecond", framesPerSecond);
}

void AnimatedAtlas::awake() {
  index = 0;
  startTime = float(engine().time().sinceSceneLoad());
}

void AnimatedAtlas::update() {
  AtlasFrame f = AtlasFrame::show(gameObject(), startTime, framesPerSecond, tileX, tileY);
  index = f.index;
  size = f.size;
  uIndex = f.uIndex;
  vIndex = f.vIndex;
  offset = f.offset;
}

}  // namespace fletch
