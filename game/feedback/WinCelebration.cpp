#include "game/feedback/WinCelebration.h"

#include <cmath>

#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/feedback/Tumble.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {

FLETCH_REGISTER(WinCelebration);

namespace {
const glm::vec4 kColours[] = {{1.0f, 0.8f, 0.2f, 1},
                              {0.9f, 0.25f, 0.2f, 1},
                              {0.3f, 0.75f, 0.35f, 1},
                              {0.3f, 0.55f, 0.95f, 1},
                              {1, 1, 1, 1}};
}  // namespace

void WinCelebration::declareFields(Fields& f) {
  f.add("panel", panel, Fields::Required);
  f.add("confetti", confetti, Fields::Required);
  f.add("winSfx", winSfx);
  f.add("pieces", pieces);
  f.add("speed", speed);
  f.add("origin", origin);
}

// With 28 pieces at speed 7, piece 0 leaves at 15 degrees and 4.9 units per second, about (4.7,
// 1.3); piece 27 leaves at 165 degrees and the full 7, about (-6.8, 1.8). A lone piece goes
// straight up, which also avoids dividing by zero.
glm::vec3 WinCelebration::pieceVelocity(int i, int count, float speed) {
  // From 15 to 165 degrees: up and out to both sides.
  float u = count > 1 ? float(i) / float(count - 1) : 0.5f;
  float angle = glm::radians(15.0f + 150.0f * u);
  float s = speed * (i % 2 ? 1.0f : 0.7f);
  return {std::cos(angle) * s, std::sin(angle) * s, 0};
}

void WinCelebration::lateUpdate() {
  // Between two players somebody always wins.
  bool won = GameModeController::storedMode() == GameMode::friends ||
             (EnemyController::isEnemyDead && !PlayerController::isPlayerDead);
  if (done_ || !GameController::gameIsFinished || !won || !panel->activeSelf()) return;
  // Once the panel has slid into place.
  if (panel->transform().position().y < -0.01f) return;
  celebrate();
}

void WinCelebration::celebrate() {
  done_ = true;
  if (winSfx && gameObject().getComponent<AudioSource>()) {
    playSfxOn(gameObject(), winSfx);
    // The clip's own length: whatever fanfare the scene gives, it is heard to its end before
    // an advert may cover the results.
    fanfareEndsAt_ = engine().time().unscaledClock() + winSfx.length();
    if (GameObject* director = engine().scene().findWithTag(tags::GameController))
      if (auto* gc = director->getComponent<GameController>())
        gc->holdInterstitialUntil(*fanfareEndsAt_);
  }
  glm::vec3 from = panel->transform().position() + origin;
  for (int i = 0; i < pieces; ++i) {
    GameObject& piece = engine().instantiate(confetti, from, glm::vec3(0, 0, float(i * 47 % 360)));
    if (auto* tumble = piece.getComponent<Tumble>())
      tumble->velocity = pieceVelocity(i, pieces, speed);
    if (auto* sprite = piece.getComponent<SpriteRenderer>())
      sprite->material().setColor(kColours[size_t(i) % std::size(kColours)]);
  }
}

}  // namespace fletch
