#include "game/projectiles/AnimatedAtlas.h"

#include "game/projectiles/AtlasFrame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(AnimatedAtlas);

void AnimatedAtlas::declareFields(Fields& f) {
  f.add("tileX", tileX, Fields::Required);
  f.add("tileY", tileY, Fields::Required);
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
