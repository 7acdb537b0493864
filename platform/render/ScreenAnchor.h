// Holds a HUD object at a corner, an edge or the centre of a camera's view, at a fixed offset
// in that camera's world units, so the HUD keeps to the screen's edges at any aspect ratio
// (3:2 tablets to 19.5:9 phones), through window resizes and rotations.
//
// The camera is the one named in "camera", else the nearest ancestor with a camera (buttons
// that ride on the main camera), else the display camera (tag "uiCamera"), else the main
// camera (a scene with one camera). The object keeps
// its distance in front of the camera's plane; only its place across the view changes. It is
// placed when created, when switched on and again after every frame's steps, so a change of
// the screen's size or of the camera's zoom shows in the same frame.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class Camera;

class ScreenAnchor : public Behaviour {
  FLETCH_COMPONENT(ScreenAnchor)

 public:
  // Where on the view the object is held; each is a point (x, y) of the view from (0, 0) at
  // the bottom-left to (1, 1) at the top-right.
  enum class Point { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  // Fields: "anchor" (one of "top-left", "top", "top-right", "left", "center", "right",
  // "bottom-left", "bottom", "bottom-right"), "offset" [x, y] in world units (x right, y up),
  // "camera" (optional object with a camera).
  void declareFields(Fields& f) override;
  void awake() override { place(); }
  void start() override { place(); }
  void lateUpdate() override { place(); }

  Point anchor() const { return anchor_; }
  void setAnchor(Point p) { anchor_ = p; }
  // From the anchor point to the object's origin, in the camera's world units.
  glm::vec2 offset() const { return offset_; }
  void setOffset(glm::vec2 worldUnits) { offset_ = worldUnits; }

  // Moves the object to its anchored place now. Nothing happens without a camera to hold to.
  void place();
  // The camera it holds to (see above), or null.
  Camera* camera() const;

  // The point of the view (0..1 on each axis) that `p` names.
  static glm::vec2 fraction(Point p);
  // The world point at `fraction` of the camera's view plus `offset` (world units along the
  // camera's right and up), `depth` units in front of its plane. The view's edges are held
  // inside the screen's safe area (clear of a notch), its middle stays.
  static glm::vec3 worldPoint(const Camera& camera, glm::vec2 fraction, glm::vec2 offset,
                              float depth);

 private:
  Point anchor_ = Point::Center;
  glm::vec2 offset_{0.0f};
  Ref<GameObject> camera_;
};

}  // namespace fletch
