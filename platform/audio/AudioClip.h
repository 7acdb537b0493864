// A sound file, read once per path: its format and length. Scene files name clips by path
// ("clip": "sounds/tap.wav"); code holds them through AudioClipRef.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Fields.h"

namespace fletch {

class AudioClip {
 public:
  // Decodes WAV bytes read from `path`; throws FieldError naming `path` when they are no sound.
  static std::shared_ptr<const AudioClip> fromWav(const std::string& path, std::string bytes);

  // The path under the assets folder, as the scene file gave it ("sounds/tap.wav").
  const std::string& path() const { return path_; }
  // Duration in seconds at normal speed (the game's clips are 0.05 to 1.5 s).
  double length() const { return length_; }
  // Samples per second of the file (22050 for the game's clips).
  int sampleRate() const { return sampleRate_; }
  // 1 for mono, 2 for stereo.
  int channels() const { return channels_; }
  // The file as read; the mixer converts it to the device's format when it first plays.
  const std::string& bytes() const { return bytes_; }

 private:
  AudioClip() = default;
  std::string path_;
  std::string bytes_;
  double length_ = 0;
  int sampleRate_ = 0;
  int channels_ = 0;
};

// A clip field: empty when the scene gives none (or null).
struct AudioClipRef {
  std::shared_ptr<const AudioClip> clip;

  bool empty() const { return !clip; }
  explicit operator bool() const { return bool(clip); }
  // The clip's path, or "" when empty.
  const std::string& path() const;
  // The clip's length in seconds, or 0 when empty.
  double length() const { return clip ? clip->length() : 0; }
  friend bool operator==(const AudioClipRef& a, const AudioClipRef& b) { return a.clip == b.clip; }
};

template <>
struct FieldCodec<AudioClipRef> {
  static void read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx);
};

}  // namespace fletch
