// make_sounds: synthesises the game's sound effects from sines, noise and envelopes and writes
// them as small WAV files (mono, 22050 Hz, 16-bit). Its output is committed under
// assets/sounds; run it again after changing a recipe:
//   build/<dir>/make_sounds --out assets/sounds
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tools/make_sounds/Biquad.h"
#include "tools/make_sounds/Wave.h"

namespace make_sounds {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
using Kind = Biquad::Kind;

// Same seed, same file: a rerun without recipe changes leaves git clean.
class Noise {
 public:
  explicit Noise(unsigned seed) : rng_(seed) {}
  float operator()() { return dist_(rng_); }

 private:
  std::mt19937 rng_;
  std::uniform_real_distribution<float> dist_{-1.0f, 1.0f};
};

// Rises with time constant `attack`, then falls with time constant `decay` (seconds).
float attackDecay(double t, double attack, double decay) {
  return float((1 - std::exp(-t / attack)) * std::exp(-t / decay));
}

// A sine whose frequency follows `hz(t)`; the phase is summed so that sweeps stay smooth.
Wave sweep(double seconds, const std::function<double(double)>& hz,
           const std::function<float(double)>& env) {
  Wave w(seconds);
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = Wave::at(i);
    w[i] = env(t) * float(std::sin(phase));
    phase += kTau * hz(t) / Wave::kRate;
  }
  return w;
}

// Exponential glide from `from` to `to` Hz with time constant `tc` seconds.
std::function<double(double)> glide(double from, double to, double tc) {
  return [=](double t) { return to + (from - to) * std::exp(-t / tc); };
}

// Takes out the slow drift that summed noise leaves (a speaker pushed off centre clicks).
void removeDrift(Wave& w) {
  Biquad block(Kind::HighPass, 25, 0.7);
  for (size_t i = 0; i < w.size(); ++i) w[i] = block(w[i]);
}

// The release of a bow: the string's low twang and the arrow's rush of air past the ear.
Wave shoot(unsigned seed, double stringHz, double airFrom, double airTo) {
  Wave w(0.45);
  Noise noise(seed);
  Biquad air(Kind::BandPass, airFrom, 1.2);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = Wave::at(i);
    air.tune(airTo + (airFrom - airTo) * std::exp(-t / 0.12), 1.2);
    w[i] = 1.6f * air(noise()) * attackDecay(t, 0.025, 0.09);
  }
  auto twangEnv = [](double t) { return attackDecay(t, 0.002, 0.07); };
  w.mix(sweep(0.45, glide(stringHz * 1.06, stringHz, 0.03), twangEnv), 0, 0.55f);
  w.mix(sweep(0.45, glide(stringHz * 2.12, stringHz * 2, 0.03), twangEnv), 0, 0.2f);
  // The string slapping the bracer.
  Biquad snap(Kind::HighPass, 2500, 0.7);
  Wave tick(0.006);
  for (size_t i = 0; i < tick.size(); ++i) tick[i] = snap(noise()) * (1 - float(i) / tick.size());
  w.mix(tick, 0, 0.5f);
  w.fadeEdges(0.001, 0.05);
  w.normalise(0.8f);
  return w;
}

// An arrow or a stone striking earth: a dull falling thump with a gritty top.
Wave hitGround() {
  Wave w = sweep(0.35, glide(120, 45, 0.05), [](double t) { return attackDecay(t, 0.002, 0.07); });
  Noise noise(11);
  Biquad body(Kind::LowPass, 450, 0.7);
  Biquad grit(Kind::BandPass, 1600, 1.5);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = Wave::at(i);
    float n = noise();
    w[i] += 0.8f * body(n) * attackDecay(t, 0.001, 0.035);
    w[i] += 0.35f * grit(n) * attackDecay(t, 0.0005, 0.015);
  }
  w.fadeEdges(0.0005, 0.05);
  w.normalise(0.85f);
  return w;
}

