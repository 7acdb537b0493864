// What plays sound for the audio system: one voice per source, started, asked and stopped.
// Two kinds: GameClockBackend (follows game time, no device) and MixerBackend (SDL_mixer).
#pragma once

#include "platform/audio/AudioClip.h"

namespace fletch {

// How a source asks for its clip to be played.
struct VoiceSettings {
  float volume = 1;    // the source's own level, 0 to 1
  bool loop = false;   // plays again from the start until stopped
  bool music = false;  // the music bed: ducked while effects sound
};

// The playback state a source keeps for its backend.
struct AudioVoice {
  AudioClipRef clip;      // what is (or was last) playing
  double startClock = 0;  // scaled game clock at play(), seconds
  int channel = -1;       // mixer channel, -1 for none
  bool active = false;    // play() was called and stop() was not
  bool loop = false;      // as played
  bool music = false;     // as played
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip` on `voice` as `settings` say.
  virtual void play(AudioVoice& voice, const AudioClipRef& clip, const VoiceSettings& settings) = 0;
  // Whether the voice's sound is still going.
  virtual bool isPlaying(const AudioVoice& voice) const = 0;
  // Silences the voice at once.
  virtual void stop(AudioVoice& voice) = 0;
  // Moves what `from` is playing to `to` (a voice that lives on elsewhere); `from` is left
  // silent without stopping the sound.
  virtual void handOver(AudioVoice& from, AudioVoice& to) {
    to = from;
    from.active = false;
    from.channel = -1;
  }
  // The source's own level changed while it may be playing (0 to 1).
  virtual void setVoiceVolume(AudioVoice& voice, float volume) = 0;
  // The global level, 0 (silent) to 1.
  virtual void setMasterVolume(float volume) = 0;
  // Whether any effect sounds now: the music ducks under them (called once a frame).
  virtual void setEffectsSounding(bool) {}
  // Whether sound actually reaches a device.
  virtual bool audible() const = 0;
};

}  // namespace fletch
