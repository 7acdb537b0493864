// The run in a browser: the page calls one frame per display refresh (a --fast run takes as
// many frames as fit in a few milliseconds, so the tab stays responsive), and the end of the
// run is told to the page with its exit code. The page's own events (the tab hidden or shown,
// the phone turned upright) come in as the app's events, through the same path as the
// desktop's and the phone's; a lost WebGL context is the app in the background as well, and
// the renderer is made again once the context comes back.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/App.h"
#include "app/bot/AutoPlayer.h"
#include "platform/core/AppEvent.h"

namespace fletch {

class WebRun {
 public:
  // Starts `app` (and its computer player, if any) and hands the frames to the browser.
  // Returns at once; the run goes on in the browser's frame callbacks.
  static void start(std::unique_ptr<App> app, std::unique_ptr<AutoPlayer> bot, bool stats);
  // Tells the page the run is over with `exitCode`: a run that never started (a wrong flag)
  // or one that finished.
  static void ended(int exitCode);
  // One of the page's events, as the app's event of the same meaning; ignored once the run
  // is over.
  static void appEvent(AppEvent event);
  // The browser's Back: true, with Escape pressed and let go for the next frame, when the
  // last frame would take Back; false when nothing would (the page then leaves).
  static bool back();
  // The screen's safe area from the page's CSS, as fractions of its sides (see Screen).
  static void safeArea(float left, float bottom, float right, float top);
  // The page's WebGL context was lost (`lost`) or given back: the renderer lets go of it, or
  // is made again on it and draws the next frame whole.
  static void graphicsContext(bool lost);

 private:
  WebRun(std::unique_ptr<App> app, std::unique_ptr<AutoPlayer> bot, bool stats);
  static void callback(void* self);
  void step();
  // After the last frame: the store's last writes are IndexedDB transactions that can only
  // end between callbacks, so the callbacks go on, without frames, until they have (at most
  // the store's final wait).
  bool storeOwed();
  void finish();

  std::unique_ptr<App> app_;
  // Set once the last frame has run: when the wait for the store began.
  std::optional<std::chrono::steady_clock::time_point> closing_;
  std::unique_ptr<AutoPlayer> bot_;
  bool stats_;
  // What the frame callbacks cost, in wall time: a browser has no CPU clock for its thread.
  uint64_t callbacks_ = 0;
  double callbackSeconds_ = 0;
  double longestCallback_ = 0;
};

}  // namespace fletch
