#include "game/match/ShareRow.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/archers/EnemyController.h"
#include "game/match/ChallengeLink.h"
#include "game/match/ChosenDuel.h"
#include "game/match/DailyDuel.h"
#include "game/match/DuelTerms.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/match/MatchTally.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/services/Clipboard.h"

namespace fletch {

FLETCH_REGISTER(ShareRow);

void ShareRow::declareFields(Fields& f) {
  f.add("panel", panel, Fields::Required);
  f.add("tally", tally, Fields::Required);
  f.add("terms", terms, Fields::Required);
  f.add("line", line, Fields::Required);
  f.add("status", status, Fields::Required);
  f.add("copyButton", copyButton, Fields::Required);
  f.add("challengeButton", challengeButton, Fields::Required);
  f.add("tapSfx", tapSfx);
}

void ShareRow::awake() {
  filled_ = false;
  copyText_.clear();
  link_.clear();
  setLine("");
  status->need<TextLabel>().setText("");
  buttonSpacing_ = std::fabs(challengeButton->transform().localPosition().x);
  copyButton->setActive(false);
  challengeButton->setActive(false);
}

void ShareRow::lateUpdate() {
  if (filled_ || !GameController::gameIsFinished || !panel->activeSelf()) return;
  fill();
}

void ShareRow::fill() {
  filled_ = true;
  // Only a duel against the computer has a share line or a challenge.
  GameMode mode = GameModeController::storedMode();
  if (mode == GameMode::birdHunt || mode == GameMode::friends) return;
  const MatchTally& t = tally->need<MatchTally>();
  bool won = EnemyController::isEnemyDead;
  int throws = GameController::playerArrowShot;
  switch (ChosenDuel::kind()) {
    case ChosenDuel::Kind::daily:
      copyText_ = DailyDuel::shareLine(ChosenDuel::dailyDate(), terms->need<DuelTerms>().practice(),
                                       won, throws, t.hits(), t.headHits());
      setLine(copyText_);
      copyButton->setActive(true);
      arrangeButtons();
      break;
    case ChosenDuel::Kind::challenge:
      setLine(DuelTerms::verdict(ChosenDuel::challenge().throws, won, throws));
      break;
    case ChosenDuel::Kind::computer:
      if (won)
        setLine(
            fmt::format("Dare a friend to beat {} {}", throws, throws == 1 ? "throw" : "throws"));
      break;
  }
  if (!won) return;
  GameObject* rival = engine().scene().findWithTag(tags::enemy);
  auto* archer = rival ? rival->getComponent<EnemyController>() : nullptr;
  if (!archer) return;
  ChallengeDuel duel = archer->draws().given();
  duel.level = int(archer->enemySkill);
  duel.throws = std::min(throws, ChallengeLink::kMaxThrows);
  link_ = ChallengeLink::encode(duel);
  challengeButton->setActive(true);
  arrangeButtons();
}

void ShareRow::update() {
  GameObject* tapped = press_.released(engine().input(), ray_, hit_);
  if (!tapped || !filled_) return;
  if (tapped == challengeButton.get()) {
    playSfxOn(gameObject(), tapSfx);
    challenge();
  } else if (tapped == copyButton.get()) {
    playSfxOn(gameObject(), tapSfx);
    copy();
  }
}

void ShareRow::challenge() {
  if (link_.empty()) return;
  copyText_ = ChosenDuel::linkPrefix + link_;
  setLine(copyText_);
  challengeButton->setActive(false);
  copyButton->setActive(true);
  arrangeButtons();
  copy();
}

void ShareRow::copy() {
  if (copyText_.empty()) return;
  engine().clipboard().copy(copyText_);
  status->need<TextLabel>().setText(kCopiedText);
}

void ShareRow::arrangeButtons() {
  bool both = copyButton->activeSelf() && challengeButton->activeSelf();
  for (auto [button, side] : {std::pair{copyButton.get(), -1.0f}, {challengeButton.get(), 1.0f}}) {
    glm::vec3 p = button->transform().localPosition();
    button->transform().setLocalPosition({both ? side * buttonSpacing_ : 0.0f, p.y, p.z});
  }
}

void ShareRow::setLine(const std::string& text) {
  line->need<TextLabel>().setText(text);
}

}  // namespace fletch
