#include "game/match/PauseManager.h"

#include "game/adverts/InterstitialAdCls.h"
#include "game/match/GameController.h"
#include "game/match/GameNames.h"
#include "game/match/ScreenTap.h"
#include "game/match/SoundSwitch.h"
#include "game/match/TimeDefaults.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace fletch {

FLETCH_REGISTER(PauseManager);

void PauseManager::declareFields(Fields& f) {
  f.add("pausePlane", pausePlane);
  f.add("uiCam", uiCam, Fields::Required);
  f.add("pauseButton", pauseButton);
}

void PauseManager::awake() {
  // These flags are static and outlive a scene, so each new scene has to reset them.
  isGamePaused = false;
  enableInput = true;
  TimeDefaults::apply(engine().time());
  SoundSwitch::applyStored();
  if (pausePlane) pausePlane->setActive(false);
}

bool PauseManager::takesPress(const Input& input) {
  return input.getMouseButtonDown(0) && isPauseButtonAt(input.mousePosition());
}

bool PauseManager::isPauseButtonAt(glm::vec2 screen) {
  Ray ray;
  RaycastHit hit;
  if (!ScreenTap::castFromMainCamera(screen, ray, hit) || !hit.gameObject) return false;
  const std::string& name = hit.gameObject->name();
  for (const char* button :
       {names::PauseBtn, names::ResumeBtn, names::RestartBtn, names::MenuBtn, names::SoundBtn})
    if (name == button) return true;
  return false;
}

bool PauseManager::matchOver() {
  return GameController::gameIsFinished;
}

void PauseManager::update() {
  Engine& e = engine();
  if (pauseButton && matchOver() && pauseButton->activeSelf()) pauseButton->setActive(false);
  touchManager();
  Input& in = e.input();
  // Back pauses and resumes a match, as Escape does.
  in.claimBack();
  if (in.getKeyDown(Key::P) || in.getKeyUp(Key::Escape)) toggle();
  if (in.getKeyDown(Key::R)) {
    // A reload from the pause screen resumes first: nothing in the new scene would turn the
    // sound back on.
    if (currentStatus == Status::PAUSE) UnPauseGame();
    e.loadScene(e.scene().name());
  }
}

void PauseManager::touchManager() {
  Engine& e = engine();
  Ray ray;
  RaycastHit hit;
  GameObject* button = buttonPress_.released(e.input(), ray, hit);
  if (!button) return;
  const std::string& name = button->name();
  if (name == names::PauseBtn || name == names::ResumeBtn) {
    toggle();
  } else if (name == names::RestartBtn) {
    showInterstitial();
    // Resuming before the load sets the volume back to 1 and clears isGamePaused, so neither
    // carries over into the next scene.
    UnPauseGame();
    e.loadScene(e.scene().name());
  } else if (name == names::MenuBtn) {
    showInterstitial();
    UnPauseGame();
    e.loadScene(scenes::Menu);
  } else if (name == names::SoundBtn) {
    if (auto* sound = button->getComponent<SoundSwitch>()) sound->toggle();
  }
}

void PauseManager::onApplicationFocus(bool hasFocus) {
  if (!hasFocus) autoPause();
}

void PauseManager::onApplicationPause(bool paused) {
  if (paused) autoPause();
}

void PauseManager::autoPause() {
  // The status check matters because losing the focus and going to the background can both be
  // reported for one interruption; the second call then does nothing.
  if (currentStatus == Status::PLAY && !matchOver()) PauseGame(false);
}

void PauseManager::showInterstitial() {
  if (auto* ad = InterstitialAdCls::Instance.get()) ad->ShowInterstitiallyAd();
}

void PauseManager::setUiCameraEnabled(bool on) {
  uiCam->need<Camera>().setEnabled(on);
}

void PauseManager::PauseGame(bool askForAdvert) {
  Engine& e = engine();
  e.log().info("Game is Paused...");
  enableInput = false;
  if (askForAdvert) showInterstitial();
  isGamePaused = true;
  setUiCameraEnabled(false);
  // Must be read before the scale is set to 0. A second PauseGame() during a pause would save 0
  // here, and the resume would leave the game frozen; the callers' status checks prevent that.
  savedTimeScale = e.time().timeScale();
  e.time().setTimeScale(0);
  e.audio().setVolume(0);
  if (pausePlane) pausePlane->setActive(true);
  currentStatus = Status::PAUSE;
}

void PauseManager::UnPauseGame() {
  Engine& e = engine();
  e.log().info("Unpause");
  isGamePaused = false;
  setUiCameraEnabled(true);
  startSequence(reactiveInput(), "reactiveInput");
  e.time().setTimeScale(savedTimeScale);
  e.audio().setVolume(1);
  if (pausePlane) pausePlane->setActive(false);
  currentStatus = Status::PLAY;
}

void PauseManager::toggle() {
  // Only pausing is barred once the match is over; a pause already in force can still be lifted.
  if (currentStatus == Status::PAUSE) {
    UnPauseGame();
  } else if (!matchOver()) {
    PauseGame();
  }
}

Sequence PauseManager::reactiveInput() {
  // Waits in game time, which runs again once UnPauseGame() has restored the scale, so the press
  // that resumed the match does not also start an aim.
  co_await waitSeconds(0.25f);
  enableInput = true;
}

}  // namespace fletch
