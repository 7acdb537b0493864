// The fletch executable's run: makes the engine and its window (or a headless surface), loads
// the start scene and runs the frame loop until the window closes, --seconds have passed, or
// SIGINT/SIGTERM arrives. Feeds the frame loop with live input and replays, records input,
// and saves screenshots. The run is three parts, start, one frame at a time, and finish: the
// desktop loop calls them in turn and paces the frames itself, a browser calls one frame per
// display refresh.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/AppEvent.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"

namespace fletch {

class Engine;
class EventPump;

class App {
 public:
  // Lines of the app itself (a missing display, a file it cannot write) go to `errors`.
  explicit App(AppOptions options, std::ostream& errors);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs the game to its end. Returns the exit code: 0 done, 1 it could not run (no display,
  // a scene that fails to load at start, a file it cannot write), 2 a malformed replay file.
  int run();

  // The run in parts, as run() calls them. start() checks the files of the command line, makes
  // the engine and its surface and loads the start scene; false when the run cannot go on.
  bool start();
  // Runs one frame; false when the run is over (the window closed, --seconds, a signal, the
  // driver, an error).
  bool frame();
  // Desktop pacing: sleeps until the next frame is due (at once with --fast).
  void waitForNextFrame();
  // Ends the run: the last screenshot and the input recording. Returns the exit code.
  int finish();
  // Whether frames wait for real time (false with --fast).
  bool paced() const { return !options_.fast; }
  // An event of the app's life that comes from outside the frame loop (a browser tab hidden,
  // say): handled at once as the event pump's own are, and recorded with the input.
  void appEvent(AppEvent event);

  // --- For tests ---
  // Whether the engine prints its log (tests read it from engine()->log() instead).
  void setEchoLog(bool echo) { echoLog_ = echo; }
  // Called once the engine exists, before the start scene loads (tests add fixtures here).
  void onEngineReady(std::function<void(Engine&)> hook) { engineReady_ = std::move(hook); }
  // Called before every frame with the engine; returning false ends the run (the computer
  // player queues its input here).
  void setDriver(std::function<bool(Engine&)> driver) { driver_ = std::move(driver); }
  // The engine of the last run; it stays until the App goes.
  Engine* engine() { return engine_.get(); }

  // 1/60 s: the frame time of --fast runs and the pace of headless runs.
  static constexpr double kFrame = 1.0 / 60.0;

 private:
  struct Loop;
  bool startRun();
  bool runFrame();
  int finishRun();
  // Runs one part of the run, turning an exception into an error line and exit code 1.
  template <typename Part>
  bool guarded(Part part);
  void feed(uint64_t frame, const InputReplay::Event& event);
  bool save(const std::filesystem::path& png);
  void updateScreenSize();
  // The duel of --daily or --duel (or the ordinary one), and the scene to start in for it.
  std::string chooseDuel(const std::string& startScene);

  AppOptions options_;
  std::ostream& errors_;
  bool echoLog_ = true;
  std::function<void(Engine&)> engineReady_;
  std::function<bool(Engine&)> driver_;
  std::optional<InputReplay> replay_;
  InputRecorder recorder_;
  std::unique_ptr<EventPump> pump_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Loop> loop_;
  // Set once the run has its exit code (a failed start, a failed frame).
  std::optional<int> exitCode_;
};

}  // namespace fletch
