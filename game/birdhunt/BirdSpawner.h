// Sends groups of one to three birds across the sky of the bird hunt, from the left or the
// right, with a pause of two to five seconds between groups.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class BirdSpawner : public Behaviour {
  FLETCH_COMPONENT(BirdSpawner)
 public:
  void declareFields(Fields& f) override;
  void start() override;
  void update() override;

  std::vector<TemplateRef> birds;  // only the first two are used

 private:
  Sequence startDelay();
  Sequence birdSpawner();
  void releaseBird(float dir);

  bool canSpawn = false;
};

}  // namespace fletch
