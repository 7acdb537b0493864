// Which finger aims on a touch screen. A finger resting on the screen never takes the aim by
// resting: the aim belongs to the first finger that goes down in the archer's turn, and a
// finger already down when the turn begins takes it only once it moves (anchored where it was
// when the turn began, as a press held into the turn is). Every other finger is ignored until
// the one that aims lifts; after that, a finger still down takes the aim only once it moves.
// Without touches the mouse aims, as one finger.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "game/archers/AimPress.h"

namespace fletch {

class Input;

class AimFingers {
 public:
  // The world point (x, y) under a screen point, when the pointer ray meets something.
  using WorldAt = std::function<std::optional<glm::vec2>(glm::vec2 screen)>;
  // Whether a press at a screen point is one of the pause screen's (it never aims).
  using IsPause = std::function<bool(glm::vec2 screen)>;

  // This frame of the finger that aims (nothing while none does), and what its press did.
  struct Frame {
    AimPress::Step step;  // `anchored` in the frame a finger takes the aim
    AimPress::Finger finger;
    glm::vec2 anchor{0.0f};  // where the aim's anchor was taken, once `anchored`
  };

  // One frame, as AimPress::update, for every finger of `input` (or its mouse).
  Frame update(const Input& input, bool allowed, int turn, glm::vec2 camera, const WorldAt& worldAt,
               const IsPause& isPause);

  // A finger (or the mouse) aims now.
  bool aiming() const;
  // The press of the finger that aims, or the mouse's.
  const AimPress& press() const;

 private:
  Frame mouseFrame(const Input& input, bool allowed, int turn, glm::vec2 camera,
                   const WorldAt& worldAt);

  AimPress mouse_;
  // Touch ids to their presses, while they are down.
  std::map<int, AimPress> fingers_;
  // Touches that began on a pause button: theirs to the end.
  std::set<int> pausePresses_;
  std::optional<int> owner_;
};

}  // namespace fletch
