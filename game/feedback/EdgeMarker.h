// Points from the edge of the screen to something on the field that the main camera does not
// show, with how far it lies from the player: the pin where his last throw came down, when the
// camera has glided off to an archer. Held inside a margin clear of the heads-up display, at
// the height the thing would be seen at, and hidden while a shot is in the air or it is in view.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "game/match/GameNames.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneLookup.h"

namespace fletch {

class EdgeMarker : public Behaviour {
  FLETCH_COMPONENT(EdgeMarker)
 public:
  void declareFields(Fields& f) override;
  void lateUpdate() override;

  // Where on the screen (pixels, bottom-left origin) the marker for a thing at `point` stands:
  // on the border of `inner` along the line from its centre towards the point.
  static glm::vec2 edgePoint(glm::vec2 point, glm::vec2 innerMin, glm::vec2 innerMax);
  // "12 m"
  static std::string distanceText(float metres);

  Ref<GameObject> target;  // what it points to (shown only while that is switched on)
  Ref<GameObject> from;    // the distance is measured from here (the player)
  Ref<GameObject> marker;  // the display-camera object that is moved to the edge
  Ref<GameObject> arrow;   // a child of marker, turned to point the way
  Ref<GameObject> label;   // a child of marker with a TextLabel
  // Margins from the screen's edges, in display camera units: left, bottom, right, top.
  glm::vec4 margins{0.9f, 1.6f, 0.9f, 4.2f};

  bool showing() const { return showing_; }

 private:
  void hide();
  SceneLookup display_ = SceneLookup::tag(tags::uiCamera);
  bool showing_ = false;
};

}  // namespace fletch
