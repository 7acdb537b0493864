#include "game/feedback/AimGuide.h"

#include <cmath>

#include "game/archers/FriendAim.h"
#include "game/archers/PlayerController.h"
#include "game/match/GameController.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(AimGuide);

namespace {
const glm::vec4 kCancelColour{1.0f, 0.42f, 0.3f, 0.95f};
const glm::vec4 kShortPowerColour{1.0f, 0.55f, 0.45f, 1.0f};
// How far below the throw point the arc may go (the ground lies about 3 units down).
constexpr float kArcDepth = 3.2f;
}  // namespace

void AimGuide::declareFields(Fields& f) {
  f.add("player", player, Fields::Required);
  f.add("rival", rival);
  f.add("ring", ring);
  f.add("hint", hint);
  f.add("arcDot", arcDot);
  f.add("dotCount", dotCount);
  f.add("dotSpacing", dotSpacing);
  f.add("cancelSfx", cancelSfx);
}

void AimGuide::start() {
  if (ring) {
    ringColour_ = ring->need<SpriteRenderer>().material().color();
    ring->setActive(false);
  }
  if (hint) hint->setActive(false);
  auto& pc = player->need<PlayerController>();
  if (pc.UiDynamicPower) powerColour_ = pc.UiDynamicPower->need<TextLabel>().color();
  if (arcDot) {
    // The pool is made once and its size caps the arc, so changing dotCount after this has no
    // effect. The dots stay hidden until showArc() has points for them.
    for (int i = 0; i < dotCount; ++i) {
      GameObject& dot = engine().instantiate(arcDot, transform().position(), glm::vec3(0.0f));
      dot.setParent(&gameObject());
      dot.setActive(false);
      dots_.push_back(&dot);
    }
  }
}

float AimGuide::templateMass(const TemplateRef& tmpl) {
  if (!tmpl) return 1.0f;
  // Read in place: the aim asks every frame, and a copy of the list would cost more than the walk.
  const nlohmann::json& object = tmpl.def->object;
  auto components = object.find("components");
  if (components == object.end()) return 1.0f;
  for (const auto& c : *components)
    if (c.value("type", "") == "Rigidbody") return c.value("mass", 1.0f);
  return 1.0f;
}

std::vector<glm::vec3> AimGuide::arcPoints(glm::vec3 from, glm::vec3 velocity, glm::vec3 gravity,
                                           float spacing, int count, float floorY) {
  std::vector<glm::vec3> out;
  arcPoints(out, from, velocity, gravity, spacing, count, floorY);
  return out;
}

void AimGuide::arcPoints(std::vector<glm::vec3>& out, glm::vec3 from, glm::vec3 velocity,
                         glm::vec3 gravity, float spacing, int count, float floorY) {
  out.clear();
  if (spacing <= 0 || count <= 0 || glm::length(velocity) <= 0) return;
  // Walk the parabola in small steps and drop a point at every `spacing` of path.
  const float dt = 1.0f / 240.0f;
  glm::vec3 p = from;
  float walked = 0;
  for (int step = 1; step < 240 * 6 && int(out.size()) < count; ++step) {
    float t = float(step) * dt;
    glm::vec3 q = from + velocity * t + 0.5f * gravity * t * t;
    if (q.y < floorY) break;
    walked += glm::distance(p, q);
    p = q;
    if (walked >= spacing) {
      out.push_back(q);
      walked -= spacing;
    }
  }
}

float AimGuide::landingX(glm::vec3 from, glm::vec3 velocity, glm::vec3 gravity, float groundY) {
  // y(t) = from.y + vy t + g t^2 / 2 = groundY, the later root: on the way down.
  float a = 0.5f * gravity.y, b = velocity.y, c = from.y - groundY;
  // Without a downward pull there is no way down to solve for, and a zero here would also divide
  // by zero below.
  if (a >= 0) return from.x;
  float disc = b * b - 4 * a * c;
  if (disc < 0) return from.x;
  // Since a is negative, subtracting the root gives the later time. Starting 10 above the ground
  // with vy = 5 and gravity -10: a = -5, disc = 225, t = (-5 - 15) / -10 = 2, while the other root
  // is -1.
  float t = (-b - std::sqrt(disc)) / (2 * a);
  if (t < 0) return from.x;
  return from.x + velocity.x * t + 0.5f * gravity.x * t * t;
}

int AimGuide::shownDots() const {
  int n = 0;
  for (const auto& d : dots_)
    if (d && d->activeSelf()) ++n;
  return n;
}