// A struck archer: the slap of the hit, then a short voiced grunt. The voice is a band-limited
// pulse train through two vowel resonances (a rough "uh").
Wave hurt(unsigned seed, double pitchFrom, double pitchTo, double f1, double f2, float rasp) {
  const double len = 0.4;
  Wave voice(len);
  Noise noise(seed);
  Biquad formant1(Kind::BandPass, f1, 5);
  Biquad formant2(Kind::BandPass, f2, 6);
  Biquad breath(Kind::BandPass, 1300, 1);
  Biquad chest(Kind::LowPass, 400, 0.7);
  std::vector<double> phases(40, 0.0);
  for (size_t i = 0; i < voice.size(); ++i) {
    double t = Wave::at(i);
    double f0 = pitchTo + (pitchFrom - pitchTo) * std::clamp(t / 0.3, 0.0, 1.0);
    // A little jitter in pitch makes it a throat rather than an organ pipe.
    f0 *= 1 + 0.03 * noise();
    double pulse = 0;
    for (size_t n = 1; n <= phases.size() && n * f0 < 5000; ++n) {
      phases[n - 1] += kTau * f0 * double(n) / Wave::kRate;
      pulse += std::sin(phases[n - 1]) / double(n);
    }
    float env = attackDecay(t, 0.015, 0.5) * float(t < 0.22 ? 1.0 : std::exp(-(t - 0.22) / 0.05));
    float src = float(pulse) + rasp * noise();
    voice[i] = env * (1.2f * formant1(src) + 0.8f * formant2(src) + 0.35f * chest(src) +
                      0.5f * breath(noise()));
  }
  Wave w(len);
  w.mix(voice, 0.03);
  // The flesh hit that comes first.
  w.mix(sweep(0.12, glide(95, 50, 0.03), [](double t) { return attackDecay(t, 0.001, 0.03); }), 0,
        0.9f);
  Biquad slap(Kind::LowPass, 1800, 0.7);
  Wave s(0.03);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = slap(noise()) * attackDecay(Wave::at(i), 0.0005, 0.008);
  w.mix(s, 0, 1.2f);
  removeDrift(w);
  w.fadeEdges(0.0005, 0.04);
  w.normalise(0.85f);
  return w;
}

// A bomb: a sharp crack, a roar whose brightness falls away, and a low rumble under it.
Wave explosion() {
  const double len = 1.3;
  Wave w(len);
  Noise noise(23);
  Biquad roar(Kind::LowPass, 3000, 0.8);
  Biquad rumbleFilter(Kind::LowPass, 120, 0.7);
  double brown = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = Wave::at(i);
    float n = noise();
    roar.tune(180 + 2800 * std::exp(-t / 0.18), 0.8);
    brown = 0.995 * brown + 0.05 * n;
    w[i] = roar(n) * attackDecay(t, 0.004, 0.32);
    w[i] += 1.5f * rumbleFilter(float(brown)) * attackDecay(t, 0.01, 0.45);
    w[i] += n * attackDecay(t, 0.0005, 0.012);  // the crack
    // Sparse crackle of debris.
    if (t > 0.05 && t < 0.7 && noise() > 0.997f) w[i] += 0.6f * noise() * float(std::exp(-t / 0.3));
  }
  w.mix(sweep(len, glide(60, 28, 0.4), [](double t) { return attackDecay(t, 0.01, 0.5); }), 0,
        0.6f);
  removeDrift(w);
  w.fadeEdges(0.0005, 0.2);
  w.normalise(0.9f);
  return w;
}

// A button: a short, bright wooden tick.
Wave tap() {
  auto env = [](double t) { return attackDecay(t, 0.0008, 0.012); };
  Wave w = sweep(
      0.08, [](double) { return 1750.0; }, env);
  w.mix(sweep(
            0.08, [](double) { return 2630.0; }, env),
        0, 0.4f);
  Noise noise(5);
  Biquad tick(Kind::HighPass, 3000, 0.7);
  for (size_t i = 0; i < w.size() && Wave::at(i) < 0.003; ++i) w[i] += 0.4f * tick(noise());
  w.fadeEdges(0.0003, 0.02);
  w.normalise(0.7f);
  return w;
}

// A bell-like note: the fundamental with two overtones that die away faster.
Wave bell(double hz, double seconds, double decay) {
  Wave w = sweep(
      seconds, [=](double) { return hz; }, [=](double t) { return attackDecay(t, 0.003, decay); });
  w.mix(sweep(
            seconds, [=](double) { return hz * 2; },
            [=](double t) { return attackDecay(t, 0.002, decay * 0.5); }),
        0, 0.45f);
  w.mix(sweep(
            seconds, [=](double) { return hz * 3.01; },
            [=](double t) { return attackDecay(t, 0.002, decay * 0.3); }),
        0, 0.2f);
  return w;
}

