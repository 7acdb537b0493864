// The text of a challenge link: the duel a player won (the rival's level, where it stood, the
// wind, each of its throws) and the throws to beat, so that a friend meets the same rival and
// the same throws. It carries a format number first and a check last, so a link cut short or
// mistyped is refused rather than played as some other duel:
//   1-<level>-<rival's x>-<wind>-<throws>-<turns>-<check>
// every field in decimal but the turns (six characters a throw: the step of its aim error in
// five base-36 digits, then its step back, 0 for none) and the check (four base-36 digits).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fletch {

struct ChallengeDuel {
  // One throw of the rival: its aim error as the step of the random draw (Random::at), and
  // the units it stepped back first (0 when it did not).
  struct Turn {
    uint32_t aimStep = 0;
    int stepBack = 0;
    bool operator==(const Turn&) const = default;
  };
  int level = 0;   // the rival's skill, 0 easy to 3 Robinhood
  int startX = 0;  // where the rival stood, 15 to 59
  int wind = 0;    // the wind of the duel, within the level's range
  int throws = 0;  // the throws the winner took: fewer beats it, as many ties it
  std::vector<Turn> turns;
  bool operator==(const ChallengeDuel&) const = default;
};

class ChallengeLink {
 public:
  static constexpr int kFormat = 1;
  // A longer duel keeps its first throws; the rest come from the link's own numbers.
  static constexpr size_t kMaxTurns = 40;
  static constexpr int kMaxThrows = 999;

  // The link's text for `duel` (turns beyond kMaxTurns left out).
  static std::string encode(const ChallengeDuel& duel);
  // The duel of `text`, or nothing with `error` saying, in one line that quotes the text, why
  // it cannot be played.
  static std::optional<ChallengeDuel> decode(std::string_view text, std::string* error);
  // The seed of the rival's numbers beyond the link's throws: the same for every copy of it.
  static uint64_t seedOf(const ChallengeDuel& duel);
};

}  // namespace fletch
