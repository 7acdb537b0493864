#include "game/archers/Archer.h"

#include "platform/audio/PlaySfx.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptError.h"
#include "platform/engine/Engine.h"

namespace fletch {

Archer& Archer::of(const GameObject& object) {
  if (Archer* archer = object.getComponent<Archer>()) return *archer;
  throw ScriptError("object \"" + object.name() + "\" is no archer");
}

void Archer::playHitSoundOn(GameObject& archer, const std::vector<AudioClipRef>& hitSfx) {
  playSfxOn(archer, randomClip(hitSfx, engine().random()));
}

}  // namespace fletch
