#include "game/interaction/door_piece.h"

#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace game {

namespace {

// Pieces without an obstacle are fine: not every piece stands on the walkable ground.
void ObstacleOff(platform::GameObject& piece) {
  if (auto* obstacle = piece.GetComponent<platform::NavMeshObstacle>()) obstacle->SetEnabled(false);
}

}  // namespace

void OpenPiece(platform::GameObject& piece) {
  for (platform::Collider* collider : piece.GetComponents<platform::Collider>())
    collider->SetEnabled(false);
  if (auto* renderer = piece.GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(false);
  ObstacleOff(piece);
}

}  // namespace game
