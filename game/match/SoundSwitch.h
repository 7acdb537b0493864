// The sound on/off switch of the pause screen, drawn as a switch whose knob moves to the side it
// is set to, and kept in the store under keys::SoundMuted. It
// mutes beneath the global volume, which the pause itself sets to 0 and back to 1, so a
// resume never turns the sound on against the player's choice.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/render/Texture.h"

namespace fletch {

class SoundSwitch : public Behaviour {
  FLETCH_COMPONENT(SoundSwitch)
 public:
  // Fields: "label" (optional object with a text label showing the state), "onText",
  // "offText"; "switchPicture" (optional object with a sprite that shows the switch's
  // position), "onPicture", "offPicture".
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
  Ref<GameObject> switchPicture;
  Texture onPicture;   // the knob at the "on" end
  Texture offPicture;  // the knob at the "off" end

 private:
  void showState();
};

}  // namespace fletch
