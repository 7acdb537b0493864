#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace fletch {

namespace {

// A pair starts touching when its closest points are this near, world units; it then stays
// touching while Bullet keeps any contact point for it (within about 2 cm), so that a resting
// body whose contact jitters around zero does not touch "again".
constexpr float kTouchDistance = 1e-3f;

bool isLive(const Collider* c) {
  return c && c->enabled() && c->gameObject().activeInHierarchy();
}

}  // namespace

Collider* ContactTracker::colliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kStaticTag) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() == kBodyTag) {
    auto* b = static_cast<Rigidbody*>(object->getUserPointer());
    if (childIndex >= 0 && size_t(childIndex) < b->parts_.size()) return b->parts_[childIndex];
  }
  return nullptr;
}

void ContactTracker::gather() {
  points_.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    // The points as the step's collision pass found them, before the solver pushed the pair
    // apart: a fast projectile that bounces off within one step has touched all the same.
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Collider* ca = colliderOf(a, p.m_index0);
      Collider* cb = colliderOf(b, p.m_index1);
      if (!ca || !cb || ca == cb) continue;
      bool swap = cb->id_ < ca->id_;
      TouchPoint tp;
      tp.first = swap ? cb : ca;
      tp.second = swap ? ca : cb;
      tp.key = {tp.first->id_, tp.second->id_};
      tp.distance = p.getDistance();
      tp.pushed = p.getAppliedImpulse() > 0;
      glm::vec3 onA = toGlm(p.getPositionWorldOnA());
      glm::vec3 onB = toGlm(p.getPositionWorldOnB());
      tp.onFirst = swap ? onB : onA;
      tp.onSecond = swap ? onA : onB;
      points_.push_back(tp);
    }
  }
  std::stable_sort(points_.begin(), points_.end(),
                   [](const TouchPoint& x, const TouchPoint& y) { return x.key < y.key; });

  touchingNow_.clear();
  pending_.clear();
  for (size_t i = 0; i < points_.size();) {
    size_t end = i;
    float deepest = points_[i].distance;
    bool pushed = false;
    while (end < points_.size() && points_[end].key == points_[i].key) {
      deepest = std::min(deepest, points_[end].distance);
      pushed = pushed || points_[end].pushed;
      ++end;
    }
    const PairKey key = points_[i].key;
    bool was = std::binary_search(touching_.begin(), touching_.end(), key);
    // A pair the solver pushed apart has touched, however near its points came: a fast body
    // meets a contact a little ahead of it and glances off it without closing the gap.
    if (was || deepest <= kTouchDistance || pushed) {
      touchingNow_.push_back(key);
      if (!was) {
        std::stable_sort(
            points_.begin() + long(i), points_.begin() + long(end),
            [](const TouchPoint& x, const TouchPoint& y) { return x.distance < y.distance; });
        // Each side that is a body hears of the other collider, with points on its surface.
        for (int side = 0; side < 2; ++side) {
          Collider* self = side == 0 ? points_[i].first : points_[i].second;
          Collider* other = side == 0 ? points_[i].second : points_[i].first;
          if (!self->body_) continue;
          PendingContact pc;
          pc.bodyObject = Ref<GameObject>(&self->body_->gameObject());
          pc.self = Ref<Collider>(self);
          pc.collision.gameObject = Ref<GameObject>(&other->gameObject());
          pc.collision.tag = other->gameObject().tag();
          pc.collision.collider = Ref<Collider>(other);
          for (size_t k = i; k < end; ++k)
            pc.collision.contacts.push_back(side == 0 ? points_[k].onSecond : points_[k].onFirst);
          pending_.push_back(std::move(pc));
        }
      }
    }
    i = end;
  }
  // Keys were visited in order, so the new set is sorted too.
  touching_.swap(touchingNow_);
}

bool ContactTracker::dispatch(const ContactSink& deliver) {
  if (pending_.empty()) return false;
  bool called = false;
  // A callback may cast rays or change bodies; it must not see this list change under it.
  std::vector<PendingContact> batch;
  batch.swap(pending_);
  for (PendingContact& p : batch) {
    GameObject* body = p.bodyObject.get();
    // Removed or switched off by an earlier callback of this step: no more contacts.
    if (!body || body->isGone() || !body->activeInHierarchy()) continue;
    if (!isLive(p.self.get()) || !isLive(p.collision.collider.get())) continue;
    called = true;
    if (deliver) deliver(*body, p.collision);
  }
  batch.clear();
  if (pending_.empty()) pending_.swap(batch);
  return called;
}

}  // namespace fletch
