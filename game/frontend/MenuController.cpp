#include "game/frontend/MenuController.h"

#include "game/match/ButtonPulse.h"
#include "game/match/ChosenDuel.h"
#include "game/match/GameModeController.h"
#include "game/match/SoundSwitch.h"
#include "game/match/TimeDefaults.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(MenuController);

void MenuController::declareFields(Fields& f) {
  f.add("tapSfx", tapSfx);
  f.add("coinLabel", coinLabel, Fields::Required);
  f.add("title", title);
  f.add("notice", notice);
  f.add("noticeText", noticeText);
}

void MenuController::awake() {
  Engine& e = engine();
  TimeDefaults::apply(e.time());
  SoundSwitch::applyStored();
  coinLabel->need<TextLabel>().setText(std::to_string(e.prefs().getInt(keys::PlayerCoins, 0)));
  // Shown once, on the visit it was left for.
  bool noticed = notice && noticeText && !ChosenDuel::menuNotice.empty();
  if (notice) notice->setActive(noticed);
  if (noticed) noticeText->need<TextLabel>().setText(ChosenDuel::menuNotice);
  if (title) title->setActive(!noticed);
  ChosenDuel::menuNotice.clear();
}

void MenuController::update() {
  // Presses are followed in every frame, so one that began during a pulse is known.
  tapped_ = buttonPress_.released(engine().input(), ray, hitInfo);
  if (canTap) startSequence(tapManager(), "tapManager");
}

Sequence MenuController::tapManager() {
  if (!tapped_) co_return;
  const std::string& name = hitInfo.gameObject->name();
  if (name == names::ButtonArmoury) {
    if (modeChosen_) co_return;
    modeChosen_ = true;
    playSfx(tapSfx);
    startSequence(animateButton(hitInfo.gameObject), "animateButton");
    // Long enough to see the pulse; the armoury is no match to get ready for.
    co_await waitSeconds(0.3f);
    engine().loadScene(scenes::Armoury);
    co_return;
  }
  bool daily = name == names::ButtonDaily;
  GameMode mode = name == names::Button01 || daily ? GameMode::duel
                  : name == names::Button02        ? GameMode::birdHunt
                  : name == names::Button03        ? GameMode::friends
                                                   : GameMode::none;
  if (mode == GameMode::none) co_return;
  // One choice per visit: a second press during the wait would store the other mode under
  // the scene the first press opens.
  if (modeChosen_) co_return;
  modeChosen_ = true;
  gameMode = mode;
  GameModeController::storeMode(gameMode);
  if (daily) {
    ChosenDuel::chooseDaily();
  } else {
    ChosenDuel::chooseComputer();
  }
  playSfx(tapSfx);
  startSequence(animateButton(hitInfo.gameObject), "animateButton");
  co_await waitSeconds(1.0f);
  engine().loadScene(mode == GameMode::birdHunt ? scenes::BirdHunt : scenes::Game);
}

Sequence MenuController::animateButton(Ref<GameObject> _btn) {
  return ButtonPulse::pulse(_btn, buttonAnimationSpeed, canTap);
}

void MenuController::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

}  // namespace fletch
