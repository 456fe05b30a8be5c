#pragma once
// Lets the avatar collapse when a chaser catches him in the third-person view: every body part
// becomes a falling rigid body on its own, and the animated body and the badge disappear so only
// the parts are seen.
#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
}

namespace game {

class RagdollActivator : public platform::Behaviour<RagdollActivator> {
 public:
  // Each part carries a kinematic rigid body and a trigger collider until the fall.
  std::vector<platform::GameObject*> Ragdoll_Parts;
  platform::GameObject* Torso = nullptr;  // carries the skinned body mesh
  platform::GameObject* Badge = nullptr;  // carries a plain mesh

  void ActivateRagdoll();
};

}  // namespace game