// The end of a match: a rising major arpeggio that lands on a held chord.
Wave endJingle() {
  const double len = 1.4;
  Wave w(len);
  const double notes[] = {523.25, 659.25, 783.99};
  for (int k = 0; k < 3; ++k) w.mix(bell(notes[k], len - 0.14 * k, 0.16), 0.14 * k, 0.8f);
  const double landing = 0.42;
  w.mix(bell(1046.5, len - landing, 0.38), landing, 0.9f);
  w.mix(bell(659.25, len - landing, 0.4), landing, 0.35f);
  w.mix(bell(392.0, len - landing, 0.45), landing, 0.35f);
  w.fadeEdges(0.001, 0.15);
  w.normalise(0.8f);
  return w;
}

// The menu's tune: a light pentatonic melody of bell notes over a soft plucked bass, about
// six seconds, started once when the menu opens.
Wave menuTune() {
  const double step = 0.3;  // an eighth note at 100 beats a minute
  const double melody[] = {392.0, 493.88, 587.33, 659.25, 587.33, 493.88, 440.0,  392.0,
                           440.0, 493.88, 587.33, 493.88, 440.0,  392.0,  329.63, 392.0};
  const double bass[] = {98.0, 130.81, 146.83, 98.0};
  const int notes = int(std::size(melody));
  const double len = notes * step + 1.4;
  Wave w(len);
  for (int k = 0; k < notes; ++k) {
    bool last = k == notes - 1;
    double start = k * step;
    // The closing note rings on; the others are short and light.
    w.mix(bell(melody[k], len - start, last ? 0.55 : 0.14), start, k % 4 == 0 ? 0.8f : 0.6f);
  }
  for (int k = 0; k < 4; ++k) {
    double start = k * 4 * step;
    w.mix(sweep(
              len - start, [=](double) { return bass[k]; },
              [](double t) { return attackDecay(t, 0.01, 0.5); }),
          start, 0.7f);
  }
  w.fadeEdges(0.002, 0.4);
  w.normalise(0.55f);
  return w;
}

// A bird struck in flight: a harsh squawk that jumps up and falls, with a wobble in it.
Wave birdHit() {
  const double len = 0.34;
  Wave w(len);
  Noise noise(31);
  Biquad nasal(Kind::BandPass, 1900, 1.5);
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = Wave::at(i);
    double hz = t < 0.04 ? 700 + 700 * (t / 0.04) : 800 + 600 * std::exp(-(t - 0.04) / 0.08);
    hz *= 1 + 0.08 * std::sin(kTau * 28 * t);
    phase += kTau * hz / Wave::kRate;
    // Saturating the sine gives the reedy overtones of a bird's syrinx.
    float tone = float(std::tanh(3.5 * std::sin(phase)));
    float env = attackDecay(t, 0.008, 0.6) * float(t < 0.2 ? 1.0 : std::exp(-(t - 0.2) / 0.04));
    float src = tone * (1 + 0.35f * noise());
    w[i] = env * (0.6f * src + 0.9f * nasal(src));
  }
  w.mix(sweep(0.06, glide(300, 150, 0.02), [](double t) { return attackDecay(t, 0.0005, 0.012); }),
        0, 0.5f);
  w.fadeEdges(0.0005, 0.04);
  w.normalise(0.8f);
  return w;
}

// A puff of feathers: soft, airy, fluttering noise.
Wave feathers() {
  const double len = 0.45;
  Wave w(len);
  Noise noise(41);
  Biquad air(Kind::HighPass, 1800, 0.7);
  Biquad soft(Kind::LowPass, 6000, 0.7);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = Wave::at(i);
    float flutter = float(0.6 + 0.4 * std::sin(kTau * 23 * t + 3 * std::sin(kTau * 7 * t)));
    w[i] = soft(air(noise())) * attackDecay(t, 0.03, 0.1) * flutter;
  }
  w.fadeEdges(0.002, 0.08);
  w.normalise(0.55f);
  return w;
}

