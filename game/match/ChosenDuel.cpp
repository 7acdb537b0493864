#include "game/match/ChosenDuel.h"

#include "game/archers/Difficulty.h"
#include "game/archers/RivalDraws.h"
#include "game/match/DailyDuel.h"
#include "game/match/GameModeController.h"

namespace fletch {

void ChosenDuel::chooseComputer() {
  kind_ = Kind::computer;
}

void ChosenDuel::chooseDaily() {
  kind_ = Kind::daily;
  dailyDate_ = today();
}

void ChosenDuel::chooseChallenge(const ChallengeDuel& duel) {
  kind_ = Kind::challenge;
  challenge_ = duel;
}

ChosenDuel::Level ChosenDuel::level() {
  // Two players both play at the normal level's health.
  if (GameModeController::storedMode() == GameMode::friends) return Level::normal;
  switch (kind_) {
    case Kind::daily:
      return DailyDuel::levelFor(dailyDate_);
    case Kind::challenge:
      return Level(challenge_.level);
    case Kind::computer:
      break;
  }
  return Difficulty::stored();
}

bool ChosenDuel::arrowsOnly() {
  return kind_ != Kind::computer && GameModeController::storedMode() != GameMode::friends;
}

RivalDraws ChosenDuel::rivalDraws() {
  if (GameModeController::storedMode() == GameMode::friends) return RivalDraws();
  switch (kind_) {
    case Kind::daily:
      return RivalDraws(DailyDuel::seedFor(dailyDate_));
    case Kind::challenge:
      return RivalDraws(challenge_);
    case Kind::computer:
      break;
  }
  return RivalDraws();
}

CalendarDate ChosenDuel::today() {
  return todayOverride_ ? *todayOverride_ : CalendarDate::todayUtc();
}

}  // namespace fletch
