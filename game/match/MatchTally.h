// What the player's throws came to in this match, for the results: the throws, the hits on the
// rival and the best of them (head over body over leg; a bomb's blast counts below a leg), or
// in the hunt the birds hit. It watches the match rather than being told: each throw of the
// player's that the camera follows is kept in sight for as long as it is in the scene, since a
// bomb can still be set off after it has come down, and a throw counts once the rival has taken
// health from it.
#pragma once

#include <string>
#include <vector>

#include "game/match/GameNames.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneLookup.h"

namespace fletch {

class MatchTally : public Behaviour {
  FLETCH_COMPONENT(MatchTally)
 public:
  // Ordered: a better hit is a larger value.
  enum class Zone { none = 0, blast = 1, leg = 2, body = 3, head = 4 };

  void lateUpdate() override;

  // The player's throws this match.
  int throws() const;
  // Duel: throws that struck the rival; hunt: birds hit.
  int hits() const;
  Zone bestHit() const { return best_; }
  // Duel: throws that struck the rival's head.
  int headHits() const { return headHits_; }

  // Whole percent of `throws` that hit, rounded; 0 with no throws, never above 100.
  static int accuracy(int hits, int throws);
  // "Head", "Body", "Leg", "Blast", or "-" for none.
  static const char* zoneName(Zone zone);
  // The rival's zone that a hit-zone tag names (none for any other tag).
  static Zone rivalZone(const std::string& tag);

 private:
  // A throw of the player's still in the scene, and what it has been counted as so far.
  struct Shot {
    Ref<GameObject> projectile;
    Zone counted = Zone::none;
  };
  void follow();
  void settle();
  SceneLookup camera_ = SceneLookup::tag(tags::MainCamera);
  // What `projectile` has done to the rival: the zone it is stuck in if it took health there,
  // its blast if it took health otherwise, or none.
  static Zone struck(const GameObject& projectile);

  std::vector<Shot> shots_;
  int rivalHits_ = 0;
  int headHits_ = 0;
  Zone best_ = Zone::none;
};

}  // namespace fletch
