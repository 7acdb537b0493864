// What the screen shows of the player's aim, around the slingshot itself: a ring at the point
// where the press began, as wide as the shortest pull that throws (red while a release would
// cancel), a still arc of evenly spaced dots along the first stretch of the throw, the readout
// turned to "Pull back, away from the rival" while the pull points at him (and then no dots),
// and a soft sound when a release cancels.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class PlayerController;
class FriendAim;

class AimGuide : public Behaviour {
  FLETCH_COMPONENT(AimGuide)
 public:
  void declareFields(Fields& f) override;
  void start() override;
  void lateUpdate() override;

  // Points `spacing` world units apart along the arc from `from` with `velocity` under
  // `gravity`, at most `count` of them and none below `floorY`.
  static std::vector<glm::vec3> arcPoints(glm::vec3 from, glm::vec3 velocity, glm::vec3 gravity,
                                          float spacing, int count, float floorY);
  // The same into `out` (emptied first), so that a kept buffer serves every frame.
  static void arcPoints(std::vector<glm::vec3>& out, glm::vec3 from, glm::vec3 velocity,
                        glm::vec3 gravity, float spacing, int count, float floorY);
  // Where that arc comes down through the height `groundY`, in x; `from`.x when it never
  // reaches that height on its way down.
  static float landingX(glm::vec3 from, glm::vec3 velocity, glm::vec3 gravity, float groundY);
  // The rigid-body mass a template's object is made with (1 when it names none).
  static float templateMass(const TemplateRef& tmpl);

  static constexpr const char* kWrongWayText = "Pull back, away from the rival";

  Ref<GameObject> player;
  Ref<GameObject> rival;  // between two players the right archer aims too (its FriendAim)
  Ref<GameObject> ring;   // a sprite as wide as the cancel distance
  Ref<GameObject> hint;   // in the aim readout, shown instead of the figures
  TemplateRef arcDot;
  int dotCount = 14;
  float dotSpacing = 0.65f;
  AudioClipRef cancelSfx;

  // The dots of the arc that are shown now.
  int shownDots() const;

 private:
  // What the aim of the moment looks like, whichever archer aims.
  struct Look {
    bool aiming = false;
    bool wrongWay = false;
    bool cancels = false;  // a release now would throw nothing
    bool arc = false;      // the still arc shows
    glm::vec2 anchor{0.0f};
    glm::vec3 from{0.0f};
    glm::vec3 velocity{0.0f};
    int throws = 0;  // the aiming archer's throws so far
  };
  Look lookOf(const PlayerController& pc) const;
  static Look lookOf(const FriendAim& aim, const PlayerController& pc);
  void showRing(const Look& look);
  void showReadout(const PlayerController& pc, const Look& look);
  void showArc(const Look& look);

  // What the arc's points were worked out from: they change only with the aim.
  struct ArcFrom {
    glm::vec3 from{0.0f}, velocity{0.0f}, gravity{0.0f};
    float spacing = 0, floorY = 0;
    int count = 0;
    bool operator==(const ArcFrom&) const = default;
  };

  std::vector<Ref<GameObject>> dots_;
  std::vector<glm::vec3> arc_;
  ArcFrom arcFrom_;
  bool arcKnown_ = false;
  glm::vec4 ringColour_{1.0f};
  glm::vec4 powerColour_{1.0f};
  bool wasAiming_ = false;
  int shotsWhileAiming_ = 0;
  bool lastAimer_ = false;  // the last aim was the right archer's
};

}  // namespace fletch
