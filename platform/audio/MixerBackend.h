// Real sound through SDL_mixer. The device opens at the first play; with no device (or the
// dummy driver failing) it warns once and plays silently, timing voices by game time instead.
// A channel is taken per play and "is playing" asks the mixer about the voice's channel. Every
// channel feeds one MixBus: voices enter it turned down, music voices are ducked on their
// channel, and the bus limits the sum after the mixer has added it up.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/GameClockBackend.h"
#include "platform/audio/MixBus.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class MixerBackend : public AudioBackend {
 public:
  using Warn = std::function<void(const std::string&)>;
  // Gives SDL_mixer's functions, or null with the reason set (tests give a missing library).
  using LoadMixer = const MixerFunctions* (*)(std::string* error);
  // `warn` receives the one line said when sound cannot be had; `load` is called at the first
  // play.
  MixerBackend(const GameTime& time, Warn warn, LoadMixer load = &SdlLibraries::mixer);
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  void play(AudioVoice& voice, const AudioClipRef& clip, const VoiceSettings& settings) override;
  bool isPlaying(const AudioVoice& voice) const override;
  void stop(AudioVoice& voice) override;
  void handOver(AudioVoice& from, AudioVoice& to) override;
  void setVoiceVolume(AudioVoice& voice, float volume) override;
  void setMasterVolume(float volume) override;
  void setEffectsSounding(bool on) override;
  bool audible() const override { return state_ == State::Open; }

 private:
  enum class State { Closed, Open, Silent };
  // Opens the device if not tried yet; false means silence from here on.
  bool open();
  // The clip converted to the device's format, made once; null when the mixer cannot take it.
  Mix_Chunk* chunkFor(const AudioClipRef& clip);
  bool ownsChannel(const AudioVoice& voice) const;
  // SDL_mixer's callbacks, on its thread: a music channel's duck, and the end of the mix.
  static void duckEffect(int channel, void* samples, int bytes, void* backend);
  static void postMix(void* backend, Uint8* stream, int bytes);

  struct Chunk {
    std::shared_ptr<const AudioClip> clip;  // keeps the key alive
    ChunkHandle chunk;
  };

  GameClockBackend fallback_;
  Warn warn_;
  LoadMixer load_;
  State state_ = State::Closed;
  const MixerFunctions* mix_ = nullptr;  // SDL_mixer, once open() has loaded it
  // SDL's audio subsystem was started by this backend and is ours to quit.
  bool holdsAudio_ = false;
  float master_ = 1;
  bool warnedChannels_ = false;
  std::vector<const AudioVoice*> owners_;  // by channel: the voice that last started it
  std::map<const AudioClip*, Chunk> chunks_;
  std::unique_ptr<MixBus> bus_;  // made when the device opens, for its rate and channels

  // SDL_mixer's channels are process-wide: one engine at a time may own them.
  static inline MixerBackend* deviceOwner_ = nullptr;
};

}  // namespace fletch
