/*
 * Agents and obstacles register with their scene's navigation world on waking; without a world
 * they skip this, and path queries answer false.
 */
#include "platform/nav.h"

#include "platform/nav_backend.h"
#include "platform/scene.h"

namespace platform {

void NavMeshAgent::Awake() {
  if (NavWorld* w = scene().nav()) w->Register(this);
}

void NavMeshObstacle::Awake() {
  if (NavWorld* w = scene().nav()) w->Register(this);
}

namespace nav {
bool PathExists(const Scene& scene, Vec3 from, Vec3 to) {
  NavWorld* w = scene.nav();
  return w && w->PathExists(from, to);
}
}  // namespace nav

}  // namespace platform
