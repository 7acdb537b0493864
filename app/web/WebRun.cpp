#include "app/web/WebRun.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "game/match/ChosenDuel.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"

namespace fletch {

namespace {

using Clock = std::chrono::steady_clock;

// A --fast run's frames share one callback for at most this long: fast, and the page still
// answers.
constexpr double kFastBudgetSeconds = 0.012;

// The run of this page; there is only ever one.
WebRun* current = nullptr;

// The page's address without its query or fragment, malloc'ed.
// clang-format off
EM_JS(char*, pageAddress, (), {
  var text = String(window.location.href).split(/[?#]/)[0];
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

}  // namespace

WebRun::WebRun(std::unique_ptr<App> app, std::unique_ptr<AutoPlayer> bot, bool stats)
    : app_(std::move(app)), bot_(std::move(bot)), stats_(stats) {}

void WebRun::start(std::unique_ptr<App> app, std::unique_ptr<AutoPlayer> bot, bool stats) {
  if (current) return;
  // A challenge link from this page is this page's address with the duel in its query
  // (page.js passes ?duel= to the game as --duel).
  char* address = pageAddress();
  ChosenDuel::linkPrefix = std::string(address ? address : "") + "?duel=";
  std::free(address);
  current = new WebRun(std::move(app), std::move(bot), stats);
  if (!current->app_->start()) {
    current->finish();
    return;
  }
  // 0 frames a second: the browser's own refresh (requestAnimationFrame) sets the pace; the
  // call returns at once and main ends, while the run lives on in the callbacks.
  emscripten_set_main_loop_arg(&WebRun::callback, current, 0, false);
}

void WebRun::callback(void* self) {
  static_cast<WebRun*>(self)->step();
}

bool WebRun::storeOwed() {
  Engine* engine = app_->engine();
  if (!engine) return false;
  engine->prefs().pump(Prefs::kFrameBudget);
  return engine->prefs().unsaved() && Clock::now() - *closing_ < Prefs::kFinalWait;
}

void WebRun::step() {
  if (closing_) {
    if (storeOwed()) return;
    emscripten_cancel_main_loop();
    finish();
    return;
  }
  Clock::time_point begin = Clock::now();
  bool going = true;
  do {
    going = app_->frame();
  } while (going && !app_->paced() &&
           std::chrono::duration<double>(Clock::now() - begin).count() < kFastBudgetSeconds);
  double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  ++callbacks_;
  callbackSeconds_ += seconds;
  longestCallback_ = std::max(longestCallback_, seconds);
  if (!going) closing_ = Clock::now();
}

void WebRun::finish() {
  int code = app_->finish();
  if (stats_ && callbacks_ > 0)
    std::cout << fmt::format(
                     "fletch: {} frame callbacks, {:.3f} ms of wall time each on average, {:.3f} "
                     "ms at most (wall time: a browser has no CPU clock for its thread)",
                     callbacks_, 1000 * callbackSeconds_ / double(callbacks_),
                     1000 * longestCallback_)
              << std::endl;
  // The store is written out as the engine goes.
  app_.reset();
  bot_.reset();
  ended(code);
}

void WebRun::ended(int exitCode) {
  std::cout.flush();
  std::cerr.flush();
  EM_ASM(
      {
        if (Module.fletchEnded) Module.fletchEnded($0);
      },
      exitCode);
}

void WebRun::appEvent(AppEvent event) {
  if (current && current->app_) current->app_->appEvent(event);
}

bool WebRun::back() {
  Engine* engine = current && current->app_ ? current->app_->engine() : nullptr;
  if (!engine || !engine->input().backClaimed()) return false;
  engine->input().keyDown(Key::Escape);
  engine->input().keyUp(Key::Escape);
  return true;
}

void WebRun::safeArea(float left, float bottom, float right, float top) {
  Engine* engine = current && current->app_ ? current->app_->engine() : nullptr;
  if (engine) engine->setSafeInsets({left, bottom, right, top});
}

void WebRun::graphicsContext(bool lost) {
  Engine* engine = current && current->app_ ? current->app_->engine() : nullptr;
  if (!engine || !engine->renderer()) return;
  Renderer& renderer = *engine->renderer();
  if (lost) {
    engine->log().info("renderer: the graphics context is lost");
    renderer.contextLost();
  } else if (renderer.contextRestored()) {
    engine->log().info("renderer: the graphics context is back");
    engine->redrawNextFrame();
  }
}

}  // namespace fletch

// The page's events: 0 the page in the background (the tab hidden, or its WebGL context lost),
// 1 back in front, 2 the phone turned upright (the game loses its focus), 3 turned back (it
// has it again), 4 the WebGL context lost, 5 given back.
extern "C" EMSCRIPTEN_KEEPALIVE void fletch_page_event(int what) {
  using fletch::AppEvent;
  static constexpr AppEvent kEvents[] = {AppEvent::WillEnterBackground,
                                         AppEvent::DidEnterForeground, AppEvent::FocusLost,
                                         AppEvent::FocusGained};
  if (what >= 0 && what < int(std::size(kEvents))) fletch::WebRun::appEvent(kEvents[what]);
  if (what == 4 || what == 5) fletch::WebRun::graphicsContext(what == 4);
}

// The browser's Back (see app/web/page.js): 1 when the game takes it.
extern "C" EMSCRIPTEN_KEEPALIVE int fletch_back() {
  return fletch::WebRun::back() ? 1 : 0;
}

// The safe area's insets from the page's CSS, as fractions of the screen's sides.
extern "C" EMSCRIPTEN_KEEPALIVE void fletch_safe_area(float left, float bottom, float right,
                                                      float top) {
  fletch::WebRun::safeArea(left, bottom, right, top);
}
