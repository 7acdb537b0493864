// Whole runs of the executable's loop, headless: replays and their recordings giving the same
// log line for line, a bad replay or start scene stopping the run with its exit code, --seconds
// and --log-time, a clean stop on SIGTERM, screenshots, and a machine without a display.
#include <SDL2/SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/App.h"
#include "app/bot/AutoPlayer.h"
#include "game/archers/EnemyController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {
namespace {

// Logs what it reads from Input in every frame where something happens, with a random number
// so that the seed shows in the log.
class AppInputEcho : public Behaviour {
  FLETCH_COMPONENT(AppInputEcho)
 public:
  void start() override {
    engine().log().info(fmt::format("start rnd {}", engine().random().range(0, 1000)));
  }
  void update() override {
    Input& in = engine().input();
    std::string s;
    if (in.getMouseButtonDown(0)) s += " down";
    if (in.getMouseButton(0)) s += " held";
    if (in.getMouseButtonUp(0)) s += " up";
    for (int k = 0; k < kKeyCount; ++k) {
      if (in.getKeyDown(Key(k))) s += std::string(" ") + keyName(Key(k)) + "+";
      if (in.getKeyUp(Key(k))) s += std::string(" ") + keyName(Key(k)) + "-";
    }
    for (int i = 0; i < in.touchCount(); ++i) {
      Touch t = in.getTouch(i);
      s += fmt::format(" t{}:{}@({:.1f}, {:.1f})", t.id, touchPhaseName(t.phase), t.position.x,
                       t.position.y);
    }
    if (s.empty()) return;
    engine().log().info(fmt::format("frame {} mouse ({:.2f}, {:.2f}){} rnd {}",
                                    engine().time().frame(), in.mousePosition().x,
                                    in.mousePosition().y, s, engine().random().range(0, 1000)));
  }
};
FLETCH_REGISTER(AppInputEcho);

// Stores a preference, then asks the process to stop, in frame 5.
class AppSelfStopper : public Behaviour {
  FLETCH_COMPONENT(AppSelfStopper)
 public:
  void update() override {
    if (engine().time().frame() != 5) return;
    engine().prefs().setInt("StoppedAt", 5);
    std::raise(SIGTERM);
  }
};
FLETCH_REGISTER(AppSelfStopper);

std::filesystem::path freshDir(const std::string& what) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             fmt::format("fletch-app-{}-{}-{}", what, ::getpid(), counter++);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct RunResult {
  int exitCode = 0;
  std::string errors;
  std::vector<std::string> log;
  uint64_t frames = 0;
};

class AppRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = freshDir("run"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  AppOptions headless() {
    AppOptions o;
    o.headless = true;
    o.fast = true;
    o.scene = "AppFixture";
    o.dataDir = dir_ / "data";
    return o;
  }

  RunResult run(AppOptions o, const std::string& components = R"([{"type": "AppInputEcho"}])",
                bool echo = false) {
    std::ostringstream errors;
    App app(std::move(o), errors);
    app.setEchoLog(echo);
    app.onEngineReady([&](Engine& e) {
      e.assets().put("scenes/AppFixture.json",
                     R"({"objects": [{"name": "Probe", "components": )" + components + "}]}");
    });
    RunResult r;
    r.exitCode = app.run();
    r.errors = errors.str();
    if (app.engine()) {
      r.log = app.engine()->log().infoLines();
      r.frames = app.engine()->time().frame();
    }
    return r;
  }

  std::filesystem::path dir_;
};

TEST_F(AppRun, ReplayRecordsWhatItFedAndPlaysBackToTheSameLog) {
  const std::string script =
      "# every kind of event\n"
      "{\"frame\": 3, \"key\": \"P\", \"action\": \"down\"}\n"
      "{\"frame\": 4, \"key\": \"P\", \"action\": \"up\"}\n"
      "{\"frame\": 10, \"mouse\": [0.25, 0.5], \"action\": \"down\"}\n"
      "{\"frame\": 11, \"mouse\": [0.5, 0.25], \"action\": \"move\"}\n"
      "{\"frame\": 12, \"mouse\": [0.75, 0.5], \"action\": \"up\"}\n"
      "{\"frame\": 20, \"touch\": [0.5, 0.5], \"phase\": \"began\"}\n"
      "{\"frame\": 20, \"touch\": [0.1, 0.9], \"phase\": \"began\", \"id\": 4}\n"
      "{\"frame\": 22, \"touch\": [0.6, 0.5], \"phase\": \"moved\"}\n"
      "{\"frame\": 23, \"touch\": [0.6, 0.5], \"phase\": \"ended\"}\n"
      "{\"frame\": 24, \"touch\": [0.1, 0.9], \"phase\": \"ended\", \"id\": 4}\n"
      "{\"frame\": 30, \"key\": \"Escape\", \"action\": \"down\"}\n"
      "{\"frame\": 30, \"key\": \"Escape\", \"action\": \"up\"}\n";
  writeFile(dir_ / "script.txt", script);

  AppOptions first = headless();
  first.seed = 7;
  first.seconds = 1.0;
  first.inputFile = dir_ / "script.txt";
  first.recordInputFile = dir_ / "recorded.txt";
  RunResult original = run(first);
  ASSERT_EQ(original.exitCode, 0) << original.errors;
  EXPECT_EQ(original.frames, 60u);

  // The log shows each event in the frame it was queued for, at screen pixels of 1280 x 720.
  std::vector<std::string> withoutRandom;
  for (const auto& line : original.log) withoutRandom.push_back(line.substr(0, line.find(" rnd")));
  std::vector<std::string> expected = {
      "start",
      "frame 3 mouse (0.00, 0.00) P+",
      "frame 4 mouse (0.00, 0.00) P-",
      "frame 10 mouse (320.00, 360.00) down held",
      "frame 11 mouse (640.00, 180.00) held",
      "frame 12 mouse (960.00, 360.00) up",
      "frame 20 mouse (640.00, 360.00) down held t0:began@(640.0, 360.0) t4:began@(128.0, 648.0)",
      "frame 21 mouse (640.00, 360.00) held t0:stationary@(640.0, 360.0) "
      "t4:stationary@(128.0, 648.0)",
      "frame 22 mouse (768.00, 360.00) held t0:moved@(768.0, 360.0) t4:stationary@(128.0, 648.0)",
      "frame 23 mouse (768.00, 360.00) up t0:ended@(768.0, 360.0) t4:stationary@(128.0, 648.0)",
      "frame 24 mouse (768.00, 360.00) t4:ended@(128.0, 648.0)",
      "frame 30 mouse (768.00, 360.00) Escape+ Escape-",
  };
  EXPECT_EQ(withoutRandom, expected);

  // The recording holds the same events at the same frames.
  std::string error;
  auto played = InputReplay::parse(script, "script", &error);
  auto recorded = InputReplay::load(dir_ / "recorded.txt", &error);
  ASSERT_TRUE(played && recorded) << error;
  EXPECT_EQ(recorded->entries(), played->entries());

  // Playing the recording with the same seed gives the same log, line for line, twice.
  AppOptions again = headless();
  again.seed = 7;
  again.seconds = 1.0;
  again.inputFile = dir_ / "recorded.txt";
  EXPECT_EQ(run(again).log, original.log);
  EXPECT_EQ(run(again).log, original.log);

  // Another seed changes the random numbers only.
  again.seed = 8;
  RunResult reseeded = run(again);
  EXPECT_NE(reseeded.log, original.log);
  ASSERT_EQ(reseeded.log.size(), original.log.size());
}

TEST_F(AppRun, AReplayedLossOfFocusPausesTheMatchUntilThePlayerResumes) {
  // A window that loses the focus mid-match and gets it back: paused, and still paused.
  std::filesystem::create_directories(dir_ / "data");
  writeFile(dir_ / "data" / "prefs.json", "{\"GAMEMODE\": 1}\n");
  writeFile(dir_ / "focus.txt",
            "{\"frame\": 120, \"app\": \"focus lost\"}\n"
            "{\"frame\": 180, \"app\": \"focus gained\"}\n");
  AppOptions o = headless();
  o.scene = "Game";
  o.seconds = 5;
  o.inputFile = dir_ / "focus.txt";
  std::ostringstream errors;
  App app(o, errors);
  app.setEchoLog(false);
  ASSERT_EQ(app.run(), 0) << errors.str();
  Log& log = app.engine()->log();
  EXPECT_EQ(log.count("app: focus lost"), 1);
  EXPECT_EQ(log.count("app: focus gained"), 1);
  EXPECT_EQ(log.count("Game is Paused..."), 1);
  EXPECT_EQ(log.count("Unpause"), 0);
  EXPECT_EQ(app.engine()->time().timeScale(), 0);
}

TEST_F(AppRun, AMatchSceneStartedWithoutTheMenuStoresItsModeSoTheDuelShowsTheRival) {
  struct Case {
    const char* scene;
    const char* stored;  // prefs.json before the run, or null for a fresh store
    int mode;            // GAMEMODE after the run
    const char* rivalIcon;
  };
  const Case cases[] = {
      {"Game", nullptr, 1, "textures/icon_enemy.png"},
      // The hunt then runs as a hunt: its rival stands down.
      {"BirdHunt", nullptr, 2, nullptr},
      // A stored mode is the menu's choice: left as it is.
      {"Game", "{\"GAMEMODE\": 1, \"PlayerCoins\": 7}\n", 1, "textures/icon_enemy.png"},
      {"Menu", nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << (c.stored ? " on a stored mode" : ""));
    std::filesystem::remove_all(dir_ / "data");
    std::filesystem::create_directories(dir_ / "data");
    if (c.stored) writeFile(dir_ / "data" / "prefs.json", c.stored);
    AppOptions o = headless();
    o.scene = c.scene;
    o.seconds = 0.5;
    std::ostringstream errors;
    App app(o, errors);
    app.setEchoLog(false);
    ASSERT_EQ(app.run(), 0) << errors.str();
    Engine& e = *app.engine();
    EXPECT_EQ(e.prefs().getInt("GAMEMODE", 0), c.mode);
    EXPECT_EQ(e.prefs().hasKey("GAMEMODE"), c.mode != 0);
    if (c.mode == 2) {
      EXPECT_EQ(e.scene().findWithTag("enemy"), nullptr);
    }
    if (!c.rivalIcon) continue;
    GameObject* icon = e.scene().find("EnemyIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->need<SpriteRenderer>().material().mainTexture().path(), c.rivalIcon);
  }
}

TEST_F(AppRun, TheTestKeysWorkOnlyWithDebugKeys) {
  std::filesystem::create_directories(dir_ / "data");
  writeFile(dir_ / "keys.txt",
            "{\"frame\": 30, \"key\": \"E\", \"action\": \"down\"}\n"
            "{\"frame\": 31, \"key\": \"E\", \"action\": \"up\"}\n");
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "with --debug-keys" : "without");
    std::filesystem::remove_all(dir_ / "data");
    AppOptions o = headless();
    o.scene = "Game";
    o.seconds = 1;
    o.debugKeys = on;
    o.inputFile = dir_ / "keys.txt";
    std::ostringstream errors;
    App app(o, errors);
    app.setEchoLog(false);
    ASSERT_EQ(app.run(), 0) << errors.str();
    GameObject* rival = app.engine()->scene().findWithTag("enemy");
    ASSERT_NE(rival, nullptr);
    auto& enemy = rival->need<EnemyController>();
    EXPECT_EQ(enemy.enemyHealth - enemy.enemyCurrentHealth, on ? 10 : 0);
  }
}

