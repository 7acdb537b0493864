#include "game/archers/AimFingers.h"

#include "platform/input/Input.h"

namespace fletch {

bool AimFingers::aiming() const {
  return press().aiming();
}

const AimPress& AimFingers::press() const {
  if (owner_) {
    auto it = fingers_.find(*owner_);
    if (it != fingers_.end()) return it->second;
  }
  return mouse_;
}

AimFingers::Frame AimFingers::mouseFrame(const Input& input, bool allowed, int turn,
                                         glm::vec2 camera, const WorldAt& worldAt) {
  Frame f;
  f.finger = AimPress::mouse(input);
  if (allowed && f.finger.held) f.finger.world = worldAt(f.finger.screen);
  f.step = mouse_.update(f.finger, allowed, turn, camera);
  f.anchor = mouse_.anchorTaken();
  return f;
}

AimFingers::Frame AimFingers::update(const Input& input, bool allowed, int turn, glm::vec2 camera,
                                     const WorldAt& worldAt, const IsPause& isPause) {
  if (input.touchCount() == 0 && fingers_.empty())
    return mouseFrame(input, allowed, turn, camera, worldAt);
  // The mouse the first touch drives is no finger of its own here: it is let go as one.
  mouse_.update(AimPress::Finger{}, false, turn, camera);

  Frame out;
  std::set<int> seen;
  std::optional<int> tookAim;
  std::map<int, Frame> frames;
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch t = input.getTouch(i);
    seen.insert(t.id);
    if (t.phase == TouchPhase::Began && isPause(t.position)) pausePresses_.insert(t.id);
    const bool pause = pausePresses_.count(t.id) > 0;
    Frame& f = frames[t.id];
    f.finger.held = t.phase != TouchPhase::Ended;
    f.finger.pressed = t.phase == TouchPhase::Began;
    f.finger.released = t.phase == TouchPhase::Ended;
    f.finger.screen = t.position;
    const bool fingerAllowed = allowed && !pause;
    // Each finger's ray costs one cast; a finger that cannot aim now needs none.
    if (fingerAllowed && f.finger.held) f.finger.world = worldAt(t.position);
    AimPress& press = fingers_[t.id];
    const bool wasAiming = press.aiming();
    f.step = press.update(f.finger, fingerAllowed, turn, camera);
    if (!owner_ && !tookAim && !wasAiming && press.aiming()) tookAim = t.id;
    if (t.phase == TouchPhase::Ended) pausePresses_.erase(t.id);
  }
  // Fingers gone without an end (something over the game took the screen).
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    if (owner_ == it->first) {
      Frame& f = frames[it->first];
      f.step = it->second.update(AimPress::Finger{}, allowed, turn, camera);
      f.step.drop = true;
      f.step.release = false;
    }
    pausePresses_.erase(it->first);
    it = fingers_.erase(it);
  }

  if (tookAim) owner_ = tookAim;
  if (owner_) {
    auto it = frames.find(*owner_);
    if (it != frames.end()) out = it->second;
    // Anchored when it took the aim: before that, its anchor was nobody's.
    out.step.anchored = tookAim.has_value();
    if (fingers_.count(*owner_)) out.anchor = fingers_.at(*owner_).anchorTaken();
    const bool ended = out.step.release || out.step.drop || !fingers_.count(*owner_) ||
                       !fingers_.at(*owner_).aiming();
    if (ended) {
      // The others were ignored through this aim: still down, they are held from before.
      for (auto& [id, press] : fingers_)
        if (id != *owner_) press = AimPress{};
      owner_.reset();
    }
  }
  // Presses of fingers that have lifted go with them.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    bool ended = false;
    for (int i = 0; i < input.touchCount(); ++i)
      if (input.getTouch(i).id == it->first && input.getTouch(i).phase == TouchPhase::Ended)
        ended = true;
    it = ended ? fingers_.erase(it) : std::next(it);
  }
  return out;
}

}  // namespace fletch
