// An explosion: its sound once, then the tiles of its sprite sheet at a fixed rate; the
// object goes on the first frame that shows the last tile.
#pragma once

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class ExplosionAtlas : public Behaviour {
  FLETCH_COMPONENT(ExplosionAtlas)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  AudioClipRef explosionSfx;
  int tileX = 1;
  int tileY = 1;
  float framesPerSecond = 16;
  int index = 0;
  glm::vec2 size{1.0f};
  int uIndex = 0;
  int vIndex = 0;
  glm::vec2 offset{0.0f};
  float startTime = 0;

 private:
  void playSfx(const AudioClipRef& _clip);
};

}  // namespace fletch
