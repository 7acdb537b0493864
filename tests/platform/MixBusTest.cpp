// The mix bus: the limiter on its own, then the game's loudest moments and its music bed
// played through the real mixer to SDL's disk audio driver, read back as a sound card would
// have received them.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/audio/Limiter.h"
#include "platform/audio/MixBus.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/SilentWav.h"

namespace fletch::test {
namespace {

double dB(double amplitude) {
  return 20 * std::log10(std::max(amplitude, 1e-9));
}

// A stereo sine of `amplitude` (of full scale) for `seconds` at 44.1 kHz.
std::vector<int16_t> sine(double amplitude, double seconds, double hz = 440) {
  std::vector<int16_t> s(size_t(seconds * 44100) * 2);
  for (size_t f = 0; f < s.size() / 2; ++f)
    s[2 * f] = s[2 * f + 1] =
        int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * double(f) / 44100)));
  return s;
}

double peakOf(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  double p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i)
    p = std::max(p, std::abs(double(s[i])) / 32768.0);
  return p;
}

TEST(Limiter, PassesQuietSoundMadeUpAndHoldsLoudSoundUnderTheCeiling) {
  struct Case {
    double in;       // sine amplitude, of full scale
    double outPeak;  // expected peak out once settled
  } cases[] = {
      {0.1, 0.3},    // made up by 3, far under the ceiling: untouched
      {0.29, 0.87},  // just under the ceiling after make-up
      {0.5, 0.89},   // 1.5 after make-up: held at the ceiling
      {1.0, 0.89},   // a full-scale sum: held at the ceiling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Limiter limiter({44100, 2, 3.0f, 0.89f, 0.003, 0.12});
    std::vector<int16_t> s = sine(c.in, 1.0);
    // Fed in the mixer's buffer size.
    for (size_t at = 0; at < s.size(); at += 2048)
      limiter.process(s.data() + at, std::min<size_t>(2048, s.size() - at));
    EXPECT_LE(peakOf(s), 0.89 + 1e-4) << "no sample over the ceiling, from the first";
    EXPECT_NEAR(peakOf(s, s.size() / 2), c.outPeak, 0.01);
  }
}

TEST(Limiter, TurnsDownForAPeakBeforeItComesAndBackUpAfter) {
  Limiter limiter({44100, 2, 3.0f, 0.89f, 0.003, 0.12});
  // A quiet tone, one sudden full-scale crack, the quiet tone again.
  std::vector<int16_t> s = sine(0.2, 2.0);
  const size_t crack = 44100 / 2 * 2;
  for (size_t i = crack; i < crack + 40; ++i) s[i] = i % 4 < 2 ? INT16_MAX : INT16_MIN;
  limiter.process(s.data(), s.size());
  EXPECT_LE(peakOf(s), 0.89 + 1e-4) << "the crack came out clipped";
  const size_t late = size_t(limiter.latencyFrames()) * 2;
  // Well before the crack the tone is untouched (0.6 after make-up); a second after, it is
  // back within 0.1 dB.
  EXPECT_NEAR(peakOf(s, late + 4410, crack - 4410), 0.6, 0.005);
  EXPECT_NEAR(dB(peakOf(s, s.size() - 44100 / 4 * 2)), dB(0.6), 0.1);
  EXPECT_NEAR(limiter.gain(), 1.0, 0.01);
}

// One object a sound, each playing a real clip of the game.
std::string sources(const std::vector<std::string>& clips) {
  std::string json = R"({"objects": [)";
  for (size_t i = 0; i < clips.size(); ++i)
    json += std::string(i ? "," : "") + R"({"name": "s)" + std::to_string(i) +
            R"(", "components": [{"type": "AudioSource", "clip": "sounds/)" + clips[i] +
            R"(.wav"}]})";
  return json + "]}";
}

TEST(MixBus, TheLoudestMomentsOfAMatchNeverReachFullScale) {
  // What sounds at once in the loudest moments of a duel and a hunt.
  struct Moment {
    const char* name;
    std::vector<std::string> clips;
  } moments[] = {
      {"a bomb going off by the player", {"explosion", "hurt2", "hit_ground", "turn_player"}},
      {"the killing blow with the end sound", {"hurt1", "fall", "hit_ground", "end"}},
      {"a bird hit", {"bird_hit", "feathers", "bonus", "shoot1"}},
      {"the fanfare over everything", {"win", "end", "fall", "hurt2", "explosion"}},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    DiskAudioEngine e;
    e.load(sources(m.clips));
    for (size_t i = 0; i < m.clips.size(); ++i) e.source("s" + std::to_string(i)).play();
    ASSERT_TRUE(e->audio().audible()) << "the disk driver did not open";
    ASSERT_TRUE(e.runUntil([&] { return e->audio().playingCount() == 0; }));
    DiskMix mix = e.finish();
    ASSERT_GT(mix.seconds(), 0.3);
    EXPECT_EQ(mix.fullScale(), 0u);
    // Loud still: turned down for the moment, not silenced.
    EXPECT_GT(mix.peak(), 0.7);
  }
}

