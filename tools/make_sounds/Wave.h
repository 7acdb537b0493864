// A mono sound being synthesised: float samples in -1..1 at a fixed rate, written out as a
// 16-bit PCM WAV file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace make_sounds {

class Wave {
 public:
  static constexpr int kRate = 22050;

  // `seconds` of silence.
  explicit Wave(double seconds);

  size_t size() const { return samples_.size(); }
  double seconds() const { return double(samples_.size()) / kRate; }
  float& operator[](size_t i) { return samples_[i]; }
  float operator[](size_t i) const { return samples_[i]; }
  // Time of sample i, seconds.
  static double at(size_t i) { return double(i) / kRate; }

  // Adds `other` starting `offset` seconds in (the part past the end is dropped).
  void mix(const Wave& other, double offset = 0, float gain = 1);
  // Scales so that the loudest sample reaches `peak` (0..1).
  void normalise(float peak);
  // Short linear ramps at both ends, so that playback starts and stops without a click.
  void fadeEdges(double inSeconds, double outSeconds);

  // Writes a mono 16-bit WAV; false (with `error` set) when the file cannot be written.
  bool save(const std::filesystem::path& file, std::string* error) const;

 private:
  std::vector<float> samples_;
};

}  // namespace make_sounds
