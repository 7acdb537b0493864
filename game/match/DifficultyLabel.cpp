#include "game/match/DifficultyLabel.h"

#include "game/archers/Difficulty.h"
#include "game/match/ChosenDuel.h"
#include "game/match/DailyDuel.h"
#include "game/match/DuelTerms.h"
#include "game/match/GameModeController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(DifficultyLabel);

void DifficultyLabel::awake() {
  // A daily or a challenge says so beside its level: "DAILY · HARD", "BEAT 4 · EASY".
  bool practice = ChosenDuel::kind() == ChosenDuel::Kind::daily &&
                  DailyDuel::isPractice(engine().prefs(), ChosenDuel::dailyDate());
  if (GameModeController::storedMode() == GameMode::friends) {
    gameObject().need<TextLabel>().setText("2 PLAYERS");
    return;
  }
  std::string note = DuelTerms::hudNote(practice);
  std::string level = Difficulty::label(ChosenDuel::level());
  gameObject().need<TextLabel>().setText(note.empty() ? level : note + " \u00b7 " + level);
}

}  // namespace fletch
