#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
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
  if (!std::isfinite(rect.x + rect.y + rect.z + rect.w)) return glm::vec4(0.0f);
  glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), 0.0f, 1.0f);
  glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), lo, glm::vec2(1.0f));
  return {lo, hi - lo};
}
}  // namespace

void Camera::setViewport(glm::vec4 rect) {
  glm::vec4 held = heldInScreen(rect);
  if (held != viewport_) VisibleChanges::mark();
  viewport_ = held;
}

ScreenRect Camera::pixelRect() const {
  glm::ivec2 s = gameObject().scene().systems().screen.size();
  glm::vec2 screen(float(std::max(s.x, 1)), float(std::max(s.y, 1)));
  glm::vec4 v = heldInScreen(viewport_);
  // Whole pixels, so that an inset's edges and what it draws agree.
  return {glm::round(glm::vec2(v.x, v.y) * screen),
          glm::round(glm::vec2(v.x + v.z, v.y + v.w) * screen)};
}

void Camera::setOrthographicSize(float worldUnits) {
  if (!(worldUnits > 0) || !std::isfinite(worldUnits))
    throw ScriptError("orthographic size must be positive, not " + std::to_string(worldUnits));
  if (worldUnits != orthographicSize_) VisibleChanges::mark();
  orthographicSize_ = worldUnits;
}

void Camera::setLayers(const std::vector<std::string>& names) {
  try {
    layers_ = LayerMask::named(names, gameObject().scene().systems().settings);
    layersGiven_ = true;
    VisibleChanges::mark();
  } catch (const FieldError& e) {
    throw ScriptError(std::string("camera layers: ") + e.what());
  }
}

void Camera::attached() {
  // The project's layer list is known only once the camera belongs to a scene.
  if (!layersGiven_) layers_ = LayerMask::allExcept("UI", gameObject().scene().systems().settings);
}

Camera* Camera::main(const Scene& scene) {
  for (GameObject* o : scene.findAllWithTag("MainCamera"))
    for (Camera* c : o->getComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

glm::vec2 Camera::screenSize() const {
  return glm::max(pixelRect().size(), glm::vec2(1.0f));
}

float Camera::pixelsPerUnit() const {
  return screenSize().y / (2.0f * std::max(orthographicSize_, kMinSize));
}

glm::vec2 Camera::halfExtents() const {
  return screenSize() * 0.5f / pixelsPerUnit();
}

glm::mat4 Camera::worldToView() const {
  // The camera's scale does not zoom: only its place and turn matter.
  const Transform& t = transform();
  glm::mat4 view = glm::mat4_cast(glm::conjugate(t.rotation()));
  return glm::translate(view, -t.position());
}

Ray Camera::screenPointToRay(glm::vec2 pixels) const {
  const Transform& t = transform();
  glm::vec2 half = screenSize() * 0.5f;
  glm::vec2 local = (pixels - pixelRect().min - half) / pixelsPerUnit();
  glm::quat q = t.rotation();
  return Ray{t.position() + q * glm::vec3(local, 0.0f), glm::normalize(q * glm::vec3(0, 0, 1))};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec2 pixels) const {
  return screenPointToRay(pixels).origin;
}

glm::vec2 Camera::worldToScreenPoint(glm::vec3 world) const {
  glm::vec4 v = worldToView() * glm::vec4(world, 1.0f);
  return pixelRect().min + screenSize() * 0.5f + glm::vec2(v) * pixelsPerUnit();
}

}  // namespace fletch
