#pragma once
// A small scene built by the test itself, loaded through the runner like any level: the builder
// sets fields and the engine wakes and starts the components as it would in the game.
#include <functional>
#include <string>

#include "app/runner/runner.h"
#include "game/interaction/inventory_manager.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "tests/support/process_flags.h"

namespace testing_support {

inline constexpr int kFixtureIndex = 90;

inline void BootFixture(app::Runner& runner, std::function<void(platform::Scene&)> build) {
  runner.engine().scenes().Register(kFixtureIndex, "fixture", std::move(build));
  runner.Boot(kFixtureIndex);
}

inline platform::GameObject* Make(platform::Scene& scene, const std::string& name,
                                  bool active = true) {
  platform::GameObject* g = scene.CreateGameObject(name);
  g->SetActive(active);
  return g;
}

}  // namespace testing_support
