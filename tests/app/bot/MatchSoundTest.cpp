// What a whole match sounds like: a seeded duel and a hunt played by the computer player,
// headless and fast, with every sound the game starts noted (when, which clip, how loud, on
// the music bed or not); then those sounds mixed through the game's own bus (its entry level,
// the bed's duck and the limiter) as the mixer would have, and the result listened to.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <sstream>

#include "app/App.h"
#include "app/bot/AutoPlayer.h"
#include "game/feedback/WinCelebration.h"
#include "game/match/GameNames.h"
#include "game/projectiles/ExplosionAtlas.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixBus.h"
#include "platform/engine/Engine.h"

namespace fletch {
namespace {

constexpr int kRate = 22050;  // every clip of the game is mono at this rate

struct Play {
  double at;  // game clock, seconds
  std::vector<int16_t> pcm;
  float volume;
  bool music, loop;
  bool fanfare, explosion;
};

std::vector<int16_t> decode(const AudioClipRef& clip) {
  const std::string& bytes = clip.clip->bytes();
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buffer,
                      &length))
    throw std::runtime_error("cannot read " + clip.path());
  std::vector<int16_t> pcm;
  if (spec.format == AUDIO_S16SYS && spec.channels == 1 && spec.freq == kRate)
    pcm.assign(reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer) + length / 2);
  SDL_FreeWAV(buffer);
  if (pcm.empty()) throw std::runtime_error(clip.path() + " is not 16-bit mono at 22050 Hz");
  return pcm;
}

struct Match {
  std::vector<std::string> log;
  std::vector<Play> plays;
};

