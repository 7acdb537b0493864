/*
 * Derives the current tile from the time since awake() rather than counting updates, then moves
 * the sprite material's texture window to it.
 */
#include "projectiles/AnimatedAtlas.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "projectiles/AtlasFrame.h"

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
  AtlasFrame f = AtlasFrame::at(engine().time().sinceSceneLoad() - startTime, framesPerSecond,
                                tileX, tileY);
  index = f.index;
  size = f.size;
  uIndex = f.uIndex;
  vIndex = f.vIndex;
  offset = f.offset;
  Material& m = gameObject().need<SpriteRenderer>().material();
  // Offset and scale come from the same AtlasFrame and are written together, so the window's
  // position and size match.
  m.setTextureOffset("_MainTex", offset);
  m.setTextureScale("_MainTex", size);
}

}  // namespace fletch
