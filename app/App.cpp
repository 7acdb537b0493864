#include "app/App.h"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <ostream>

#include "app/FramePacer.h"
#include "game/match/ChallengeLink.h"
#include "game/match/ChosenDuel.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "platform/core/JsonErrors.h"
#include "platform/engine/Engine.h"
#include "platform/input/EventPump.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/services/DesktopAddressOpener.h"
#include "platform/services/DesktopClipboard.h"
#include "platform/services/StandInAdvertising.h"
#ifdef __EMSCRIPTEN__
#include "platform/prefs/IndexedDbStorage.h"
#include "platform/services/BrowserClipboard.h"
#endif

namespace fletch {

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopSignal = 0;
extern "C" void onStopSignal(int) {
  stopSignal = 1;
}

// SIGINT and SIGTERM end the run after the current frame; the previous handlers come back
// with the end of the run. Plain std::signal: the same on Linux, Android and Windows.
class StopSignals {
 public:
  using Handler = void (*)(int);
  StopSignals() {
    stopSignal = 0;
    oldInt_ = std::signal(SIGINT, onStopSignal);
    oldTerm_ = std::signal(SIGTERM, onStopSignal);
  }
  ~StopSignals() {
    if (oldInt_ != SIG_ERR) std::signal(SIGINT, oldInt_);
    if (oldTerm_ != SIG_ERR) std::signal(SIGTERM, oldTerm_);
  }
  bool raised() const { return stopSignal != 0; }

 private:
  Handler oldInt_ = SIG_ERR;
  Handler oldTerm_ = SIG_ERR;
};

// Times are compared with a little slack: sums of 1/60 s do not land exactly on 0.25.
constexpr double kTimeSlack = 1e-9;

// Where vsync is honoured it should set the pace, so our own beat runs this much faster than
// the display's and never makes a present miss its vblank; where it is not (Xvfb, some
// drivers) the beat alone keeps the loop from drawing hundreds of frames a second.
constexpr double kBeatAboveDisplay = 1.01;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// CPU time of the calling thread, seconds: what the loop itself costs, without the GL
// driver's worker threads.
double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// What --stats prints: when the first frame was shown, and what the frames cost.
class RunStats {
 public:
  explicit RunStats(bool on) : on_(on), start_(Clock::now()), cpuStart_(threadCpuSeconds()) {}
  void windowMade() { window_ = secondsSince(start_); }
  // A frame ran, drawn or not, costing the main thread `cpu` seconds (its steps and drawing).
  void frameDone(bool drawn, double cpu) {
    ++frames_;
    if (!drawn) return;
    ++drawn_;
    drawnCpu_ += cpu;
    if (drawn_ > 1 || !on_) return;
    double epoch =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::cout << fmt::format(
                     "fletch: first frame shown at {:.6f} (wall clock), {:.1f} ms into the run "
                     "(window made at {:.1f} ms)",
                     epoch, 1000 * secondsSince(start_), 1000 * window_)
              << std::endl;
  }
  ~RunStats() {
    if (!on_) return;
    double seconds = secondsSince(start_);
#ifdef __EMSCRIPTEN__
    // A browser has no CPU clock for its thread: the page's own run reports wall times.
    std::cout << fmt::format("fletch: drawn {} of {} frames in {:.1f} s", drawn_, frames_, seconds)
              << std::endl;
#else
    double cpu = threadCpuSeconds() - cpuStart_;
    std::cout << fmt::format(
                     "fletch: drawn {} of {} frames in {:.1f} s; main thread {:.3f} ms of CPU a "
                     "drawn frame ({:.3f} ms a frame, drawn or not), {:.1f} % of a core",
                     drawn_, frames_, seconds, drawn_ ? 1000 * drawnCpu_ / double(drawn_) : 0.0,
                     frames_ ? 1000 * cpu / double(frames_) : 0.0,
                     seconds > 0 ? 100 * cpu / seconds : 0.0)
              << std::endl;
#endif
  }

 private:
  bool on_;
  Clock::time_point start_;
  double cpuStart_;
  double window_ = 0;
  double drawnCpu_ = 0;  // seconds the drawn frames cost the main thread
  uint64_t frames_ = 0, drawn_ = 0;
};

}  // namespace