// The duel's own music object, as its scene file gives it, in a small scene beside `others`.
std::string withTheDuelsMusic(DiskAudioEngine& e, const std::string& others) {
  auto text = e->assets().readText("scenes/Game.json");
  if (!text) throw std::runtime_error("no scenes/Game.json");
  const nlohmann::json scene = nlohmann::json::parse(*text);
  for (const auto& o : scene["objects"])
    if (o.value("name", "") == "Music") return R"({"objects": [)" + o.dump() + "," + others + "]}";
  throw std::runtime_error("the duel has no Music object");
}

TEST(MixBus, TheMusicBedDucksUnderAnEffectAndComesBack) {
  DiskAudioEngine e;
  // Silent clips: as an effect one ducks the bed without adding to the mix; as a music voice
  // one only marks time on the mixer's own clock.
  e->assets().put("sounds/hush.wav", silentWav(1.0));
  e->assets().put("sounds/wait.wav", silentWav(1.0));
  e.load(withTheDuelsMusic(e, R"(
    {"name": "Effect", "components": [{"type": "AudioSource", "clip": "sounds/hush.wav"}]},
    {"name": "Clock", "components": [{"type": "AudioSource", "clip": "sounds/wait.wav",
                                      "music": true}]})"));
  // The bed alone for a second of the mixer's time, then under a second of effect, then alone
  // again for two seconds: the mixer's channels say when each has played out.
  auto playOut = [&](const char* name, int times) {
    for (int i = 0; i < times; ++i) {
      e.source(name).play();
      ASSERT_TRUE(e.runUntil([&] { return !e.source(name).isPlaying(); }));
    }
  };
  ASSERT_TRUE(e.source("Music").isPlaying()) << "the duel's bed starts with its scene";
  playOut("Clock", 1);
  playOut("Effect", 1);
  playOut("Clock", 2);
  EXPECT_TRUE(e.source("Music").isPlaying()) << "the bed loops";
  DiskMix mix = e.finish();

  // The device ran on while each clip was first converted for it: count from the bed's start.
  const double start = mix.firstSound();
  // Levels of a quarter of a second: the bed's own, the lowest after it, and at the end.
  double before = mix.rms(start + 0.1, start + 0.9);
  double lowest = 1;
  for (double t = start + 1.0; t + 0.25 < mix.seconds() - 1.5; t += 0.05)
    lowest = std::min(lowest, mix.rms(t, t + 0.25));
  double after = mix.rms(mix.seconds() - 0.6, mix.seconds() - 0.1);
  ASSERT_GT(before, 0.003) << "the bed is silent";
  EXPECT_LT(dB(before), -20) << "the bed is meant to sit quietly under the game";
  EXPECT_LT(dB(lowest) - dB(before), -7) << "the bed did not duck under the effect";
  EXPECT_NEAR(dB(after), dB(before), 3) << "the bed did not come back";
}

TEST(MixBus, SoundOffSilencesTheMusicAndTheEffects) {
  DiskAudioEngine e;
  // Off before the scene starts its bed.
  e->audio().setMuted(true);
  e.load(withTheDuelsMusic(
      e,
      R"({"name": "Effect", "components": [{"type": "AudioSource", "clip": "sounds/explosion.wav"}]})"));
  ASSERT_TRUE(e.source("Music").isPlaying()) << "the duel's bed starts with its scene";
  e.source("Effect").play();
  ASSERT_TRUE(e.runUntil([&] { return !e.source("Effect").isPlaying(); }));
  const double explosion = e.source("Effect").clip().length();
  e->audio().setMuted(false);
  e.source("Effect").play();
  ASSERT_TRUE(e.runUntil([&] { return !e.source("Effect").isPlaying(); }));
  DiskMix mix = e.finish();
  // Nothing at all until the explosion that played with the sound off had played out.
  EXPECT_GE(mix.firstSound(), explosion - 0.05) << "sound off let something through";
  EXPECT_GT(mix.rms(explosion, mix.seconds()), 0.01) << "sound on again was not heard";
}

}  // namespace
}  // namespace fletch::test
