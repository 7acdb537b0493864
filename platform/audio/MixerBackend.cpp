#include "platform/audio/MixerBackend.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/JsonErrors.h"
#include "platform/sdl/SdlLibraries.h"

namespace fletch {

namespace {
constexpr int kFirstChannels = 16;
// Far more than the game ever plays at once; past it a play is timed but silent.
constexpr int kMaxChannels = 256;

int mixLevel(float volume) {
  float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  return int(std::lround(v * MIX_MAX_VOLUME));
}
}  // namespace

MixerBackend::MixerBackend(const GameTime& time, Warn warn, LoadMixer load)
    : fallback_(time), warn_(std::move(warn)), load_(load) {}

MixerBackend::~MixerBackend() {
  if (state_ == State::Open) {
    // Channels must stop before their chunks go, and chunks before the device closes; the
    // bus goes last, once nothing can call it.
    mix_->Mix_SetPostMix(nullptr, nullptr);
    mix_->Mix_HaltChannel(-1);
    chunks_.clear();
    mix_->Mix_CloseAudio();
  }
  // Quitting waits for SDL's device-watching thread to wake (up to about 0.1 s): it is done
  // here, once the engine goes, never in a frame.
  if (holdsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  bus_.reset();
  if (deviceOwner_ == this) deviceOwner_ = nullptr;
}

bool MixerBackend::open() {
  if (state_ != State::Closed) return state_ == State::Open;
  state_ = State::Silent;
  if (deviceOwner_) {
    warn_("audio: another engine holds the sound device; this one plays silently");
    return false;
  }
  // The mixer library is loaded at the first sound; without it the game plays on silently, as
  // it does without a sound device.
  std::string why;
  mix_ = load_(&why);
  if (!mix_) {
    warn_("audio: no sound mixer (" + why + "); playing silently");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warn_(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  holdsAudio_ = true;
  // 1024 frames at 44.1 kHz keep the delay near 23 ms, short enough for a bow release.
  if (mix_->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // The subsystem stays up until the engine goes (see the destructor): letting it go now
    // would hold up the frame that asked for the first sound.
    warn_(std::string("audio: cannot open the sound device (") + Mix_GetError() +
          "); playing silently");
    return false;
  }
  owners_.assign(size_t(mix_->Mix_AllocateChannels(kFirstChannels)), nullptr);
  // The device may have granted another rate or channel count; SDL_mixer keeps the format
  // it was asked for, and the bus reads 16-bit samples only.
  int rate = 44100, channels = 2;
  Uint16 format = 0;
  mix_->Mix_QuerySpec(&rate, &format, &channels);
  if (format == AUDIO_S16SYS) {
    bus_ = std::make_unique<MixBus>(rate, channels, kMaxChannels);
    mix_->Mix_SetPostMix(&MixerBackend::postMix, this);
  } else {
    warn_("audio: the device mixes in an unexpected format; sound plays without its limiter");
  }
  mix_->Mix_MasterVolume(mixLevel(master_));
  deviceOwner_ = this;
  state_ = State::Open;
  return true;
}

Mix_Chunk* MixerBackend::chunkFor(const AudioClipRef& clip) {
  auto it = chunks_.find(clip.clip.get());
  if (it != chunks_.end()) return it->second.chunk.get();
  const std::string& bytes = clip.clip->bytes();
  ChunkHandle chunk(mix_->Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1));
  if (!chunk)
    warn_("audio: the mixer cannot play " + shortQuote(clip.path()) + " (" + Mix_GetError() +
          "); it stays silent");
  // The mixer converts a clip to the device's format in a buffer sized for its worst case
  // (the menu's tune: 4.4 MB for 1.1 MB of sound) and keeps all of it: give the rest back.
  if (chunk && chunk->allocated && chunk->alen > 0)
    if (void* tight = SDL_realloc(chunk->abuf, chunk->alen))
      chunk->abuf = static_cast<Uint8*>(tight);
  // A failure is remembered too, so that it is said once.
  Mix_Chunk* raw = chunk.get();
  chunks_[clip.clip.get()] = Chunk{clip.clip, std::move(chunk)};
  return raw;
}

bool MixerBackend::ownsChannel(const AudioVoice& voice) const {
  return voice.channel >= 0 && size_t(voice.channel) < owners_.size() &&
         owners_[size_t(voice.channel)] == &voice;
}

void MixerBackend::play(AudioVoice& voice, const AudioClipRef& clip,
                        const VoiceSettings& settings) {
  stop(voice);
  // Timed like the game-time backend in every case, so that a silent play still ends.
  fallback_.play(voice, clip, settings);
  if (!open()) return;
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return;
  const int loops = settings.loop ? -1 : 0;
  int channel = mix_->Mix_PlayChannel(-1, chunk, loops);
  while (channel < 0 && int(owners_.size()) < kMaxChannels) {
    owners_.resize(size_t(mix_->Mix_AllocateChannels(int(owners_.size()) * 2)), nullptr);
    channel = mix_->Mix_PlayChannel(-1, chunk, loops);
  }
  if (channel < 0) {
    if (!warnedChannels_)
      warn_("audio: all " + std::to_string(owners_.size()) + " channels busy; a sound was dropped");
    warnedChannels_ = true;
    return;
  }
  mix_->Mix_Volume(channel, mixLevel(settings.volume * MixBus::kEntry));
  // The mixer drops a channel's effects when its sound ends, so each music play registers
  // its duck afresh.
  if (bus_ && settings.music) {
    bus_->startMusic(channel);
    mix_->Mix_RegisterEffect(channel, &MixerBackend::duckEffect, nullptr, this);
  } else if (bus_) {
    // The bed ducks from the effect's first buffer; the frame's update lets it back up.
    bus_->setEffectsSounding(true);
  }
  owners_[size_t(channel)] = &voice;
  voice.channel = channel;
}

bool MixerBackend::isPlaying(const AudioVoice& voice) const {
  if (!voice.active) return false;
  if (voice.channel < 0) return fallback_.isPlaying(voice);
  // Another voice may have taken the channel since this one's sound ended.
  return ownsChannel(voice) && mix_->Mix_Playing(voice.channel) != 0;
}

void MixerBackend::stop(AudioVoice& voice) {
  if (ownsChannel(voice)) {
    mix_->Mix_HaltChannel(voice.channel);
    owners_[size_t(voice.channel)] = nullptr;
  }
  voice.channel = -1;
  fallback_.stop(voice);
}

void MixerBackend::handOver(AudioVoice& from, AudioVoice& to) {
  bool owned = ownsChannel(from);
  AudioBackend::handOver(from, to);
  if (owned) owners_[size_t(to.channel)] = &to;
}

void MixerBackend::setVoiceVolume(AudioVoice& voice, float volume) {
  if (ownsChannel(voice)) mix_->Mix_Volume(voice.channel, mixLevel(volume * MixBus::kEntry));
}

void MixerBackend::setEffectsSounding(bool on) {
  if (bus_) bus_->setEffectsSounding(on);
}

// Registered only on a 16-bit device (see open()), so the buffers are 16-bit samples.
void MixerBackend::duckEffect(int channel, void* samples, int bytes, void* backend) {
  static_cast<MixerBackend*>(backend)->bus_->duck(channel, static_cast<int16_t*>(samples),
                                                  size_t(bytes) / sizeof(int16_t));
}

void MixerBackend::postMix(void* backend, Uint8* stream, int bytes) {
  static_cast<MixerBackend*>(backend)->bus_->finish(reinterpret_cast<int16_t*>(stream),
                                                    size_t(bytes) / sizeof(int16_t));
}

void MixerBackend::setMasterVolume(float volume) {
  master_ = volume;
  if (state_ == State::Open) mix_->Mix_MasterVolume(mixLevel(volume));
}

}  // namespace fletch
