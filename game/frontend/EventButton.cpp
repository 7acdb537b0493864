/*
 * A tap completed on this object or one of its descendants plays the click, starts the pulse and
 * then invokes the event list. The pulse holds canTap_ false, so a tap that ends while it runs is
 * dropped.
 */
#include "game/frontend/EventButton.h"

#include "game/match/ButtonPulse.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/JsonErrors.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(EventButton);

void EventButton::declareFields(Fields& f) {
  f.add("onClick", onClick);
  f.add("clickSfx", clickSfx);
}

bool EventButton::isPartOfMe(const GameObject* o) const {
  for (; o; o = o->parent())
    if (o == &gameObject()) return true;
  return false;
}

void EventButton::update() {
  Ray ray;
  RaycastHit hit;
  // Polled ahead of the canTap_ test, so press_ still learns of a press that begins during a
  // pulse.
  GameObject* released = press_.released(engine().input(), ray, hit);
  if (!released || !canTap_ || !isPartOfMe(released)) return;
  if (clickSfx) playSfxOn(gameObject(), clickSfx);
  startSequence(ButtonPulse::pulse(Ref<GameObject>(&gameObject()), kPulseSpeed, canTap_), "pulse");
  onClick.invoke("EventButton on " + shortQuote(gameObject().name()), engine().log());
}

}  // namespace fletch
