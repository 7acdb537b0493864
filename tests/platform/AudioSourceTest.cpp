// Audio sources on both backends: the game-time one (deterministic "is playing" that follows
// scaled game time) and SDL_mixer on the dummy driver (or no device at all).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/SilentWav.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Scene with two speakers; clips "long" (0.5 s) and "short" (0.2 s).
const char* kSpeakers = R"({"objects": [
  {"name": "a", "components": [{"type": "AudioSource", "clip": "sounds/long.wav"}]},
  {"name": "b", "components": [{"type": "AudioSource", "clip": "sounds/short.wav"}]}
]})";

// Takes the way to add a file as a function, because the two kinds of engine here store files
// through different calls.
void addClips(const std::function<void(const std::string&, const std::string&)>& add) {
  add("sounds/long.wav", silentWav(0.5));
  add("sounds/short.wav", silentWav(0.2));
}

// The game's way to play a sound: set the clip, start only if not already playing.
void playSfx(AudioSource& s, const AudioClipRef& clip) {
  // The clip is changed even while the source sounds. That relies on setClip leaving the current
  // sound alone, which a test below checks.
  s.setClip(clip);
  if (!s.isPlaying()) s.play();
}

struct GameTimeAudio : ::testing::Test {
  GameTimeAudio() {
    // The clips must be there before the scene is loaded, since the load itself resolves the paths
    // and fails on a missing sound.
    addClips([&](const std::string& p, const std::string& b) { t.addFile(p, b); });
    t.loadJson("Speakers", kSpeakers);
  }
  AudioSource& source(const char* name) { return t.object(name).need<AudioSource>(); }
  TestEngine t;
};