// The browser calls the run one frame at a time: start, frames, finish play what run() plays.
TEST_F(AppRun, TheRunInPartsPlaysWhatTheWholeRunPlays) {
  auto play = [&](bool inParts) {
    AppOptions o = headless();
    o.scene = "Game";
    o.seconds = 14;
    o.seed = 5;
    o.autoplay = true;
    std::filesystem::remove_all(dir_ / "data");
    std::ostringstream errors;
    App app(o, errors);
    app.setEchoLog(false);
    AutoPlayer bot(o.seed, false);
    app.setDriver([&bot](Engine& e) { return bot.beforeFrame(e); });
    int code = 0;
    if (inParts) {
      if (app.start())
        while (app.frame()) {
        }
      code = app.finish();
    } else {
      code = app.run();
    }
    EXPECT_EQ(code, 0) << errors.str();
    return app.engine()->log().infoLines();
  };
  std::vector<std::string> whole = play(false);
  EXPECT_NE(std::find_if(whole.begin(), whole.end(),
                         [](const std::string& l) { return l.rfind("shootPower:", 0) == 0; }),
            whole.end());
  EXPECT_EQ(play(true), whole);
}

// A browser tab hidden mid-match: the event comes between frames, from outside the loop.
TEST_F(AppRun, AnAppEventBetweenFramesPausesTheMatchAndIsIgnoredBeforeTheStart) {
  AppOptions o = headless();
  o.scene = "Game";
  std::ostringstream errors;
  App app(o, errors);
  app.setEchoLog(false);
  app.appEvent(AppEvent::WillEnterBackground);  // nothing runs yet
  ASSERT_TRUE(app.start());
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(app.frame());
  Log& log = app.engine()->log();
  EXPECT_EQ(log.count("app: will enter background"), 0);
  app.appEvent(AppEvent::WillEnterBackground);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.frame());
  EXPECT_EQ(log.count("app: will enter background"), 1);
  EXPECT_EQ(log.count("Game is Paused..."), 1);
  EXPECT_EQ(app.engine()->time().timeScale(), 0);
  EXPECT_EQ(app.finish(), 0) << errors.str();
}

