/*
 * Invokes the scene file's list of calls from awake(), passing along a text that names this object
 * and the engine's log.
 */
#include "game/adverts/EventRelay.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonErrors.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(EventRelay);

void EventRelay::declareFields(Fields& f) {
  f.add("funAnyType", funAnyType);
}

void EventRelay::awake() {
  funAnyType.invoke("EventRelay on " + shortQuote(gameObject().name()), engine().log());
}

}  // namespace fletch
