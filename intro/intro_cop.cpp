/*
 * Steers a navigation agent towards its target and sets the animator's speed from how fast the
 * agent really moves.
 */
#include "intro/intro_cop.h"

#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/nav.h"
#include "platform/transform.h"

namespace intro {

void IntroCop::Awake() {
  Mob = gameObject()->GetComponent<platform::NavMeshAgent>();
}

void IntroCop::Update() {
  if (Target && Mob) {
    const float distance = platform::Distance(transform()->position(), Target->position());
    // Renewed every frame while in range, so a moving target is followed.
    if (distance < MobDistanceRun && letsgo) Mob->SetDestination(Target->position());
  }
  if (auto* animator = gameObject()->GetComponent<platform::Animator>()) {
    const bool moving = Mob && Mob->velocity().Magnitude() > 1.0f;
    animator->SetFloat("Speed", moving ? 0.2f : 0.0f);
  }
}

}  // namespace intro
