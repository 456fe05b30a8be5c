#include "game/chasers/look_at_target.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace game {

using platform::Quat;
using platform::Vec3;

namespace {
// Turn rates per second of the two phases; a long frame turns the whole way at once.
constexpr float kLevelTurnRate = 102.0f;
constexpr float kSinkTurnRate = 50.0f;
// How far below its parent's origin the rig sinks: about the eye height of a kneeling player.
constexpr float kLowestLocalHeight = -1.5f;
}  // namespace

void LookAtTarget::Update() {
  if (ok) RotateTowards(Tumbo);
}

void LookAtTarget::RotateTowards(platform::Transform* target) {
  if (!target) return;
  platform::Transform* rig = transform();
  float dt = engine().time().deltaTime();
  if (!ok2) {
    rig->SetPosition(rig->position() - rig->forward() * dt);
    Vec3 direction = (target->position() - rig->position()).Normalized();
    direction.y = 0;  // kept at its length: the turn only needs the heading
    Quat look = Quat::LookRotation(direction, Vec3::Up());
    rig->SetRotation(Quat::Slerp(rig->rotation(), look, std::min(dt * kLevelTurnRate, 1.0f)));
    return;
  }
  if (rig->localPosition().y > kLowestLocalHeight)
    rig->SetPosition(rig->position() + Vec3{0, -dt, 0});
  Vec3 direction = (target->position() - rig->position()).Normalized();
  Quat look = Quat::LookRotation(direction, Vec3::Up());
  rig->SetRotation(Quat::Slerp(rig->rotation(), look, std::min(dt * kSinkTurnRate, 1.0f)));
}

}  // namespace game
