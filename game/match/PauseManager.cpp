#include "game/match/PauseManager.h"

#include "game/adverts/InterstitialAdCls.h"
#include "game/match/GameNames.h"
#include "game/match/ScreenTap.h"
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
}

void PauseManager::awake() {
  isGamePaused = false;
  enableInput = true;
  TimeDefaults::apply(engine().time());
  if (pausePlane) pausePlane->setActive(false);
}

void PauseManager::update() {
  Engine& e = engine();
  touchManager();
  const Input& in = e.input();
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
  if (!e.input().getMouseButtonDown(0)) return;
  Ray ray;
  RaycastHit hit;
  if (!ScreenTap::castFromMainCamera(e.input().mousePosition(), ray, hit)) return;
  const std::string& name = hit.gameObject->name();
  if (name == names::PauseBtn || name == names::ResumeBtn) {
    toggle();
  } else if (name == names::RestartBtn) {
    showInterstitial();
    UnPauseGame();
    e.loadScene(e.scene().name());
  } else if (name == names::MenuBtn) {
    showInterstitial();
    UnPauseGame();
    e.loadScene(scenes::Menu);
  }
}

void PauseManager::showInterstitial() {
  if (auto* ad = InterstitialAdCls::Instance.get()) ad->ShowInterstitiallyAd();
}

void PauseManager::setUiCameraEnabled(bool on) {
  uiCam->need<Camera>().setEnabled(on);
}

void PauseManager::PauseGame() {
  Engine& e = engine();
  e.log().info("Game is Paused...");
  enableInput = false;
  showInterstitial();
  isGamePaused = true;
  setUiCameraEnabled(false);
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
  if (currentStatus == Status::PAUSE) {
    UnPauseGame();
  } else {
    PauseGame();
  }
}

Sequence PauseManager::reactiveInput() {
  co_await waitSeconds(0.25f);
  enableInput = true;
}

}  // namespace fletch
