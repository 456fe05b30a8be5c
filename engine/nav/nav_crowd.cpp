#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/nav/nav_mesh_impl.h"

namespace engine::nav {
namespace {

using platform::Vec3;

// How far from the mesh a destination or a spawn point may lie and still count.
constexpr Vec3 kPlacementExtents{2.0f, 4.0f, 2.0f};
// A destination closer than this to the current target is followed by sliding the path's end
// instead of planning again: chasers renew their destination every frame.
constexpr float kRetargetSlide = 1.0f;
// Within this of the stopping distance an agent counts as arrived.
constexpr float kArriveSlack = 0.05f;
// Braking never drops below this, so the last centimetres do not take forever.
constexpr float kMinApproachSpeed = 0.25f;
constexpr float kFacingMinSpeed = 0.05f;
constexpr float kFinalApproach = 1.0f;

Vec3 V(const float* p) {
  return {p[0], p[1], p[2]};
}
float Dist2D(const float* a, const float* b) {
  return std::sqrt(dtVdist2DSqr(a, b));
}

}  // namespace

// Outside the file-local namespace: Impl holds one, and Impl is not file-local.
struct DtCrowdFree {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

struct NavCrowd::Impl {
  struct Agent {
    bool used = false;
    NavAgentParams params;
    bool stopped = false;
    bool hasDestination = false;
    bool moving = false;  // a move request is live in the crowd
    bool arrived = false;
    // Reached the end of a path that falls short of the destination (a closed door); it plans
    // again as soon as the mesh changes.
    bool blocked = false;
    Vec3 destination;
    dtPolyRef destinationRef = 0;
    float yaw = 0;
    float appliedMaxSpeed = -1;
    bool appliedAvoid = true;
  };

  NavMesh& mesh;
  NavCrowdSettings settings;
  std::unique_ptr<dtCrowd, DtCrowdFree> crowd;
  std::vector<Agent> agents;
  std::uint64_t meshGeneration = 0;

  Impl(NavMesh& m, NavCrowdSettings s) : mesh(m), settings(s) {}

  dtCrowdAgentParams ToDetour(const NavAgentParams& p) const {
    dtCrowdAgentParams d{};
    d.radius = std::clamp(p.radius, 0.01f, settings.maxAgentRadius);
    d.height = std::max(p.height, 0.01f);
    d.maxAcceleration = std::max(p.acceleration, 0.0f);
    d.maxSpeed = std::max(p.speed, 0.0f);
    d.collisionQueryRange = d.radius * 8.0f;
    d.pathOptimizationRange = d.radius * 30.0f;
    // No separation steering: it keeps pushing agents apart within the whole query range, so
    // two chasers side by side would never settle on their goals. Avoidance and the crowd's own
    // overlap resolution are enough to keep bodies apart.
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    d.obstacleAvoidanceType = 0;
    d.separationWeight = 0.0f;
    d.queryFilterType = 0;
    return d;
  }

  dtCrowdAgent* Dt(int id) { return crowd->getEditableAgent(id); }
  const dtCrowdAgent* Dt(int id) const { return crowd->getAgent(id); }

  static void Halt(dtCrowdAgent* ag) {
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->desiredSpeed = 0;
  }

  void Request(int id) {
    Agent& a = agents[static_cast<std::size_t>(id)];
    const float pos[3] = {a.destination.x, a.destination.y, a.destination.z};
    crowd->requestMoveTarget(id, a.destinationRef, pos);
    a.moving = true;
    a.arrived = false;
    a.blocked = false;
  }

  // A destination near the current one: slide the path's end when the path is settled, keep the
  // pending plan when one is on its way, plan again otherwise.
  void Retarget(int id) {
    Agent& a = agents[static_cast<std::size_t>(id)];
    dtCrowdAgent* ag = Dt(id);
    const float pos[3] = {a.destination.x, a.destination.y, a.destination.z};
    const bool near = a.moving && dtVdist(ag->targetPos, pos) < kRetargetSlide;
    if (near && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
        ag->corridor.getPathCount() > 0) {
      const NavMesh::Impl& m = mesh.Internal();
      if (ag->corridor.moveTargetPosition(pos, m.query.get(), &m.filter)) {
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        ag->targetRef = ag->corridor.getLastPoly();
        return;
      }
    }
    if (near && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                 ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                 ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)) {
      if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) Request(id);
      return;
    }
    Request(id);
  }

