// The wind of the duel, which bends the rival's throws: an arrow that points the way it blows,
// longer as it grows, and its strength; "Wind 0" when it is still (the box never vanishes, so
// a calm reads as calm, not as something gone). Only a duel has it.
#pragma once

#include <limits>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class WindIndicator : public Behaviour {
  FLETCH_COMPONENT(WindIndicator)
 public:
  void declareFields(Fields& f) override;
  void update() override;

  // "Wind ▶ 12", with one to three arrowheads for a light, fresh or strong wind, pointing the
  // way it blows; "Wind 0" when there is none.
  static std::string windText(float wind);

  Ref<GameObject> label;  // a TextLabel
  Ref<GameObject> back;   // shown with the label

 private:
  std::string text_;                                          // windText(textWind_)
  float textWind_ = std::numeric_limits<float>::quiet_NaN();  // NaN: none written yet
};

}  // namespace fletch
