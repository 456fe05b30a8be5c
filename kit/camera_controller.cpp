/*
 * Keeps the rig's pitch and yaw as its own angles, read from the transform only in Awake, and
 * writes them back as a whole rotation. Awake and LateUpdate both go through SetRotationAngles,
 * which limits the angles before Apply writes them.
 */
#include "kit/camera_controller.h"

#include <cmath>

#include "kit/camera_input.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace kit {

void CameraController::Awake() {
  if (!cameraInput) cameraInput = gameObject()->GetComponent<CameraInput>();
  if (!cameraTransform && transform()->childCount() > 0) cameraTransform = transform()->GetChild(0);
  if (cameraTransform) {
    cameraTransform->SetLocalRotation(platform::Quat::Identity());
    cameraTransform->SetLocalPosition(FirstPerson ? platform::Vec3{}
                                                  : platform::Vec3{0, 0, -thirdPersonDistance});
  }
  platform::Vec3 e = transform()->localEulerAngles();
  yaw_ = e.y;
  // Brings the angle into -180 to 180 first: a rig looking 10 degrees up may read 350, which the
  // clamp would turn into 60 down.
  pitch_ = platform::mathf::DeltaAngle(0.0f, e.x);
  SetRotationAngles(pitch_, yaw_);
}

void CameraController::SetRotationAngles(float pitch, float yaw) {
  // Positive pitch looks down, so the upper limit is the negative bound.
  pitch_ = platform::mathf::Clamp(pitch, -upperVerticalLimit, lowerVerticalLimit);
  yaw_ = std::fmod(yaw, 360.0f);
  // fmod keeps the sign: -370 gives -10, then 350.
  if (yaw_ < 0) yaw_ += 360.0f;
  Apply();
}

void CameraController::LateUpdate() {
  if (!cameraInput) return;
  float h = cameraInput->GetHorizontalCameraInput();
  float v = cameraInput->GetVerticalCameraInput();
  if (h == 0 && v == 0) return;
  const float speed = DegreesPerUnit();
  SetRotationAngles(pitch_ + v * speed, yaw_ + h * speed);
}

float CameraController::DegreesPerUnit() const {
  const float dpi = engine().screen().dpi;
  // At 192 dpi the default 0.25 becomes 0.125; a density of 0 leaves cameraSpeed unscaled.
  return dpi > 0 ? cameraSpeed * kReferenceDpi / dpi : cameraSpeed;
}

void CameraController::Apply() {
  // Euler x is pitch with positive looking down, y is yaw: the rig never rolls.
  transform()->SetLocalRotation(platform::Quat::Euler(pitch_, yaw_, 0));
}

}  // namespace kit
