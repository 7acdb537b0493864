#include "game/feedback/TurnCue.h"

#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(TurnCue);

namespace {
constexpr float kPopSeconds = 0.18f;
constexpr float kFadeSeconds = 0.45f;
const glm::vec3 kPlayerColour{0.75f, 1.0f, 0.7f};
const glm::vec3 kRivalColour{1.0f, 0.72f, 0.62f};
}  // namespace

void TurnCue::declareFields(Fields& f) {
  f.add("label", label, Fields::Required);
  f.add("back", back);
  f.add("playerSfx", playerSfx);
  f.add("rivalSfx", rivalSfx);
  f.add("showSeconds", showSeconds);
}

std::string TurnCue::cueText(bool playersTurn, bool twoPlayers) {
  if (twoPlayers) return playersTurn ? "Left archer's turn" : "Right archer's turn";
  return playersTurn ? "Your turn" : "Rival's turn";
}

void TurnCue::awake() {
  labelColour_ = label->need<TextLabel>().color();
  if (back) backColour_ = back->need<SpriteRenderer>().material().color();
  shownRound_ = 0;
  // An age far beyond showSeconds means "not showing", so the banner stays invisible until show()
  // sets the clock back to 0.
  age_ = 1e9f;
  setAlpha(0);
}

void TurnCue::update() {
  // Only a duel has turns; the first one is told once the opening pan has handed over.
  if (!GameModeController::isEnemyRequired() || GameController::gameIsFinished) {
    age_ = 1e9f;
    setAlpha(0);
    return;
  }
  if (GameController::gameIsStarted && GameController::round != shownRound_) {
    shownRound_ = GameController::round;
    show(GameController::playersTurn);
  }
  age_ += engine().time().deltaTime();
  float alpha = 0;
  // Opaque until the last 0.45 s, then a linear fade: with showSeconds at 1.5, age 0.5 clamps to 1
  // and age 1.2 gives 0.3 / 0.45, about 0.67.
  if (age_ < showSeconds) alpha = clamp01((showSeconds - age_) / kFadeSeconds);
  setAlpha(alpha);
  // A quick swell as it appears.
  float pop = age_ < kPopSeconds ? 0.7f + 0.3f * smoothStep(0, 1, age_ / kPopSeconds) : 1.0f;
  transform().setLocalScale(glm::vec3(pop, pop, 1));
}

void TurnCue::show(bool playersTurn) {
  age_ = 0;
  auto& text = label->need<TextLabel>();
  text.setText(cueText(playersTurn, GameModeController::storedMode() == GameMode::friends));
  labelColour_ = glm::vec4(playersTurn ? kPlayerColour : kRivalColour, labelColour_.a);
  if (gameObject().getComponent<AudioSource>())
    playSfxOn(gameObject(), playersTurn ? playerSfx : rivalSfx);
}

void TurnCue::setAlpha(float a) {
  // Scales the stored alpha, not the current one, or the fade would compound from frame to frame.
  label->need<TextLabel>().setColor({glm::vec3(labelColour_), labelColour_.a * a});
  if (back) {
    auto& m = back->need<SpriteRenderer>().material();
    m.setColor({glm::vec3(backColour_), backColour_.a * a});
  }
}

}  // namespace fletch
