#include "game/archers/RivalDraws.h"

#include "platform/engine/Engine.h"

namespace fletch {

namespace {
// SplitMix64's finaliser: neighbouring seeds and stream numbers give unrelated streams.
uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

RivalDraws::RivalDraws(uint64_t seed) : seed_(seed), setUp_(stream(0)) {}

RivalDraws::RivalDraws(const ChallengeDuel& duel)
    : seed_(ChallengeLink::seedOf(duel)), setUp_(stream(0)), replay_(duel) {}

Random RivalDraws::stream(int n) const {
  return Random(mix(*seed_ + 0x9e3779b97f4a7c15ull * uint64_t(n + 1)));
}

int RivalDraws::wind(int limit) {
  int w = 0;
  if (replay_) {
    w = replay_->wind;
  } else if (seed_) {
    w = setUp_.range(0, limit);
  } else {
    w = engine().random().range(0, limit);
  }
  given_.wind = w;
  return w;
}

int RivalDraws::startX() {
  int x = 0;
  if (replay_) {
    x = replay_->startX;
  } else if (seed_) {
    x = setUp_.range(15, 60);
  } else {
    x = engine().random().range(15, 60);
  }
  given_.startX = x;
  return x;
}

void RivalDraws::beginThrow(float maxError) {
  maxError_ = maxError;
  ++throwNumber_;
  pendingStepBack_ = 0;
  if (!seed_) return;
  Random r = stream(throwNumber_);
  stepBack_ = r.range(4, 9);
  bowTurn_ = r.range(55, 75);
  r.range(-maxError, maxError, &aimStep_);
  if (replay_ && size_t(throwNumber_) <= replay_->turns.size()) {
    const ChallengeDuel::Turn& t = replay_->turns[size_t(throwNumber_ - 1)];
    aimStep_ = t.aimStep;
    if (t.stepBack > 0) stepBack_ = t.stepBack;
  }
}

int RivalDraws::stepBack() {
  pendingStepBack_ = seed_ ? stepBack_ : engine().random().range(4, 9);
  return pendingStepBack_;
}

int RivalDraws::bowTurn() {
  return seed_ ? bowTurn_ : engine().random().range(55, 75);
}

float RivalDraws::aimError() {
  if (!seed_) engine().random().range(-maxError_, maxError_, &aimStep_);
  given_.turns.push_back({aimStep_, pendingStepBack_});
  return Random::at(-maxError_, maxError_, aimStep_);
}

}  // namespace fletch
