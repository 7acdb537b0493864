/*
 * Reaches the owner's transform and switches the component, running the change hook only when the
 * flag really changes.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/VisibleChanges.h"

namespace fletch {

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_) owner_->stampChange();
  enabledChanged();
}

}  // namespace fletch