// What lives from the start of a run to its finish.
struct App::Loop {
  explicit Loop(const AppOptions& o) : stats(o.stats), session(o.headless), nextShot(o.every) {}
  RunStats stats;
  SdlSession session;
  std::optional<FramePacer> pacer;
  std::optional<StopSignals> signals;
  double runTime = 0;  // seconds of running, unscaled and uncapped
  double nextShot;
  int shots = 0;
  bool lastDrawn = false;
  Clock::time_point frameStart;
  bool firstFrame = true;
  bool wokeEarly = false;  // this beat already had a frame run early for input
  bool still = false;      // the last frame showed a still picture with time standing
};

App::App(AppOptions options, std::ostream& errors)
    : options_(std::move(options)), errors_(errors) {}

App::~App() {
  loop_.reset();
  // The engine goes first: its scene's components unregister from the renderer and audio.
  engine_.reset();
  pump_.reset();
}

int App::run() {
  if (start()) {
    while (frame()) waitForNextFrame();
  }
  return finish();
}

template <typename Part>
bool App::guarded(Part part) {
  if (exitCode_) return false;
  try {
    return part();
  } catch (const std::exception& e) {
    errors_ << "fletch: error: " << e.what() << "\n";
    exitCode_ = 1;
    return false;
  }
}

bool App::start() {
  return guarded([this] { return startRun(); });
}

bool App::frame() {
  return guarded([this] { return runFrame(); });
}

int App::finish() {
  int code = exitCode_ ? *exitCode_ : 0;
  if (!exitCode_ && loop_) {
    try {
      code = finishRun();
    } catch (const std::exception& e) {
      errors_ << "fletch: error: " << e.what() << "\n";
      code = 1;
    }
  }
  // The run's stats and SDL settings end here; the engine stays for the tests to read.
  loop_.reset();
  exitCode_ = code;
  return code;
}

void App::feed(uint64_t frame, const InputReplay::Event& event) {
  if (recorder_.isOpen()) recorder_.record(frame, event);
  if (event.device == InputReplay::Event::Device::App) {
    engine_->postAppEvent(event.app);
  } else {
    event.applyTo(engine_->input(), engine_->screenSize());
  }
}

void App::appEvent(AppEvent app) {
  if (!engine_ || !loop_) return;
  InputReplay::Event event;
  event.device = InputReplay::Event::Device::App;
  event.app = app;
  feed(engine_->time().frame(), event);
}

bool App::save(const std::filesystem::path& png) {
  std::string error;
  if (engine_->renderer()->saveScreenshot(png, &error)) return true;
  errors_ << "fletch: error: cannot save " << quotePath(png.string()) << ": " << error << "\n";
  return false;
}

void App::updateScreenSize() {
  Renderer* renderer = engine_->renderer();
  engine_->setScreenSize(renderer->drawableSize());
  if (pump_ && renderer->hasWindow()) pump_->setWindowSize(renderer->windowPoints());
}

bool App::startRun() {
  // Everything that can be wrong with the files of the command line is found before the run.
  if (!options_.inputFile.empty()) {
    std::string error;
    replay_ = InputReplay::load(options_.inputFile, &error);
    if (!replay_) {
      errors_ << "fletch: error: " << error << "\n";
      exitCode_ = 2;
      return false;
    }
  }
  if (!options_.recordInputFile.empty()) {
    std::string error;
    if (!recorder_.open(options_.recordInputFile, &error)) {
      errors_ << "fletch: error: " << error << "\n";
      exitCode_ = 1;
      return false;
    }
  }
  if (!options_.recordDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.recordDir, ec);
    if (ec) {
      errors_ << "fletch: error: cannot make the folder " << quotePath(options_.recordDir.string())
              << ": " << ec.message() << "\n";
      exitCode_ = 1;
      return false;
    }
  }

  loop_ = std::make_unique<Loop>(options_);
  Loop& loop = *loop_;
  EventPump::configureSdl();
  EngineOptions eo;
  eo.dataDir = options_.dataDir;
  eo.seed = options_.seed;
  eo.echoLog = echoLog_;
  // A headless run may go faster than real time, so sounds end by the game's clock.
  eo.gameTimeAudio = options_.headless;
