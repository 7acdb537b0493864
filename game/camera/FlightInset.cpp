#include "game/camera/FlightInset.h"

#include <algorithm>

#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/match/PauseManager.h"
#include "game/projectiles/MainLauncherController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenAnchor.h"

namespace fletch {

FLETCH_REGISTER(FlightInset);

namespace {
// An archer's feet lie this far below his origin, his head this far above.
constexpr float kFeet = 2.0f;
constexpr float kHead = 3.0f;
// Room kept above the highest point of the shot.
constexpr float kHeadroom = 1.5f;
// The marks stand in front of what the inset camera sees.
constexpr float kMarkDepth = -3.0f;
}  // namespace

void FlightInset::declareFields(Fields& f) {
  f.add("insetCamera", insetCamera, Fields::Required);
  f.add("frame", frame, Fields::Required);
  f.add("size", size);
  f.add("border", border);
  f.add("corner", corner);
  f.add("middleGap", middleGap);
  f.add("shotMark", shotMark);
  f.add("trailDot", trailDot);
  f.add("playerMark", playerMark);
  f.add("rivalMark", rivalMark);
  f.add("archerMarkPixels", archerMarkPixels);
  f.add("markPixels", markPixels);
  f.add("trailPixels", trailPixels);
  f.add("trailGapPixels", trailGapPixels);
  f.add("margin", margin);
  f.add("holdSeconds", holdSeconds);
}

void FlightInset::awake() {
  hide(true);
}

// A field is (left, bottom, right, top). It is widened evenly about its middle or extended at the
// top, so its lower edge stays put. At aspect 2 a field 20 by 5 becomes 20 by 10, and one 10 by 10
// becomes 20 by 10 with 5 more on each side.
glm::vec4 FlightInset::framing(glm::vec4 field, float aspect) {
  // Written as a negation so that a NaN aspect is replaced too.
  if (!(aspect > 0)) aspect = 1;
  float w = std::max(field.z - field.x, 1e-3f), h = std::max(field.w - field.y, 1e-3f);
  float width = std::max(w, h * aspect);
  float height = width / aspect;
  float mid = (field.x + field.z) * 0.5f;
  return {mid - width * 0.5f, field.y, mid + width * 0.5f, field.y + height};
}

GameObject* FlightInset::flyingShot() const {
  GameObject* camera = mainCamera_.in(engine().scene());
  auto* director = camera ? camera->getComponent<CameraController>() : nullptr;
  if (!director || !director->targetToFollow) return nullptr;
  GameObject* shot = director->targetToFollow.get();
  auto* launcher = shot->getComponent<MainLauncherController>();
  return launcher && !launcher->stopUpdate ? shot : nullptr;
}

void FlightInset::layOut() {
  GameObject* display = display_.in(engine().scene());
  auto* camera = display ? display->getComponent<Camera>() : nullptr;
  auto* anchor = frame ? frame->getComponent<ScreenAnchor>() : nullptr;
  if (!camera || !anchor) return;
  float halfWidth =
      float(engine().screenSize().x) / std::max(camera->pixelsPerUnit(), 1e-3f) * 0.5f;
  glm::vec2 outer = size + glm::vec2(2 * border);
  float room = halfWidth - middleGap - corner.x;
  // Never so small that it cannot be read.
  scale_ = std::clamp(room / std::max(outer.x, 1e-3f), 0.5f, 1.0f);
  anchor->setAnchor(ScreenAnchor::Point::TopLeft);
  anchor->setOffset(corner + glm::vec2(outer.x, -outer.y) * (0.5f * scale_));
  frame->transform().setLocalScale({scale_, scale_, 1});
  anchor->place();
}

void FlightInset::lateUpdate() {
  layOut();
  if (!GameModeController::isEnemyRequired() || GameController::gameIsFinished) {
    hide(true);
    return;
  }
  // The pause screen is drawn by the main camera, under the inset: it waits for the resume.
  if (PauseManager::isGamePaused) {
    // The flight and its trail are kept, so a shot still in the air picks up its picture again
    // after the pause.
    hide(false);
    return;
  }
  GameObject* shot = flyingShot();
  if (shot) {
    if (shot != flight_.get()) startFlight(*shot);
    sinceLanding_ = 0;
    show(shot);
    return;
  }
  // Down, or gone (a bird, a blast): the picture stays a moment so the landing reads.
  if (showing_ && sinceLanding_ < holdSeconds) {
    sinceLanding_ += engine().time().deltaTime();
    show(nullptr);
    return;
  }
  hide(true);
}

void FlightInset::startFlight(GameObject& shot) {
  for (const auto& dot : trail_)
    if (dot) engine().scene().destroy(*dot);
  trail_.clear();
  flight_ = &shot;
  glm::vec3 at = shot.transform().position();
  field_ = {at.x, at.y, at.x, at.y};
  for (const SceneLookup* lookup : {&player_, &rival_}) {
    GameObject* archer = lookup->in(engine().scene());
    if (!archer) continue;
    glm::vec3 p = archer->transform().position();
    field_ = {std::min(field_.x, p.x - margin), std::min(field_.y, p.y - kFeet),
              std::max(field_.z, p.x + margin), std::max(field_.w, p.y + kHead)};
  }
  lastDrop_ = at;
}

void FlightInset::show(GameObject* shot) {
  Camera& inset = insetCamera->need<Camera>();
  GameObject* display = display_.in(engine().scene());
  if (!display || !display->getComponent<Camera>()) {
    hide(false);
    return;
  }
  if (shot) {
    glm::vec3 p = shot->transform().position();
    float top = p.y + kHeadroom;
    // Frame the whole arc from its start: the top it will reach, from its speed now.
    if (auto* body = shot->getComponent<Rigidbody>()) {
      float g = -engine().physics().gravity().y;
      float vy = body->velocity().y;
      if (vy > 0 && g > 0) top = p.y + vy * vy / (2 * g) + kHeadroom;
    }
    field_ = {std::min(field_.x, p.x - 1), std::min(field_.y, p.y - 1), std::max(field_.z, p.x + 1),
              std::max(field_.w, top)};
  }
  insetCamera->setActive(true);
  frame->setActive(true);
  placeViewport(inset);
  ScreenRect px = inset.pixelRect();
  glm::vec2 pixels = glm::max(px.size(), glm::vec2(1.0f));
  shown_ = framing(field_, pixels.x / pixels.y);
  float half = (shown_.w - shown_.y) * 0.5f;
  inset.setOrthographicSize(half);
  float z = insetCamera->transform().position().z;
  insetCamera->transform().setPosition({(shown_.x + shown_.z) * 0.5f, shown_.y + half, z});

  float unitsPerPixel = 2 * half / pixels.y;
  if (shotMark) {
    GameObject* last = shot ? shot : flight_.get();
    shotMark->setActive(last != nullptr);
    if (last) {
      shotMark->transform().setPosition(last->transform().position() + glm::vec3(0, 0, kMarkDepth));
      shotMark->transform().setLocalScale(glm::vec3(markPixels * unitsPerPixel));
    }
  }
  placeArcherMark(playerMark.get(), player_, unitsPerPixel);
  placeArcherMark(rivalMark.get(), rival_, unitsPerPixel);
  if (shot) dropTrail(shot->transform().position(), unitsPerPixel);
  // A new dot gets its size when dropped; the others follow only a zoom of the inset.
  const float dotScale = trailPixels * unitsPerPixel;
  if (dotScale != trailScale_) {
    for (const auto& dot : trail_)
      if (GameObject* d = dot.get()) d->transform().setLocalScale(glm::vec3(dotScale));
    trailScale_ = dotScale;
  }
  showing_ = true;
}

void FlightInset::dropTrail(glm::vec3 at, float unitsPerPixel) {
  if (!trailDot || glm::distance(at, lastDrop_) < trailGapPixels * unitsPerPixel) return;
  lastDrop_ = at;
  GameObject& dot =
      engine().instantiate(trailDot, at + glm::vec3(0, 0, kMarkDepth * 0.5f), glm::vec3(0.0f));
  dot.transform().setLocalScale(glm::vec3(trailPixels * unitsPerPixel));
  trail_.push_back(&dot);
}

void FlightInset::placeArcherMark(GameObject* mark, const SceneLookup& archerLookup,
                                  float unitsPerPixel) {
  if (!mark) return;
  GameObject* archer = archerLookup.in(engine().scene());
  mark->setActive(archer != nullptr);
  if (!archer) return;
  float across = archerMarkPixels * unitsPerPixel;
  glm::vec3 head = archer->transform().position() + glm::vec3(0, kHead + across * 0.5f, kMarkDepth);
  mark->transform().setPosition(head);
  mark->transform().setLocalScale(glm::vec3(across));
}

void FlightInset::placeViewport(Camera& inset) {
  Camera& display = display_.in(engine().scene())->need<Camera>();
  layOut();
  glm::vec2 centre = display.worldToScreenPoint(frame->transform().position());
  glm::vec2 half = insideSize() * 0.5f * display.pixelsPerUnit();
  glm::vec2 screen = glm::max(glm::vec2(engine().screenSize()), glm::vec2(1.0f));
  glm::vec2 lo = (centre - half) / screen;
  inset.setViewport({lo, half * 2.0f / screen});
}

void FlightInset::hide(bool endFlight) {
  if (insetCamera) insetCamera->setActive(false);
  if (frame) frame->setActive(false);
  for (const auto& mark : {shotMark, playerMark, rivalMark})
    if (mark) mark->setActive(false);
  showing_ = false;
  if (!endFlight) return;
  for (const auto& dot : trail_)
    if (dot) engine().scene().destroy(*dot);
  trail_.clear();
  flight_.reset();
  sinceLanding_ = 0;
}

}  // namespace fletch
