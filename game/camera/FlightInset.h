// The whole field in a small picture while a shot is in the air: the main camera follows the
// projectile closely and, on a long throw, shows nothing but sky, so a second camera draws the
// ground, both archers and the shot's path so far into an inset in a corner of the screen. The
// inset sits in a frame on the heads-up display, clear of the banner and the other panels; its
// marks (the projectile's dot and its trail) keep one size on screen whatever the zoom.
//
// It hangs in the sky under the player's bars, away from the middle of the screen: the archers
// stand on the ground in the lower half of the main view (the camera never sinks below the
// ground's level), and the camera keeps the shot near the middle across, so neither is ever
// under it. On a narrow screen it is drawn smaller rather than reach into the middle.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "game/match/GameNames.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneLookup.h"
#include "platform/core/Template.h"

namespace fletch {

class Camera;

class FlightInset : public Behaviour {
  FLETCH_COMPONENT(FlightInset)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void lateUpdate() override;

  // Scales the frame to the room the screen leaves it and holds its outer top-left corner at
  // `corner`; done every frame, so a resize shows at once.
  void layOut();

  // The world rectangle (min x, min y, max x, max y) that an inset of `aspect` (width over
  // height) shows to hold `field`: all of it, ground at the bottom edge, centred across.
  static glm::vec4 framing(glm::vec4 field, float aspect);

  Ref<GameObject> insetCamera;  // a Camera, switched on only while the inset shows
  Ref<GameObject> frame;        // the HUD's frame around the inset (display camera units)
  glm::vec2 size{6.4f, 2.6f};   // inside of the frame at full size, display camera units
  float border = 0.08f;         // the frame's edge around the inside, display camera units
  // The frame's outer top-left corner from the screen's top-left, display camera units (x right,
  // y up): under the player's bars.
  glm::vec2 corner{0.27f, -1.95f};
  // The frame keeps this far left of the screen's middle, display camera units: clear of the
  // aim readout and the turn banner above the middle, and of the shot.
  float middleGap = 3.6f;
  Ref<GameObject> shotMark;     // the projectile's dot in the inset
  Ref<GameObject> playerMark;   // over the player's archer in the inset (his head icon)
  Ref<GameObject> rivalMark;    // over the rival's
  float archerMarkPixels = 16;  // an archer's mark across, screen pixels
  TemplateRef trailDot;         // a dot of the path so far
  float markPixels = 9;         // the shot's dot across, screen pixels
  float trailPixels = 4;        // a trail dot across, screen pixels
  float trailGapPixels = 7;     // between trail dots
  float margin = 4;             // world units of field beyond each archer
  float holdSeconds = 0.8f;     // the inset stays this long after the shot came down

  // Whether the inset is drawn this frame.
  bool showing() const { return showing_; }
  // The world rectangle it showed last (min x, min y, max x, max y).
  glm::vec4 shownField() const { return shown_; }
  // The inside of the frame now, display camera units: `size`, or less on a narrow screen.
  glm::vec2 insideSize() const { return size * scale_; }

 private:
  // The projectile in the air now, or null.
  GameObject* flyingShot() const;
  void show(GameObject* shot);
  // Out of sight (paused, the match over); `endFlight` also forgets the flight and its path.
  void hide(bool endFlight);
  void startFlight(GameObject& shot);
  void placeViewport(Camera& inset);
  void dropTrail(glm::vec3 at, float unitsPerPixel);
  void placeArcherMark(GameObject* mark, const SceneLookup& archer, float unitsPerPixel);

  // Asked every frame of a flight.
  SceneLookup mainCamera_ = SceneLookup::tag(tags::MainCamera);
  SceneLookup display_ = SceneLookup::tag(tags::uiCamera);
  SceneLookup player_ = SceneLookup::tag(tags::Player);
  SceneLookup rival_ = SceneLookup::tag(tags::enemy);
  Ref<GameObject> flight_;  // the projectile of the flight shown
  std::vector<Ref<GameObject>> trail_;
  glm::vec4 field_{0.0f};  // what must be in view: min x, min y, max x, max y
  glm::vec4 shown_{0.0f};
  glm::vec3 lastDrop_{0.0f};
  float sinceLanding_ = 0;
  float scale_ = 1;
  float trailScale_ = 0;  // the scale every dot of trail_ has
  bool showing_ = false;
};

}  // namespace fletch
