// The main menu: shows the stored coins and turns a tap on one of its mode buttons into the
// stored game mode and, a second later, the scene of that mode (DAILY is the duel against the
// day's rival); its ARMOURY button opens the armoury, where the coins buy weapons. A message
// left for it (a challenge link that could not be read) shows in the title's place.
#pragma once

#include "game/match/ButtonPress.h"
#include "game/match/GameNames.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class MenuController : public Behaviour {
  FLETCH_COMPONENT(MenuController)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  // The mode of the last button tapped in this run.
  static inline GameMode gameMode = GameMode::duel;
  bool canTap = true;
  AudioClipRef tapSfx;
  Ref<GameObject> coinLabel;
  Ref<GameObject> title;       // hidden while a notice shows
  Ref<GameObject> notice;      // the notice, shown only while there is one
  Ref<GameObject> noticeText;  // its TextLabel
  RaycastHit hitInfo;
  Ray ray;

 private:
  // This frame's tap on a button, pressed and let go on it (null for none).
  ButtonPress buttonPress_;
  Ref<GameObject> tapped_;
  Sequence tapManager();
  Sequence animateButton(Ref<GameObject> _btn);
  void playSfx(const AudioClipRef& _clip);

  const float buttonAnimationSpeed = 12;
  // A mode button (or ARMOURY) was pressed in this visit of the menu; later presses are not
  // taken.
  bool modeChosen_ = false;
};

}  // namespace fletch
