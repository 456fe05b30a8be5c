#pragma once
// The level the frame benchmarks time: both chasers hunting a player who walks a small circle in
// the hub, so that every frame brings each chaser a new destination while the shut doors keep
// them from ever reaching him; or, not hunting, the player standing at the start while the world
// goes on round him.
#include <cmath>

#include "app/runner/runner.h"
#include "game/interaction/inventory_manager.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace bench_support {

struct HubHunt {
  app::Runner runner{app::Runner::WithoutDrawLists()};
  platform::Transform* player = nullptr;
  float angle = 0;
  bool hunting = true;

  explicit HubHunt(int index, bool hunt = true) : hunting(hunt) {
    if (hunt) runner.prefs().SetFloat("BotSpeed", 3.0f);
    runner.Boot(index);
    // Dozara's arrival, without waiting the thirty seconds for it.
    if (hunt) runner.Get("Dozara").SetActive(true);
    player = runner.Get("Player").transform();
    for (int i = 0; i < 120; ++i) Step();
  }

  // One frame, the player a step further round his circle when hunted.
  void Step() {
    if (hunting) {
      angle += 0.02f;
      player->SetPosition({2.0f * std::cos(angle), 0.0f, -14.0f + 2.0f * std::sin(angle)});
      if (auto* body = player->gameObject()->GetComponent<platform::Rigidbody>())
        body->SetVelocity({});
    }
    runner.engine().Frame(app::Runner::kFrame);
  }

  bool Caught() const {
    return game::InventoryManager::gameover_dozara || game::InventoryManager::gameover_vudi;
  }
};

}  // namespace bench_support
