// The sound on/off switch of the pause screen, kept in the store under keys::SoundMuted. It
// mutes beneath the global volume, which the pause itself sets to 0 and back to 1, so a
// resume never turns the sound on against the player's choice.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class SoundSwitch : public Behaviour {
  FLETCH_COMPONENT(SoundSwitch)
 public:
  // Fields: "label" (optional object with a text label showing the state), "onText",
  // "offText".
  void declareFields(Fields& f) override;
  void awake() override;

  // Flips the switch, stores it and updates the label.
  void toggle();
  // Applies the stored choice to the audio (every scene that plays sound calls it once).
  static void applyStored();
  // The stored choice: true when the player switched the sound off.
  static bool storedMuted();

  Ref<GameObject> label;
  std::string onText = "SOUND: ON";
  std::string offText = "SOUND: OFF";

 private:
  void showState();
};

}  // namespace fletch
