/*
 * Casts a ray straight down onto the Terrain layer and moves the object to the height it hits.
 * start() and lateUpdate() both go through standNow(), which records the x it handled so that
 * later frames can skip the cast.
 */
#include "game/scenery/StandOnGround.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace fletch {

FLETCH_REGISTER(StandOnGround);

namespace {
// Far above anything the scenes stand on; the ray looks down from there.
constexpr float kRayHeight = 100.0f;
}  // namespace

bool StandOnGround::groundHeightAt(float x, float z, float& height) {
  Engine& e = engine();
  int terrain = e.settings().layerIndex("Terrain");
  if (terrain < 0) return false;
  Ray down{{x, kRayHeight, z}, {0, -1, 0}};
  RaycastHit hit;
  if (!e.physics().raycast(down, hit, 2 * kRayHeight, 1u << terrain)) return false;
  height = hit.point.y;
  return true;
}

void StandOnGround::start() {
  standNow();
}

void StandOnGround::lateUpdate() {
  if (stood_ && transform().position().x == stoodX_) return;
  standNow();
}

void StandOnGround::standNow() {
  glm::vec3 p = transform().position();
  float y;
  if (groundHeightAt(p.x, p.z, y)) transform().setPosition({p.x, y, p.z});
  // Recorded even when no terrain was found, so lateUpdate() does not retry until x changes.
  stood_ = true;
  stoodX_ = p.x;
}

}  // namespace fletch
