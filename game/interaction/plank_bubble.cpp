#include "game/interaction/plank_bubble.h"

#include "platform/physics.h"
#include "platform/transform.h"

namespace game {

namespace {

// The zone reports the object whose collider touched it; the player's tag sits on his body.
bool IsPlayer(const platform::GameObject& other) {
  if (other.CompareTag("Player")) return true;
  // The body is on this object or above it: with no player above, there is none to look for
  // (a zone mostly meets the floor and the walls, every physics step).
  const platform::Transform* up = other.transform()->parent();
  while (up && !up->gameObject()->CompareTag("Player")) up = up->parent();
  if (!up) return false;
  // Every collider of an object finds the same body, the nearest one up: one look will do.
  const platform::Collider* collider = other.GetComponent<platform::Collider>();
  const platform::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
  return body && body->gameObject()->CompareTag("Player");
}

}  // namespace

void PlankBubble::Update() {
  if (!tumbo || !child) return;
  platform::Transform* bubble = child->transform();
  const platform::Vec3 at = tumbo->position();
  const platform::Vec3 own = bubble->position();
  // Straight above or below the player there is no direction to face; keep the last one.
  if ((platform::Vec3{at.x - own.x, 0, at.z - own.z}).SqrMagnitude() < 1e-8f) {
    if (turnPending_ && child->activeSelf()) {
      bubble->LookAt(pendingTarget_);
      turnPending_ = false;
    }
    return;
  }
  const platform::Vec3 target{at.x, own.y, at.z};
  // Hidden, it is not turned every frame, only remembered: where it would face is the same
  // whenever it shows (it comes on in a physics step, before this frame's turn).
  if (!child->activeSelf()) {
    pendingTarget_ = target;
    turnPending_ = true;
    return;
  }
  bubble->LookAt(target);
  turnPending_ = false;
}

void PlankBubble::OnTriggerStay(platform::GameObject& other) {
  if (child && !child->activeSelf() && IsPlayer(other)) child->SetActive(true);
}

void PlankBubble::OnTriggerExit(platform::GameObject& other) {
  if (child && child->activeSelf() && IsPlayer(other)) child->SetActive(false);
}

}  // namespace game
