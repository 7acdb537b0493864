#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/VisibleChanges.h"

namespace fletch {

namespace {

float wrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod of a tiny negative value can give exactly 360 after the addition.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace

glm::quat quatFromEuler(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  // Applied to a vector: first about z, then x, then y.
  glm::mat4 m = glm::eulerAngleYXZ(r.y, r.x, r.z);
  return glm::normalize(glm::quat_cast(m));
}

glm::vec3 eulerFromQuat(glm::quat q) {
  // R = Ry * Rx * Rz; glm stores columns, so R[row][col] is m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y = 0, z = 0;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, y and z turn about the same axis: give it all to y.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // Clean float noise so that 0 stays 0 rather than 359.99998.
  for (int i = 0; i < 3; ++i) {
    float rounded = std::round(deg[i] * 1e4f) / 1e4f;
    if (std::fabs(rounded - deg[i]) < 1e-4f) deg[i] = rounded;
    deg[i] = wrapDegrees(deg[i]);
  }
  return deg;
}

// Setting a value it already has changes nothing on screen: objects that write their place
// every frame (a camera at rest, a paused world) leave the picture still.
void Transform::setLocalPosition(glm::vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  owner_.stampChange();
}

void Transform::setLocalRotation(glm::quat q) {
  q = glm::normalize(q);
  if (q == localRotation_) return;
  localRotation_ = q;
  owner_.stampChange();
}

void Transform::setLocalScale(glm::vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  owner_.stampChange();
}

glm::vec3 Transform::localEulerAngles() const {
  return eulerFromQuat(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 d) {
  setLocalRotation(quatFromEuler(d));
}

bool Transform::stillHolds(uint64_t at) const {
  return at != 0 && !owner_.changedSince(at);
}

glm::mat4 Transform::localToWorld() const {
  if (stillHolds(toWorldAt_)) return toWorld_;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  if (GameObject* p = owner_.parent()) m = p->transform().localToWorld() * m;
  toWorld_ = m;
  toWorldAt_ = VisibleChanges::count();
  return m;
}

glm::mat4 Transform::worldToLocal() const {
  if (stillHolds(toLocalAt_)) return toLocal_;
  toLocal_ = glm::inverse(localToWorld());
  toLocalAt_ = VisibleChanges::count();
  return toLocal_;
}

glm::vec3 Transform::position() const {
  if (GameObject* p = owner_.parent()) return p->transform().transformPoint(localPosition_);
  return localPosition_;
}

void Transform::setPosition(glm::vec3 world) {
  if (GameObject* p = owner_.parent()) {
    setLocalPosition(p->transform().inverseTransformPoint(world));
  } else {
    setLocalPosition(world);
  }
}

glm::quat Transform::rotation() const {
  if (GameObject* p = owner_.parent()) return p->transform().rotation() * localRotation_;
  return localRotation_;
}

void Transform::setRotation(glm::quat world) {
  if (GameObject* p = owner_.parent()) {
    setLocalRotation(glm::inverse(p->transform().rotation()) * world);
  } else {
    setLocalRotation(world);
  }
}

glm::vec3 Transform::eulerAngles() const {
  return eulerFromQuat(rotation());
}
void Transform::setEulerAngles(glm::vec3 d) {
  setRotation(quatFromEuler(d));
}

glm::vec3 Transform::lossyScale() const {
  if (GameObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
  return localScale_;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::transformVector(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::translate(glm::vec3 delta, Space space) {
  glm::vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  setPosition(position() + worldDelta);
}

void Transform::rotate(glm::vec3 eulerDegrees) {
  setLocalRotation(localRotation_ * quatFromEuler(eulerDegrees));
}

}  // namespace fletch
