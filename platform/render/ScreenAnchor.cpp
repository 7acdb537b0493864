#include "platform/render/ScreenAnchor.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneChanges.h"
#include "platform/core/Screen.h"
#include "platform/core/Systems.h"
#include "platform/core/VisibleChanges.h"
#include "platform/render/Camera.h"

namespace fletch {

FLETCH_REGISTER(ScreenAnchor);

void ScreenAnchor::declareFields(Fields& f) {
  f.add("anchor", anchor_,
        {"top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom",
         "bottom-right"},
        Fields::Required);
  f.add("offset", offset_);
  f.add("camera", camera_);
}

// Index 5 is column 5 % 3 = 2, row 5 / 3 = 1, giving (1, 0.5); out-of-range values give the
// centre.
glm::vec2 ScreenAnchor::fraction(Point p) {
  int i = int(p);
  if (i < 0 || i > int(Point::BottomRight)) return {0.5f, 0.5f};
  // Rows from the top, columns from the left.
  return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

glm::vec3 ScreenAnchor::worldPoint(const Camera& camera, glm::vec2 fraction, glm::vec2 offset,
                                   float depth) {
  // The edges of the view that lie inside the screen's safe area, in units from its middle.
  const glm::vec2 half = camera.halfExtents();
  const ScreenRect view = camera.pixelRect();
  const glm::vec4 safe = camera.gameObject().scene().systems().screen.safeRect();
  const float ppu = camera.pixelsPerUnit();
  const glm::vec2 lo = glm::clamp((glm::vec2(safe.x, safe.y) - view.min) / ppu - half, -half, half);
  const glm::vec2 hi = glm::clamp((glm::vec2(safe.z, safe.w) - view.min) / ppu - half, lo, half);
  // A middle (fraction 0.5) stays the view's middle; only what holds to an edge moves in.
  glm::vec2 local;
  for (int i = 0; i < 2; ++i)
    local[i] = fraction[i] < 0.5f ? lo[i] * (1.0f - 2.0f * fraction[i])
                                  : hi[i] * (2.0f * fraction[i] - 1.0f);
  local += offset;
  const Transform& t = camera.transform();
  return t.position() + t.rotation() * glm::vec3(local, depth);
}

namespace {
Camera* findCamera(const GameObject& self, const GameObject* named) {
  if (named) return named->getComponent<Camera>();
  for (GameObject* o = self.parent(); o; o = o->parent())
    if (auto* c = o->getComponent<Camera>()) return c;
  for (const char* tag : {"uiCamera", "MainCamera"})
    if (GameObject* o = self.scene().findWithTag(tag))
      if (auto* c = o->getComponent<Camera>()) return c;
  return nullptr;
}
}  // namespace

Camera* ScreenAnchor::camera() const {
  // Which camera it holds to changes only with the scene's objects: a removal, a switch, a new
  // parent or component, a new tag; the kept pointer is never used past such a change.
  if (cameraAt_ != SceneChanges::count() || cameraNamed_ != camera_.rawUnchecked()) {
    foundCamera_ = findCamera(gameObject(), camera_.get());
    cameraAt_ = SceneChanges::count();
    cameraNamed_ = camera_.rawUnchecked();
  }
  return foundCamera_;
}

void ScreenAnchor::place() {
  Camera* cam = camera();
  if (!cam) {
    settledAt_ = 0;
    return;
  }
  const Screen& screen = gameObject().scene().systems().screen;
  const Inputs now{
      cam,     screen.size(), screen.safeInsets(), cam->viewport(), cam->orthographicSize(),
      anchor_, offset_};
  if (settledAt_ != 0 && now == settled_ && !gameObject().changedSince(settledAt_) &&
      !cam->gameObject().changedSince(settledAt_))
    return;
  const Transform& view = cam->transform();
  glm::vec3 here = transform().position();
  // Keep the distance in front of the camera: it decides what is drawn over what.
  float depth = glm::dot(here - view.position(), view.rotation() * glm::vec3(0, 0, 1));
  const uint64_t before = gameObject().changeStamp();
  transform().setPosition(worldPoint(*cam, fraction(anchor_), offset_, depth));
  settled_ = now;
  settledAt_ = gameObject().changeStamp() == before ? VisibleChanges::count() : 0;
}

}  // namespace fletch
