#pragma once
// The player of a level scene, as the scene editor would lay it out: the capsule body with the
// movement kit and the right movement input, the head-room probe point, the avatar (third
// person), the camera rig with its camera, and the on-screen controls. The level builder calls
// BuildPlayerRig once and wires the rest of the level to the pointers it returns.
#include "platform/math.h"

namespace platform {
class Animator;
class AudioSource;
class Button;
class Camera;
class CapsuleCollider;
class GameObject;
class Image;
class Rigidbody;
class Scene;
class Text;
class Transform;
}  // namespace platform

namespace kit {
class CameraController;
class CameraDistanceRaycaster;
class CharacterInput;
class GroundMover;
class Joystick;
class MovementAudio;
class WalkerController;
}  // namespace kit

namespace game {
class DesktopControls;
class FixedTouchField;
class MyCustomCameraInput;
class MyCustomCharacterInputFP;
class MyCustomCharacterInputScript;
class showFPS;
}  // namespace game

namespace scenes::level {

// Every placement and size of the rig. World values in world units; UI values in units of the
// canvas's reference resolution, measured from the corner each element is anchored to.
struct PlayerRigLayout {
  bool firstPerson = false;
  platform::Vec3 spawnPosition;
  float spawnYaw = 0.0f;
  // The player's own layer: outside the head-room probe's layers (0 and 2), and left out by the
  // ground probe and the camera distance raycaster, so the player never blocks itself.
  int playerLayer = 8;

  float capsuleRadius = 0.35f;
  float capsuleHeight = 1.725f;
  platform::Vec3 capsuleCenter{0.0f, 1.5065f, 0.0f};
  float mass = 70.0f;
  float movementSpeed = 5.0f;
  float jumpSpeed = 8.0f;
  // Just under the standing capsule's top, so a one-unit probe up covers all the standing
  // capsule needs above the crouched one.
  platform::Vec3 crouchHeadPosition{0.0f, 1.4f, 0.0f};
  // Where the camera rig sits on the player: the eyes (first person) or the orbit pivot.
  platform::Vec3 firstPersonEyes{0.0f, 2.15f, 0.0f};
  platform::Vec3 thirdPersonPivot{0.0f, 2.0f, 0.0f};
  float thirdPersonDistance = 4.0f;
  float cameraSpeed = 0.25f;

  platform::Vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 1.0f;
  platform::Vec2 joystickCenter{300.0f, 300.0f};  // from bottom-left
  float joystickSize = 380.0f;
  float joystickHandleSize = 160.0f;
  platform::Vec2 jumpButtonCenter{-175.0f, 195.0f};    // from bottom-right
  platform::Vec2 crouchButtonCenter{-420.0f, 120.0f};  // from bottom-right
  float jumpButtonSize = 210.0f;
  float crouchButtonSize = 180.0f;
  platform::Vec2 fpsTextCenter{92.0f, -30.0f};  // from top-left, in the corner's own strip
  platform::Vec2 fpsTextSize{150.0f, 44.0f};
};

struct PlayerRig {
  platform::GameObject* player = nullptr;  // "Player", tagged "Player"
  platform::Rigidbody* body = nullptr;
  platform::CapsuleCollider* capsule = nullptr;
  kit::GroundMover* mover = nullptr;
  kit::WalkerController* walker = nullptr;
  kit::MovementAudio* movementAudio = nullptr;
  platform::AudioSource* audioSource = nullptr;
  kit::CharacterInput* input = nullptr;                   // whichever of the two below
  game::MyCustomCharacterInputFP* inputFP = nullptr;      // first person only
  game::MyCustomCharacterInputScript* inputTP = nullptr;  // third person only
  platform::Transform* crouchHead = nullptr;              // "CrouchHead"
  platform::GameObject* tumbo = nullptr;                  // "Tumbo", third person only
  platform::Animator* tumboAnimator = nullptr;

  platform::GameObject* cameraRig = nullptr;  // "CameraRig", a child of the player
  kit::CameraController* cameraController = nullptr;
  kit::CameraDistanceRaycaster* distanceRaycaster = nullptr;
  game::MyCustomCameraInput* cameraInput = nullptr;
  platform::GameObject* camera = nullptr;  // "MainCamera", tagged "MainCamera"
  platform::Camera* cameraComponent = nullptr;

  platform::GameObject* canvas = nullptr;     // "_Canvas": the in-level controls
  kit::Joystick* joystick = nullptr;          // "Joystick"
  platform::Button* jumpButton = nullptr;     // "Jump_Button"
  platform::Button* crouchButton = nullptr;   // "Crouch_Button"
  platform::Image* crouchOutline = nullptr;   // "Crouch_Outline"
  platform::Image* crouchIcon = nullptr;      // "Crouch_icon"
  game::FixedTouchField* lookArea = nullptr;  // "LookArea", the right half of the screen
  game::showFPS* fps = nullptr;               // "FPS_Text"
  platform::Text* fpsText = nullptr;
  game::DesktopControls* desktopControls = nullptr;  // "DesktopControls", beside the canvas
};

PlayerRig BuildPlayerRig(platform::Scene& scene, const PlayerRigLayout& layout = {});

}  // namespace scenes::level
