#include "game/chasers/ragdoll_activator.h"

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace game {

void RagdollActivator::ActivateRagdoll() {
  for (platform::GameObject* part : Ragdoll_Parts) {
    if (!part) continue;
    if (auto* body = part->GetComponent<platform::Rigidbody>()) {
      body->SetKinematic(false);
      body->SetUseGravity(true);
    }
    if (auto* collider = part->GetComponent<platform::Collider>()) collider->SetTrigger(false);
    // Out of the avatar's hierarchy, or the parts would keep following the (frozen) player.
    part->transform()->SetParent(nullptr, true);
  }
  if (Torso)
    if (auto* skin = Torso->GetComponent<platform::SkinnedMeshRenderer>()) skin->SetEnabled(false);
  if (Badge)
    if (auto* mesh = Badge->GetComponent<platform::MeshRenderer>()) mesh->SetEnabled(false);
}

}  // namespace game
