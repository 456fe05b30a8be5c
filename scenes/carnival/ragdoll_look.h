#pragma once
// The player's fall on a third-person catch: until it, the avatar's own body is drawn and the
// ragdoll's pieces (which ride along, wearing the same chosen colours) are not; the moment the
// ragdoll lets go, the pieces take over the picture and the standing body goes, so the avatar
// itself seems to fall apart instead of leaving a second one standing.
#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
class MeshRenderer;
class Rigidbody;
}  // namespace platform

namespace scenes::carnival {

class RagdollLook : public platform::Behaviour<RagdollLook> {
 public:
  std::vector<platform::GameObject*> parts;       // the ragdoll's pieces
  std::vector<platform::MeshRenderer*> standing;  // the avatar's own body
  void Start() override;
  void Update() override;

 private:
  void Show(bool fallen);
  platform::Rigidbody* first_ = nullptr;
};

}  // namespace scenes::carnival
