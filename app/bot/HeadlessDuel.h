// One whole duel played by the computer player, headless with fixed 1/60 s frames, for tests
// and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fletch {

struct HeadlessDuel {
  int exitCode = 0;
  std::vector<std::string> log;  // the game's lines
  int storedCoins = 0;           // "PlayerCoins" afterwards
  double gameSeconds = 0;        // scaled game time the run took
  double wallSeconds = 0;

  // Plays the duel scene with `seed`, keeping preferences in `dataDir` (wiped first and after).
  static HeadlessDuel play(uint64_t seed, const std::filesystem::path& dataDir);
};

}  // namespace fletch
