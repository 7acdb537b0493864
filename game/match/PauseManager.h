// Pausing a match: by P (on press), Escape (on release) or the pause screen's buttons. A pause
// stops game time, silences the audio, hides the display camera, shows the pause screen and
// blocks aiming; the pause screen can also restart the match or leave for the menu.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class PauseManager : public Behaviour {
  FLETCH_COMPONENT(PauseManager)
 public:
  enum class Status { PLAY = 0, PAUSE = 1 };

  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  static inline bool isGamePaused = false;
  // False from a pause until 0.25 s of game time after the resume: the player may aim only
  // while it is true.
  static inline bool enableInput = false;
  float savedTimeScale = 0;
  Ref<GameObject> pausePlane;
  Ref<GameObject> uiCam;
  Status currentStatus = Status::PLAY;

 private:
  void touchManager();
  void PauseGame();
  void UnPauseGame();
  void toggle();
  Sequence reactiveInput();
  void showInterstitial();
  void setUiCameraEnabled(bool on);
};

}  // namespace fletch
