// An explosion: its sound once, then the tiles of its sprite sheet at a fixed rate, as an
// AnimatedAtlas does; the object goes on the first frame that shows the last tile.
#pragma once

#include "game/projectiles/AnimatedAtlas.h"
#include "platform/audio/AudioClip.h"

namespace fletch {

class ExplosionAtlas : public AnimatedAtlas {
  FLETCH_COMPONENT(ExplosionAtlas)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  AudioClipRef explosionSfx;

 private:
  void playSfx(const AudioClipRef& _clip);
};

}  // namespace fletch
