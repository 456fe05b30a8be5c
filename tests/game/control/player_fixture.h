#pragma once
// A small level for the player's controls: a floor, a low ceiling to crouch under, ceilings
// just clear of the standing head (some of them blocking the head-room probe, some not) and the
// real player rig. Tests drive it through the runner as a player
// would: joystick drags, button taps and look-area drags.
#include <string>

#include "app/runner/runner.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/level/player_rig.h"

namespace control_test {

// Where things are. The floor's top is at height 0. The standing capsule reaches 2.369 above
// the feet; the crouched player's head-room probe runs from 1.4 to 2.4 above them.
struct Ceiling {
  const char* name;
  platform::Vec3 at;  // its underside's centre
  int layer;
};
inline constexpr platform::Vec3 kCeilingSize{4, 0.5f, 4};
// Too low to stand under: only a crouched player fits.
inline constexpr Ceiling kLowCeiling{"LowCeiling", {0, 1.8f, 10}, 0};
// Just clear of the standing head, within or beyond the probe's reach, on layers in or out of
// its mask.
inline constexpr Ceiling kBeyondReach{"BeyondReach", {10, 2.45f, 0}, 0};
inline constexpr Ceiling kOtherLayer{"OtherLayer", {-10, 2.38f, 0}, 1};
inline constexpr Ceiling kWithinReach{"WithinReach", {-20, 2.38f, 0}, 0};
inline constexpr Ceiling kIgnoreRaycastLayer{"IgnoreRaycastLayer", {-30, 2.38f, 0}, 2};
inline constexpr Ceiling kCeilings[] = {kLowCeiling, kBeyondReach, kOtherLayer, kWithinReach,
                                        kIgnoreRaycastLayer};

inline platform::GameObject* Box(platform::Scene& s, const std::string& name, platform::Vec3 at,
                                 platform::Vec3 size, int layer = 0) {
  platform::GameObject* g = s.CreateGameObject(name);
  g->layer = layer;
  g->transform()->SetPosition(at);
  g->AddComponent<platform::BoxCollider>()->SetSize(size);
  return g;
}

struct PlayerLevel {
  app::Runner r;
  scenes::level::PlayerRig rig;

  explicit PlayerLevel(bool firstPerson, platform::Vec3 spawn = {},
                       app::Runner::Options options = app::Runner::FixtureOptions())
      : r(options) {
    r.engine().screen() = {1920, 1080};
    r.engine().scenes().Register(1, "controls", [=, this](platform::Scene& s) {
      Box(s, "Floor", {0, -0.5f, 0}, {60, 1, 60});
      for (const Ceiling& c : kCeilings)
        Box(s, c.name, c.at + platform::Vec3{0, kCeilingSize.y * 0.5f, 0}, kCeilingSize, c.layer);
      scenes::level::PlayerRigLayout layout;
      layout.firstPerson = firstPerson;
      layout.spawnPosition = spawn;
      rig = scenes::level::BuildPlayerRig(s, layout);
    });
    r.Boot(1);
  }

  platform::Vec2 JoystickCenter() const { return r.CenterOf("Joystick"); }
  // Holds the joystick pushed by `offset` pixels from its centre with `finger`.
  void PushJoystick(platform::Vec2 offset, int finger = 0) {
    r.PointerDown(finger, JoystickCenter());
    r.PointerMove(finger, JoystickCenter() + offset);
  }
  void Crouch() { r.Tap("Crouch_Button", 5); }
  // A thumb's press of the jump button: held for a tenth of a second.
  void Jump() {
    const platform::Vec2 at = r.CenterOf("Jump_Button");
    r.PointerDown(6, at);
    r.Frames(6);
    r.PointerUp(6, at);
    r.Frames(1);
  }
  platform::Vec3 position() const { return rig.player->transform()->position(); }
  // Holds the joystick forward (the camera's facing) until the player passes `z`.
  bool WalkForwardTo(float z, int maxFrames = 900) {
    PushJoystick({0, 150});
    int frames = 0;
    while (position().z < z && frames++ < maxFrames) r.Frames(1);
    r.PointerUp(0, JoystickCenter());
    r.Frames(30);
    return position().z >= z;
  }
};

}  // namespace control_test
