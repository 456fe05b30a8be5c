#pragma once
// A test seam for tests about what the prompts do, not about getting there: the player is put
// next to a thing, the camera rig turned to face it, and only the prompt the focus ray then
// shows is pressed. (Walking there is the autopilot's job, autopilot.h.)
#include <gtest/gtest.h>

#include <string>

#include "app/runner/runner.h"
#include "engine/headless/headless_services.h"
#include "game/chasers/dozara.h"
#include "game/chasers/vudi.h"
#include "game/interaction/inventory_manager.h"
#include "kit/camera_controller.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "tests/support/process_flags.h"
#include "tests/support/scene_probe.h"

namespace escape_test {

using platform::GameObject;
using platform::Vec3;

// One step of play: where to stand (feet), what to look at, which prompt to press.
struct Move {
  const char* target;   // the object the focus ray must find
  Vec3 feet;            // where the player stands
  const char* prompt;   // the prompt to press
  float aimUp = 0.0f;   // look this far above the target's centre
  bool pauses = false;  // the step ends on the pause panel
};

class Walker {
 public:
  explicit Walker(app::Runner& r) : runner(r) {}

  engine::headless::MemoryPrefStore& store() {
    return static_cast<engine::headless::MemoryPrefStore&>(runner.prefs());
  }

  kit::CameraController* rig() { return runner.scene().FindComponent<kit::CameraController>(); }

  // Stands at `feet` and turns the camera rig so that the view's centre runs through `at`.
  void Face(Vec3 feet, Vec3 at) {
    testing_support::CalmChasers(runner.scene());
    GameObject& player = runner.Get("Player");
    if (auto* body = player.GetComponent<platform::Rigidbody>()) body->SetVelocity({});
    player.transform()->SetPosition(feet);
    runner.Frames(2);
    kit::CameraController* c = rig();
    ASSERT_NE(c, nullptr);
    const Vec3 pivot = c->transform()->position();
    const platform::Quat world = platform::Quat::LookRotation((at - pivot).Normalized());
    platform::Transform* parent = c->transform()->parent();
    const platform::Quat local = parent ? parent->rotation().Inverse() * world : world;
    const Vec3 e = local.EulerAngles();
    c->SetRotationAngles(platform::mathf::DeltaAngle(0.0f, e.x), e.y);
    runner.Frames(2);
  }

  // Plays one move; false (with the reason) when the prompt did not show or could not be hit.
  ::testing::AssertionResult Play(const Move& m) {
    GameObject* target = runner.Find(m.target);
    if (!target) return ::testing::AssertionFailure() << "no active " << m.target;
    Face(m.feet, testing_support::CentreOf(*target) + Vec3{0, m.aimUp, 0});
    if (!runner.Tap(m.prompt))
      return ::testing::AssertionFailure() << m.prompt << " not offered at " << m.target;
    if (m.pauses) {
      if (runner.engine().time().timeScale != 0.0f)
        return ::testing::AssertionFailure() << m.target << " did not pause";
      if (!runner.Tap("Resume"))
        return ::testing::AssertionFailure() << "no resume after " << m.target;
    }
    return ::testing::AssertionSuccess();
  }

  // Takes the active item of a kind (the scene's own or a dropped copy) from where it lies.
  ::testing::AssertionResult Take(const std::string& tag, const char* prompt) {
    GameObject* item = runner.scene().FindWithTag(tag);
    if (!item) return ::testing::AssertionFailure() << "nothing tagged " << tag;
    Face(item->transform()->position() + Vec3{0, 0, -1.2f}, testing_support::CentreOf(*item));
    if (!runner.Tap(prompt))
      return ::testing::AssertionFailure() << prompt << " not offered for " << tag;
    return ::testing::AssertionSuccess();
  }

  app::Runner& runner;
};

}  // namespace escape_test
