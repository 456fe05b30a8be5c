#include "engine/nav/nav_scene_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_path_query.h"
#include "engine/nav/nav_scene_geometry.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace engine::nav {
namespace {

using platform::NavMeshAgent;
using platform::NavMeshObstacle;
using platform::Vec3;

// Game code moving an agent's transform further than this from where navigation put it is a
// teleport, not drift.
constexpr float kTeleportDistance = 0.01f;

// Equality is exact, so even a tiny move of the object counts as a change and cuts the obstacle
// anew.
struct ObstacleShape {
  Vec3 centre, half;
  float yaw = 0;
  bool operator==(const ObstacleShape&) const = default;
};

// The absolute value keeps mirrored objects valid: a size of 2 under a scale of -3 gives a half
// extent of 3. Only the turn about y is taken, because the mesh's boxes cannot tilt.
ObstacleShape ShapeOf(const NavMeshObstacle& o) {
  const platform::Transform& t = *o.transform();
  const Vec3 s = t.lossyScale();
  ObstacleShape shape;
  shape.centre = t.TransformPoint(o.center);
  shape.half = {std::fabs(o.size.x * s.x) * 0.5f, std::fabs(o.size.y * s.y) * 0.5f,
                std::fabs(o.size.z * s.z) * 0.5f};
  shape.yaw = t.eulerAngles().y;
  return shape;
}

NavAgentParams ParamsOf(const NavMeshAgent& a) {
  NavAgentParams p;
  p.radius = a.radius;
  p.height = a.height;
  p.speed = a.speed;
  p.acceleration = a.acceleration;
  p.angularSpeed = a.angularSpeed;
  p.stoppingDistance = a.stoppingDistance;
  return p;
}

bool SameParams(const NavAgentParams& a, const NavAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.speed == b.speed &&
         a.acceleration == b.acceleration && a.angularSpeed == b.angularSpeed &&
         a.stoppingDistance == b.stoppingDistance;
}

// Returns the end iterator when the key is missing.
template <class List, class T>
auto Find(List& list, T* key) {
  return std::find_if(list.begin(), list.end(), [key](const auto& e) { return e.first == key; });
}

class SceneNavWorld final : public platform::NavWorld {
 public:
  SceneNavWorld(platform::Scene& scene, NavWorldOptions options)
      : scene_(scene), options_(std::move(options)) {}

  // Registering again keeps the existing state. The agent joins the crowd later, in SyncAgents(),
  // since there may be no crowd yet.
  void Register(NavMeshAgent* agent) override {
    if (Find(agents_, agent) == agents_.end()) agents_.emplace_back(agent, AgentState{});
  }
  void Register(NavMeshObstacle* obstacle) override {
    if (Find(obstacles_, obstacle) == obstacles_.end())
      obstacles_.emplace_back(obstacle, ObstacleState{});
  }

  // Must run while the component still exists: the lists hold raw pointers that every sync
  // follows.
  void Forget(platform::Component* c) override {
    if (auto* agent = dynamic_cast<NavMeshAgent*>(c)) {
      if (auto it = Find(agents_, agent); it != agents_.end()) {
        if (crowd_ && it->second.id >= 0) crowd_->RemoveAgent(it->second.id);
        agents_.erase(it);
      }
    } else if (auto* obstacle = dynamic_cast<NavMeshObstacle*>(c)) {
      if (auto it = Find(obstacles_, obstacle); it != obstacles_.end()) {
        // This only queues the change; the hole closes at the next Flush().
        if (mesh_ && it->second.id) mesh_->RemoveObstacle(it->second.id);
        obstacles_.erase(it);
      }
    }
  }

  void Update(float dt) override {
    if (!EnsureMesh()) return;
    SyncObstacles();
    mesh_->Flush();
    SyncAgents();
    crowd_->Update(dt);
    WriteBack();
  }

  bool PathExists(Vec3 from, Vec3 to) override {
    if (!EnsureMesh()) return false;
    // Obstacles may have moved since the last Update(), so they are brought up to date before the
    // answer. Agents are left alone.
    SyncObstacles();
    mesh_->Flush();
    return engine::nav::PathExists(*mesh_, from, to);
  }

 private:
  struct AgentState {
    NavAgentId id = -1;
    NavAgentParams params;
    bool stopped = false;
    unsigned long long destinationVersion = 0;
    Vec3 placed;  // where navigation last put the object
    // The object's Euler angles, and the rotation they were read from.
    bool anglesKnown = false;
    platform::Quat anglesOf;
    Vec3 angles;
  };
  struct ObstacleState {
    NavObstacleId id = 0;
    ObstacleShape shape;
    // What the shape was worked out from: while these stay, so does the shape.
    platform::Mat4 from;
    Vec3 center, size;
  };

  // Built once, the first time the scene runs; a scene without markers never gets a mesh.
  bool EnsureMesh() {
    if (mesh_) return true;
    if (tried_ || !scene_.live()) return false;
    // Set before the work, so a scene without markers or with nothing walkable is not collected
    // again on every frame. A scene that is not yet live returns earlier and keeps its one
    // attempt.
    tried_ = true;
    SceneNavInput in = CollectSceneNavInput(scene_);
    if (in.markers == 0) return false;
    NavBakeOptions bake{options_.bakes, options_.useBakes, options_.useBakes};
    NavBuildResult r = BuildNavMesh(in.geometry, in.settings, bake);
    char line[160];
    if (!r.mesh) {
      std::snprintf(line, sizeof line, "Navigation: nothing walkable in %d colliders",
                    in.colliders);
      scene_.engine().log().Write(line);
      return false;
    }
    std::snprintf(line, sizeof line, "Navigation: mesh %s in %.1f ms (%d tiles)",
                  r.source == NavMeshSource::LoadedBake ? "loaded from its bake" : "built",
                  r.milliseconds, r.mesh->TileCount());
    scene_.engine().log().Write(line);
    // A damaged bake or one that could not be kept costs the next load a rebuild: worth a line.
    if (!r.note.empty()) scene_.engine().log().Write("Navigation: " + r.note);
    mesh_ = std::move(r.mesh);
    NavCrowdSettings cs;
    cs.maxAgentRadius = std::max(1.0f, in.settings.agentRadius);
    crowd_ = std::make_unique<NavCrowd>(*mesh_, cs);
    return true;
  }