TEST_F(GameTimeAudio, PlayingLastsTheClipLengthOfScaledGameTime) {
  struct Case {
    float scale;
    // At 60 frames a second the 0.5 s clip lasts 30 frames at scale 1, 60 at half speed and 15 at
    // double speed, and the last playing frame is one less. The source has stopped by the end of a
    // case, so the next starts from rest without a reload.
    int lastPlayingFrame;  // 0.5 s of game time runs out on the frame after this one
  } cases[] = {{1, 29}, {0.5f, 59}, {2, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    t->time().setTimeScale(c.scale);
    AudioSource& a = source("a");
    EXPECT_FALSE(a.isPlaying());
    a.play();
    EXPECT_TRUE(a.isPlaying());
    t.step(c.lastPlayingFrame);
    EXPECT_TRUE(a.isPlaying());
    t.step();
    EXPECT_FALSE(a.isPlaying());
  }
}

TEST_F(GameTimeAudio, PlayingStandsStillWhileTimeScaleIsZero) {
  AudioSource& a = source("a");
  a.play();
  t.step(10);
  t->time().setTimeScale(0);
  // Far more frames than the clip has, to show that frames alone do not move it on. The 10 before
  // and the 19 after make 29 frames of running time, and the step after those ends the sound.
  t.step(1000);
  EXPECT_TRUE(a.isPlaying());
  t->time().setTimeScale(1);
  t.step(19);
  EXPECT_TRUE(a.isPlaying());
  t.step();
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(GameTimeAudio, PlayWhilePlayingDoesNotRestart) {
  AudioSource& a = source("a");
  a.play();
  t.step(20);
  // The clip is 20 frames in. With 10 more it reaches its 30 and ends, whereas a restart here
  // would leave it 20 frames short of the end.
  a.play();
  t.step(10);
  EXPECT_FALSE(a.isPlaying()) << "the second play() restarted the clip";
  a.play();  // a finished source plays again from the start
  t.step(29);
  EXPECT_TRUE(a.isPlaying());
}

TEST_F(GameTimeAudio, SetClipThenPlayKeepsTheSoundingClipAndUsesTheNewOneNextTime) {
  AudioSource& a = source("a");
  // Both clips are held before the first change, because the source gives back the clip set last
  // and the long one could no longer be asked for.
  AudioClipRef longClip = a.clip(), shortClip = source("b").clip();
  playSfx(a, longClip);
  t.step(20);
  playSfx(a, shortClip);  // still playing: only the clip changes
  EXPECT_EQ(a.clip(), shortClip);
  // 20 and 9 make 29 frames, the last one of the long clip. Had the short clip's 12 frames counted
  // instead, the sound would have been over long before.
  t.step(9);
  EXPECT_TRUE(a.isPlaying()) << "the long clip was cut off";
  t.step();
  EXPECT_FALSE(a.isPlaying());
  // The source is at rest now, so this call really starts the short clip: 0.2 s is 12 frames,
  // still going after 11.
  playSfx(a, shortClip);
  t.step(11);
  EXPECT_TRUE(a.isPlaying());
  t.step();
  EXPECT_FALSE(a.isPlaying()) << "the short clip should end after 0.2 s";
}

TEST_F(GameTimeAudio, SwitchingOffOrReloadingStopsSoundButRemovalLetsItEnd) {
  struct Case {
    const char* what;
    std::function<void(TestEngine&)> act;
    int left;       // sources still playing of the two
    int lingering;  // sounds of removed sources still going
  } cases[] = {
      {"remove a", [](TestEngine& e) { e->scene().destroy(e.object("a")); }, 1, 1},
      {"switch off a", [](TestEngine& e) { e.object("a").need<AudioSource>().setEnabled(false); },
       1, 0},
      {"reload", [](TestEngine& e) { e->loadScene("Speakers"); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh load for each case brings both sources back and drops a sound left lingering by the
    // case before.
    t.load("Speakers");
    source("a").play();
    source("b").play();
    EXPECT_EQ(t->audio().playingCount(), 2);
    c.act(t);
    // One frame lets the removal or the reload take effect and is far shorter than either clip, so
    // a sound missing from the counts was stopped and did not run out.
    t.step();
    EXPECT_EQ(t->audio().playingCount(), c.left);
    EXPECT_EQ(t->audio().lingeringCount(), c.lingering);
  }
}

// An explosion or a bird removes itself while its sound is still going: the sound plays on to
// its end, and stops at once only when the scene is left.
TEST_F(GameTimeAudio, ARemovedSourcesSoundPlaysToItsEndUnlessTheSceneIsLeft) {
  for (bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "scene left" : "scene kept");
    t.loadJson("Speakers", kSpeakers);
    source("a").play();  // 0.5 s
    // The sound's age runs 0.2 s here, about 0.22 s after the next frame, about 0.47 s after the
    // quarter second and about 0.53 s at the end. The 0.5 s length therefore falls between the
    // last two checks, with room for frame rounding.
    t.stepSeconds(0.2);
    t->scene().destroy(t.object("a"));
    t.step();
    // A sound whose source is gone moves from one count to the other and is not in both.
    EXPECT_EQ(t->audio().playingCount(), 0);
    EXPECT_EQ(t->audio().lingeringCount(), 1);
    if (leave) {
      t->loadScene("Speakers");
      t.step();
      EXPECT_EQ(t->audio().lingeringCount(), 0);
      continue;
    }
    t.stepSeconds(0.25);
    EXPECT_EQ(t->audio().lingeringCount(), 1);
    t.stepSeconds(0.06);
    EXPECT_EQ(t->audio().lingeringCount(), 0);
  }
}

TEST_F(GameTimeAudio, PlayOnAwakeStartsWithTheScene) {
  t.loadJson("Awake", R"({"objects": [
    {"name": "on", "components": [{"type": "AudioSource", "clip": "sounds/long.wav",
                                   "playOnAwake": true}]},
    {"name": "off", "components": [{"type": "AudioSource", "clip": "sounds/long.wav"}]},
    {"name": "hidden", "active": false,
     "components": [{"type": "AudioSource", "clip": "sounds/long.wav", "playOnAwake": true}]}
  ]})");
  EXPECT_TRUE(t.object("on").need<AudioSource>().isPlaying());
  EXPECT_FALSE(t.object("off").need<AudioSource>().isPlaying());
  EXPECT_FALSE(t.object("hidden").need<AudioSource>().isPlaying());
  // The source starts within the call, with no frame in between, so playOnAwake waits for the
  // object to become active and not just for the scene to load.
  t.object("hidden").setActive(true);
  EXPECT_TRUE(t.object("hidden").need<AudioSource>().isPlaying());
}

TEST_F(GameTimeAudio, NothingToPlayIsQuietAndASourceOutsideAnySceneIsAScriptError) {
  AudioSource& a = source("a");
  // An empty clip is allowed: play then does nothing and reports no error, so a script need not
  // check its clip first.
  a.setClip({});
  a.play();
  EXPECT_FALSE(a.isPlaying());
  // A source that belongs to no scene has no engine to play through. Asking whether it plays is
  // still harmless, but starting it throws.
  AudioSource loose;
  EXPECT_FALSE(loose.isPlaying());
  EXPECT_THROW(loose.play(), ScriptError);
}

TEST(AudioVolume, GlobalAndSourceVolumesClampToZeroToOne) {
  TestEngine t;
  t.loadJson("One", R"({"objects": [{"name": "a", "components": [{"type": "AudioSource"}]}]})");
  AudioSource& a = t.object("a").need<AudioSource>();
  EXPECT_FLOAT_EQ(t->audio().volume(), 1);
  EXPECT_FLOAT_EQ(a.volume(), 1);
  struct Case {
    // Values outside the range are pulled to the nearer end and not refused: -0.5 is kept as 0 and
    // 3 as 1. The global volume and the source's own follow the same rule.
    float given, kept;
  } cases[] = {{0, 0}, {1, 1}, {0.25f, 0.25f}, {-0.5f, 0}, {3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    t->audio().setVolume(c.given);
    EXPECT_FLOAT_EQ(t->audio().volume(), c.kept);
    a.setVolume(c.given);
    EXPECT_FLOAT_EQ(a.volume(), c.kept);
  }
}

TEST_F(GameTimeAudio, ALoopPlaysUntilStoppedAndEndsWithItsObject) {
  AudioSource& a = source("a");
  a.setLoop(true);
  a.play();
  t.step(120);  // four times the clip's length
  EXPECT_TRUE(a.isPlaying());
  a.stop();
  EXPECT_FALSE(a.isPlaying());
  a.play();
  // A removed object's sound plays to its end; a loop has none, so it stops there.
  t->scene().destroy(a.gameObject());
  t.step();
  EXPECT_EQ(t->audio().lingeringCount(), 0);
  EXPECT_EQ(t->audio().playingCount(), 0);
}

// --- SDL_mixer ---

// An engine on the mixer backend, with its own prefs folder.
class MixerEngine {
 public:
  MixerEngine() {
    // The process id keeps test programs that run side by side apart, and the counter does the
    // same for two engines within one process, as in the last test.
    dir_ = std::filesystem::temp_directory_path() /
           ("fletch-audio-" + std::to_string(::getpid()) + "-" + std::to_string(count_++));
    std::filesystem::create_directories(dir_);
    EngineOptions o;
    o.dataDir = dir_;
    o.echoLog = false;
    // Turns off the game-time backend, so sounds go to SDL_mixer.
    o.gameTimeAudio = false;
    engine_.emplace(o);
    addClips([&](const std::string& p, const std::string& b) { engine_->assets().put(p, b); });
    // Long enough that no test outruns it on the dummy driver's real-time clock.
    engine_->assets().put("sounds/endless.wav", silentWav(60));
  }
  ~MixerEngine() {
    // The engine goes first, as its data folder must outlast it. The error code form of the
    // removal reports a failure there and does not throw out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Engine* operator->() { return &*engine_; }
  void load(const std::string& json) {
    engine_->assets().put("scenes/Mix.json", json);
    engine_->loadScene("Mix");
    // The error is read after a full frame, so the scene has been switched and has run once. A
    // failed ASSERT leaves just this function and not the test that called it, which carries on
    // with the scene it has.
    engine_->frame(TestEngine::kFrame);
    ASSERT_EQ(engine_->lastLoadError(), "");
  }
  AudioSource& source(const std::string& name) {
    for (auto& o : engine_->scene().objects())
      if (o->name() == name) return o->need<AudioSource>();
    // Throwing makes a misspelt name fail the test with a clear message, where a returned
    // reference would have nothing to refer to.
    throw std::runtime_error("no " + name);
  }
  int warnings(const std::string& text) { return engine_->log().count(text); }

 private:
  static inline int count_ = 0;
  std::filesystem::path dir_;
  std::optional<Engine> engine_;
};

// The objects are named s0 up to one less than n and share the one clip. The comma goes before
// each object but the first, so the list is valid JSON for any count, zero included.
std::string speakers(int n, const char* clip) {
  std::string json = R"({"objects": [)";
  for (int i = 0; i < n; ++i)
    json += std::string(i ? "," : "") + R"({"name": "s)" + std::to_string(i) +
            R"(", "components": [{"type": "AudioSource", "clip": ")" + clip + R"("}]})";
  return json + "]}";
}

