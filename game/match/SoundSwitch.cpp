#include "game/match/SoundSwitch.h"

#include "game/match/GameNames.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(SoundSwitch);

void SoundSwitch::declareFields(Fields& f) {
  f.add("label", label);
  f.add("onText", onText);
  f.add("offText", offText);
  f.add("switchPicture", switchPicture);
  f.add("onPicture", onPicture);
  f.add("offPicture", offPicture);
}

bool SoundSwitch::storedMuted() {
  // With nothing stored yet the default 0 means sound on.
  return engine().prefs().getInt(keys::SoundMuted, 0) != 0;
}

void SoundSwitch::applyStored() {
  engine().audio().setMuted(storedMuted());
}

void SoundSwitch::awake() {
  applyStored();
  showState();
}

void SoundSwitch::toggle() {
  Engine& e = engine();
  // Flips the live audio state, which awake() has already set from the store.
  bool muted = !e.audio().muted();
  e.prefs().setInt(keys::SoundMuted, muted ? 1 : 0);
  e.audio().setMuted(muted);
  e.log().info(muted ? "Sound off" : "Sound on");
  showState();
}

void SoundSwitch::showState() {
  bool muted = engine().audio().muted();
  if (label) label->need<TextLabel>().setText(muted ? offText : onText);
  if (switchPicture)
    switchPicture->need<SpriteRenderer>().material().setMainTexture(muted ? offPicture : onPicture);
}

}  // namespace fletch
