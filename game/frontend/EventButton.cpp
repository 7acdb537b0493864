#include "game/frontend/EventButton.h"

#include "game/match/ButtonPulse.h"
#include "game/match/ScreenTap.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(EventButton);

void EventButton::declareFields(Fields& f) {
  f.add("onClick", onClick);
  f.add("clickSfx", clickSfx);
}

bool EventButton::under(glm::vec2 point) const {
  Ray ray;
  RaycastHit hit;
  if (!ScreenTap::castFromMainCamera(point, ray, hit)) return false;
  for (GameObject* o = hit.gameObject.get(); o; o = o->parent())
    if (o == &gameObject()) return true;
  return false;
}

void EventButton::update() {
  const Input& in = engine().input();
  if (in.getMouseButtonDown(0)) pressed_ = canTap_ && under(in.mousePosition());
  if (!in.getMouseButtonUp(0)) return;
  bool click = pressed_ && under(in.mousePosition());
  pressed_ = false;
  if (!click) return;
  if (clickSfx) playSfxOn(gameObject(), clickSfx);
  startSequence(ButtonPulse::pulse(Ref<GameObject>(&gameObject()), kPulseSpeed, canTap_), "pulse");
  onClick.invoke("EventButton on \"" + gameObject().name() + "\"", engine().log());
}

}  // namespace fletch
