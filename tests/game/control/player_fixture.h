#pragma once
// A small level for the player's controls: a floor, a low ceiling to crouch under, two ceilings
// that must not block standing (one just out of the head-room probe's reach, one on a layer the
// probe does not see) and the real player rig. Tests drive it through the runner as a player
// would: joystick drags, button taps and look-area drags.
#include <string>

#include "app/runner/runner.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/level/player_rig.h"

namespace control_test {

// Where things are. The floor's top is at height 0; the crouched player's head-room probe runs
// from 1.4 to 2.4 above the feet.
struct Layout {
  static constexpr platform::Vec3 kLowCeiling{0, 2.05f, 10};          // underside at 1.8
  static constexpr platform::Vec3 kHighCeiling{10, 2.7f, 0};          // underside at 2.45
  static constexpr platform::Vec3 kOtherLayerCeiling{-10, 2.05f, 0};  // underside at 1.8
  static constexpr platform::Vec3 kCeilingSize{4, 0.5f, 4};
  static constexpr int kOtherLayer = 1;  // outside the probe's mask 5
};

inline app::Runner::Options Bare() {
  app::Runner::Options o;
  o.registerScenes = false;
  return o;
}

inline platform::GameObject* Box(platform::Scene& s, const std::string& name, platform::Vec3 at,
                                 platform::Vec3 size, int layer = 0) {
  platform::GameObject* g = s.CreateGameObject(name);
  g->layer = layer;
  g->transform()->SetPosition(at);
  g->AddComponent<platform::BoxCollider>()->SetSize(size);
  return g;
}

struct PlayerLevel {
  app::Runner r{Bare()};
  scenes::level::PlayerRig rig;

  explicit PlayerLevel(bool firstPerson, platform::Vec3 spawn = {}) {
    r.engine().screen() = {1920, 1080};
    r.engine().scenes().Register(1, "controls", [=, this](platform::Scene& s) {
      Box(s, "Floor", {0, -0.5f, 0}, {60, 1, 60});
      Box(s, "LowCeiling", Layout::kLowCeiling, Layout::kCeilingSize);
      Box(s, "HighCeiling", Layout::kHighCeiling, Layout::kCeilingSize);
      Box(s, "OtherLayerCeiling", Layout::kOtherLayerCeiling, Layout::kCeilingSize,
          Layout::kOtherLayer);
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
  void Jump() { r.Tap("Jump_Button", 6); }
};

}  // namespace control_test
