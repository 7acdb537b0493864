// A short text over the action ("-25", "+3 s", "short by 2 m"): it rises, fades and removes
// itself, and keeps under the banner that says whose turn begins, which comes up as it does.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class TextLabel;

class PopupText : public Behaviour {
  FLETCH_COMPONENT(PopupText)
 public:
  void declareFields(Fields& f) override;
  void start() override;
  void update() override;
  void lateUpdate() override;

  // World units kept between the text and the turn banner above it.
  static constexpr float kBannerClearance = 0.25f;

  // Clones `tmpl` (an object with a TextLabel and a PopupText) at `at` showing `text` in `rgb`.
  static GameObject& spawn(const TemplateRef& tmpl, glm::vec3 at, const std::string& text,
                           glm::vec3 rgb);

  float riseSpeed = 1.4f;  // world units per second at the start, easing off
  float life = 1.1f;       // seconds of scaled game time

 private:
  // The text and its drop shadow (a darker copy just behind it), with their starting colours.
  std::vector<TextLabel*> labels() const;
  // Moves the text down so that its top stays under the turn banner's plate on the screen.
  void keepUnderTurnBanner();

  float age_ = 0;
  glm::vec3 origin_{0.0f};
  std::vector<glm::vec4> colours_;
  Ref<GameObject> banner_;  // the turn banner's plate, found once
};

}  // namespace fletch
