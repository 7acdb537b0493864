/*
 * Looks up the Archer among an object's components and throws when there is none, so callers need
 * no null check.
 */
#include "game/archers/Archer.h"

#include "platform/core/GameObject.h"
#include "platform/core/ScriptError.h"

namespace fletch {

Archer& Archer::of(const GameObject& object) {
  if (Archer* archer = object.getComponent<Archer>()) return *archer;
  throw ScriptError("object \"" + object.name() + "\" is no archer");
}

}  // namespace fletch
