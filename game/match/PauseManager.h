// Pausing a match: by P (on press), Escape (on release), the pause screen's buttons (pressed
// and let go on the button), or by itself when the app loses the focus or goes to the
// background. A pause stops game time, silences the audio, hides the display camera, shows
// the pause screen and blocks aiming; the pause screen can also restart the match, leave for
// the menu, or switch the sound off and on.
#pragma once

#include "game/match/ButtonPress.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class Input;

class PauseManager : public Behaviour {
  FLETCH_COMPONENT(PauseManager)
 public:
  enum class Status { PLAY = 0, PAUSE = 1 };

  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;
  // Losing the focus or going to the background pauses the match (with no advert: nobody
  // would see it); only the player resumes it.
  void onApplicationFocus(bool hasFocus) override;
  void onApplicationPause(bool paused) override;

  // Whether the press that begins this frame lands on one of the pause screen's buttons. Such
  // a press is the pause's from its start to its release: the aiming leaves it alone, whatever
  // order the steps of the frame run in.
  static bool takesPress(const Input& input);
  // Whether a press at a screen point (pixels from the bottom-left corner) lands on one.
  static bool isPauseButtonAt(glm::vec2 screen);

  static inline bool isGamePaused = false;
  // False from a pause until 0.25 s of game time after the resume: the player may aim only
  // while it is true.
  static inline bool enableInput = false;
  float savedTimeScale = 0;
  Ref<GameObject> pausePlane;
  Ref<GameObject> uiCam;
  // Optional: the pause button, hidden once the match is over (the results have their own
  // buttons, and a pause over them would hide them).
  Ref<GameObject> pauseButton;
  Status currentStatus = Status::PLAY;

 private:
  void touchManager();
  // `askForAdvert` is false for the pause the app itself makes when it loses the player.
  void PauseGame(bool askForAdvert = true);
  void autoPause();
  // Once the match is over there is nothing to pause: the results stay up.
  static bool matchOver();
  void UnPauseGame();
  void toggle();
  Sequence reactiveInput();
  ButtonPress buttonPress_;
  void showInterstitial();
  void setUiCameraEnabled(bool on);
};

}  // namespace fletch
