/*
 * A pop-up that rises, fades and removes itself after `life` seconds. spawn() has to set text and
 * colour before start() records the labels' colours, because update() rewrites each colour from
 * that record.
 */
#include "game/feedback/PopupText.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(PopupText);

void PopupText::declareFields(Fields& f) {
  f.add("riseSpeed", riseSpeed);
  f.add("life", life);
}

GameObject& PopupText::spawn(const TemplateRef& tmpl, glm::vec3 at, const std::string& text,
                             glm::vec3 rgb) {
  GameObject& popup = engine().instantiate(tmpl, at, glm::vec3(0.0f));
  // Only the label on the pop-up's own object takes the colour; labels on its children keep theirs
  // but share the text.
  popup.need<TextLabel>().setColor({rgb, 1.0f});
  for (TextLabel* label : popup.need<PopupText>().labels()) label->setText(text);
  return popup;
}

void PopupText::start() {
  origin_ = transform().position();
  for (TextLabel* label : labels()) colours_.push_back(label->color());
  engine().scene().destroy(gameObject(), life);
}

void PopupText::update() {
  age_ += engine().time().deltaTime();
  float u = clamp01(age_ / life);
  // Quick out, slow at the top, so the number can be read while it fades.
  float rise = riseSpeed * life * (1.0f - (1.0f - u) * (1.0f - u)) * 0.5f;
  transform().setPosition(origin_ + glm::vec3(0, rise, 0));
  // Opaque for the first 60% of the life, then a linear fade: u = 0.8 gives 0.5.
  float alpha = u < 0.6f ? 1.0f : 1.0f - (u - 0.6f) / 0.4f;
  std::vector<TextLabel*> all = labels();
  // Scaling the recorded alpha, not the current one, keeps the fade from compounding frame by
  // frame.
  for (size_t i = 0; i < all.size() && i < colours_.size(); ++i)
    all[i]->setColor({glm::vec3(colours_[i]), colours_[i].a * alpha});
}

std::vector<TextLabel*> PopupText::labels() const {
  std::vector<TextLabel*> out;
  if (auto* own = gameObject().getComponent<TextLabel>()) out.push_back(own);
  for (GameObject* child : gameObject().children())
    if (auto* label = child->getComponent<TextLabel>()) out.push_back(label);
  return out;
}

}  // namespace fletch
