#pragma once
// The camera controller: sits on the camera rig (a child of the player at head or pivot height)
// and turns it by the camera input, yaw around the world's up and pitch within limits. The
// camera itself is a child of the rig: at the rig's origin in the first-person setup (the eyes),
// thirdPersonDistance behind it in the third-person setup (orbiting the avatar). Runs in
// LateUpdate, after the frame's movement; disable it (SetEnabled(false)) to hold the camera.
//
// Settings (level designer's list), with defaults:
// - cameraInput = none: where the turn comes from; none means the one on this object.
// - cameraTransform = none: the camera inside the rig; none means the rig's first child.
// - cameraSpeed = 0.25: degrees turned per unit of input (the look area gives pixels per frame)
//   on a screen of 96 pixels an inch. A screen that says its density turns by the distance the
//   finger travelled instead (0.25 x 96 / 25.4, about 0.94 degrees a millimetre), so one swipe
//   turns the same on a dense phone as on a coarse one.
// - upperVerticalLimit = 60: how far up, in degrees, the camera may look.
// - lowerVerticalLimit = 60: how far down.
// - FirstPerson = false: the setup; true puts the camera at the rig's origin.
// - thirdPersonDistance = 4: how far behind the rig the third-person camera sits (before the
//   distance raycaster pulls it in front of walls).
#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class Transform;
}

namespace kit {

class CameraInput;

class CameraController : public platform::Behaviour<CameraController> {
 public:
  CameraInput* cameraInput = nullptr;
  platform::Transform* cameraTransform = nullptr;
  float cameraSpeed = 0.25f;
  float upperVerticalLimit = 60.0f;
  float lowerVerticalLimit = 60.0f;
  bool FirstPerson = false;
  float thirdPersonDistance = 4.0f;

  // Places the camera in the rig for the chosen setup and takes the rig's yaw as the start.
  void Awake() override;
  void LateUpdate() override;

  // The pixels per inch at which one unit of input turns cameraSpeed degrees.
  static constexpr float kReferenceDpi = 96.0f;
  // Degrees one unit of input (a screen pixel) turns on the screen as it is now.
  float DegreesPerUnit() const;

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Turns the rig at once (a level start facing a door, say); pitch is clamped to the limits.
  void SetRotationAngles(float pitch, float yaw);

 private:
  void Apply();

  float yaw_ = 0;
  float pitch_ = 0;
};

}  // namespace kit
