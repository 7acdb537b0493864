#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClockBackend.h"
#include "platform/audio/MixerBackend.h"
#include "platform/core/AssetStore.h"
#include "platform/engine/Engine.h"

namespace fletch {

namespace {
void warnLine(const std::string& text) {
  if (Engine::exists())
    Engine::current().log().warning(text);
  else
    std::fprintf(stderr, "warning: %s\n", text.c_str());
}
}  // namespace

AudioSystem::AudioSystem(GameTime& time, bool followGameTime)
    : time_(time), followGameTime_(followGameTime) {
  if (followGameTime_)
    backend_ = std::make_unique<GameClockBackend>(time_);
  else
    backend_ = std::make_unique<MixerBackend>(time_, warnLine);
}

AudioSystem::~AudioSystem() {
  // Sources normally leave with their scene first; any left must not reach a dead system.
  for (AudioSource* s : sources_) s->systemGone();
}

void AudioSystem::setVolume(float v) {
  volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  backend_->setMasterVolume(volume_);
}

// Nothing to do per frame: the game-time backend reads the clock when asked, and SDL_mixer
// mixes on its own thread.
void AudioSystem::update() {}

int AudioSystem::playingCount() const {
  return int(std::count_if(sources_.begin(), sources_.end(),
                           [](const AudioSource* s) { return s->isPlaying(); }));
}

AudioClipRef AudioSystem::clip(const std::string& path, AssetStore& assets) {
  return {assets.decoded<AudioClip>(path, [&assets](const std::string& p) {
    std::optional<std::string> bytes;
    try {
      bytes = assets.readText(p);
    } catch (const std::exception& e) {
      throw FieldError(std::string("sound: ") + e.what());
    }
    if (!bytes) throw FieldError("no sound file \"" + p + "\"");
    return AudioClip::fromWav(p, std::move(*bytes));
  })};
}

AudioClipRef AudioSystem::clip(const std::string& path) {
  return clip(path, Engine::current().assets());
}

void AudioSystem::attach(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void AudioSystem::detach(AudioSource& source) {
  backend_->stop(source.voice_);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

}  // namespace fletch
