// Turns SDL's window events into the game's input events and the app's own events (focus,
// background, low memory, the end). Input: the left mouse button, the keys R, D, E, P and
// Escape (the phone's Back counts as Escape), and touches, with points normalised to the
// window (from its bottom-left corner), so that high-density screens need no special case:
// the engine scales them to drawable pixels.
#pragma once

#include <chrono>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "platform/core/AppEvent.h"
#include "platform/input/InputReplay.h"

union SDL_Event;
struct SDL_TouchFingerEvent;

namespace fletch {

class EventPump {
 public:
  // Sets SDL's input hints; call before SDL's video starts. Touches arrive as touches only,
  // not also as made-up mouse clicks (a tap would count twice), the mouse makes no touches,
  // and Android's Back button arrives as a key.
  static void configureSdl();

  // The window's size in points (SDL's mouse coordinates); 1280 x 720 until told.
  void setWindowSize(glm::ivec2 points);
  // Reads every waiting SDL event.
  void poll();
  // Sleeps until an SDL event arrives (and handles it) or `deadline` passes, whichever comes
  // first; true when an event came. The idle loop of a still screen waits here.
  bool waitUntil(std::chrono::steady_clock::time_point deadline);
  // Handles one SDL event (what poll does with each; tests feed made-up ones).
  void handle(const SDL_Event& event);
  // The input events gathered since the last call, oldest first. Runs of pointer moves are
  // merged into their last one: only the final position of a frame matters.
  std::vector<InputReplay::Event> take();
  // The app's own events since the last call, oldest first: the window's focus, going to the
  // background and back, low memory, the end.
  std::vector<AppEvent> takeAppEvents();
  // The window was closed, the app asked to quit, or the system is ending it.
  bool quitRequested() const { return quit_; }
  // True once after each change of the window's size.
  bool takeResized();
  // True once after the window was shown, uncovered or restored: its picture must be drawn
  // again.
  bool takeExposed();
  // True once after the graphics device lost its textures (SDL's render device or targets
  // reset, as on Android when the app comes back).
  bool takeTexturesLost();

 private:
  using Event = InputReplay::Event;
  glm::dvec2 fromWindowPoint(int x, int y) const;
  void push(const Event& e);
  void touchEvent(const SDL_TouchFingerEvent& f, TouchPhase phase);

  glm::ivec2 window_{1280, 720};
  std::vector<Event> pending_;
  std::vector<AppEvent> appEvents_;
  // SDL's finger ids are arbitrary 64-bit numbers; the game sees small ones, lowest free first.
  std::map<int64_t, int> fingers_;
  bool quit_ = false;
  bool resized_ = false;
  bool exposed_ = false;
  bool texturesLost_ = false;
};

}  // namespace fletch
