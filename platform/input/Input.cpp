#include "platform/input/Input.h"

#include <algorithm>

#include "platform/input/InputFilter.h"

namespace fletch {

const char* keyName(Key key) {
  static const char* names[] = {"R", "D", "E", "P", "Escape"};
  return names[int(key)];
}

const char* touchPhaseName(TouchPhase phase) {
  static const char* names[] = {"began", "moved", "stationary", "ended"};
  return names[int(phase)];
}

Touch Input::getTouch(int index) const {
  if (index < 0 || index >= int(touches_.size())) return Touch{};
  return touches_[size_t(index)];
}

void Input::pressMouse(glm::vec2 p) {
  queue_.push_back({Event::MouseDown, p});
}
void Input::moveMouse(glm::vec2 p) {
  queue_.push_back({Event::MouseMove, p});
}
void Input::releaseMouse(glm::vec2 p) {
  queue_.push_back({Event::MouseUp, p});
}
void Input::keyDown(Key k) {
  queue_.push_back({Event::KeyDown, {}, k});
}
void Input::keyUp(Key k) {
  queue_.push_back({Event::KeyUp, {}, k});
}
void Input::touch(int id, glm::vec2 p, TouchPhase phase) {
  queue_.push_back({Event::TouchEvent, p, Key::R, id, phase});
}

bool Input::backClaimed() const {
  return backClaimed_ || (filter_ && filter_->takesBack());
}

void Input::applyTouch(const Event& e) {
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
  if (it == touches_.end()) {
    if (e.phase == TouchPhase::Ended && mouseTouchId_ != e.id) return;
    touches_.push_back({e.id, e.pos, e.phase});
    it = touches_.end() - 1;
  } else {
    it->position = e.pos;
    it->phase = e.phase;
  }
  // The mouse follows the first finger that goes down while none drives it, to its lift.
  if (e.phase == TouchPhase::Began && mouseTouchId_ < 0) {
    mouseTouchId_ = e.id;
    mouse_ = e.pos;
    if (!held_) down_ = true;
    held_ = true;
  } else if (e.id == mouseTouchId_) {
    mouse_ = e.pos;
    if (e.phase == TouchPhase::Ended) {
      if (held_) up_ = true;
      held_ = false;
      mouseTouchId_ = -1;
    }
  }
}

void Input::cancelHeld() {
  held_ = false;
  for (auto& k : keys_) k.held = false;
  touches_.clear();
  // A finger still down can show up again as a touch when it moves, but cannot drive the mouse
  // until a new Began.
  mouseTouchId_ = -1;
}

void Input::beginFrame() {
  down_ = up_ = false;
  backClaimed_ = false;
  if (filter_ && filter_->beginFrame()) cancelHeld();
  for (auto& k : keys_) k.down = k.up = false;
  // Touches that ended last frame are gone; the others rest until they move again.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                 touches_.end());
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;

  for (const Event& e : queue_) {
    if (filter_ && filter_->swallow(e)) continue;
    switch (e.kind) {
      case Event::MouseDown:
        mouse_ = e.pos;
        if (!held_) down_ = true;
        held_ = true;
        break;
      case Event::MouseMove:
        mouse_ = e.pos;
        break;
      case Event::MouseUp:
        mouse_ = e.pos;
        if (held_) up_ = true;
        held_ = false;
        break;
      case Event::KeyDown: {
        auto& k = keys_[int(e.key)];
        if (!k.held) k.down = true;
        k.held = true;
        break;
      }
      case Event::KeyUp: {
        auto& k = keys_[int(e.key)];
        if (k.held) k.up = true;
        k.held = false;
        break;
      }
      case Event::TouchEvent:
        applyTouch(e);
        break;
    }
  }
  queue_.clear();
}

}  // namespace fletch
