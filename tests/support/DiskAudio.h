// An engine whose sound goes through the real mixer to SDL's disk audio driver, which writes
// what a sound card would have played into a file (16-bit stereo at the device's rate). The
// driver writes a buffer every millisecond instead of every 23, so a second of sound takes
// about 45 ms. Tests play sounds, wait for them to end, close the device and read the file.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {

// Sets environment variables for the life of the object, then puts back what was there.
class ScopedEnv {
 public:
  void set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// What came out of the device: interleaved 16-bit samples.
struct DiskMix {
  std::vector<int16_t> samples;
  int channels = 2;
  int rate = 44100;

  size_t fullScale() const {
    size_t n = 0;
    for (int16_t s : samples) n += s == INT16_MAX || s == INT16_MIN;
    return n;
  }
  double peak() const {
    double p = 0;
    for (int16_t s : samples) p = std::max(p, std::abs(double(s)) / 32768.0);
    return p;
  }
  // RMS of full scale over [from, to) seconds.
  double rms(double from, double to) const {
    size_t a = size_t(std::max(0.0, from) * rate) * size_t(channels);
    size_t b = std::min(samples.size(), size_t(std::max(0.0, to) * rate) * size_t(channels));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(samples[i]) * samples[i];
    return b > a ? std::sqrt(sum / double(b - a)) / 32768.0 : 0;
  }
  double seconds() const { return double(samples.size()) / channels / rate; }
  // When the first sample that is not silence comes, seconds (the end when there is none).
  double firstSound() const {
    size_t i = 0;
    while (i < samples.size() && samples[i] == 0) ++i;
    return double(i / size_t(channels)) / rate;
  }
};

class DiskAudioEngine {
 public:
  DiskAudioEngine() {
    static int count = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("fletch-disk-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "mix.raw";
    env_.set("SDL_AUDIODRIVER", "disk");
    env_.set("SDL_DISKAUDIOFILE", file_.string());
    env_.set("SDL_DISKAUDIODELAY", "1");
    EngineOptions o;
    o.dataDir = dir_;
    o.echoLog = false;
    o.gameTimeAudio = false;
    engine_.emplace(o);
  }
  ~DiskAudioEngine() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Engine* operator->() { return &*engine_; }
  Engine& engine() { return *engine_; }

  void load(const std::string& json) {
    engine_->assets().put("scenes/Mix.json", json);
    engine_->loadScene("Mix");
    engine_->frame(TestEngine::kFrame);
  }
  AudioSource& source(const std::string& name) {
    for (AudioSource* s : engine_->audio().sources())
      if (s->gameObject().name() == name) return *s;
    throw std::runtime_error("no source " + name);
  }
  // Seconds of sound the device has written so far (the file lags by a buffer or so).
  double written() const {
    std::error_code ec;
    auto bytes = std::filesystem::file_size(file_, ec);
    return ec ? 0 : double(bytes) / 4 / 44100;
  }
  // Runs frames (game time follows real time) until `done` or `limit` seconds of real time.
  template <class Done>
  bool runUntil(Done done, double limit = 20) {
    auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine_->frame(0.001);
    }
    return true;
  }
  // Runs until the device has written `seconds` more of sound.
  bool runFor(double seconds) {
    double until = written() + seconds;
    return runUntil([&] { return written() >= until; });
  }
  // Closes the device and reads what it wrote.
  DiskMix finish() {
    engine_.reset();
    DiskMix mix;
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mix.samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < mix.samples.size(); ++i)
      mix.samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) |
                               uint16_t(uint16_t(uint8_t(bytes[2 * i + 1])) << 8));
    return mix;
  }

 private:
  ScopedEnv env_;
  std::filesystem::path dir_, file_;
  std::optional<Engine> engine_;
};

}  // namespace fletch::test