AimGuide::Look AimGuide::lookOf(const PlayerController& pc) const {
  Look l;
  l.aiming = pc.isAiming();
  l.wrongWay = l.aiming && pc.pullIsWrongWay();
  l.cancels = pc.shootPower < float(pc.leastPower());
  l.arc = l.aiming && !l.wrongWay && pc.useHelper && pc.helperDelayIsDone &&
          pc.shootPower > float(pc.leastPower()) && pc.playerShootPosition;
  l.anchor = pc.anchorPoint();
  if (l.arc) {
    l.from = pc.playerShootPosition->transform().position();
    l.velocity = pc.launchVelocity(templateMass(pc.arrow));
  }
  l.throws = GameController::playerArrowShot;
  return l;
}

AimGuide::Look AimGuide::lookOf(const FriendAim& aim, const PlayerController& pc) {
  Look l;
  l.aiming = aim.isAiming();
  l.wrongWay = l.aiming && aim.pullIsWrongWay();
  l.cancels = aim.shootPower < float(pc.leastPower());
  l.arc = l.aiming && aim.previewShows();
  l.anchor = aim.anchorPoint();
  if (l.arc) {
    l.from = aim.throwPoint();
    l.velocity = aim.launchVelocity(templateMass(pc.arrow));
  }
  l.throws = aim.throws;
  return l;
}

void AimGuide::lateUpdate() {
  auto& pc = player->need<PlayerController>();
  Look look = lookOf(pc);
  // Between two players the ring, readout and arc are the right archer's while it aims.
  const FriendAim* friendAim = rival ? rival->getComponent<FriendAim>() : nullptr;
  if (friendAim && friendAim->isAiming()) look = lookOf(*friendAim, pc);
  showRing(look);
  showReadout(pc, look);
  showArc(look);
  // A release that threw nothing: the string eases back.
  if (look.aiming) {
    shotsWhileAiming_ = look.throws;
    lastAimer_ = friendAim && friendAim->isAiming();
  } else if (wasAiming_ && engine().input().getMouseButtonUp(0) &&
             (lastAimer_ ? friendAim && friendAim->throws == shotsWhileAiming_
                         : GameController::playerArrowShot == shotsWhileAiming_) &&
             cancelSfx && gameObject().getComponent<AudioSource>()) {
    playSfxOn(gameObject(), cancelSfx);
  }
  wasAiming_ = look.aiming;
}

void AimGuide::showRing(const Look& look) {
  if (!ring) return;
  ring->setActive(look.aiming);
  if (!look.aiming) return;
  ring->transform().setPosition({look.anchor.x, look.anchor.y, ring->transform().position().z});
  ring->need<SpriteRenderer>().material().setColor(look.cancels ? kCancelColour : ringColour_);
}

void AimGuide::showReadout(const PlayerController& pc, const Look& look) {
  if (pc.UiDynamicPower) {
    bool cancels = look.aiming && look.cancels;
    pc.UiDynamicPower->need<TextLabel>().setColor(cancels ? kShortPowerColour : powerColour_);
  }
  if (!hint || !pc.infoPanel) return;
  // The figures make way for the warning while the pull points at the rival.
  for (GameObject* part : pc.infoPanel->children())
    part->setActive(part == hint.get() ? look.wrongWay : !look.wrongWay);
  if (look.wrongWay)
    if (auto* label = hint->getComponentInChildren<TextLabel>()) label->setText(kWrongWayText);
}

void AimGuide::showArc(const Look& look) {
  size_t shownCount = 0;
  if (look.arc) {
    const ArcFrom now{look.from,  look.velocity,           engine().physics().gravity(),
                      dotSpacing, look.from.y - kArcDepth, int(dots_.size())};
    if (!arcKnown_ || !(now == arcFrom_)) {
      arcPoints(arc_, now.from, now.velocity, now.gravity, now.spacing, now.count, now.floorY);
      arcFrom_ = now;
      arcKnown_ = true;
    }
    shownCount = arc_.size();
  }
  for (size_t i = 0; i < dots_.size(); ++i) {
    GameObject* dot = dots_[i].get();
    if (!dot) continue;
    bool shown = i < shownCount;
    dot->setActive(shown);
    if (!shown) continue;
    dot->transform().setPosition({arc_[i].x, arc_[i].y, arc_[i].z - 0.3f});
    // Fading along the way: the near part of the arc is the one to read.
    float u = float(i) / float(dots_.size());
    auto& m = dot->need<SpriteRenderer>().material();
    glm::vec4 c = m.color();
    c.a = 0.95f - 0.7f * u;
    m.setColor(c);
  }
}

}  // namespace fletch
