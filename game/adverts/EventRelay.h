// Fires a list of calls from the scene file once, as soon as its object is created: the
// scene's way of starting things (the menu's music, the coin label's pulse) without code.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace fletch {

class EventRelay : public Behaviour {
  FLETCH_COMPONENT(EventRelay)
 public:
  void declareFields(Fields& f) override;
  void awake() override;

  EventList funAnyType;
};

}  // namespace fletch
