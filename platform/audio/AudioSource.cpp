#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Operations.h"
#include "platform/core/Scene.h"
#include "platform/core/Systems.h"

namespace fletch {

FLETCH_REGISTER(AudioSource);

void AudioSource::declareFields(Fields& fields) {
  fields.add("clip", clip_);
  fields.add("volume", volume_);
  fields.add("playOnAwake", playOnAwake_);
  fields.add("loop", loop_);
  fields.add("music", music_);
}

void AudioSource::declareOperations(Operations& ops) {
  ops.add("play", [this] { play(); });
  ops.add("stop", [this] { stop(); });
}

void AudioSource::setVolume(float v) {
  volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (system_) system_->backend().setVoiceVolume(voice_, volume_);
}

bool AudioSource::isPlaying() const {
  return system_ && system_->backend().isPlaying(voice_);
}

void AudioSource::play() {
  if (!system_)
    throw ScriptError("AudioSource.play: the source is on no object of a running scene");
  if (!clip_ || !enabled() || !gameObject().activeInHierarchy()) return;
  if (isPlaying()) return;
  // A scene file may say more than 1; the field reader does not clamp.
  float level = volume_ < 0 ? 0 : (volume_ > 1 ? 1 : volume_);
  system_->backend().play(voice_, clip_, VoiceSettings{level, loop_, music_});
}

void AudioSource::stop() {
  if (system_) system_->backend().stop(voice_);
}

void AudioSource::awake() {
  // This goes through the same checks as any play(), so a disabled source stays silent here.
  if (playOnAwake_) play();
}

void AudioSource::attached() {
  system_ = &gameObject().scene().systems().audio;
  system_->attach(*this);
}

void AudioSource::detached() {
  if (!system_) return;
  system_->detach(*this);
  system_ = nullptr;
}

void AudioSource::enabledChanged() {
  // Enabling the source again does not resume the sound; that takes another play().
  if (!enabled()) stop();
}

}  // namespace fletch
