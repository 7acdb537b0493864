#include "game/feedback/WindIndicator.h"

#include <fmt/format.h>

#include <cmath>

#include "game/archers/EnemyController.h"
#include "game/match/GameModeController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(WindIndicator);

void WindIndicator::declareFields(Fields& f) {
  f.add("label", label, Fields::Required);
  f.add("back", back);
}

std::string WindIndicator::windText(float wind) {
  float strength = std::fabs(wind);
  if (strength < 0.5f) return "Wind 0";
  // The skill levels draw winds of 0 to 19: up to 6 is light, up to 13 fresh, above strong.
  int heads = strength <= 6.5f ? 1 : strength <= 13.5f ? 2 : 3;
  std::string arrows;
  for (int i = 0; i < heads; ++i) arrows += wind > 0 ? "\u25b6" : "\u25c0";
  return wind > 0 ? fmt::format("Wind {} {}", arrows, int(std::lround(strength)))
                  : fmt::format("Wind {} {}", int(std::lround(strength)), arrows);
}

void WindIndicator::update() {
  bool on = GameModeController::isEnemyRequired();
  // The text changes only with the wind: written anew only then.
  if (on && !(EnemyController::fakeWindPower == textWind_)) {
    text_ = windText(EnemyController::fakeWindPower);
    textWind_ = EnemyController::fakeWindPower;
  }
  on = on && !text_.empty();
  label->setActive(on);
  if (back) back->setActive(on);
  if (on) label->need<TextLabel>().setText(text_);
}

}  // namespace fletch
