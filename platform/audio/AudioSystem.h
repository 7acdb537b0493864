// Audio: clips, sources and the global volume.
#pragma once

namespace fletch {

class GameTime;

class AudioSystem {
 public:
  AudioSystem(GameTime& time, bool followGameTime);
  ~AudioSystem();
  // Global volume, 0 (silent) to 1.
  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  // Called once per frame by the loop.
  void update();

 private:
  GameTime& time_;
  bool followGameTime_;
  float volume_ = 1;
};

}  // namespace fletch
