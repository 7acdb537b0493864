#include "game/match/DuelTerms.h"

#include <fmt/format.h>

#include "game/archers/EnemyController.h"
#include "game/match/ChosenDuel.h"
#include "game/match/DailyDuel.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(DuelTerms);

void DuelTerms::declareFields(Fields& f) {
  f.add("label", label, Fields::Required);
  f.add("back", back);
  f.add("playerName", playerName);
  f.add("rivalName", rivalName);
}

std::string DuelTerms::bannerText(bool practice) {
  switch (ChosenDuel::kind()) {
    case ChosenDuel::Kind::daily:
      return practice ? fmt::format("Daily {}: practice", ChosenDuel::dailyDate().text())
                      : fmt::format("Daily duel {}", ChosenDuel::dailyDate().text());
    case ChosenDuel::Kind::challenge: {
      int n = ChosenDuel::challenge().throws;
      return fmt::format("Beat {} {}", n, n == 1 ? "throw" : "throws");
    }
    case ChosenDuel::Kind::computer:
      break;
  }
  return "";
}

std::string DuelTerms::hudNote(bool practice) {
  switch (ChosenDuel::kind()) {
    case ChosenDuel::Kind::daily:
      return practice ? "PRACTICE" : "DAILY";
    case ChosenDuel::Kind::challenge:
      return fmt::format("BEAT {}", ChosenDuel::challenge().throws);
    case ChosenDuel::Kind::computer:
      break;
  }
  return "";
}

std::string DuelTerms::verdict(int toBeat, bool won, int throws) {
  std::string n = fmt::format("{} {}", toBeat, toBeat == 1 ? "throw" : "throws");
  if (won && throws < toBeat) return "You beat " + n + "!";
  if (won && throws == toBeat) return "You tied " + n;
  return n + " not beaten";
}

void DuelTerms::awake() {
  bool daily = ChosenDuel::kind() == ChosenDuel::Kind::daily;
  practice_ = daily && DailyDuel::isPractice(engine().prefs(), ChosenDuel::dailyDate());
  counted_ = false;
  notedThrows_ = 0;
  finished_ = false;
  label->need<TextLabel>().setText(bannerText(practice_));
  show(false);
  if (GameModeController::storedMode() == GameMode::friends) {
    if (playerName) playerName->need<TextLabel>().setText("Left");
    if (rivalName) rivalName->need<TextLabel>().setText("Right");
  }
}

void DuelTerms::update() {
  // The banner tells the duel while the camera pans over the field, before the first turn.
  bool duel = GameModeController::isEnemyRequired();
  show(duel && !bannerText(practice_).empty() && !GameController::gameIsStarted &&
       !GameController::gameIsFinished);
  if (!duel || ChosenDuel::kind() != ChosenDuel::Kind::daily || practice_ || finished_) return;
  Prefs& prefs = engine().prefs();
  int throws = GameController::playerArrowShot;
  if (throws >= 1 && !counted_) {
    counted_ = DailyDuel::countTry(prefs, ChosenDuel::dailyDate());
    // Another run counted the day in the meantime: this try is practice after all.
    if (!counted_) practice_ = true;
  }
  if (counted_ && throws != notedThrows_) {
    notedThrows_ = throws;
    DailyDuel::noteThrows(prefs, throws);
  }
  if (counted_ && GameController::gameIsFinished) {
    finished_ = true;
    // The end detection tries the rival first: both down is a win.
    DailyDuel::finish(prefs, ChosenDuel::dailyDate(), EnemyController::isEnemyDead, throws);
  }
}

void DuelTerms::show(bool on) {
  label->setActive(on);
  if (back) back->setActive(on);
}

}  // namespace fletch
