#include "game/feedback/ShotReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/feedback/PopupText.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/projectiles/MainLauncherController.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(ShotReport);

namespace {
// The pin stands with its point on the landing spot, a little in front of the projectile.
const glm::vec3 kMarkerLift{0, 0.45f, -0.4f};
const glm::vec3 kPopupLift{0, 3.4f, -0.8f};
}  // namespace

void ShotReport::declareFields(Fields& f) {
  f.add("label", label);
  f.add("marker", marker);
  f.add("popupFx", popupFx);
  f.add("landSfx", landSfx);
}

void ShotReport::start() {
  shotsSeen_ = GameController::playerArrowShot;
  clear();
}

std::string ShotReport::missText(float landedX, float rivalX, float playerX) {
  float gap = landedX - rivalX;
  // Short is on the player's side of the rival, long beyond him.
  bool shortOfHim = (rivalX >= playerX) ? gap < 0 : gap > 0;
  int metres = std::max(1, int(std::fabs(gap)));
  return fmt::format("{} by {} m", shortOfHim ? "short" : "long", metres);
}

void ShotReport::clear() {
  if (label) {
    label->need<TextLabel>().setText("");
    if (GameObject* holder = label->parent()) holder->setActive(false);
  }
  if (marker) marker->setActive(false);
}

void ShotReport::update() {
  // A new throw of the player's: the last one's report has had its say.
  if (GameController::playerArrowShot != shotsSeen_) {
    shotsSeen_ = GameController::playerArrowShot;
    clear();
  }
  // New throws are looked for only while one is in the air (none can land in the frame it is
  // thrown), so a quiet frame costs nothing.
  if (GameController::isArrowInScene) {
    engine().scene().forEachComponentOf<MainLauncherController>(
        [this](MainLauncherController& launcher) {
          if (launcher.stopUpdate) return;
          GameObject* p = &launcher.gameObject();
          bool known = std::any_of(inFlight_.begin(), inFlight_.end(),
                                   [p](const Ref<GameObject>& r) { return r.get() == p; });
          if (!known) inFlight_.push_back(p);
        });
  }
  // Pinned since the last frame: it came down. Gone without pinning: it fell out or hit a bird.
  // The list is made anew in a kept buffer; a failure on the way leaves the old one whole.
  still_.clear();
  for (const auto& r : inFlight_) {
    GameObject* p = r.get();
    if (!p) continue;
    if (p->need<MainLauncherController>().stopUpdate) {
      landed(*p);
    } else {
      still_.push_back(r);
    }
  }
  inFlight_.swap(still_);
}

void ShotReport::landed(GameObject& projectile) {
  // Stuck in an archer's body part: that is a hit, not a landing.
  if (projectile.parent()) return;
  if (gameObject().getComponent<AudioSource>() && landSfx) playSfxOn(gameObject(), landSfx);
  auto& launcher = projectile.need<MainLauncherController>();
  if (launcher.ownerID != MainLauncherController::owners::player ||
      !GameModeController::isEnemyRequired())
    return;
  GameObject* rival = engine().scene().findWithTag(tags::enemy);
  GameObject* player = engine().scene().findWithTag(tags::Player);
  if (!rival || !player) return;
  glm::vec3 at = projectile.transform().position();
  std::string text =
      missText(at.x, rival->transform().position().x, player->transform().position().x);
  // The log tells each throw's miss as the screen does, so a run reads from its log alone.
  engine().log().info("Missed: " + text);
  if (popupFx) PopupText::spawn(popupFx, at + kPopupLift, text, {1.0f, 0.85f, 0.35f});
  if (label) {
    label->need<TextLabel>().setText(text);
    if (GameObject* holder = label->parent()) holder->setActive(true);
  }
  if (marker) {
    marker->setActive(true);
    marker->transform().setPosition(at + kMarkerLift);
  }
}

}  // namespace fletch
