#pragma once
// Navigation on a navigation mesh: agents, obstacles and the marker for the geometry the mesh
// is made from. The navigation backend (one NavWorld per scene, nav_backend.h) builds the mesh
// the first frame the scene runs, then once per frame, after the sequences resume, cuts
// obstacles in or out and moves every agent's object along the mesh.
//
// Which geometry counts: put a NavMeshStatic on an object and the non-trigger box and mesh
// colliders of that object and of all its descendants that are active and enabled when the mesh
// is built are baked in, except those on objects that move or come and go: objects with a
// rigid body (on them or an ancestor), a NavMeshObstacle or a NavMeshAgent. Floors become
// walkable surface, everything else blocks. Geometry is read once; later changes to it are not
// seen (obstacles are the way to change the walkable area while the scene runs).
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class NavBackend;
class Scene;

// The mesh is made from the colliders under this object (see the top of this file). The first
// marker of a scene also gives the size of the agents the mesh is cut for.
class NavMeshStatic : public Behaviour<NavMeshStatic> {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
};

// Walks its object along the mesh. The object's transform follows the agent (position and, by
// default, the turn about y); moving the transform from game code teleports the agent there.
class NavMeshAgent : public Behaviour<NavMeshAgent> {
 public:
  float speed = 3.5f;  // world units per second; 0 never moves
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees per second
  // The agent brakes and comes to rest this far (along its path) from its destination.
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  // Height of the object's origin above the mesh surface.
  float baseOffset = 0.0f;
  bool updateRotation = true;
  // A stopped agent halts at once; a destination set meanwhile is kept, and walking towards it
  // resumes when the flag is cleared.
  bool isStopped = false;

  void SetDestination(Vec3 target) {
    destination_ = target;
    hasDestination_ = true;
    ++destinationVersion_;
  }
  Vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  // World units per second, as of the last navigation update; zero while stopped.
  Vec3 velocity() const { return isStopped ? Vec3{} : velocity_; }
  // Along the path to the destination; 0 once arrived or without a destination.
  float remainingDistance() const { return remainingDistance_; }

  void Awake() override;

 private:
  friend class NavBackend;
  Vec3 destination_;
  bool hasDestination_ = false;
  unsigned long long destinationVersion_ = 0;
  Vec3 velocity_;
  float remainingDistance_ = 0.0f;
};

// A box cut out of the mesh while its object is active and the component enabled. The box is
// `size` (local units, scaled by the object) around `center` (local), turned with the object
// about y. Disabling it (an opened door) makes the area walkable again within the same frame's
// navigation update.
class NavMeshObstacle : public Behaviour<NavMeshObstacle> {
 public:
  Vec3 size = Vec3::One();
  Vec3 center;

  void Awake() override;
};

namespace nav {
// False when the scene has no navigation world or no mesh.
bool PathExists(const Scene& scene, Vec3 from, Vec3 to);
}  // namespace nav

}  // namespace platform