// Restores SDL_AUDIODRIVER when a test changed it.
class AudioDriver {
 public:
  // SDL reads the variable when its audio starts up, so this must be made before the first play.
  // Declared ahead of the engine in the tests, it is also destroyed after it.
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  // Empty when the variable was not set at all, which differs from set to an empty text: the first
  // is undone by removing it, the second by setting it back.
  std::optional<std::string> old_;
};

TEST(MixerAudio, DummyDriverPlaysOnItsOwnChannelsAndLetsARemovedSourceEnd) {
  AudioDriver driver("dummy");
  MixerEngine m;
  // SDL_mixer opens with 8 channels, so 40 sources at once cannot be served without adding more.
  m.load(speakers(40, "sounds/endless.wav"));
  EXPECT_FALSE(m->audio().audible()) << "the device opens only at the first play";
  for (int i = 0; i < 40; ++i) m.source("s" + std::to_string(i)).play();
  ASSERT_TRUE(m->audio().audible());
  EXPECT_EQ(m->audio().playingCount(), 40) << "channels are added as plays need them";
  // Passing -1 asks for the number of channels without changing it, and in the next line -1 means
  // the playing channels are counted together.
  EXPECT_GE(Mix_AllocateChannels(-1), 40);
  EXPECT_EQ(Mix_Playing(-1), 40);

  m.source("s0").stop();
  EXPECT_FALSE(m.source("s0").isPlaying());
  // A removed source's sound keeps its channel and plays on.
  m->scene().destroy(m.source("s1").gameObject());
  m->frame(TestEngine::kFrame);
  // The mixer counts channels that sound: 40 less the stopped s0. The engine's own count is one
  // lower, because the sound of the removed s1 is listed as lingering.
  EXPECT_EQ(Mix_Playing(-1), 39);
  EXPECT_EQ(m->audio().playingCount(), 38);
  EXPECT_EQ(m->audio().lingeringCount(), 1);

  // A stopped source's channel goes to the next play; the old owner stays stopped, and the
  // lingering sound keeps its own.
  m.source("s0").play();
  EXPECT_TRUE(m.source("s0").isPlaying());
  EXPECT_EQ(m->audio().playingCount(), 39);
  EXPECT_EQ(m->audio().lingeringCount(), 1);

  m->audio().setVolume(0.5f);
  // Again -1 only asks. The scale of 0 to 1 maps onto SDL_mixer's 0 to 128, so half volume is 64.
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
  m->loadScene("Mix");
  m->frame(TestEngine::kFrame);
  EXPECT_EQ(Mix_Playing(-1), 0) << "the old scene's sounds went with it";
}

