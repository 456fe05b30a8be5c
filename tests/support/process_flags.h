#pragma once
// The game's class-level state (the inventory's carried, door and game-over flags, the menu
// music that survives loads, the remote configuration's values) outlives every scene, and so every
// test of one binary. A test that needs the state of a fresh start says so with this, as if the
// game had just been launched.
#include "frontend/music_manager.h"
#include "game/interaction/inventory_manager.h"
#include "game/state/item_catalogue.h"
#include "remote/show.h"

namespace testing_support {

inline void ResetProcessFlags() {
  using game::InventoryManager;
  frontend::MusicManager::_instance = {};
  for (const auto& item : game::kItems) InventoryManager::Carried(item.kind) = false;
  InventoryManager::green_door_opened = InventoryManager::red_door_opened = false;
  InventoryManager::blue_door_opened = InventoryManager::orange_door_opened = false;
  InventoryManager::yellow_door_opened = false;
  InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = false;
  using remote::Show;
  Show::In_Review = true;
  for (std::string* s : {&Show::app1_name, &Show::app1_image_link, &Show::app1_id, &Show::app2_name,
                         &Show::app2_image_link, &Show::app2_id, &Show::app3_name,
                         &Show::app3_image_link, &Show::app3_id, &Show::Featured_comment})
    s->clear();
}

}  // namespace testing_support
