/*
 * Reaches the transform, scene and engine through the owning object, and turns changes of the
 * enabled flag into paired OnEnable and OnDisable calls.
 */
#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {

// Only the enabled flag is copied: the copy starts without an owner and with its lifecycle flags
// unset.
Component::Component(const Component& other) : enabled_(other.enabled_) {}

Transform* Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return *owner_->scene();
}
Engine& Component::engine() const {
  return owner_->scene()->engine();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_) owner_->scene()->NoteStartChange();
  OnEnabledChanged();
  if (!owner_ || !owner_->activeInHierarchy() || !owner_->scene()->live() || !awoken_) return;
  if (on && !onEnableSent_) {
    // Recorded before the callback, so that an OnEnable which disables its own component still
    // gets the matching OnDisable.
    onEnableSent_ = true;
    OnEnable();
  } else if (!on && onEnableSent_) {
    onEnableSent_ = false;
    OnDisable();
  }
}

void Component::StartCoroutine(Sequence sequence) {
  owner_->scene()->StartSequence(this, std::move(sequence));
}

void Component::StopAllCoroutines() {
  owner_->scene()->StopSequences(this);
}

}  // namespace platform