TEST(MixerAudio, WithoutADeviceItWarnsOnceAndTimesSoundsByGameTime) {
  // With SDL audio already running, the driver name below would not be looked at and a device
  // would be found after all, so the test has nothing to show.
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio is already up in this process";
  AudioDriver driver("no-such-driver");
  MixerEngine m;
  m.load(speakers(2, "sounds/long.wav"));
  m.source("s0").play();
  m.source("s1").play();
  EXPECT_FALSE(m->audio().audible());
  // Both plays found no device, yet the log has one warning: the failure is remembered and not
  // tried and reported again for each sound.
  EXPECT_EQ(m.warnings("no sound device"), 1);
  EXPECT_TRUE(m.source("s0").isPlaying());
  // Thirty frames are the 0.5 s of the clip, so without a device the sources still finish on time
  // and scripts that wait for them go on.
  for (int i = 0; i < 30; ++i) m->frame(TestEngine::kFrame);
  EXPECT_FALSE(m.source("s0").isPlaying());
  m.source("s0").play();
  EXPECT_TRUE(m.source("s0").isPlaying());
  EXPECT_EQ(m.warnings("no sound device"), 1);
}

TEST(MixerAudio, ADeviceThatFailsToOpenLeavesSdlAudioUpUntilTheEngineGoes) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio is already up in this process";
  // SDL's disk driver starts, then cannot open its file in a folder that does not exist.
  AudioDriver driver("disk");
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-fletch-folder/audio.raw", 1);
  {
    MixerEngine m;
    m.load(speakers(1, "sounds/long.wav"));
    m.source("s0").play();
    EXPECT_FALSE(m->audio().audible());
    EXPECT_EQ(m.warnings("cannot open the sound device"), 1);
    // Quitting the subsystem here would make this frame wait for SDL's audio thread.
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
    EXPECT_TRUE(m.source("s0").isPlaying()) << "timed by game time instead";
  }
  unsetenv("SDL_DISKAUDIOFILE");
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST(MixerAudio, ASecondEngineAtTheSameTimePlaysSilently) {
  AudioDriver driver("dummy");
  MixerEngine first;
  first.load(speakers(1, "sounds/endless.wav"));
  // The device is claimed at the first play and not when an engine is made, so the first engine
  // has to play before the second one does.
  first.source("s0").play();
  {
    MixerEngine second;
    second.load(speakers(1, "sounds/long.wav"));
    second.source("s0").play();
    EXPECT_EQ(second.warnings("another engine holds the sound device"), 1);
    EXPECT_FALSE(second->audio().audible());
    // Like an engine without a device, the second one keeps time for its sounds, so its scripts
    // see them as playing.
    EXPECT_TRUE(second.source("s0").isPlaying());
  }
  // Checked after the inner block on purpose: by now the second engine has also been destroyed,
  // and taking it down must not close the device that the first still uses.
  EXPECT_TRUE(first.source("s0").isPlaying()) << "the second engine disturbed the first";
}

}  // namespace
}  // namespace fletch::test
