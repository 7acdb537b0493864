/*
 * Turns SDL's events into the game's input and app events and keeps them until the owner asks.
 * poll() and waitUntil() pass each event to handle(), which queues it in pending_ or appEvents_ or
 * raises a flag; the take functions hand these over and clear them. Mouse and touch points both
 * end up in 0 to 1 with the origin at the bottom left. Mouse points are scaled by the size last
 * given to setWindowSize(), so that must be kept current.
 */
#include "platform/input/EventPump.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace fletch {

namespace {

// Goes by key code, so the letters follow the keyboard layout; other keys give nullopt and
// handle() drops them.
std::optional<Key> gameKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_r:
      return Key::R;
    case SDLK_d:
      return Key::D;
    case SDLK_e:
      return Key::E;
    case SDLK_p:
      return Key::P;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's Back button
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

glm::dvec2 clamp01(glm::dvec2 p) {
  return glm::clamp(p, glm::dvec2(0.0), glm::dvec2(1.0));
}

}  // namespace

void EventPump::configureSdl() {
  // Without these two, SDL also makes up mouse events for touches, and the reverse, and one tap
  // could arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The phone's Back comes to the game as a key (it pauses, and closes a full-screen advert)
  // instead of ending the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Takes window points, the unit of SDL's mouse positions, not pixels. Each side is at least 1, as
// fromWindowPoint() divides by it.
void EventPump::setWindowSize(glm::ivec2 points) {
  window_ = glm::max(points, glm::ivec2(1));
}

// In an 800 by 600 window, (200, 150) gives (0.25, 0.75), and x = -40 gives 0.
glm::dvec2 EventPump::fromWindowPoint(int x, int y) const {
  // SDL counts down from the top; the game counts up from the bottom. A captured drag can
  // leave the window, so points are kept on the screen.
  return clamp01({double(x) / window_.x, 1.0 - double(y) / window_.y});
}

// Folds a move into the one just before it, keeping the newest point. Only the last entry is
// looked at, so order holds: move, press, move stays three events, and so do moves of fingers 0,
// 1, 0.
void EventPump::push(const Event& e) {
  if (!pending_.empty()) {
    Event& last = pending_.back();
    bool bothMouseMoves = e.device == Event::Device::Mouse && e.action == Event::Action::Move &&
                          last.device == Event::Device::Mouse && last.action == Event::Action::Move;
    bool bothTouchMoves = e.device == Event::Device::Touch && e.phase == TouchPhase::Moved &&
                          last.device == Event::Device::Touch && last.phase == TouchPhase::Moved &&
                          last.id == e.id;
    if (bothMouseMoves || bothTouchMoves) {
      last = e;
      return;
    }
  }
  pending_.push_back(e);
}

// Maps SDL's finger ids to small ones that hold from Began to Ended.
void EventPump::touchEvent(const SDL_TouchFingerEvent& f, TouchPhase phase) {
  // Touches the mouse makes up (should the hint be ignored) are not touches.
  if (f.touchId == SDL_MOUSE_TOUCHID) return;
  auto it = fingers_.find(f.fingerId);
  if (phase == TouchPhase::Began) {
    if (it != fingers_.end()) return;
    // Finds the lowest free id: with 0 and 2 taken it tries 0, then settles on 1.
    int id = 0;
    for (bool taken = true; taken;) {
      taken = std::any_of(fingers_.begin(), fingers_.end(),
                          [&](const auto& kv) { return kv.second == id; });
      if (taken) ++id;
    }
    it = fingers_.emplace(f.fingerId, id).first;
  } else if (it == fingers_.end()) {
    return;  // a finger that went down before the window had focus
  }
  Event e;
  e.device = Event::Device::Touch;
  // SDL already gives touches as 0 to 1 of the window, so the window size plays no part and only y
  // is turned over.
  e.point = clamp01({double(f.x), 1.0 - double(f.y)});
  e.phase = phase;
  e.id = it->second;
  if (phase == TouchPhase::Ended) fingers_.erase(it);
  push(e);
}

void EventPump::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
          ev.window.event == SDL_WINDOWEVENT_RESTORED)
        exposed_ = true;
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) appEvents_.push_back(AppEvent::FocusLost);
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        appEvents_.push_back(AppEvent::FocusGained);
      break;
    // On a phone SDL reports these as they happen; the engine writes the store out at once.
    case SDL_APP_WILLENTERBACKGROUND:
      appEvents_.push_back(AppEvent::WillEnterBackground);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      appEvents_.push_back(AppEvent::DidEnterForeground);
      break;
    case SDL_APP_LOWMEMORY:
      appEvents_.push_back(AppEvent::LowMemory);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      texturesLost_ = true;
      break;
    case SDL_APP_TERMINATING:
      appEvents_.push_back(AppEvent::Terminating);
      quit_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key counts as one press.
      if (ev.key.repeat) break;
      auto key = gameKey(ev.key.keysym.sym);
      if (!key) break;
      Event e;
      e.device = Event::Device::Key;
      e.key = *key;
      e.action = ev.type == SDL_KEYDOWN ? Event::Action::Down : Event::Action::Up;
      push(e);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      Event e;
      e.device = Event::Device::Mouse;
      e.action = ev.type == SDL_MOUSEBUTTONDOWN ? Event::Action::Down : Event::Action::Up;
      e.point = fromWindowPoint(ev.button.x, ev.button.y);
      push(e);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      Event e;
      e.device = Event::Device::Mouse;
      e.action = Event::Action::Move;
      e.point = fromWindowPoint(ev.motion.x, ev.motion.y);
      push(e);
      break;
    }
    case SDL_FINGERDOWN:
      touchEvent(ev.tfinger, TouchPhase::Began);
      break;
    case SDL_FINGERMOTION:
      touchEvent(ev.tfinger, TouchPhase::Moved);
      break;
    case SDL_FINGERUP:
      touchEvent(ev.tfinger, TouchPhase::Ended);
      break;
    default:
      break;
  }
}

void EventPump::poll() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle(ev);
}

// True once one event has been handled, with others perhaps still queued for poll(); false when
// the deadline has passed, without looking at the queue if it had passed already.
bool EventPump::waitUntil(std::chrono::steady_clock::time_point deadline) {
  // SDL counts whole milliseconds and may come back a little early: wait again for the rest.
  for (;;) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    // Rounded up: 0.4 ms left waits 1 ms, where rounding down would give 0 and spin until the
    // deadline.
    int ms = int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, ms)) {
      handle(ev);
      return true;
    }
  }
}

// The swap leaves pending_ empty, so a later move starts a new entry instead of altering one
// already handed over.
std::vector<InputReplay::Event> EventPump::take() {
  std::vector<Event> out;
  out.swap(pending_);
  return out;
}

std::vector<AppEvent> EventPump::takeAppEvents() {
  std::vector<AppEvent> out;
  out.swap(appEvents_);
  return out;
}

// Reads and clears in one go; several resets between two calls count as one.
bool EventPump::takeTexturesLost() {
  return std::exchange(texturesLost_, false);
}

bool EventPump::takeResized() {
  return std::exchange(resized_, false);
}

bool EventPump::takeExposed() {
  return std::exchange(exposed_, false);
}

}  // namespace fletch
