// For the sandbox scene, a manual check of input, cameras and ray casts together: each press
// of the pointer casts the main camera's ray through it, moves the marker to the first hit
// and writes what was hit to the log and to the readout label.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace fletch {

class TapRayMarker : public Behaviour {
  FLETCH_COMPONENT(TapRayMarker)
 public:
  // Fields: "marker" (the object moved to the hit, hidden until then), "readout" (an object
  // with a TextLabel, optional).
  void declareFields(Fields& f) override;
  void start() override;
  void update() override;

  Ref<GameObject> marker;
  Ref<GameObject> readout;
};

}  // namespace fletch
