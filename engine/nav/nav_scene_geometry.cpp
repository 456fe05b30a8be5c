#include "engine/nav/nav_scene_geometry.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/game_object.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace engine::nav {
namespace {

using platform::GameObject;
using platform::Vec3;

void AddWorldVertex(NavGeometry* g, Vec3 p) {
  g->vertices.push_back(p.x);
  g->vertices.push_back(p.y);
  g->vertices.push_back(p.z);
}

// Recast finds floors by the winding: a face is walkable when cross(b - a, c - a) points up.
// Meshes made for drawing may be wound the other way round, and a mirroring scale turns any
// shape inside out, so each collider's triangles are checked as a whole and all turned when
// they face inwards (closed shapes, by their signed volume) or mostly down (open ones, like a
// floor plane). Turning single faces instead would make the underside of every box walkable.
void AddOriented(NavGeometry* g, const std::vector<int>& tris) {
  auto at = [g](int i) {
    const float* v = &g->vertices[static_cast<std::size_t>(i) * 3];
    return Vec3{v[0], v[1], v[2]};
  };
  double volume = 0, up = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec3 a = at(tris[i]), b = at(tris[i + 1]), c = at(tris[i + 2]);
    const Vec3 n = platform::Cross(b - a, c - a);
    volume += platform::Dot(a, platform::Cross(b, c));
    up += n.y;
  }
  // Winding that puts the normal up in Recast's sense gives a positive volume for outward faces.
  double scale = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec3 a = at(tris[i]), b = at(tris[i + 1]), c = at(tris[i + 2]);
    scale += static_cast<double>(platform::Cross(b - a, c - a).Magnitude());
  }
  const bool closed = std::fabs(volume) > 1e-4 * (scale + 1e-9);
  const bool inward = closed ? volume < 0 : up < 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    g->indices.push_back(tris[i]);
    g->indices.push_back(inward ? tris[i + 2] : tris[i + 1]);
    g->indices.push_back(inward ? tris[i + 1] : tris[i + 2]);
  }
}

void AddBoxCollider(NavGeometry* g, const platform::BoxCollider& box) {
  const platform::Transform& t = *box.transform();
  const int base = g->VertexCount();
  const Vec3 half = box.size() * 0.5f;
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    AddWorldVertex(g, t.TransformPoint(box.center() + local));
  }
  const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  std::vector<int> tris;
  for (const auto& f : faces)
    for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) tris.push_back(base + k);
  AddOriented(g, tris);
}

void AddMeshCollider(NavGeometry* g, const platform::MeshCollider& mc) {
  auto mesh = mc.mesh();
  if (!mesh) return;
  const platform::Transform& t = *mc.transform();
  const int base = g->VertexCount();
  for (Vec3 v : mesh->vertices) AddWorldVertex(g, t.TransformPoint(v));
  const auto n = static_cast<unsigned>(mesh->vertices.size());
  std::vector<int> tris;
  for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    const unsigned a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    for (unsigned k : {a, b, c}) tris.push_back(base + static_cast<int>(k));
  }
  AddOriented(g, tris);
}

bool MovesOrComesAndGoes(const GameObject& o) {
  return o.GetComponentInParent<platform::Rigidbody>() ||
         o.GetComponent<platform::NavMeshObstacle>() || o.GetComponent<platform::NavMeshAgent>();
}

void Collect(const GameObject& o, SceneNavInput* in, std::unordered_set<const GameObject*>* seen) {
  if (!o.activeInHierarchy() || !seen->insert(&o).second) return;
  if (!MovesOrComesAndGoes(o)) {
    for (const auto& c : o.components()) {
      auto* col = dynamic_cast<const platform::Collider*>(c.get());
      if (!col || !col->enabled() || col->isTrigger()) continue;
      if (auto* box = dynamic_cast<const platform::BoxCollider*>(col)) {
        AddBoxCollider(&in->geometry, *box);
        ++in->colliders;
      } else if (auto* mesh = dynamic_cast<const platform::MeshCollider*>(col)) {
        AddMeshCollider(&in->geometry, *mesh);
        ++in->colliders;
      }
    }
  }
  for (platform::Transform* child : o.transform()->children())
    Collect(*child->gameObject(), in, seen);
}

}  // namespace

SceneNavInput CollectSceneNavInput(const platform::Scene& scene) {
  SceneNavInput in;
  std::unordered_set<const GameObject*> seen;
  scene.ForEachComponent<platform::NavMeshStatic>([&](const platform::NavMeshStatic& marker) {
    if (!marker.isActiveAndEnabled()) return;
    if (in.markers++ == 0) {
      in.settings.agentRadius = marker.agentRadius;
      in.settings.agentHeight = marker.agentHeight;
      in.settings.agentMaxClimb = marker.agentMaxClimb;
      in.settings.agentMaxSlope = marker.agentMaxSlope;
    }
    Collect(*marker.gameObject(), &in, &seen);
  });
  return in;
}

}  // namespace engine::nav