TEST_F(AppRun, MalformedReplayStopsTheRunBeforeItStarts) {
  struct Case {
    const char* secondLine;
    const char* error;
  } cases[] = {
      {"{\"frame\": 2, \"key\": \"Space\", \"action\": \"down\"}",
       ":2: unknown key \"Space\" (expected \"R\", \"D\", \"E\", \"P\" or \"Escape\")"},
      // A number beyond a double is malformed JSON with its line, not a crash of the run.
      {"{\"frame\": 1e999, \"key\": \"R\", \"action\": \"up\"}",
       ":2: malformed JSON: number overflow parsing '1e999'"},
  };
  for (const auto& c : cases) {
    writeFile(dir_ / "bad.txt",
              std::string("{\"frame\": 1, \"key\": \"R\", \"action\": \"down\"}\n") + c.secondLine +
                  "\n");
    AppOptions o = headless();
    o.inputFile = dir_ / "bad.txt";
    std::ostringstream errors;
    App app(o, errors);
    EXPECT_EQ(app.run(), 2) << c.secondLine;
    // The file is named as the command line gave it, quoted.
    EXPECT_EQ(errors.str(),
              "fletch: error: \"" + (dir_ / "bad.txt").string() + "\"" + c.error + "\n");
    EXPECT_EQ(app.engine(), nullptr);
  }
}

