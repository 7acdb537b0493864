/*
 * Turns elapsed time into a tile's index and texture rectangle, and applies it to a sprite's
 * material.
 */
#include "game/projectiles/AtlasFrame.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {

AtlasFrame AtlasFrame::at(double elapsed, float framesPerSecond, int tileX, int tileY) {
  AtlasFrame f;
  // A sheet needs at least one tile each way; a broken count would divide by zero.
  if (tileX < 1) tileX = 1;
  if (tileY < 1) tileY = 1;
  // On a 4 by 2 sheet at 16 tiles a second, 0.6 s gives 9.6, which wraps at 8 to 1.6, so tile 1.
  float a = std::fmod(float(elapsed) * framesPerSecond, float(tileX * tileY));
  f.index = int(a);
  f.size = {1.0f / float(tileX), 1.0f / float(tileY)};
  f.vIndex = f.index / tileX;
  f.uIndex = f.index - tileX * f.vIndex;
  // V grows upward while rows count downward: on that sheet tile 5 is column 1, row 1, at offset
  // (0.25, 0).
  f.offset = {f.size.x * float(f.uIndex), 1.0f - f.size.y - f.size.y * float(f.vIndex)};
  return f;
}

AtlasFrame AtlasFrame::show(GameObject& object, float startTime, float framesPerSecond, int tileX,
                            int tileY) {
  AtlasFrame f = at(engine().time().sinceSceneLoad() - startTime, framesPerSecond, tileX, tileY);
  Material& m = object.need<SpriteRenderer>().material();
  m.setTextureOffset("_MainTex", f.offset);
  m.setTextureScale("_MainTex", f.size);
  return f;
}

}  // namespace fletch
