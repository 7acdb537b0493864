#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneChanges.h"
#include "platform/core/Screen.h"
#include "platform/core/Systems.h"

namespace fletch {

FLETCH_REGISTER(Camera);

namespace {
// Keeps the maps finite for a zero size or a minimised window.
constexpr float kMinSize = 1e-4f;
}  // namespace

void Camera::declareFields(Fields& f) {
  f.add("orthographicSize", orthographicSize_);
  f.add("depth", depth_);
  f.addSetter<LayerMask>("layers", [this](const LayerMask& layers) {
    layers_ = layers;
    layersGiven_ = true;
  });
  f.add("background", background_);
  f.add("clear", clear_);
  f.add("viewport", viewport_);
  f.add("minTextPixels", minTextPixels_);
}

namespace {
// A viewport held inside the screen (a scene file may give any numbers); NaN draws nothing.
glm::vec4 heldInScreen(glm::vec4 rect) {
  // A NaN or an infinity in any of the four makes the sum non-finite, so one test covers them all.
  if (!std::isfinite(rect.x + rect.y + rect.z + rect.w)) return glm::vec4(0.0f);
  glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), 0.0f, 1.0f);
  // The far corner is held at or above lo, so a negative width becomes zero. With x 0.75 and width
  // 0.5, the far edge 1.25 is held at 1 and the width becomes 0.25.
  glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), lo, glm::vec2(1.0f));
  return {lo, hi - lo};
}
}  // namespace

void Camera::setViewport(glm::vec4 rect) {
  glm::vec4 held = heldInScreen(rect);
  // Compares the held rectangle, so numbers that differ only outside the screen mark no change.
  if (held != viewport_) VisibleChanges::mark();
  viewport_ = held;
}

const Camera::Metrics& Camera::metrics() const {
  glm::ivec2 s = gameObject().scene().systems().screen.size();
  if (s == metricsScreen_ && viewport_ == metricsViewport_ && orthographicSize_ == metricsSize_)
    return metrics_;
  metricsScreen_ = s;
  metricsViewport_ = viewport_;
  metricsSize_ = orthographicSize_;
  glm::vec2 screen(float(std::max(s.x, 1)), float(std::max(s.y, 1)));
  glm::vec4 v = heldInScreen(viewport_);
  // Whole pixels, so that an inset's edges and what it draws agree.
  Metrics& m = metrics_;
  m.rect = {glm::round(glm::vec2(v.x, v.y) * screen),
            glm::round(glm::vec2(v.x + v.z, v.y + v.w) * screen)};
  m.size = glm::max(m.rect.size(), glm::vec2(1.0f));
  m.pixelsPerUnit = m.size.y / (2.0f * std::max(orthographicSize_, kMinSize));
  m.halfExtents = m.size * 0.5f / m.pixelsPerUnit;
  return m;
}

ScreenRect Camera::pixelRect() const {
  return metrics().rect;
}

void Camera::setOrthographicSize(float worldUnits) {
  if (!(worldUnits > 0) || !std::isfinite(worldUnits))
    throw ScriptError("orthographic size must be positive, not " + std::to_string(worldUnits));
  if (worldUnits != orthographicSize_) VisibleChanges::mark();
  orthographicSize_ = worldUnits;
}

void Camera::setLayers(const std::vector<std::string>& names) {
  try {
    // An unknown name throws before the assignment, so the old layers and flag stay.
    layers_ = LayerMask::named(names, gameObject().scene().systems().settings);
    layersGiven_ = true;
    VisibleChanges::mark();
  } catch (const FieldError& e) {
    throw ScriptError(std::string("camera layers: ") + e.what());
  }
}

void Camera::attached() {
  // A new camera can be the main one, or the one a HUD holds to.
  SceneChanges::mark();
  // The project's layer list is known only once the camera belongs to a scene.
  if (!layersGiven_) layers_ = LayerMask::allExcept("UI", gameObject().scene().systems().settings);
}

void Camera::enabledChanged() {
  SceneChanges::mark();
}

Camera* Camera::main(const Scene& scene) {
  // Asked many times a frame; the answer holds until the scene's objects change (a camera
  // switched, tagged, added or removed).
  static const Scene* keptScene = nullptr;
  static uint64_t keptAt = 0;
  static Camera* kept = nullptr;
  if (&scene == keptScene && keptAt == SceneChanges::count()) return kept;
  kept = nullptr;
  for (GameObject* o : scene.findAllWithTag("MainCamera")) {
    for (Camera* c : o->getComponents<Camera>())
      if (c->enabled()) {
        kept = c;
        break;
      }
    if (kept) break;
  }
  keptScene = &scene;
  keptAt = SceneChanges::count();
  return kept;
}

glm::vec2 Camera::screenSize() const {
  return metrics().size;
}

float Camera::pixelsPerUnit() const {
  return metrics().pixelsPerUnit;
}

glm::vec2 Camera::halfExtents() const {
  return metrics().halfExtents;
}

glm::mat4 Camera::worldToView() const {
  // The camera's scale does not zoom: only its place and turn matter.
  const Transform& t = transform();
  // The conjugate of a unit quaternion is its inverse. The translation acts on a point first: the
  // camera's place moves to the origin, then its turn is undone.
  glm::mat4 view = glm::mat4_cast(glm::conjugate(t.rotation()));
  return glm::translate(view, -t.position());
}

Ray Camera::screenPointToRay(glm::vec2 pixels) const {
  const Transform& t = transform();
  glm::vec2 half = screenSize() * 0.5f;
  // Pixels from the viewport's centre, turned into world units: at 320 by 180 and size 5, the
  // point (250, 90) gives (90, 0) / 18 = (5, 0).
  glm::vec2 local = (pixels - pixelRect().min - half) / pixelsPerUnit();
  glm::quat q = t.rotation();
  return Ray{t.position() + q * glm::vec3(local, 0.0f), glm::normalize(q * glm::vec3(0, 0, 1))};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec2 pixels) const {
  return screenPointToRay(pixels).origin;
}

glm::vec2 Camera::worldToScreenPoint(glm::vec3 world) const {
  glm::vec4 v = worldToView() * glm::vec4(world, 1.0f);
  // The steps of screenPointToRay in reverse. Depth is dropped, so a point behind the camera's
  // plane gets a screen position too.
  return pixelRect().min + screenSize() * 0.5f + glm::vec2(v) * pixelsPerUnit();
}

}  // namespace fletch