  // Along the visible corners; past the last one, at least the straight line to the goal.
  float Remaining(int id) const {
    const Agent& a = agents[static_cast<std::size_t>(id)];
    const dtCrowdAgent* ag = Dt(id);
    const float dest[3] = {a.destination.x, a.destination.y, a.destination.z};
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID &&
        ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE &&
        ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
      return Dist2D(ag->npos, dest);
    if (ag->ncorners == 0) return Dist2D(ag->npos, dest);
    float d = Dist2D(ag->npos, &ag->cornerVerts[0]);
    for (int i = 1; i < ag->ncorners; ++i)
      d += Dist2D(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    const bool endInSight = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0 &&
                            ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    if (!endInSight) d += Dist2D(&ag->cornerVerts[(ag->ncorners - 1) * 3], dest);
    return d;
  }

  bool EndInSight(int id) const {
    const dtCrowdAgent* ag = Dt(id);
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
           (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  }

  void Shape(int id, float maxSpeed, bool avoid) {
    Agent& a = agents[static_cast<std::size_t>(id)];
    if (a.appliedMaxSpeed == maxSpeed && a.appliedAvoid == avoid) return;
    dtCrowdAgentParams p = Dt(id)->params;
    p.maxSpeed = maxSpeed;
    p.updateFlags =
        static_cast<unsigned char>(avoid ? (p.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE)
                                         : (p.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE));
    crowd->updateAgentParameters(id, &p);
    a.appliedMaxSpeed = maxSpeed;
    a.appliedAvoid = avoid;
  }

  // Brakes so that, at the agent's own deceleration, it comes to rest at the stopping distance.
  // On the last stretch avoidance is switched off: its coarse velocity samples make a slow agent
  // dither around its goal next to walls or other agents instead of settling.
  void BeforeStep() {
    for (int id = 0; id < static_cast<int>(agents.size()); ++id) {
      Agent& a = agents[static_cast<std::size_t>(id)];
      if (!a.used) continue;
      const float speed = std::max(a.params.speed, 0.0f);
      if (!a.moving) {
        Shape(id, speed, true);
        continue;
      }
      const float gap = Remaining(id) - a.params.stoppingDistance;
      float limit = 0.0f;
      if (gap > 0.0f) {
        limit = std::sqrt(2.0f * std::max(a.params.acceleration, 0.0f) * gap);
        limit = std::max(limit, kMinApproachSpeed);
      }
      Shape(id, std::min(speed, limit), gap > kFinalApproach);
    }
  }

  // Obstacles came or went: paths planned around (or up to) them are stale.
  void ReplanIfMeshChanged() {
    const std::uint64_t g = mesh.Generation();
    if (g == meshGeneration) return;
    meshGeneration = g;
    for (int id = 0; id < static_cast<int>(agents.size()); ++id) {
      const Agent& a = agents[static_cast<std::size_t>(id)];
      if (a.used && a.hasDestination && !a.arrived && !a.stopped) {
        const dtPolyRef ref = a.destinationRef;
        if (mesh.Internal().query->isValidPolyRef(ref, &mesh.Internal().filter)) {
          Request(id);
        } else {
          Vec3 p;
          NavPolyId fresh = 0;
          if (mesh.NearestPoint(a.destination, kPlacementExtents, &p, &fresh)) {
            agents[static_cast<std::size_t>(id)].destinationRef = fresh;
            Request(id);
          }
        }
      }
    }
  }

  void AfterStep(float dt) {
    for (int id = 0; id < static_cast<int>(agents.size()); ++id) {
      Agent& a = agents[static_cast<std::size_t>(id)];
      if (!a.used) continue;
      dtCrowdAgent* ag = Dt(id);
      if (a.moving && EndInSight(id) && Remaining(id) <= a.params.stoppingDistance + kArriveSlack) {
        a.blocked = ag->partial;
        a.arrived = !a.blocked;
        crowd->resetMoveTarget(id);
        Halt(ag);
        a.moving = false;
      }
      if (a.stopped) Halt(ag);
      const float vx = ag->vel[0], vz = ag->vel[2];
      if (std::sqrt(vx * vx + vz * vz) > kFacingMinSpeed) {
        const float want = std::atan2(vx, vz) * platform::kRad2Deg;
        const float maxTurn = std::max(a.params.angularSpeed, 0.0f) * dt;
        a.yaw += std::clamp(platform::mathf::DeltaAngle(a.yaw, want), -maxTurn, maxTurn);
        a.yaw = std::fmod(a.yaw + 360.0f, 360.0f);
      }
    }
  }
};

NavCrowd::NavCrowd(NavMesh& mesh, NavCrowdSettings settings)
    : impl_(std::make_unique<Impl>(mesh, settings)) {
  impl_->settings.maxAgents = std::max(settings.maxAgents, 1);
  impl_->settings.maxAgentRadius = std::max(settings.maxAgentRadius, 0.05f);
  impl_->crowd.reset(dtAllocCrowd());
  impl_->crowd->init(impl_->settings.maxAgents, impl_->settings.maxAgentRadius,
                     mesh.Internal().mesh.get());
  // Detour's default avoidance samples far more velocities than two chasers on a phone need;
  // two rings at depth two keep them clear of each other and of walls at a fraction of the cost.
  dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
  dtQueryFilter* f = impl_->crowd->getEditableFilter(0);
  f->setIncludeFlags(kWalkableFlag);
  f->setExcludeFlags(0);
  impl_->agents.resize(static_cast<std::size_t>(impl_->settings.maxAgents));
  impl_->meshGeneration = mesh.Generation();
}

NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::AddAgent(Vec3 position, const NavAgentParams& params, float facingYaw) {
  Vec3 onMesh;
  if (!impl_->mesh.NearestPoint(position, kPlacementExtents, &onMesh)) return -1;
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  dtCrowdAgentParams dp = impl_->ToDetour(params);
  const int id = impl_->crowd->addAgent(pos, &dp);
  if (id < 0) return -1;
  Impl::Agent& a = impl_->agents[static_cast<std::size_t>(id)];
  a = Impl::Agent{};
  a.used = true;
  a.params = params;
  a.yaw = facingYaw;
  a.appliedMaxSpeed = dp.maxSpeed;
  return id;
}

void NavCrowd::RemoveAgent(NavAgentId id) {
  if (!Valid(id)) return;
  impl_->crowd->removeAgent(id);
  impl_->agents[static_cast<std::size_t>(id)] = Impl::Agent{};
}

bool NavCrowd::Valid(NavAgentId id) const {
  return id >= 0 && id < static_cast<int>(impl_->agents.size()) &&
         impl_->agents[static_cast<std::size_t>(id)].used;
}

int NavCrowd::AgentCount() const {
  return static_cast<int>(std::count_if(impl_->agents.begin(), impl_->agents.end(),
                                        [](const Impl::Agent& a) { return a.used; }));
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  if (!Valid(id)) return;
  Impl::Agent& a = impl_->agents[static_cast<std::size_t>(id)];
  a.params = params;
  dtCrowdAgentParams dp = impl_->ToDetour(params);
  impl_->crowd->updateAgentParameters(id, &dp);
  a.appliedMaxSpeed = dp.maxSpeed;
  a.appliedAvoid = true;
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
  static const NavAgentParams kNone{};
  return Valid(id) ? impl_->agents[static_cast<std::size_t>(id)].params : kNone;
}

bool NavCrowd::SetDestination(NavAgentId id, Vec3 destination) {
  if (!Valid(id)) return false;
  Vec3 onMesh;
  NavPolyId ref = 0;
  if (!impl_->mesh.NearestPoint(destination, kPlacementExtents, &onMesh, &ref)) return false;
  Impl::Agent& a = impl_->agents[static_cast<std::size_t>(id)];
  // Waiting at a closed door for nearly the same goal: planning again would find the same
  // dead end; a change of the mesh wakes the agent instead.
  const bool stillBlocked = a.blocked && platform::Distance(onMesh, a.destination) < kRetargetSlide;
  a.destination = onMesh;
  a.destinationRef = ref;
  a.hasDestination = true;
  a.arrived = false;
  if (stillBlocked) return true;
  a.blocked = false;
  if (!a.stopped) impl_->Retarget(id);
  return true;
}

bool NavCrowd::HasDestination(NavAgentId id) const {
  return Valid(id) && impl_->agents[static_cast<std::size_t>(id)].hasDestination;
}

Vec3 NavCrowd::Destination(NavAgentId id) const {
  return Valid(id) ? impl_->agents[static_cast<std::size_t>(id)].destination : Vec3{};
}

void NavCrowd::ResetPath(NavAgentId id) {
  if (!Valid(id)) return;
  Impl::Agent& a = impl_->agents[static_cast<std::size_t>(id)];
  impl_->crowd->resetMoveTarget(id);
  Impl::Halt(impl_->Dt(id));
  a.hasDestination = false;
  a.moving = false;
  a.arrived = false;
  a.blocked = false;
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
  if (!Valid(id)) return;
  Impl::Agent& a = impl_->agents[static_cast<std::size_t>(id)];
  if (a.stopped == stopped) return;
  a.stopped = stopped;
  if (stopped) {
    impl_->crowd->resetMoveTarget(id);
    Impl::Halt(impl_->Dt(id));
    a.moving = false;
  } else if (a.hasDestination && !a.arrived) {
    impl_->Request(id);
  }
}

bool NavCrowd::IsStopped(NavAgentId id) const {
  return Valid(id) && impl_->agents[static_cast<std::size_t>(id)].stopped;
}

bool NavCrowd::Warp(NavAgentId id, Vec3 position) {
  if (!Valid(id)) return false;
  Vec3 onMesh;
  NavPolyId ref = 0;
  if (!impl_->mesh.NearestPoint(position, kPlacementExtents, &onMesh, &ref)) return false;
  dtCrowdAgent* ag = impl_->Dt(id);
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  ag->corridor.reset(ref, pos);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  dtVcopy(ag->npos, pos);
  dtVset(ag->disp, 0, 0, 0);
  Impl::Halt(ag);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  Impl::Agent& a = impl_->agents[static_cast<std::size_t>(id)];
  impl_->crowd->resetMoveTarget(id);
  a.moving = false;
  if (a.hasDestination && !a.arrived && !a.stopped) impl_->Request(id);
  return true;
}

Vec3 NavCrowd::Position(NavAgentId id) const {
  return Valid(id) ? V(impl_->Dt(id)->npos) : Vec3{};
}

Vec3 NavCrowd::Velocity(NavAgentId id) const {
  return Valid(id) ? V(impl_->Dt(id)->vel) : Vec3{};
}

float NavCrowd::FacingYaw(NavAgentId id) const {
  return Valid(id) ? impl_->agents[static_cast<std::size_t>(id)].yaw : 0.0f;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
  if (!Valid(id)) return 0.0f;
  const Impl::Agent& a = impl_->agents[static_cast<std::size_t>(id)];
  if (!a.moving)
    return a.hasDestination && !a.arrived ? std::numeric_limits<float>::infinity() : 0.0f;
  return impl_->Remaining(id);
}

bool NavCrowd::Arrived(NavAgentId id) const {
  return Valid(id) && impl_->agents[static_cast<std::size_t>(id)].arrived;
}

void NavCrowd::Update(float dt) {
  if (!(dt > 0.0f)) return;  // also refuses NaN
  dt = std::min(dt, kMaxStep * static_cast<float>(kMaxStepsPerUpdate));
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep - 1e-4f)));
  const float step = dt / static_cast<float>(steps);
  impl_->ReplanIfMeshChanged();
  for (int i = 0; i < steps; ++i) {
    impl_->BeforeStep();
    impl_->crowd->update(step, nullptr);
    impl_->AfterStep(step);
  }
}

}  // namespace engine::nav
