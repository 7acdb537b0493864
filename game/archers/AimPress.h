// Which press aims for an archer, and from where. A press that begins while the archer may aim
// is an aim anchored where it landed, from its first frame. A press still held from before
// (through the rival's flight, while an arrow is in the air, over the pause) is no aim yet: it
// is anchored where the finger is at the moment aiming becomes allowed, and it starts to aim
// once the finger moves, so the same drag gives the same throw as a fresh press. An aim that
// aiming stops being allowed for, or that its turn ends under, is dropped. Each archer that
// aims by hand keeps one; the finger it follows is whatever the caller feeds it.
#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace fletch {

class Input;

class AimPress {
 public:
  // One finger this frame.
  struct Finger {
    bool held = false;       // down in this frame
    bool pressed = false;    // went down in this frame
    bool released = false;   // went up in this frame
    glm::vec2 screen{0.0f};  // pixels from the bottom-left corner
    // The world point under the finger (x and y), when the pointer ray met something.
    std::optional<glm::vec2> world;
  };

  // What the archer does with this frame.
  struct Step {
    bool anchored = false;  // the anchor was taken in this frame
    bool aim = false;       // aim against the anchor in this frame
    bool release = false;   // the aim was let go in this frame: throw or cancel
    bool drop = false;      // the aim ended without a release: take the aim's look away
  };

  // The mouse as the first finger (a touch screen's first touch drives it); `world` is left
  // for the caller, who knows the camera.
  static Finger mouse(const Input& input);

  // One frame. `allowed`: the archer may aim now (its turn, nothing in flight, input on).
  // `turn` tells one turn from the next (the round), so no aim carries into another turn.
  // `camera`: the main camera's x and y now; the anchor rides with the camera, so the pull is
  // what the finger moved on the screen and a still finger aims still while the camera glides.
  Step update(const Finger& finger, bool allowed, int turn, glm::vec2 camera);

  // An aim is anchored and going on (it may not have moved yet in this frame).
  bool aiming() const { return state_ == State::aiming; }
  // The world point where the anchor was taken, as it was then.
  glm::vec2 anchorTaken() const { return anchor_; }
  // The anchor now, carried along with the camera since it was taken.
  glm::vec2 anchorNow(glm::vec2 camera) const { return anchor_ + (camera - anchorCamera_); }

 private:
  enum class State {
    idle,     // no press that is ours
    carried,  // a press held from before aiming was allowed, no anchor yet
    waiting,  // that press, anchored, until the finger moves
    aiming,   // an aim against the anchor
  };

  void anchorAt(const Finger& finger, glm::vec2 camera, Step& step);

  State state_ = State::idle;
  std::optional<int> turn_;
  glm::vec2 anchor_{0.0f};
  glm::vec2 anchorCamera_{0.0f};
  glm::vec2 anchorScreen_{0.0f};
};

}  // namespace fletch
