#include "game/frontend/DailyHint.h"

#include <fmt/format.h>

#include "game/archers/Difficulty.h"
#include "game/match/ChosenDuel.h"
#include "game/match/DailyDuel.h"
#include "game/match/GameNames.h"
#include "platform/core/CalendarDate.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(DailyHint);

std::string DailyHint::hintText(const Prefs& prefs, CalendarDate today) {
  std::string text;
  if (prefs.getInt(keys::DailyDate, 0) != today.number()) {
    text = fmt::format("{} rival today", Difficulty::label(DailyDuel::levelFor(today)));
  } else if (prefs.getInt(keys::DailyResult, 0) == 1) {
    int n = prefs.getInt(keys::DailyThrows, 0);
    text = fmt::format("won today in {} {}", n, n == 1 ? "throw" : "throws");
  } else {
    text = "lost today";
  }
  // A streak counts while it can still go on: up to today or yesterday.
  int last = prefs.getInt(keys::DailyDate, 0);
  bool alive = last == today.number() || last == today.plusDays(-1).number();
  int streak = prefs.getInt(keys::DailyStreak, 0);
  if (alive && streak >= 2) text += fmt::format(" \u00b7 {} in a row", streak);
  return text;
}

void DailyHint::awake() {
  gameObject().need<TextLabel>().setText(hintText(engine().prefs(), ChosenDuel::today()));
}

}  // namespace fletch
