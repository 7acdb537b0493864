// The game's one way of playing a sound on an object: set the clip of the object's audio
// source, and start it only if that source is not already playing.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"

namespace fletch {

inline void playSfxOn(GameObject& object, const AudioClipRef& clip) {
  auto& source = object.need<AudioSource>();
  source.setClip(clip);
  if (!source.isPlaying()) source.play();
}

// One clip of the list, picked with the shared random source (an empty clip for an empty list).
inline AudioClipRef randomClip(const std::vector<AudioClipRef>& clips) {
  if (clips.empty()) return {};
  return clips[size_t(Services::current().get<Random>().range(0, int(clips.size())))];
}

}  // namespace fletch
