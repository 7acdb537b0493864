// Holds a HUD object at a corner, an edge or the centre of a camera's view, at a fixed offset
// in that camera's world units, so the HUD keeps to the screen's edges at any aspect ratio
// (3:2 tablets to 19.5:9 phones), through window resizes and rotations.
//
// The camera is the one named in "camera", else the nearest ancestor with a camera (buttons
// that ride on the main camera), else the display camera (tag "uiCamera"), else the main
// camera (a scene with one camera). The object keeps
// its distance in front of the camera's plane; only its place across the view changes. It is
// placed when created, when switched on and again after every frame's steps, so a change of
// the screen's size or of the camera's zoom shows in the same frame. A HUD mostly stands
// still: while nothing it is placed from has changed since a placing that moved nothing, it
// is not worked out again.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Screen.h"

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
  // Everything a placing reads besides the places of the object, the camera and their parents.
  struct Inputs {
    const Camera* camera = nullptr;
    glm::ivec2 screen{0};
    Screen::Insets insets;
    glm::vec4 viewport{0.0f};
    float size = 0;
    Point anchor = Point::Center;
    glm::vec2 offset{0.0f};
    bool operator==(const Inputs&) const = default;
  };

  Point anchor_ = Point::Center;
  glm::vec2 offset_{0.0f};
  Ref<GameObject> camera_;
  // The camera found at the SceneChanges count cameraAt_ (0: not looked for yet), for the
  // named object cameraNamed_.
  mutable Camera* foundCamera_ = nullptr;
  mutable uint64_t cameraAt_ = 0;
  mutable const GameObject* cameraNamed_ = nullptr;
  // The inputs of the last placing, and the VisibleChanges count after it when it moved
  // nothing (0 when it moved the object: the next placing may still move it a little).
  Inputs settled_;
  uint64_t settledAt_ = 0;
};

}  // namespace fletch
