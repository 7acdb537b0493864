// What the feedback watches: a component on an archer or a bird that hears of each hit its
// object takes, once the hit has been counted (the health taken, the bird counted). The object
// that was hit tells its own watchers; a watcher only shows what happened and changes nothing
// of the match.
#pragma once

namespace fletch {

class GameObject;

class HitWatcher {
 public:
  struct Hit {
    int damage = 0;        // health taken off an archer (not what it had left)
    int bonusSeconds = 0;  // seconds a bird added to the bird-hunt clock
  };

  virtual void onHit(const Hit& hit) = 0;

  // Tells every watcher on `object`, in the order of its components.
  static void tell(const GameObject& object, const Hit& hit);

 protected:
  ~HitWatcher() = default;
};

}  // namespace fletch
