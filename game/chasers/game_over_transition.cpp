/*
 * Idle until `gameover` is set. The first update after that detaches the rig once, guarded by `i`,
 * and from that same frame on each update moves it part of the way to the target's pose.
 */
#include "game/chasers/game_over_transition.h"

#include "game/control/my_custom_camera_input.h"
#include "kit/camera_controller.h"
#include "kit/camera_distance_raycaster.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace game {

using platform::Vec3;
namespace mathf = platform::mathf;

void GameOverTransition::Update() {
  if (!gameover) return;
  if (i == 0) TakeOverRig();
  // Without a target the rig is still taken over, but does not glide.
  if (!other_camera) return;
  platform::Transform* rig = transform();
  // A share of what remains, so the glide slows as it nears: at speed 1 a 0.02 s frame covers 2%
  // of the gap. The clamp stops a long frame from overshooting.
  float t = mathf::Clamp01(engine().time().deltaTime() * transitionSpeed);
  rig->SetPosition(mathf::Lerp(rig->position(), other_camera->position(), t));
  Vec3 from = rig->eulerAngles();
  Vec3 to = other_camera->eulerAngles();
  rig->SetEulerAngles({mathf::LerpAngle(from.x, to.x, t), mathf::LerpAngle(from.y, to.y, t),
                       mathf::LerpAngle(from.z, to.z, t)});
}

void GameOverTransition::TakeOverRig() {
  platform::GameObject* self = gameObject();
  if (auto* c = self->GetComponent<kit::CameraController>()) c->SetEnabled(false);
  if (auto* c = self->GetComponent<MyCustomCameraInput>()) c->SetEnabled(false);
  if (auto* c = self->GetComponent<kit::CameraDistanceRaycaster>()) c->SetEnabled(false);
  // Free of the player, so the frozen (or falling) avatar no longer carries the view.
  transform()->SetParent(nullptr, true);
  if (child_camera) child_camera->SetLocalPosition(Vec3{0, 0, 0});
  i = 1;
}

}  // namespace game
