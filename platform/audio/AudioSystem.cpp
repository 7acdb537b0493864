#include "platform/audio/AudioSystem.h"

namespace fletch {

AudioSystem::AudioSystem(GameTime& time, bool followGameTime)
    : time_(time), followGameTime_(followGameTime) {}
AudioSystem::~AudioSystem() = default;
void AudioSystem::update() {}

}  // namespace fletch
