// Audio that follows scaled game time and needs no device: a voice plays from play() until its
// clip's length of game time has passed (a looping one until it is stopped), and stands still
// while the time scale is 0. Tests and fast headless runs use it so that "is playing" is
// deterministic; the mixer falls back on it when there is no sound device.
#pragma once

#include "platform/audio/AudioBackend.h"

namespace fletch {

class GameTime;

class GameClockBackend : public AudioBackend {
 public:
  explicit GameClockBackend(const GameTime& time) : time_(time) {}
  void play(AudioVoice& voice, const AudioClipRef& clip, const VoiceSettings& settings) override;
  bool isPlaying(const AudioVoice& voice) const override;
  void stop(AudioVoice& voice) override;
  void setVoiceVolume(AudioVoice&, float) override {}
  void setMasterVolume(float) override {}
  bool audible() const override { return false; }

 private:
  const GameTime& time_;
};

}  // namespace fletch
