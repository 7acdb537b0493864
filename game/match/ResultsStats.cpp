#include "game/match/ResultsStats.h"

#include <fmt/format.h>

#include "game/archers/PlayerArsenal.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/match/MatchTally.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(ResultsStats);

namespace {
void show(const Ref<GameObject>& label, const std::string& text) {
  // A label left unset in the scene is skipped, so a panel may leave out figures.
  if (label) label->need<TextLabel>().setText(text);
}
}  // namespace

void ResultsStats::declareFields(Fields& f) {
  f.add("tally", tally, Fields::Required);
  f.add("panel", panel, Fields::Required);
  f.add("throws", throws);
  f.add("hits", hits);
  f.add("accuracy", accuracy);
  f.add("bestHit", bestHit);
  f.add("duelRows", duelRows);
  f.add("newBest", newBest);
  f.add("nextWeapon", nextWeapon);
}

void ResultsStats::lateUpdate() {
  if (filled_ || !GameController::gameIsFinished || !panel->activeSelf()) return;
  fill();
}

std::string ResultsStats::nextWeaponText(int coins, const WeaponTable::Row* weapon) {
  if (!weapon) return kAllOwnedText;
  if (coins >= weapon->price)
    return fmt::format("Enough for the {}: buy it in the ARMOURY", weapon->label);
  return fmt::format("{} more for the {}", weapon->price - coins, weapon->label);
}

void ResultsStats::fill() {
  filled_ = true;
  const MatchTally& t = tally->need<MatchTally>();
  bool duel = GameModeController::isEnemyRequired();
  show(throws, std::to_string(t.throws()));
  show(accuracy, std::to_string(MatchTally::accuracy(t.hits(), t.throws())) + "%");
  if (duel) {
    show(hits, std::to_string(t.hits()));
    show(bestHit, MatchTally::zoneName(t.bestHit()));
  }
  if (duelRows) duelRows->setActive(duel);
  // The match's coins are in the store by now: what the total is for next.
  const Prefs& prefs = engine().prefs();
  show(nextWeapon,
       nextWeaponText(prefs.getInt(keys::PlayerCoins, 0), PlayerArsenal::cheapestNotOwned(prefs)));
  if (newBest) {
    // The finish compares the hunt with the stored best; its answer is the one shown.
    GameObject* director = engine().scene().findWithTag(tags::GameController);
    auto* gc = director ? director->getComponent<GameController>() : nullptr;
    bool beaten = !duel && gc && gc->beatBestScore;
    newBest->setActive(beaten);
    if (beaten) show(newBest, kNewBestText);
  }
}

}  // namespace fletch