// An archer going down: a heavy low thump with the rustle of cloth and the clatter of the bow.
Wave fall() {
  const double len = 0.6;
  Wave w = sweep(len, glide(90, 38, 0.08), [](double t) { return attackDecay(t, 0.003, 0.12); });
  Noise noise(53);
  Biquad cloth(Kind::BandPass, 900, 0.9);
  Biquad wood(Kind::BandPass, 2400, 4);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = Wave::at(i);
    float n = noise();
    w[i] += 0.7f * cloth(n) * attackDecay(t, 0.004, 0.06);
    // The bow lands a moment later and bounces once.
    if (t > 0.09) w[i] += 0.5f * wood(n) * attackDecay(t - 0.09, 0.0005, 0.02);
    if (t > 0.19) w[i] += 0.25f * wood(n) * attackDecay(t - 0.19, 0.0005, 0.015);
  }
  removeDrift(w);
  w.fadeEdges(0.0005, 0.1);
  w.normalise(0.85f);
  return w;
}

// Two notes a turn cue plays: bright and rising for the player, low and falling for the rival.
Wave turnCue(double first, double second, double decay, float peak) {
  const double len = 0.7;
  Wave w(len);
  w.mix(bell(first, len, decay), 0, 0.8f);
  w.mix(bell(second, len - 0.12, decay * 1.4), 0.12, 0.9f);
  w.fadeEdges(0.001, 0.12);
  w.normalise(peak);
  return w;
}

// Bonus time in the hunt: a quick sparkle of three high notes.
Wave bonus() {
  const double len = 0.5;
  Wave w(len);
  const double notes[] = {1318.5, 1568.0, 2093.0};
  for (int k = 0; k < 3; ++k) w.mix(bell(notes[k], len - 0.06 * k, 0.08), 0.06 * k, 0.7f);
  w.fadeEdges(0.001, 0.1);
  w.normalise(0.6f);
  return w;
}

// A pull let go too short to throw: a soft falling "thup" of the string easing back.
Wave cancel() {
  Wave w = sweep(0.18, glide(420, 180, 0.05), [](double t) { return attackDecay(t, 0.004, 0.04); });
  w.fadeEdges(0.001, 0.04);
  w.normalise(0.45f);
  return w;
}

// A brass-like note: the first six harmonics, brightest at the attack, held for `held` seconds
// and then dying away.
Wave brassNote(double hz, double len, double held) {
  Wave w(len);
  std::vector<double> phases(6, 0.0);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = Wave::at(i);
    float env = float((1 - std::exp(-t / 0.012)) * (t < held ? 1.0 : std::exp(-(t - held) / 0.18)));
    // The upper harmonics fade first, as a horn's blare settles into its tone.
    double bright = 0.45 + 0.55 * std::exp(-t / 0.25);
    double v = 0;
    for (size_t n = 1; n <= phases.size(); ++n) {
      phases[n - 1] += kTau * hz * double(n) / Wave::kRate;
      v += std::sin(phases[n - 1]) * std::pow(bright, double(n - 1)) / double(n);
    }
    w[i] = env * float(v);
  }
  return w;
}

// A won duel: a quick rising call of horn notes landing on a full, held chord, with bells
// sparkling on top as the confetti flies. It is the loudest moment of a won match: dense and
// held, where the hits before it are short.
Wave winFanfare() {
  const double len = 1.9;
  Wave w(len);
  const double run[] = {392.0, 523.25, 659.25, 783.99};
  for (int k = 0; k < 4; ++k) w.mix(brassNote(run[k], 0.3, 0.09), 0.1 * k, 0.7f);
  const double chord = 0.42;
  for (double hz : {261.63, 523.25, 659.25, 783.99, 1046.5})
    w.mix(brassNote(hz, len - chord, 1.05), chord, hz < 300 ? 0.5f : 0.4f);
  const double sparkle[] = {2093.0, 2637.0, 3136.0, 2637.0, 3136.0};
  for (int k = 0; k < 5; ++k) w.mix(bell(sparkle[k], 0.3, 0.06), chord + 0.08 * k, 0.2f);
  // Driven a little into saturation: the horns blare, and the chord's peaks sit close to its
  // body, so it sounds full at a peak no higher than the hits'.
  w.normalise(1.0f);
  for (size_t i = 0; i < w.size(); ++i) w[i] = float(std::tanh(1.6 * w[i]));
  w.fadeEdges(0.001, 0.25);
  w.normalise(0.9f);
  return w;
}