#ifdef __EMSCRIPTEN__
  // A page has no folder that outlives it: the store is the page's IndexedDB.
  eo.prefsStorage = [] { return std::make_unique<IndexedDbStorage>(); };
#endif
  engine_ = std::make_unique<Engine>(eo);
  Engine& engine = *engine_;
  engine.setDebugKeys(options_.debugKeys);
  const ProjectSettings& settings = engine.settings();
  glm::ivec2 size(options_.width > 0 ? options_.width : settings.windowWidth,
                  options_.height > 0 ? options_.height : settings.windowHeight);

  if (!options_.headless) {
    std::string error;
    std::unique_ptr<Renderer> window = Renderer::createWindow("Fletch", size, &error);
    // A window nobody can see or close is no window.
    if (window) error = window->unseenReason();
    if (window && !error.empty()) window.reset();
    if (window) {
      engine.setRenderer(std::move(window));
      pump_ = std::make_unique<EventPump>();
      loop.stats.windowMade();
    } else {
      errors_ << "fletch: no display to open a window on (" << error << "); playing headless\n";
      options_.headless = true;
    }
  }
  if (options_.headless) {
    std::string error;
    auto surface = Renderer::createHeadless(size, &error);
    if (!surface) {
      errors_ << "fletch: error: cannot make a " << size.x << " x " << size.y
              << " drawing surface: " << error << "\n";
      exitCode_ = 1;
      return false;
    }
    engine.setRenderer(std::move(surface));
  }
  updateScreenSize();
  if (options_.ads != AdsMode::Off)
    engine.setAdvertising(std::make_unique<StandInAdvertising>(
        engine.systems(), options_.ads, settings.adverts.interstitialMinGapSeconds));
  // Headless runs keep the engine's opener, which only logs.
  if (!options_.headless)
    engine.setAddressOpener(
        std::make_unique<DesktopAddressOpener>(engine.log(), DesktopAddressOpener::sdlLauncher()));
#ifdef __EMSCRIPTEN__
  // A page copies through the browser, headless or not (the browser tests read it back).
  engine.setClipboard(std::make_unique<BrowserClipboard>(engine.log()));
#else
  // Headless runs keep the engine's clipboard, which only keeps and logs.
  if (!options_.headless)
    engine.setClipboard(
        std::make_unique<DesktopClipboard>(engine.log(), DesktopClipboard::sdlWriter()));
#endif

  if (options_.logTime) {
    GameTime& time = engine.time();
    engine.log().setPrefix(
        [&time] { return fmt::format("[{} {:.3f}] ", time.frame(), time.clock()); });
  }
  if (engineReady_) engineReady_(engine);
  // A match started straight from the command line has had no menu to choose its mode.
  if (!options_.scene.empty()) GameModeController::storeModeOfScene(options_.scene);
  engine.loadScene(chooseDuel(options_.scene.empty() ? settings.startScene : options_.scene));

  // The beat: --fps, or the display's refresh rate (60 when it does not say, and headless).
  double hz = 60;
  if (options_.fps) {
    hz = *options_.fps;
  } else if (int refresh = engine.renderer()->refreshRate(); refresh > 0) {
    hz = refresh * kBeatAboveDisplay;
  }
  loop.pacer.emplace(hz);
  loop.signals.emplace();
  loop.frameStart = Clock::now();
  return true;
}

std::string App::chooseDuel(const std::string& startScene) {
  ChosenDuel::setToday(options_.date);
  ChosenDuel::chooseComputer();
  if (options_.daily) {
    GameModeController::storeMode(GameMode::duel);
    ChosenDuel::chooseDaily();
    return scenes::Game;
  }
  if (!options_.duel) return startScene;
  std::string error;
  std::optional<ChallengeDuel> duel = ChallengeLink::decode(*options_.duel, &error);
  if (!duel) {
    // Told once, in the menu as on the terminal; no other duel is played instead.
    engine_->log().warning(error);
    ChosenDuel::menuNotice = "Cannot play this challenge:\n" + error;
    return scenes::Menu;
  }
  GameModeController::storeMode(GameMode::duel);
  ChosenDuel::chooseChallenge(*duel);
  return scenes::Game;
}

