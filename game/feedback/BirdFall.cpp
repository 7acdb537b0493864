/*
 * Answers a hit on a bird in two independent steps: first the bonus pop-up and its sound, then a
 * separate falling body dressed in the bird's current look. The bird's own object is left as it
 * is, and `fallen_` limits the body to one per bird.
 */
#include "game/feedback/BirdFall.h"

#include <fmt/format.h>

#include "game/feedback/PopupText.h"
#include "game/feedback/Tumble.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {

FLETCH_REGISTER(BirdFall);

void BirdFall::declareFields(Fields& f) {
  f.add("bodyFx", bodyFx);
  f.add("popupFx", popupFx);
  f.add("bonusSfx", bonusSfx);
  f.add("voice", voice);
}

std::string BirdFall::bonusText(int seconds) {
  return fmt::format("+{} s", seconds);
}

void BirdFall::onHit(const Hit& hit) {
  const int bonusSeconds = hit.bonusSeconds;
  Engine& e = engine();
  glm::vec3 at = transform().position();
  // This stands before the `fallen_` check, so a later hit that carries a bonus still shows it.
  if (bonusSeconds > 0 && popupFx) {
    PopupText::spawn(popupFx, at + glm::vec3(0, 0.6f, -0.5f), bonusText(bonusSeconds),
                     {0.55f, 1.0f, 0.5f});
    if (voice && bonusSfx) playSfxOn(*voice, bonusSfx);
  }
  // One body falls, however often the bird is hit in its last second.
  if (fallen_ || !bodyFx) return;
  fallen_ = true;
  auto* look = gameObject().getComponentInChildren<SpriteRenderer>();
  if (!look) return;
  GameObject& body = e.instantiate(bodyFx, at + glm::vec3(0, 0, -0.05f), glm::vec3(0.0f));
  auto& sprite = body.need<SpriteRenderer>();
  sprite.material() = look->material();
  glm::vec4 colour = sprite.material().color();
  // The body starts opaque even if the bird's sprite was partly see-through at that moment.
  colour.a = 1.0f;
  sprite.material().setColor(colour);
  // The body is created without a parent, so it takes the look's world scale, which includes the
  // scale of the bird's parents and the sign of any mirroring.
  sprite.setSize(look->size());
  // Facing the way it flew (the look may be mirrored), and tipped over as it goes.
  body.transform().setLocalScale(look->transform().lossyScale());
  if (auto* tumble = body.getComponent<Tumble>())
    if (look->transform().lossyScale().x < 0) tumble->spin = -tumble->spin;
}

}  // namespace fletch
