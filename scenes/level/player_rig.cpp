#include "scenes/level/player_rig.h"

#include <string>

#include "game/control/desktop_controls.h"
#include "game/control/fixed_touch_field.h"
#include "game/control/my_custom_camera_input.h"
#include "game/control/my_custom_character_input_fp.h"
#include "game/control/my_custom_character_input_script.h"
#include "game/control/show_fps.h"
#include "kit/camera_controller.h"
#include "kit/camera_distance_raycaster.h"
#include "kit/ground_mover.h"
#include "kit/joystick.h"
#include "kit/movement_audio.h"
#include "kit/turn_toward_velocity.h"
#include "kit/walker_controller.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/audio_clips.h"
#include "scenes/level/hud_parts.h"
#include "scenes/ui_parts.h"

namespace scenes::level {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// A UI element of fixed size anchored to a corner (or a point) of its parent.
platform::RectTransform* Place(GameObject* g, Vec2 anchor, Vec2 offset, Vec2 size) {
  // Both anchors meet in one point and the pivot is the centre, so the offset places the element's
  // middle, not its edge. A button of 180 at x -220 from the right edge spans 130 to 310 units in
  // from it.
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = offset;
  rt->sizeDelta = size;
  return rt;
}

// Fills the part of the parent between the two anchors; the zero size delta adds no margin, so the
// element follows the parent's size.
platform::RectTransform* Stretch(GameObject* g, Vec2 anchorMin, Vec2 anchorMax) {
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->sizeDelta = {0, 0};
  return rt;
}

// A picture that only decorates: presses go through it to its button.
platform::Image* Decoration(platform::Scene& scene, GameObject* parent, const std::string& name,
                            Vec2 offset, float size, Color color, art::SpritePtr sprite) {
  GameObject* g = scene.CreateGameObject(name, parent->transform());
  Place(g, {0.5f, 0.5f}, offset, {size, size});
  auto* image = g->AddComponent<platform::Image>();
  image->color = color;
  image->raycastTarget = false;
  image->sprite = std::move(sprite);
  return image;
}

// A word on a control, so a first-time player knows what it does without trying it.
void Label(platform::Scene& scene, GameObject* parent, const std::string& name,
           const std::string& word, float size) {
  GameObject* g = scene.CreateGameObject(name, parent->transform());
  Place(g, {0.5f, 0.5f}, {0, -size * 0.22f}, {size * 0.7f, size * 0.2f});
  auto* text = g->AddComponent<platform::Text>();
  text->text = word;
  text->fontSize = static_cast<int>(size * 0.135f);
  text->color = palette::kCream;
}

// A round button: an invisible square that takes the presses, a dark disc over the world, a
// ring (the rules tint it), the pictogram above the word.
platform::Button* RoundButton(platform::Scene& scene, GameObject* canvas, const std::string& name,
                              Vec2 centerFromBottomRight, float size) {
  GameObject* g = scene.CreateGameObject(name, canvas->transform());
  Place(g, {1, 0}, centerFromBottomRight, {size, size});
  g->AddComponent<platform::Image>()->color = Color{1, 1, 1, 0};
  Decoration(scene, g, name + "_Face", {}, size, palette::kPlate, art::Disc());
  return g->AddComponent<platform::Button>();
}

// Has to run before the other stages: the camera rig becomes a child of the player made here, and
// the walker is handed its camera transform later.
void BuildBody(platform::Scene& scene, const PlayerRigLayout& layout, PlayerRig& rig) {
  GameObject* player = scene.CreateGameObject("Player");
  player->tag = "Player";
  player->layer = layout.playerLayer;
  player->transform()->SetPosition(layout.spawnPosition);
  player->transform()->SetRotation(platform::Quat::Euler(0, layout.spawnYaw, 0));
  rig.player = player;

  rig.body = player->AddComponent<platform::Rigidbody>();
  rig.body->SetMass(layout.mass);
  rig.body->SetUseGravity(false);  // the walker brings its own
  rig.body->SetConstraints({true, true, true});
  rig.capsule = player->AddComponent<platform::CapsuleCollider>();
  rig.capsule->SetRadius(layout.capsuleRadius);
  rig.capsule->SetHeight(layout.capsuleHeight);
  // With the default layout the centre at 1.5065 and the height of 1.725 put the capsule between
  // 0.644 and 2.369 above the player's origin.
  rig.capsule->SetCenter(layout.capsuleCenter);

  rig.mover = player->AddComponent<kit::GroundMover>();
  rig.walker = player->AddComponent<kit::WalkerController>();
  rig.walker->movementSpeed = layout.movementSpeed;
  rig.walker->jumpSpeed = layout.jumpSpeed;
  rig.audioSource = player->AddComponent<platform::AudioSource>();
  rig.movementAudio = player->AddComponent<kit::MovementAudio>();
  rig.movementAudio->walker = rig.walker;
  rig.movementAudio->audioSource = rig.audioSource;
  rig.movementAudio->footstepClips = audio::Footsteps();
  rig.movementAudio->jumpClip = audio::Jump();
  rig.movementAudio->landClip = audio::Land();

  GameObject* head = scene.CreateGameObject("CrouchHead", player->transform());
  // From the default 1.4, a probe of one unit upwards ends at 2.4, just past the standing
  // capsule's top at 2.369. Changing the capsule means checking this height again.
  head->transform()->SetLocalPosition(layout.crouchHeadPosition);
  rig.crouchHead = head->transform();

  // In first person no avatar is made, and both the avatar and its animator stay null in the rig.
  if (!layout.firstPerson) {
    rig.tumbo = scene.CreateGameObject("Tumbo", player->transform());
    rig.tumboAnimator = rig.tumbo->AddComponent<platform::Animator>();
    rig.tumboAnimator->SetBool("Grounded", true);
    // Sits on the avatar and not on the root: the camera rig is a child of the root and would
    // swing round with it if the root were turned.
    rig.tumbo->AddComponent<kit::TurnTowardVelocity>()->walker = rig.walker;
  }
  rig.mover->FirstPerson = rig.walker->FirstPerson = rig.movementAudio->FirstPerson =
      layout.firstPerson;
  // Comes after the avatar branch so that the animator already exists; in first person these three
  // components receive null.
  rig.mover->Tumbo = rig.walker->Tumbo = rig.movementAudio->Tumbo = rig.tumboAnimator;
}

// Nests the camera in the rig and the rig in the player, so the player's movement carries both
// along. The camera input made here has no touch field until the controls are built.
void BuildCamera(platform::Scene& scene, const PlayerRigLayout& layout, PlayerRig& rig) {
  GameObject* cameraRig = scene.CreateGameObject("CameraRig", rig.player->transform());
  cameraRig->transform()->SetLocalPosition(layout.firstPerson ? layout.firstPersonEyes
                                                              : layout.thirdPersonPivot);
  rig.cameraRig = cameraRig;
  // Controller first: the raycaster casts along the turn the controller made this frame.
  rig.cameraController = cameraRig->AddComponent<kit::CameraController>();
  rig.cameraController->FirstPerson = layout.firstPerson;
  rig.cameraController->thirdPersonDistance = layout.thirdPersonDistance;
  rig.cameraController->cameraSpeed = layout.cameraSpeed;
  rig.distanceRaycaster = cameraRig->AddComponent<kit::CameraDistanceRaycaster>();
  // In first person the camera stays at the eyes (crouching lowers it), nothing to pull in.
  rig.distanceRaycaster->SetEnabled(!layout.firstPerson);
  rig.cameraInput = cameraRig->AddComponent<game::MyCustomCameraInput>();
  rig.cameraController->cameraInput = rig.cameraInput;

  GameObject* camera = scene.CreateGameObject("MainCamera", cameraRig->transform());
  camera->tag = "MainCamera";
  rig.cameraComponent = camera->AddComponent<platform::Camera>();
  rig.camera = camera;
  // The controller and the raycaster are given the same camera transform, so a change to one's
  // handling of it affects the other.
  rig.cameraController->cameraTransform = camera->transform();
  rig.distanceRaycaster->cameraTransform = camera->transform();
  // The walker gets the rig's transform, while the two components above get the camera's, although
  // the field has the same name in all three.
  rig.walker->cameraTransform = cameraRig->transform();
}

void BuildControls(platform::Scene& scene, const PlayerRigLayout& layout, PlayerRig& rig) {
  GameObject* canvas = scene.CreateGameObject("_Canvas");
  auto* c = canvas->AddComponent<platform::Canvas>();
  c->referenceResolution = layout.referenceResolution;
  c->matchWidthOrHeight = layout.matchWidthOrHeight;
  c->minTouchTargetMm = kMinTouchTargetMm;
  rig.canvas = canvas;

  // First, so that every control drawn after it takes its presses.
  GameObject* look = scene.CreateGameObject("LookArea", canvas->transform());
  Stretch(look, {0.5f, 0.0f}, {1.0f, 1.0f});
  look->AddComponent<platform::Image>()->color = Color{1, 1, 1, 0};
  rig.lookArea = look->AddComponent<game::FixedTouchField>();
  rig.cameraInput->FixedTouch = rig.lookArea;

  // Half see-through over the world: a ring with a faint fill, and a thumb that follows the
  // finger and comes back to the middle.
  GameObject* stick = scene.CreateGameObject("Joystick", canvas->transform());
  Place(stick, {0, 0}, layout.joystickCenter, {layout.joystickSize, layout.joystickSize});
  auto* base = stick->AddComponent<platform::Image>();
  base->color = Color{1, 0.94f, 0.86f, 0.55f};
  base->sprite = art::Ring(0.07f);
  rig.joystick = stick->AddComponent<kit::Joystick>();
  GameObject* knob = scene.CreateGameObject("Joystick_Handle", stick->transform());
  rig.joystick->handle =
      Place(knob, {0.5f, 0.5f}, {}, {layout.joystickHandleSize, layout.joystickHandleSize});
  auto* knobImage = knob->AddComponent<platform::Image>();
  knobImage->color = Color{1, 0.94f, 0.86f, 0.6f};
  knobImage->sprite = art::Disc();
  knobImage->raycastTarget = false;

  const float jump = layout.jumpButtonSize;
  const float crouch = layout.crouchButtonSize;
  rig.jumpButton = RoundButton(scene, canvas, "Jump_Button", layout.jumpButtonCenter, jump);
  Decoration(scene, rig.jumpButton->gameObject(), "Jump_Outline", {}, jump, palette::kCream,
             art::Ring(0.06f));
  Decoration(scene, rig.jumpButton->gameObject(), "Jump_icon", {0, jump * 0.12f}, jump * 0.42f,
             palette::kCream, art::Pictogram(art::Glyph::Jump));
  rig.crouchButton = RoundButton(scene, canvas, "Crouch_Button", layout.crouchButtonCenter, crouch);
  // The rules tint these two: white standing, cyan crouched; the ring's fill takes the tint
  // too, so the whole button reads as switched on.
  rig.crouchOutline = Decoration(scene, rig.crouchButton->gameObject(), "Crouch_Outline", {},
                                 crouch, Color::FromBytes(255, 255, 255, 255), art::Ring(0.09f));
  rig.crouchIcon = Decoration(
      scene, rig.crouchButton->gameObject(), "Crouch_icon", {0, crouch * 0.1f}, crouch * 0.42f,
      Color::FromBytes(255, 255, 255, 230), art::Pictogram(art::Glyph::Crouch));
  Label(scene, rig.jumpButton->gameObject(), "Jump_Label", "JUMP", jump);
  Label(scene, rig.crouchButton->gameObject(), "Crouch_Label", "CROUCH", crouch);

  // Small, in the top-left corner's own strip, above the lives.
  GameObject* fps = scene.CreateGameObject("FPS_Text", canvas->transform());
  Place(fps, {0, 1}, layout.fpsTextCenter, layout.fpsTextSize);
  rig.fpsText = fps->AddComponent<platform::Text>();
  rig.fpsText->fontSize = 26;
  rig.fpsText->color = palette::kCream;
  GiveBackdrop(rig.fpsText);
  rig.fps = fps->AddComponent<game::showFPS>();
  rig.fps->fpsText = rig.fpsText;

  // Keys, the mouse and a gamepad press these same controls, so they obey what a finger does.
  // Apart from the canvas: hiding the controls must not take away the way to the pause button.
  GameObject* desktop = scene.CreateGameObject("DesktopControls");
  rig.desktopControls = desktop->AddComponent<game::DesktopControls>();
  rig.desktopControls->MoveJoystick = rig.joystick;
  rig.desktopControls->JumpButton = rig.jumpButton;
  rig.desktopControls->CrouchButton = rig.crouchButton;
  rig.desktopControls->LookArea = rig.lookArea;
}

// Both inputs have the same fields under the same names; only their order and the avatar or
// camera field differ.
template <class Input>
Input* AddInput(const PlayerRig& rig) {
  // Copies the rig's pointers as they are at this moment and uses both buttons, so the controls
  // must already be built.
  auto* input = rig.player->AddComponent<Input>();
  input->MoveJoytick = rig.joystick;
  input->CrouchHead = rig.crouchHead;
  input->Crouch_Outline = rig.crouchOutline;
  input->Crouch_icon = rig.crouchIcon;
  // The listeners hold a bare pointer to the input, so the component has to live as long as these
  // buttons can still be pressed.
  rig.jumpButton->onPointerDown.AddListener([input] { input->Jump_Down(); });
  rig.jumpButton->onPointerUp.AddListener([input] { input->Jump_Up(); });
  // Unlike jump, crouch has no release listener here: letting go of the button tells the input
  // nothing.
  rig.crouchButton->onPointerDown.AddListener([input] { input->Crouch_Down(); });
  return input;
}

}  // namespace

PlayerRig BuildPlayerRig(platform::Scene& scene, const PlayerRigLayout& layout) {
  PlayerRig rig;
  BuildBody(scene, layout, rig);
  BuildCamera(scene, layout, rig);
  BuildControls(scene, layout, rig);
  if (layout.firstPerson) {
    rig.inputFP = AddInput<game::MyCustomCharacterInputFP>(rig);
    // Each input has one field that the shared helper cannot fill: the camera transform here, the
    // avatar's animator in the other branch.
    rig.inputFP->Third_P_Camera = rig.camera->transform();
    rig.input = rig.inputFP;
  } else {
    rig.inputTP = AddInput<game::MyCustomCharacterInputScript>(rig);
    rig.inputTP->Tumbo = rig.tumboAnimator;
    rig.input = rig.inputTP;
  }
  // Set through the common base pointer, so the walker is wired the same way whichever input was
  // chosen.
  rig.walker->characterInput = rig.input;
  return rig;
}

}  // namespace scenes::level
