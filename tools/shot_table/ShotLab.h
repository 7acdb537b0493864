// Single throws of the duel, played headless on the real scene with fixed 1/60 s frames: the
// rival's throw of a fresh match at a chosen skill and distance, and the player's throw at a
// chosen angle and power made through the same press, drag and release a person makes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace fletch {

class Engine;

// How one throw of the rival ended.
struct RivalShot {
  bool thrown = false;  // the rival threw within the time allowed
  bool hit = false;     // it took health off the player
  float pastBy = 0;     // where it came down through chest height: past the player (+), short (-)
  float wind = 0;       // the wind of that match
};

// Where one throw of the player came down.
struct PlayerShot {
  bool landed = false;
  float range = 0;  // units ahead of the player where it struck the ground
};

class ShotLab {
 public:
  // `weapon` names the template both archers throw ("arrow", ...); empty leaves the scene's
  // own deal of weapons.
  explicit ShotLab(std::string weapon);
  ~ShotLab();
  ShotLab(const ShotLab&) = delete;
  ShotLab& operator=(const ShotLab&) = delete;

  // The rival's first throw of a match seeded with `seed`, at `skill` (0 easy .. 3 Robinhood),
  // standing `distance` units from the player.
  RivalShot rivalThrow(int skill, float distance, uint64_t seed);

  // The player's throw at `angle` degrees with `power` per cent, the rival out of the way.
  PlayerShot playerThrow(float angle, float power);

 private:
  void startMatch(int skill, uint64_t seed);
  void step(int frames = 1);

  std::string weapon_;
  std::string gameScene_;  // the duel scene's file, as shipped
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fletch
