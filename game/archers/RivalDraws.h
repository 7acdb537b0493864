// The rival's random numbers: its wind and where it stands, and for each of its throws the
// step back, the turn of its bow and its aim error. A computer duel draws them from the run's
// shared source, when the rival has always drawn them. A daily duel gives the rival numbers of
// its own from a seed, each throw from a stream of its own, so that nothing the player does
// (a sound, a hit that makes the rival step back) changes what the rival throws: everyone
// meets the same rival. A challenge replays the rival of the duel it was made from, throw by
// throw, and goes on with numbers of its own after them. It keeps what it gave, for the
// challenge of this duel.
#pragma once

#include <cstdint>
#include <optional>

#include "game/match/ChallengeLink.h"
#include "platform/core/Random.h"

namespace fletch {

class RivalDraws {
 public:
  // From the run's shared source.
  RivalDraws() = default;
  // Its own, from `seed`.
  explicit RivalDraws(uint64_t seed);
  // The rival of `duel`, then its own from ChallengeLink::seedOf(duel).
  explicit RivalDraws(const ChallengeDuel& duel);

  // Set-up, in this order: the wind, a whole number in [0, limit) (0 without a draw when the
  // limit is 0); where the rival stands, a whole number in [15, 60).
  int wind(int limit);
  int startX();
  // A new throw begins, whose aim error lies within ±maxError degrees.
  void beginThrow(float maxError);
  // This throw's numbers, asked for as the throw goes: the units it steps back first (4 to
  // 8), the turn of its bow (55 to 74 degrees), its aim error (within ±maxError).
  int stepBack();
  int bowTurn();
  float aimError();

  // What the rival was given so far: its set-up and the throws it has made, as a challenge
  // of this duel needs them (the level and the throws to beat are the caller's).
  ChallengeDuel given() const { return given_; }
  // Whether the numbers are the rival's own (a daily or a challenge).
  bool ownNumbers() const { return seed_.has_value(); }

 private:
  // The stream of throw `n` (0 the set-up).
  Random stream(int n) const;

  std::optional<uint64_t> seed_;
  Random setUp_;  // the set-up's own numbers
  std::optional<ChallengeDuel> replay_;
  float maxError_ = 0;
  int throwNumber_ = 0;
  // This throw's own numbers, drawn when it begins.
  int stepBack_ = 0;
  int bowTurn_ = 0;
  uint32_t aimStep_ = 0;
  int pendingStepBack_ = 0;
  ChallengeDuel given_;
};

}  // namespace fletch
