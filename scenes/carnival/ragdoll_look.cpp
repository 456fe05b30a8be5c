/*
 * Start hides the pieces and Update polls the first piece's body; once that is no longer
 * kinematic, the two sets of renderers swap and the polling ends.
 */
#include "scenes/carnival/ragdoll_look.h"

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace scenes::carnival {

void RagdollLook::Start() {
  // Without a first piece this stays null, and the standing body stays drawn.
  first_ = parts.empty() || !parts[0] ? nullptr : parts[0]->GetComponent<platform::Rigidbody>();
  Show(false);
}

void RagdollLook::Update() {
  // The ragdoll lets go by turning its pieces' bodies loose.
  if (!first_ || first_->isKinematic()) return;
  Show(true);
  SetEnabled(false);
}

void RagdollLook::Show(bool fallen) {
  for (platform::GameObject* part : parts)
    if (part)
      if (auto* r = part->GetComponent<platform::MeshRenderer>()) r->SetEnabled(fallen);
  for (platform::MeshRenderer* r : standing)
    if (r) r->SetEnabled(!fallen);
}

}  // namespace scenes::carnival
