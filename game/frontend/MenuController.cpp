#include "game/frontend/MenuController.h"

#include "game/match/ButtonPulse.h"
#include "game/match/ScreenTap.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Maths.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(MenuController);

void MenuController::declareFields(Fields& f) {
  f.add("tapSfx", tapSfx);
  f.add("coinLabel", coinLabel, Fields::Required);
}

void MenuController::awake() {
  Engine& e = engine();
  e.time().setTimeScale(1);
  e.time().setFixedDeltaTime(0.002f);
  coinLabel->need<TextLabel>().setText(std::to_string(e.prefs().getInt("PlayerCoins", 0)));
}

void MenuController::update() {
  if (canTap) startSequence(tapManager(), "tapManager");
}

Sequence MenuController::tapManager() {
  glm::vec2 point;
  if (!ScreenTap::tapPoint(engine().input(), point)) co_return;
  if (!ScreenTap::castFromMainCamera(point, ray, hitInfo)) co_return;
  const std::string& name = hitInfo.gameObject->name();
  int mode = name == "Button-01" ? 1 : name == "Button-02" ? 2 : 0;
  if (mode == 0) co_return;
  gameMode = mode;
  engine().prefs().setInt("GAMEMODE", gameMode);
  playSfx(tapSfx);
  startSequence(animateButton(hitInfo.gameObject), "animateButton");
  co_await waitSeconds(1.0f);
  engine().loadScene(mode == 1 ? "Game" : "BirdHunt");
}

Sequence MenuController::animateButton(Ref<GameObject> _btn) {
  return ButtonPulse::pulse(_btn, buttonAnimationSpeed, canTap);
}

void MenuController::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

}  // namespace fletch
