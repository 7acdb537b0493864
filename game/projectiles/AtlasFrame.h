// Which tile of a sprite sheet shows at a moment: tiles counted row by row from the top-left,
// stepped at a fixed rate of scaled game time, wrapping after the last.
#pragma once

#include <glm/glm.hpp>

namespace fletch {

class GameObject;

struct AtlasFrame {
  int index = 0;
  int uIndex = 0;
  int vIndex = 0;
  glm::vec2 size{1.0f};
  glm::vec2 offset{0.0f};

  // The tile `elapsed` seconds in, for a sheet of tileX by tileY tiles (each at least 1).
  static AtlasFrame at(double elapsed, float framesPerSecond, int tileX, int tileY);
  // The tile now for a sheet started at `startTime` (scene clock), shown on `object`'s own
  // material ("_MainTex" offset and scale).
  static AtlasFrame show(GameObject& object, float startTime, float framesPerSecond, int tileX,
                         int tileY);
};

}  // namespace fletch
