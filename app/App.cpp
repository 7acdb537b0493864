#include "app/App.h"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/input/EventPump.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/services/DesktopAddressOpener.h"
#include "platform/services/StandInAdvertising.h"

namespace fletch {

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopSignal = 0;
extern "C" void onStopSignal(int) {
  stopSignal = 1;
}

// SIGINT and SIGTERM end the run after the current frame; the previous handlers come back
// with the end of the run.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  bool raised() const { return stopSignal != 0; }

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// Times are compared with a little slack: sums of 1/60 s do not land exactly on 0.25.
constexpr double kTimeSlack = 1e-9;

}  // namespace

App::App(AppOptions options, std::ostream& errors)
    : options_(std::move(options)), errors_(errors) {}

App::~App() {
  // The engine goes first: its scene's components unregister from the renderer and audio.
  engine_.reset();
  pump_.reset();
}

int App::run() {
  try {
    return loop();
  } catch (const std::exception& e) {
    errors_ << "fletch: error: " << e.what() << "\n";
    return 1;
  }
}

void App::feed(uint64_t frame, const InputReplay::Event& event) {
  if (recorder_.isOpen()) recorder_.record(frame, event);
  if (event.device == InputReplay::Event::Device::App) {
    engine_->postAppEvent(event.app);
  } else {
    event.applyTo(engine_->input(), engine_->screenSize());
  }
}

bool App::save(const std::filesystem::path& png) {
  std::string error;
  if (engine_->renderer()->saveScreenshot(png, &error)) return true;
  errors_ << "fletch: error: cannot save " << png.string() << ": " << error << "\n";
  return false;
}

void App::updateScreenSize() {
  Renderer* renderer = engine_->renderer();
  engine_->setScreenSize(renderer->drawableSize());
  if (pump_ && renderer->hasWindow()) pump_->setWindowSize(renderer->windowPoints());
}

int App::loop() {
  // Everything that can be wrong with the files of the command line is found before the run.
  if (!options_.inputFile.empty()) {
    std::string error;
    replay_ = InputReplay::load(options_.inputFile, &error);
    if (!replay_) {
      errors_ << "fletch: error: " << error << "\n";
      return 2;
    }
  }
  if (!options_.recordInputFile.empty()) {
    std::string error;
    if (!recorder_.open(options_.recordInputFile, &error)) {
      errors_ << "fletch: error: " << error << "\n";
      return 1;
    }
  }
  if (!options_.recordDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.recordDir, ec);
    if (ec) {
      errors_ << "fletch: error: cannot make the folder " << options_.recordDir.string() << ": "
              << ec.message() << "\n";
      return 1;
    }
  }

  SdlSession session(options_.headless);
  EventPump::configureSdl();

  EngineOptions eo;
  eo.dataDir = options_.dataDir;
  eo.seed = options_.seed;
  eo.echoLog = echoLog_;
  // A headless run may go faster than real time, so sounds end by the game's clock.
  eo.gameTimeAudio = options_.headless;
  engine_ = std::make_unique<Engine>(eo);
  Engine& engine = *engine_;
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
      return 1;
    }
    engine.setRenderer(std::move(surface));
  }
  updateScreenSize();
  if (options_.ads != AdsMode::Off)
    engine.setAdvertising(std::make_unique<StandInAdvertising>(engine, options_.ads));
  // Headless runs keep the engine's opener, which only logs.
  if (!options_.headless)
    engine.setAddressOpener(
        std::make_unique<DesktopAddressOpener>(engine.log(), DesktopAddressOpener::sdlLauncher()));

  if (options_.logTime) {
    GameTime& time = engine.time();
    engine.log().setPrefix(
        [&time] { return fmt::format("[{} {:.3f}] ", time.frame(), time.clock()); });
  }
  if (engineReady_) engineReady_(engine);
  engine.loadScene(options_.scene.empty() ? settings.startScene : options_.scene);

  StopSignals signals;
  double runTime = 0;  // seconds of frame time fed to the engine, unscaled
  double nextShot = options_.every;
  int shots = 0;
  bool lastDrawn = false;
  Clock::time_point frameStart = Clock::now();
  bool firstFrame = true;

  while (!signals.raised()) {
    // The first frame has no measured predecessor; it counts as a nominal one.
    double dt = kFrame;
    if (!options_.fast && !firstFrame) {
      Clock::time_point now = Clock::now();
      dt = std::chrono::duration<double>(now - frameStart).count();
      frameStart = now;
    } else {
      frameStart = Clock::now();
    }
    firstFrame = false;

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
      if (pump_->quitRequested()) break;
      if (pump_->takeResized()) updateScreenSize();
      if (pump_->takeTexturesLost()) engine.renderer()->texturesLost();
      for (const InputReplay::Event& e : pump_->take()) feed(frame, e);
    }
    if (replay_)
      for (const InputReplay::Entry& entry : replay_->take(frame)) feed(frame, entry.event);

    if (driver_ && !driver_(engine)) break;

    // Decide before the frame whether it is drawn: headless runs draw only what they save.
    double endTime = runTime + std::min(dt, double(GameTime::kMaxFrameTime));
    bool last = options_.seconds && endTime >= *options_.seconds - kTimeSlack;
    bool shoot = !options_.recordDir.empty() && endTime >= nextShot - kTimeSlack;
    bool draw = !options_.headless || shoot || (last && !options_.screenshot.empty());
    engine.setDrawing(draw);
    engine.frame(dt);
    runTime = endTime;
    lastDrawn = draw;

    // The start scene failed: the engine has logged why, in one line.
    if (frame == 0 && !engine.lastLoadError().empty()) return 1;

    if (shoot) {
      if (!save(options_.recordDir / fmt::format("{:04}.png", ++shots))) return 1;
      while (nextShot <= endTime + kTimeSlack) nextShot += options_.every;
    }
    if (last) break;

    if (options_.headless && !options_.fast) {
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(kFrame)));
    } else if (!options_.headless) {
      // Vsync paces a window; this keeps a screen without it from spinning a core.
      constexpr double kShortestFrame = 1.0 / 240.0;
      std::this_thread::sleep_until(frameStart +
                                    std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(kShortestFrame)));
    }
  }

  if (!options_.screenshot.empty()) {
    // Stopped by a signal or the window: the scene is as the last frame left it.
    if (!lastDrawn) engine.renderer()->draw(engine.scene());
    if (!save(options_.screenshot)) return 1;
  }
  if (!recorder_.good()) {
    errors_ << "fletch: error: cannot write " << recorder_.path().string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace fletch
