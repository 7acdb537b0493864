// The game's one way of playing a sound on an object: set the clip of the object's audio
// source, and start it only if that source is not already playing.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace fletch {

inline void playSfxOn(GameObject& object, const AudioClipRef& clip) {
  auto& source = object.need<AudioSource>();
  source.setClip(clip);
  if (!source.isPlaying()) source.play();
}

// One clip of the list, picked with `random` (the game's shared source); an empty clip for an
// empty list, which draws nothing.
inline AudioClipRef randomClip(const std::vector<AudioClipRef>& clips, Random& random) {
  if (clips.empty()) return {};
  return clips[size_t(random.range(0, int(clips.size())))];
}

}  // namespace fletch