TEST_F(AppRun, StartSceneThatFailsToLoadEndsTheRunWithOne) {
  AppOptions o = headless();
  o.scene = "NoSuchScene";
  o.seconds = 5.0;
  std::ostringstream errors;
  App app(o, errors);
  app.setEchoLog(false);
  EXPECT_EQ(app.run(), 1);
  ASSERT_NE(app.engine(), nullptr);
  EXPECT_FALSE(app.engine()->lastLoadError().empty());
  EXPECT_EQ(app.engine()->time().frame(), 1u);
  int errorLines = 0;
  for (const auto& l : app.engine()->log().lines()) errorLines += l.level == LogLevel::Error;
  EXPECT_EQ(errorLines, 1);
}

TEST_F(AppRun, SecondsStopTheRunAndLogTimePrefixesPrintedLines) {
  writeFile(dir_ / "tap.txt", "{\"frame\": 3, \"key\": \"R\", \"action\": \"down\"}\n");
  AppOptions o = headless();
  o.seconds = 0.25;  // 15 frames of 1/60 s, though 15 x (1/60) is not exactly 0.25
  o.logTime = true;
  o.inputFile = dir_ / "tap.txt";
  testing::internal::CaptureStdout();
  RunResult r = run(o, R"([{"type": "AppInputEcho"}])", /*echo=*/true);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.frames, 15u);
  // Frame 0 starts its objects before its time advances; frame 3 runs at 4/60 s.
  EXPECT_EQ(out.rfind("[0 0.000] start rnd ", 0), 0u) << out;
  EXPECT_NE(out.find("\n[3 0.067] frame 3 mouse (0.00, 0.00) R+ rnd "), std::string::npos) << out;
}

