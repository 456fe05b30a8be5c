#include "game/interaction/yellow_door.h"

#include "game/interaction/inventory_manager.h"
#include "game/state/progress.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace game {

void YellowDoor::Start() {
  if (platform::GameObject* g = scene().Find("InventoryManager"))
    IM = g->GetComponent<InventoryManager>();
}

void YellowDoor::Click_Yellow_Door() {
  if (!InventoryManager::has_yellow_key) return;
  if (YellowLock) YellowLock->SetActive(false);
  // Without its collider the focus ray passes through, so the door's prompt goes away even
  // though the open flag is left for the restore to set.
  if (auto* collider = gameObject()->GetComponent<platform::Collider>())
    collider->SetEnabled(false);
  if (auto* renderer = gameObject()->GetComponent<platform::MeshRenderer>())
    renderer->SetEnabled(false);
  if (IM) IM->RemoveYellowKey();
  MarkDone(engine().prefs(), keys::Opened_Yellow_Door);
}

}  // namespace game
