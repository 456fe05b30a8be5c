#pragma once
// The intro's walking character: once the second caption allows it, it walks on the navigation
// mesh to its target, as long as the target is within reach of the run.
#include "platform/component.h"

namespace platform {
class NavMeshAgent;
class Transform;
}  // namespace platform

namespace intro {

class IntroCop : public platform::Behaviour<IntroCop> {
 public:
  platform::NavMeshAgent* Mob = nullptr;
  platform::Transform* Target = nullptr;
  float MobDistanceRun = 50.0f;
  bool letsgo = false;

  void Awake() override;
  void Update() override;
};

}  // namespace intro
