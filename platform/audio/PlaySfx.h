// The game's one way of playing a sound on an object: set the clip of the object's audio
// source, and start it only if that source is not already playing.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace fletch {

inline void playSfxOn(GameObject& object, const AudioClipRef& clip) {
  auto& source = object.need<AudioSource>();
  source.setClip(clip);
  if (!source.isPlaying()) source.play();
}

}  // namespace fletch
