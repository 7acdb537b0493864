/*
 * Frame time and speed advance a phase, which becomes a factor on the x and y scale saved in
 * awake().
 */
#include "game/frontend/Pulse.h"

#include <cmath>
#include <numbers>

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/Operations.h"

namespace fletch {

FLETCH_REGISTER(Pulse);

void Pulse::declareFields(Fields& f) {
  f.add("speed", speed);
  f.add("amount", amount);
}

void Pulse::declareOperations(Operations& ops) {
  ops.add<float>("setSpeed", [this](float v) { setSpeed(v); });
}

void Pulse::awake() {
  restScale_ = transform().localScale();
}

void Pulse::setSpeed(float swellsPerSecond) {
  speed = swellsPerSecond < 0 ? 0 : swellsPerSecond;
}

void Pulse::update() {
  // Wrapped to a single swell, so the phase keeps its precision however long the scene runs.
  phase_ = std::fmod(phase_ + double(engine().time().deltaTime()) * speed, 1.0);
  // A raised cosine: it starts and rests at its own size and swells smoothly.
  float swell = speed > 0 ? float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase_)) : 0.0f;
  // Starts from the rest scale each time, so growth never compounds: at phase 0.5 an amount of
  // 0.08 gives 1.08.
  glm::vec3 s = restScale_;
  s.x *= 1 + amount * swell;
  s.y *= 1 + amount * swell;
  transform().setLocalScale(s);
}

}  // namespace fletch
