// The one bus every sound of the game goes through on its way to the device. Each voice enters
// it well below its own level, so that the mixer's 16-bit sum of several loud sounds at once
// stays whole; after the sum a limiter makes the level up again and holds every sample under a
// ceiling below full scale. Voices of the music bed are ducked under the effects on the way in.
// The mixer's thread runs duck() and finish(); the game's thread only says, once a frame,
// whether effects are sounding.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/Limiter.h"

namespace fletch {

class MixBus {
 public:
  // A voice's level on entry, of its own: -12 dB, room for four full-scale sounds at once.
  static constexpr float kEntry = 0.25f;
  // The limiter's make-up gain: a sound alone comes out 1.4 dB under its own level.
  static constexpr float kMakeUp = 3.4f;
  // The loudest sample the bus lets out, of full scale (-1 dBFS).
  static constexpr float kCeiling = 0.89f;
  // The music bed's level while effects sound (-10.5 dB), and how fast it goes down and back.
  static constexpr float kDucked = 0.3f;
  static constexpr double kDuckAttack = 0.05;  // seconds (time constant)
  static constexpr double kDuckRelease = 0.6;  // seconds (time constant)

  // `rate` and `channels`: the device's; `channelSlots`: how many mixer channels there may be.
  MixBus(int rate, int channels, int channelSlots);

  // Game thread, once a frame: whether any effect is sounding (the music ducks under them).
  void setEffectsSounding(bool on) { duckTarget_.store(on ? kDucked : 1.0f); }
  // Game thread, before the duck is registered on `channel`: its music starts at the level the
  // duck is heading for, so that a bed started under an effect does not swell first.
  void startMusic(int channel);
  // Mixer thread: a music voice's samples on `channel`, ducked in place.
  void duck(int channel, int16_t* samples, size_t count);
  // Mixer thread: the whole mix, made up and limited in place.
  void finish(int16_t* samples, size_t count) { limiter_.process(samples, count); }

 private:
  int channels_;
  double attackStep_, releaseStep_;
  std::atomic<float> duckTarget_{1.0f};
  std::vector<float> duckLevel_;  // by mixer channel
  Limiter limiter_;
};

}  // namespace fletch
