// One whole duel played by the computer player, headless with fixed 1/60 s frames, for tests
// and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fletch {

struct HeadlessDuel {
 private:
  static HeadlessDuel run(uint64_t seed, const std::filesystem::path& dataDir, bool novice,
                          int level);

 public:
  int exitCode = 0;
  std::vector<std::string> log;  // the game's lines
  int storedCoins = 0;           // "PlayerCoins" afterwards
  double gameSeconds = 0;        // scaled game time the run took
  int playerFullHealth = 0;      // the archers' health at the start, at the level played
  int enemyFullHealth = 0;
  double wallSeconds = 0;

  // Plays the duel scene with `seed`, keeping preferences in `dataDir` (wiped first and after).
  // The novice plays at `level` (0 easy to 3 Robinhood); the bot at the stored default.
  static HeadlessDuel play(uint64_t seed, const std::filesystem::path& dataDir);
  static HeadlessDuel playNovice(uint64_t seed, const std::filesystem::path& dataDir, int level);
};

}  // namespace fletch