// Frames longer than the game's capped frame time still count in full towards --seconds,
// which is real time: at 2 frames a second, 1.5 s is 3 or 4 frames, not 15 capped ones.
TEST_F(AppRun, SecondsCountRealTimeAtAFrameRateBelowTheFrameTimeCap) {
  AppOptions o = headless();
  o.fast = false;
  o.fps = 2;
  o.seconds = 1.5;
  RunResult r = run(o);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_GE(r.frames, 2u);
  EXPECT_LE(r.frames, 5u);
}

TEST_F(AppRun, SigtermEndsTheRunCleanlyWithThePrefsOnDisk) {
  AppOptions o = headless();  // no --seconds: only the signal ends it
  RunResult r = run(o, R"([{"type": "AppSelfStopper"}])");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.frames, 6u);
  std::ifstream prefs(dir_ / "data" / "prefs.json");
  std::stringstream text;
  text << prefs.rdbuf();
  EXPECT_NE(text.str().find("\"StoppedAt\""), std::string::npos) << text.str();
}

TEST_F(AppRun, HeadlessRunWritesTheLastFrameAndNumberedShots) {
  AppOptions o = headless();
  o.seconds = 0.5;
  o.screenshot = dir_ / "last.png";
  o.recordDir = dir_ / "shots";
  o.every = 0.25;
  RunResult r = run(o);
  ASSERT_EQ(r.exitCode, 0) << r.errors;

  std::vector<std::string> shots;
  for (const auto& f : std::filesystem::directory_iterator(dir_ / "shots"))
    shots.push_back(f.path().filename().string());
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(shots, (std::vector<std::string>{"0001.png", "0002.png"}));

  for (auto png : {dir_ / "last.png", dir_ / "shots" / "0002.png"}) {
    SCOPED_TRACE(png.string());
    SDL_Surface* image = IMG_Load(png.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    SDL_FreeSurface(image);
  }
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AppRun, WithoutADisplayAWindowedRunSaysSoInOneLineAndPlaysHeadless) {
  // No display named, or X11 without one, is a server or a CI machine; SDL's dummy and
  // offscreen drivers are what SDL falls back to there, and they show nothing.
  // ("offscreen" takes the same path as "dummy" but loads the GPU driver, whose leaks at exit
  // would fail the sanitizer build.)
  for (const char* driver : {"x11", "dummy", ""}) {
    SCOPED_TRACE(driver);
    ScopedEnv env;
    env.set("SDL_VIDEODRIVER", *driver ? driver : nullptr);
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    AppOptions o = headless();
    o.headless = false;
    o.fast = false;
    o.seconds = 0.1;
    o.screenshot = dir_ / (std::string("fallback-") + driver + ".png");
    RunResult r = run(o);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_EQ(r.errors.rfind("fletch: no display to open a window on (", 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find("playing headless"), std::string::npos) << r.errors;
    // The run went on without a window: frames were played and the picture drawn.
    EXPECT_GT(r.frames, 0u);
    EXPECT_TRUE(std::filesystem::exists(o.screenshot));
  }
}

}  // namespace
}  // namespace fletch
