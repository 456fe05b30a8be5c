#pragma once
// Agents walking a NavMesh, steered by DetourCrowd.
//
// Supports: destination (snapped to the nearest polygon), speed, acceleration, turning at an
// angular speed, a stopping distance (the agent brakes and comes to rest that far from its
// destination, measured along its path), a stopped flag that halts at once and keeps the last
// destination for when it is lifted, teleporting, and long frames: Update() steps the crowd in
// slices of at most kMaxStep seconds and at most kMaxStepsPerUpdate of them, so a stall of the
// app drops time rather than throwing agents across the level.
// Does not support: off-mesh links, per-agent area costs, agents larger than the crowd's
// maximum radius (they are clamped to it).
#include <memory>

#include "engine/nav/nav_mesh.h"
#include "platform/math.h"

namespace engine::nav {

using NavAgentId = int;  // -1 is "no agent"

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;           // units per second; 0 never moves
  float acceleration = 8.0f;    // units per second squared
  float angularSpeed = 120.0f;  // degrees per second, for the facing
  float stoppingDistance = 0.0f;
};

struct NavCrowdSettings {
  int maxAgents = 64;
  float maxAgentRadius = 1.0f;
};

class NavCrowd {
 public:
  static constexpr float kMaxStep = 0.1f;
  static constexpr int kMaxStepsPerUpdate = 4;

  explicit NavCrowd(NavMesh& mesh, NavCrowdSettings settings = {});
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Placed on the mesh point nearest to `position`; -1 when none is near or the crowd is full.
  NavAgentId AddAgent(platform::Vec3 position, const NavAgentParams& params,
                      float facingYawDegrees = 0.0f);
  void RemoveAgent(NavAgentId id);
  bool Valid(NavAgentId id) const;
  int AgentCount() const;

  void SetParams(NavAgentId id, const NavAgentParams& params);
  const NavAgentParams& Params(NavAgentId id) const;

  // Records the destination; starts moving towards it unless the agent is stopped. False when no
  // mesh lies near the point (the agent then keeps its previous goal).
  bool SetDestination(NavAgentId id, platform::Vec3 destination);
  bool HasDestination(NavAgentId id) const;
  platform::Vec3 Destination(NavAgentId id) const;
  // Forgets the destination and stands still.
  void ResetPath(NavAgentId id);

  void SetStopped(NavAgentId id, bool stopped);
  bool IsStopped(NavAgentId id) const;

  // Moves the agent to the mesh point nearest `position` without walking there.
  bool Warp(NavAgentId id, platform::Vec3 position);

  platform::Vec3 Position(NavAgentId id) const;
  platform::Vec3 Velocity(NavAgentId id) const;  // world units per second
  float FacingYaw(NavAgentId id) const;          // degrees, 0 along +z, 90 along +x
  // Along the path while the agent can see its end; infinity when it cannot yet, 0 when idle.
  float RemainingDistance(NavAgentId id) const;
  bool Arrived(NavAgentId id) const;  // reached its destination (within the stopping distance)

  // Advances every agent by dt seconds of game time. dt <= 0 changes nothing.
  void Update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
