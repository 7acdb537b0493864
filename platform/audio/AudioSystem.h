// Audio: the clips read so far, the sources of the running scenes and the global volume.
// Sound comes from one of two backends, chosen when the engine is made: one that follows game
// time (deterministic, no device; tests and fast headless runs) or SDL_mixer (real play).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace fletch {

class AssetStore;
class AudioSource;
class GameTime;
class Log;

class AudioSystem {
 public:
  // `followGameTime`: true for the game-time backend, false for SDL_mixer (opened lazily);
  // `log` takes the one warning said when sound cannot be had. Both outlive the system.
  AudioSystem(GameTime& time, Log& log, bool followGameTime);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Global volume, 0 (silent) to 1 (full); the pause screen sets 0 and 1.
  float volume() const { return volume_; }
  // Clamped to 0..1; applies at once to what is playing.
  void setVolume(float v);
  // The player's sound switch: a mute beneath the volume, so the pause screen's 0 and 1
  // leave it as it is. Kept across scenes.
  bool muted() const { return muted_; }
  void setMuted(bool on);
  // The level that reaches the device: 0 while muted, else the volume.
  float outputVolume() const { return muted_ ? 0.0f : volume_; }
  // Called once per frame by the loop (phase 10); the mixer itself runs on SDL's thread.
  void update();

  // True for the game-time backend (the constructor's flag).
  bool followsGameTime() const { return followGameTime_; }
  // Whether sound reaches a device: false for game-time audio, before the first play and
  // when no device could be opened.
  bool audible() const { return backend_->audible(); }

  // Whether a sound other than the music bed is playing now; the music ducks under them.
  bool effectsSounding() const;
  // The sources of the running scenes, in the order they joined.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // How many sources of the running scenes are playing now (0 to a few dozen).
  int playingCount() const;
  // Sounds still going whose source went with its removed object (0 to a few).
  int lingeringCount() const;
  // The scene was left: the sounds its removed objects left behind stop now.
  void stopLingering();

  // The clip at `path` under the assets folder, decoded once per path (the store keeps it);
  // throws FieldError naming the path when the file is missing, outside the folder or no WAV.
  AudioClipRef clip(const std::string& path, AssetStore& assets);

  // --- For AudioSource ---
  // A source joined a running scene.
  void attach(AudioSource& source);
  // A source left (its object was removed): what it plays goes on to its end, unless the scene
  // itself is left (stopLingering).
  void detach(AudioSource& source);
  // The backend that plays the sources' voices.
  AudioBackend& backend() { return *backend_; }

 private:
  GameTime& time_;
  bool followGameTime_;
  float volume_ = 1;
  bool muted_ = false;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  // Voices of removed sources, still sounding; each keeps its address for the mixer.
  std::vector<std::unique_ptr<AudioVoice>> lingering_;
};

}  // namespace fletch
