#pragma once
// A small scene built by the test itself, loaded through the runner like any level: the builder
// sets fields and the engine wakes and starts the components as it would in the game.
#include <functional>
#include <string>

#include "app/runner/runner.h"
#include "game/interaction/inventory_manager.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace testing_support {

inline constexpr int kFixtureIndex = 90;

// Every process-wide flag back to the state of a fresh start.
inline void ResetFlags() {
  using game::InventoryManager;
  for (const auto& item : game::kItems) InventoryManager::Carried(item.kind) = false;
  InventoryManager::green_door_opened = InventoryManager::red_door_opened = false;
  InventoryManager::blue_door_opened = InventoryManager::orange_door_opened = false;
  InventoryManager::yellow_door_opened = false;
  InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = false;
}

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
