// The duel's difficulty: the rival's skill level, chosen on the menu and kept in the store
// under keys::EnemySkill as the level's number. Each archer reads it in its own creation step,
// so it is in place before the aim error, the wind, the starting distance and the health are
// set; a scene may give each archer's health (and the rival's step back) per level.
#pragma once

#include <array>
#include <optional>

#include "game/archers/EnemyController.h"

namespace fletch {

class Difficulty {
 public:
  using Level = EnemyController::enemySkillLevels;
  static constexpr int kLevels = 4;
  // One value per level, easy first, as a scene file gives it.
  template <class T>
  using PerLevel = std::optional<std::array<T, kLevels>>;

  // The stored level; absent or out of range reads as easy.
  static Level stored();
  // Keeps the menu's choice.
  static void store(Level level);
  // The words the menu and the duel's HUD show: "EASY", "NORMAL", "HARD", "ROBINHOOD".
  static const char* label(Level level);

  // The scene's value for `level`, or `fallback` when the scene gives none per level.
  template <class T>
  static T pick(const PerLevel<T>& perLevel, Level level, T fallback) {
    return perLevel ? (*perLevel)[size_t(level)] : fallback;
  }
};

}  // namespace fletch
