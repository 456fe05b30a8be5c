#include "game/interaction/plank_bubble.h"

#include "platform/physics.h"

namespace game {

namespace {

// The zone reports the object whose collider touched it; the player's tag sits on his body.
bool IsPlayer(const platform::GameObject& other) {
  if (other.CompareTag("Player")) return true;
  for (const platform::Collider* c : other.GetComponents<platform::Collider>())
    if (const platform::Rigidbody* body = c->attachedRigidbody())
      if (body->gameObject()->CompareTag("Player")) return true;
  return false;
}

}  // namespace

void PlankBubble::Update() {
  if (!tumbo || !child) return;
  platform::Transform* bubble = child->transform();
  const platform::Vec3 at = tumbo->position();
  const platform::Vec3 own = bubble->position();
  // Straight above or below the player there is no direction to face; keep the last one.
  if ((platform::Vec3{at.x - own.x, 0, at.z - own.z}).SqrMagnitude() < 1e-8f) return;
  bubble->LookAt({at.x, own.y, at.z});
}

void PlankBubble::OnTriggerStay(platform::GameObject& other) {
  if (child && IsPlayer(other) && !child->activeSelf()) child->SetActive(true);
}

void PlankBubble::OnTriggerExit(platform::GameObject& other) {
  if (child && IsPlayer(other) && child->activeSelf()) child->SetActive(false);
}

}  // namespace game
