#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClockBackend.h"
#include "platform/audio/MixerBackend.h"
#include "platform/core/AssetStore.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/Log.h"

namespace fletch {

AudioSystem::AudioSystem(GameTime& time, Log& log, bool followGameTime)
    : time_(time), followGameTime_(followGameTime) {
  if (followGameTime_)
    backend_ = std::make_unique<GameClockBackend>(time_);
  else
    backend_ = std::make_unique<MixerBackend>(
        time_, [&log](const std::string& text) { log.warning(text); });
}

AudioSystem::~AudioSystem() {
  stopLingering();
  // Sources normally leave with their scene first; any left must not reach a dead system.
  for (AudioSource* s : sources_) s->systemGone();
}

void AudioSystem::setVolume(float v) {
  volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  backend_->setMasterVolume(outputVolume());
}

void AudioSystem::setMuted(bool on) {
  muted_ = on;
  backend_->setMasterVolume(outputVolume());
}

// The game-time backend reads the clock when asked and SDL_mixer mixes on its own thread; the
// sounds of removed sources that have ended need letting go, and the music bed needs telling
// whether to duck.
void AudioSystem::update() {
  std::erase_if(lingering_, [this](const std::unique_ptr<AudioVoice>& v) {
    if (backend_->isPlaying(*v)) return false;
    backend_->stop(*v);
    return true;
  });
  // Only a device has a bed to duck; headless runs skip the walk over the sources.
  if (backend_->audible()) backend_->setEffectsSounding(effectsSounding());
}

bool AudioSystem::effectsSounding() const {
  auto effect = [this](const AudioVoice& v) { return !v.music && backend_->isPlaying(v); };
  return std::any_of(sources_.begin(), sources_.end(),
                     [&](const AudioSource* s) { return effect(s->voice_); }) ||
         std::any_of(lingering_.begin(), lingering_.end(),
                     [&](const std::unique_ptr<AudioVoice>& v) { return effect(*v); });
}

int AudioSystem::playingCount() const {
  return int(std::count_if(sources_.begin(), sources_.end(),
                           [](const AudioSource* s) { return s->isPlaying(); }));
}

int AudioSystem::lingeringCount() const {
  return int(std::count_if(lingering_.begin(), lingering_.end(),
                           [this](const auto& v) { return backend_->isPlaying(*v); }));
}

void AudioSystem::stopLingering() {
  for (auto& v : lingering_) backend_->stop(*v);
  lingering_.clear();
}

AudioClipRef AudioSystem::clip(const std::string& path, AssetStore& assets) {
  return {assets.decoded<AudioClip>(path, [&assets](const std::string& p) {
    std::optional<std::string> bytes;
    try {
      bytes = assets.readText(p);
    } catch (const std::exception& e) {
      throw FieldError(std::string("sound: ") + e.what());
    }
    if (!bytes) throw FieldError("no sound file " + shortQuote(p));
    return AudioClip::fromWav(p, std::move(*bytes));
  })};
}

void AudioSystem::attach(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void AudioSystem::detach(AudioSource& source) {
  // An explosion that removes itself after its last tile, or a bird after its hit, must not
  // cut its own sound short; a loop would never end, so it stops with its object.
  if (backend_->isPlaying(source.voice_) && !source.voice_.loop) {
    auto kept = std::make_unique<AudioVoice>();
    backend_->handOver(source.voice_, *kept);
    lingering_.push_back(std::move(kept));
  } else {
    backend_->stop(source.voice_);
  }
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

}  // namespace fletch