  void SyncObstacles() {
    for (auto& [o, st] : obstacles_) {
      const bool wanted = o->isActiveAndEnabled();
      if (!wanted) {
        if (st.id) mesh_->RemoveObstacle(st.id);
        st.id = 0;
        continue;
      }
      const platform::Mat4& m = o->transform()->WorldMatrix();
      if (st.id && m == st.from && o->center == st.center && o->size == st.size) continue;
      st.from = m;
      st.center = o->center;
      st.size = o->size;
      const ObstacleShape shape = ShapeOf(*o);
      if (st.id && shape == st.shape) continue;
      if (st.id) mesh_->RemoveObstacle(st.id);
      st.id = mesh_->AddBoxObstacle(shape.centre, shape.half, shape.yaw);
      st.shape = shape;
    }
  }

  void SyncAgents() {
    for (auto& [a, st] : agents_) {
      if (!a->isActiveAndEnabled()) {
        if (st.id >= 0) crowd_->RemoveAgent(st.id);
        st.id = -1;
        platform::NavBackend::WriteBack(*a, {}, 0.0f);
        continue;
      }
      // Navigation works with the point on the ground: an object at height 1.5 with a baseOffset
      // of 1 has its feet at 0.5. WriteBack() adds the offset again.
      const Vec3 feet = a->transform()->position() - Vec3{0, a->baseOffset, 0};
      if (st.id < 0) {
        st.params = ParamsOf(*a);
        st.id = crowd_->AddAgent(feet, st.params, a->transform()->eulerAngles().y);
        // A refused agent keeps a negative id and is tried again on the next update.
        if (st.id < 0) continue;
        // These match a fresh crowd agent, so the checks below send it the component's stop flag
        // and destination in this same pass.
        st.stopped = false;
        st.destinationVersion = 0;
        st.placed = feet;
      } else if (platform::Distance(feet, st.placed) > kTeleportDistance) {
        crowd_->Warp(st.id, feet);
      }
      if (NavAgentParams p = ParamsOf(*a); !SameParams(p, st.params)) {
        crowd_->SetParams(st.id, p);
        st.params = p;
      }
      if (a->isStopped != st.stopped) {
        crowd_->SetStopped(st.id, a->isStopped);
        st.stopped = a->isStopped;
      }
      // The version is compared, not the position, so setting the same destination again still
      // counts as a new order.
      if (a->hasDestination() &&
          platform::NavBackend::DestinationVersion(*a) != st.destinationVersion) {
        crowd_->SetDestination(st.id, a->destination());
        st.destinationVersion = platform::NavBackend::DestinationVersion(*a);
      }
    }
  }

  void WriteBack() {
    for (auto& [a, st] : agents_) {
      if (st.id < 0) continue;
      const Vec3 p = crowd_->Position(st.id);
      platform::Transform* t = a->transform();
      // An agent standing still is not moved again: nothing that mirrors it has to look.
      const Vec3 at = p + Vec3{0, a->baseOffset, 0};
      if (!(t->position() == at)) t->SetPosition(at);
      if (a->updateRotation) {
        // Only the turn about y is navigation's; keep any tilt the object had.
        // The angles of an unchanged turn are the last ones: worked out only when it turned.
        const platform::Quat turn = t->rotation();
        if (!st.anglesKnown || !platform::mathf::SameBits(turn, st.anglesOf)) {
          st.angles = turn.EulerAngles();
          st.anglesOf = turn;
          st.anglesKnown = true;
        }
        Vec3 e = st.angles;
        const float yaw = crowd_->FacingYaw(st.id);
        if (std::fabs(platform::mathf::DeltaAngle(e.y, yaw)) > 1e-3f)
          t->SetEulerAngles({e.x, yaw, e.z});
      }
      st.placed = p;
      const float left = crowd_->RemainingDistance(st.id);
      platform::NavBackend::WriteBack(*a, crowd_->Velocity(st.id),
                                      std::isfinite(left) ? left : 1e9f);
    }
  }

  platform::Scene& scene_;
  NavWorldOptions options_;
  bool tried_ = false;
  // Declared before crowd_, so the crowd is destroyed first, while the mesh it was made from still
  // exists.
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  // Few of each per scene. Kept in registration order so that the crowd sees its agents in the
  // same order on every run, and a replay of the same input walks the same way.
  std::vector<std::pair<NavMeshAgent*, AgentState>> agents_;
  std::vector<std::pair<NavMeshObstacle*, ObstacleState>> obstacles_;
};

}  // namespace

// The world keeps a reference to the scene, which must therefore outlive it.
std::unique_ptr<platform::NavWorld> MakeNavWorld(platform::Scene& scene, NavWorldOptions options) {
  return std::make_unique<SceneNavWorld>(scene, std::move(options));
}

}  // namespace engine::nav
