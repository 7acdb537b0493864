#include "platform/audio/GameClockBackend.h"

#include "platform/core/GameTime.h"

namespace fletch {

namespace {
// The clock sums float frame times: allow for the rounding of a clip that ends on a frame.
constexpr double kClockSlack = 1e-6;
}  // namespace

void GameClockBackend::play(AudioVoice& voice, const AudioClipRef& clip,
                            const VoiceSettings& settings) {
  voice.clip = clip;
  voice.loop = settings.loop;
  voice.music = settings.music;
  voice.startClock = time_.clock();
  voice.channel = -1;
  voice.active = true;
}

bool GameClockBackend::isPlaying(const AudioVoice& voice) const {
  if (!voice.active || !voice.clip) return false;
  if (voice.loop) return true;
  return time_.clock() < voice.startClock + voice.clip.length() - kClockSlack;
}

void GameClockBackend::stop(AudioVoice& voice) {
  voice.active = false;
}

}  // namespace fletch