// A held note of the music bed: two slightly detuned sines and a soft octave, swelling in
// and dying away `release` seconds after `held`.
Wave padNote(double hz, double held, double release) {
  auto env = [=](double t) {
    double in = 1 - std::exp(-t / 0.35);
    return float(in * (t < held ? 1.0 : std::exp(-(t - held) / release)));
  };
  double len = held + 5 * release;
  Wave w = sweep(
      len, [=](double) { return hz; }, env);
  w.mix(sweep(
            len, [=](double) { return hz * 1.004; }, env),
        0, 0.7f);
  w.mix(sweep(
            len, [=](double) { return hz * 2; }, env),
        0, 0.15f);
  return w;
}

// The bed under duels and hunts: four slow chords (G, E minor, C, D) of soft pads over a
// plucked bass, with a few quiet bell notes on the beat. It loops: what rings past the end is
// folded back onto the start, so the seam cannot be heard.
Wave musicBed() {
  const double beat = 0.8;  // 75 beats a minute
  const double bar = 4 * beat;
  const double chords[4][3] = {{196.0, 246.94, 293.66},
                               {164.81, 196.0, 246.94},
                               {130.81, 164.81, 196.0},
                               {146.83, 185.0, 220.0}};
  const double bass[4] = {98.0, 82.41, 65.41, 73.42};
  const double loop = 4 * bar;
  Wave long_(loop + 4);
  for (int b = 0; b < 4; ++b) {
    double start = b * bar;
    for (double hz : chords[b]) long_.mix(padNote(hz, bar, 0.5), start, 0.3f);
    for (int k = 0; k < 4; k += 2)
      long_.mix(sweep(
                    2.0, [=](double) { return bass[b]; },
                    [](double t) { return attackDecay(t, 0.006, 0.45); }),
                start + k * beat, 0.6f);
    // A bell on each beat, walking up the chord an octave higher.
    for (int k = 0; k < 4; ++k)
      long_.mix(bell(chords[b][k % 3] * 2, 1.5, 0.3), start + k * beat, k == 0 ? 0.16f : 0.1f);
  }
  Wave w(loop);
  for (size_t i = 0; i < long_.size(); ++i) w[i % w.size()] += long_[i];
  w.normalise(0.5f);
  return w;
}

struct Recipe {
  const char* file;
  std::function<Wave()> make;
};

}  // namespace
}  // namespace make_sounds

int main(int argc, char** argv) {
  using namespace make_sounds;
  CLI::App app{"Synthesises Fletch's sound effects as WAV files."};
  std::string out = "assets/sounds";
  app.add_option("--out", out, "folder to write the WAV files into")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  const std::vector<Recipe> recipes = {
      {"shoot1.wav", [] { return shoot(1, 196, 2600, 700); }},
      {"shoot2.wav", [] { return shoot(2, 174, 3200, 900); }},
      {"hit_ground.wav", hitGround},
      {"hurt1.wav", [] { return hurt(3, 160, 110, 650, 1100, 0.15f); }},
      {"hurt2.wav", [] { return hurt(4, 130, 92, 520, 900, 0.3f); }},
      {"explosion.wav", explosion},
      {"tap.wav", tap},
      {"end.wav", endJingle},
      {"bird_hit.wav", birdHit},
      {"feathers.wav", feathers},
      {"menu_tune.wav", menuTune},
      {"fall.wav", fall},
      {"turn_player.wav", [] { return turnCue(783.99, 1046.5, 0.16, 0.6f); }},
      {"turn_rival.wav", [] { return turnCue(392.0, 311.13, 0.14, 0.55f); }},
      {"bonus.wav", bonus},
      {"cancel.wav", cancel},
      {"win.wav", winFanfare},
      {"music_bed.wav", musicBed},
  };

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  for (const Recipe& r : recipes) {
    Wave w = r.make();
    std::string error;
    std::filesystem::path file = std::filesystem::path(out) / r.file;
    if (!w.save(file, &error)) {
      std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s  %.2f s\n", file.string().c_str(), w.seconds());
  }
  return 0;
}
