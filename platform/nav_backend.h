#pragma once
// The navigation backend's side of the navigation components: the world interface it
// implements, and what it reads and writes back on the agents. Only backends include this;
// game code sees platform/nav.h.
#include "platform/math.h"
#include "platform/nav.h"

namespace platform {

class Component;

// One per scene; the engine calls Update() once per frame, after the sequences resume.
class NavWorld {
 public:
  virtual ~NavWorld() = default;
  virtual void Update(float dt) = 0;
  // A component of this scene is about to be freed; drop whatever mirrors it.
  virtual void Forget(Component* /*component*/) {}
  // Agents and obstacles announce themselves when their object first becomes active.
  virtual void Register(NavMeshAgent* /*agent*/) {}
  virtual void Register(NavMeshObstacle* /*obstacle*/) {}
  // A complete path on the mesh from `from` to `to`, with obstacles as they are right now.
  virtual bool PathExists(Vec3 /*from*/, Vec3 /*to*/) { return false; }
};

class NavBackend {
 public:
  // Bumped by every SetDestination, so that the world asks the crowd for a new path only then.
  static unsigned long long DestinationVersion(const NavMeshAgent& a) {
    return a.destinationVersion_;
  }
  // Mirrors the crowd's answer without counting as a request from the game.
  static void WriteBack(NavMeshAgent& a, Vec3 velocity, float remainingDistance) {
    a.velocity_ = velocity;
    a.remainingDistance_ = remainingDistance;
  }
};

}  // namespace platform
