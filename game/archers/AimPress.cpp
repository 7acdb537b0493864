#include "game/archers/AimPress.h"

#include "platform/input/Input.h"

namespace fletch {

AimPress::Finger AimPress::mouse(const Input& input) {
  Finger f;
  f.held = input.getMouseButton(0);
  f.pressed = input.getMouseButtonDown(0);
  f.released = input.getMouseButtonUp(0);
  f.screen = input.mousePosition();
  return f;
}

void AimPress::anchorAt(const Finger& finger, glm::vec2 camera, Step& step) {
  anchor_ = *finger.world;
  anchorCamera_ = camera;
  anchorScreen_ = finger.screen;
  step.anchored = true;
}

AimPress::Step AimPress::update(const Finger& finger, bool allowed, int turn, glm::vec2 camera) {
  Step step;
  const bool newTurn = turn_ && *turn_ != turn;
  turn_ = turn;
  if (!allowed || newTurn) {
    step.drop = state_ == State::aiming;
    // A press still down is carried to the next moment its archer may aim.
    state_ = finger.held ? State::carried : State::idle;
    if (!allowed) return step;
  }

  if (state_ == State::aiming) {
    if (finger.held && !finger.released) {
      step.aim = true;
      return step;
    }
    // Let go (or let go and pressed again within the frame: the new press is held from
    // before the next frame, so it waits there for a move).
    step.release = finger.released;
    // Ended with no release (something over the game took the screen): nothing is thrown.
    step.drop = !finger.released;
    state_ = finger.held ? State::carried : State::idle;
    return step;
  }

  if (state_ == State::waiting) {
    if (!finger.held) {
      state_ = State::idle;  // let go without a move: it was never an aim
    } else if (finger.screen != anchorScreen_) {
      state_ = State::aiming;
      step.aim = true;
    }
    return step;
  }

  if (state_ == State::idle && finger.held) {
    if (finger.pressed && finger.world) {
      // A fresh press: anchored where it landed, and aiming from this very frame.
      anchorAt(finger, camera, step);
      state_ = State::aiming;
      step.aim = true;
      return step;
    }
    // Held without having begun now, or the pointer ray met nothing yet: anchored at the
    // first frame it can be.
    state_ = State::carried;
  }

  if (state_ == State::carried) {
    if (!finger.held) {
      state_ = State::idle;
    } else if (finger.world) {
      anchorAt(finger, camera, step);
      state_ = State::waiting;
    }
  }
  return step;
}

}  // namespace fletch