// Plays `scene` with `seed` to its end and a few seconds on, noting each sound as it starts.
Match playMatch(const std::string& scene, int mode, uint64_t seed) {
  auto dir = std::filesystem::temp_directory_path() /
             ("fletch-sound-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  AppOptions o;
  o.headless = true;
  o.fast = true;
  o.scene = scene;
  o.seconds = 600;
  o.seed = seed;
  o.dataDir = dir;
  o.autoplay = true;
  o.oneMatch = true;
  std::ostringstream errors;
  App app(o, errors);
  app.setEchoLog(false);
  app.onEngineReady([mode](Engine& e) { e.prefs().setInt(keys::GAMEMODE, mode); });
  AutoPlayer bot(seed, true);
  Match match;
  std::map<const AudioSource*, bool> playing;
  std::map<const AudioClip*, std::vector<int16_t>> decoded;
  double stopAt = -1;
  app.setDriver([&](Engine& e) {
    // The sounds started by the frame before this one.
    std::map<const AudioSource*, bool> now;
    for (const AudioSource* s : e.audio().sources()) {
      bool on = s->isPlaying();
      if (on && !playing[s] && s->clip()) {
        auto& pcm = decoded[s->clip().clip.get()];
        if (pcm.empty()) pcm = decode(s->clip());
        const GameObject& object = s->gameObject();
        match.plays.push_back({e.time().clock(), pcm, s->volume(), s->music(), s->loop(),
                               object.getComponent<WinCelebration>() != nullptr,
                               object.getComponent<ExplosionAtlas>() != nullptr});
      }
      now[s] = on;
    }
    playing = std::move(now);
    // The computer player stops a little after the results; the fanfare may still be going.
    if (stopAt < 0 && !bot.beforeFrame(e)) stopAt = e.time().clock() + 4;
    return stopAt < 0 || e.time().clock() < stopAt;
  });
  EXPECT_EQ(app.run(), 0) << errors.str();
  if (Engine* e = app.engine()) match.log = e->log().infoLines();
  std::filesystem::remove_all(dir, ec);
  return match;
}

// The match's sounds through the game's bus, as the mixer adds them up: each at its entry level
// (the mixer's whole-number channel volume), the bed ducked while an effect sounds, the 16-bit
// sum, then the limiter.
std::vector<int16_t> mix(const std::vector<Play>& plays, double seconds) {
  const size_t frames = size_t(seconds * kRate), block = 512;
  MixBus bus(kRate, 1, int(plays.size()));
  std::vector<int16_t> out(frames);
  std::vector<int32_t> sum(block);
  std::vector<int16_t> voice(block);
  for (size_t at = 0; at < frames; at += block) {
    const size_t n = std::min(block, frames - at);
    auto sounding = [&](const Play& p) {
      size_t start = size_t(p.at * kRate);
      return at + n > start && (p.loop || at < start + p.pcm.size());
    };
    bool effects = false;
    for (const Play& p : plays) effects = effects || (!p.music && sounding(p));
    bus.setEffectsSounding(effects);
    std::fill(sum.begin(), sum.end(), 0);
    for (size_t k = 0; k < plays.size(); ++k) {
      const Play& p = plays[k];
      if (!sounding(p)) continue;
      const int level = int(std::lround(p.volume * MixBus::kEntry * 128));
      const size_t start = size_t(p.at * kRate);
      for (size_t i = 0; i < n; ++i) {
        size_t f = at + i;
        bool in = f >= start && (p.loop || f - start < p.pcm.size());
        voice[i] = in ? int16_t(p.pcm[(f - start) % p.pcm.size()] * level / 128) : 0;
      }
      if (p.music) bus.duck(int(k), voice.data(), n);
      for (size_t i = 0; i < n; ++i) sum[i] += voice[i];
    }
    for (size_t i = 0; i < n; ++i) out[at + i] = int16_t(std::clamp(sum[i], -32768, 32767));
    bus.finish(out.data() + at, n);
  }
  return out;
}

size_t fullScale(const std::vector<int16_t>& s) {
  return size_t(std::count_if(s.begin(), s.end(),
                              [](int16_t v) { return v == INT16_MAX || v == INT16_MIN; }));
}

// The level of 0.4 s windows every 50 ms, dBFS, by the window's start.
std::vector<std::pair<double, double>> loudness(const std::vector<int16_t>& s) {
  const size_t w = size_t(0.4 * kRate), hop = size_t(0.05 * kRate);
  std::vector<std::pair<double, double>> levels;
  for (size_t at = 0; at + w <= s.size(); at += hop) {
    double sum = 0;
    for (size_t i = at; i < at + w; ++i) sum += double(s[i]) * s[i];
    levels.push_back(
        {double(at) / kRate, 20 * std::log10(std::sqrt(sum / double(w)) / 32768 + 1e-9)});
  }
  return levels;
}

double lastEnd(const std::vector<Play>& plays) {
  double end = 0;
  for (const Play& p : plays)
    if (!p.loop) end = std::max(end, p.at + double(p.pcm.size()) / kRate);
  return end + 0.5;
}

TEST(MatchSound, AWonDuelWithABombByThePlayerNeverClipsAndItsFanfareIsTheLoudestMoment) {
  // Seed 8: the rival throws bombs, and the player wins.
  Match m = playMatch(scenes::Game, 1, 8);
  ASSERT_EQ(std::count(m.log.begin(), m.log.end(), "Enemy is dead..."), 1);
  auto count = [&](auto pick) { return std::count_if(m.plays.begin(), m.plays.end(), pick); };
  ASSERT_GE(count([](const Play& p) { return p.explosion; }), 1) << "no bomb went off";
  ASSERT_EQ(count([](const Play& p) { return p.fanfare; }), 1);
  EXPECT_EQ(count([](const Play& p) { return p.music && p.loop && p.at < 0.1; }), 1)
      << "the duel's music bed did not start with it";

  std::vector<int16_t> out = mix(m.plays, lastEnd(m.plays));
  EXPECT_EQ(fullScale(out), 0u);

  const Play& fanfare =
      *std::find_if(m.plays.begin(), m.plays.end(), [](const Play& p) { return p.fanfare; });
  const double from = fanfare.at, to = fanfare.at + double(fanfare.pcm.size()) / kRate;
  double during = -200, otherwise = -200, otherwiseAt = 0;
  for (auto [at, dB] : loudness(out)) {
    if (at >= from - 0.01 && at + 0.4 <= to + 0.01)
      during = std::max(during, dB);
    else if (at + 0.4 <= from || at >= to) {
      if (dB > otherwise) otherwiseAt = at;
      otherwise = std::max(otherwise, dB);
    }
  }
  EXPECT_GT(during, otherwise + 1.0) << "louder than the fanfare: the moment at " << otherwiseAt
                                     << " s of game time (fanfare at " << from << " s)";
}

TEST(MatchSound, AHuntNeverClipsAndPlaysItsMusicBed) {
  Match m = playMatch(scenes::BirdHunt, 2, 1);
  ASSERT_EQ(std::count(m.log.begin(), m.log.end(), "Game Is Finished"), 1);
  EXPECT_EQ(std::count_if(m.plays.begin(), m.plays.end(),
                          [](const Play& p) { return p.music && p.loop && p.at < 0.1; }),
            1);
  std::vector<int16_t> out = mix(m.plays, lastEnd(m.plays));
  EXPECT_EQ(fullScale(out), 0u);
  // Loud where it should be: the bird hits come out near the ceiling.
  EXPECT_GT(*std::max_element(out.begin(), out.end()), int16_t(0.7 * 32767));
}

}  // namespace
}  // namespace fletch