bool App::runFrame() {
  Loop& loop = *loop_;
  Engine& engine = *engine_;
  if (loop.signals->raised()) return false;
  // The first frame has no measured predecessor; it counts as a nominal one. The others
  // last what they really lasted, so while time runs no game time is lost.
  Clock::time_point now = Clock::now();
  double dt = options_.fast || loop.firstFrame
                  ? kFrame
                  : std::chrono::duration<double>(now - loop.frameStart).count();
  loop.frameStart = now;
  loop.firstFrame = false;
  if (now >= loop.pacer->nextTick()) loop.wokeEarly = false;
  loop.pacer->beginFrame(now);

  uint64_t frame = engine.time().frame();
  if (pump_) {
    pump_->poll();
    // Before a quit: the store is written out on "terminating".
    for (AppEvent app : pump_->takeAppEvents()) {
      InputReplay::Event event;
      event.device = InputReplay::Event::Device::App;
      event.app = app;
      feed(frame, event);
    }
    if (pump_->quitRequested()) return false;
    if (pump_->takeResized()) updateScreenSize();
    if (pump_->takeExposed()) engine.redrawNextFrame();
    if (pump_->takeTexturesLost()) engine.renderer()->texturesLost();
    for (const InputReplay::Event& e : pump_->take()) feed(frame, e);
  }
  if (replay_)
    for (const InputReplay::Entry& entry : replay_->take(frame)) feed(frame, entry.event);

  if (driver_ && !driver_(engine)) return false;

  // Decide before the frame whether it is drawn: headless runs draw only what they save.
  // Real time, as --seconds and --every promise: a frame longer than the game clock's cap
  // (below 10 frames a second) still counts in full here.
  double endTime = loop.runTime + dt;
  bool last = options_.seconds && endTime >= *options_.seconds - kTimeSlack;
  bool shoot = !options_.recordDir.empty() && endTime >= loop.nextShot - kTimeSlack;
  bool draw = !options_.headless || shoot || (last && !options_.screenshot.empty());
  engine.setDrawing(draw);
  if (shoot || (last && !options_.screenshot.empty())) engine.renderer()->keepNextFrame();
  double cpuBefore = options_.stats ? threadCpuSeconds() : 0;
  engine.frame(dt);
  loop.runTime = endTime;
  loop.lastDrawn = draw;
  loop.stats.frameDone(engine.drewLastFrame(), options_.stats ? threadCpuSeconds() - cpuBefore : 0);

  // The start scene failed: the engine has logged why, in one line.
  if (frame == 0 && !engine.lastLoadError().empty()) {
    exitCode_ = 1;
    return false;
  }

  if (shoot) {
    if (!save(options_.recordDir / fmt::format("{:04}.png", ++loop.shots))) {
      exitCode_ = 1;
      return false;
    }
    while (loop.nextShot <= endTime + kTimeSlack) loop.nextShot += options_.every;
  }
  loop.still = engine.time().timeScale() == 0 && !engine.drewLastFrame();
  return !last;
}

void App::waitForNextFrame() {
  if (options_.fast || !loop_ || exitCode_) return;
  Loop& loop = *loop_;
  // A still picture with time standing (the pause screen): nothing can change before the
  // next input or the next beat, so sleep until one of them. Input wakes at most one extra
  // frame a beat, so a mouse moving over the paused window does not spin the loop.
  if (pump_ && loop.still && !loop.wokeEarly) {
    loop.wokeEarly = pump_->waitUntil(loop.pacer->nextTick());
  } else {
    loop.pacer->sleepUntilTick();
  }
}

int App::finishRun() {
  Engine& engine = *engine_;
  if (!options_.screenshot.empty()) {
    // Stopped by a signal or the window: the scene is as the last frame left it.
    if (!loop_->lastDrawn || !engine.renderer()->frameKept()) {
      engine.renderer()->keepNextFrame();
      engine.renderer()->draw(engine.scene());
    }
    if (!save(options_.screenshot)) return 1;
  }
  if (!recorder_.good()) {
    errors_ << "fletch: error: cannot write " << quotePath(recorder_.path().string()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace fletch
