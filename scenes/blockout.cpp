/*
 * Makes plain coloured boxes for scenes: the geometry, a one-colour material, and a game object
 * that joins the two with an optional collider. Meshes and materials are handed out as shared
 * pointers to const, so a later change of look, as in MadeOf, goes through a copy.
 */
#include "scenes/blockout.h"

#include "platform/physics.h"
#include "platform/scene.h"

namespace scenes {

using platform::Vec3;

std::shared_ptr<const platform::Mesh> BoxMesh(Vec3 size, Vec3 offset) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = "Box";
  const Vec3 h = size * 0.5f;
  // Four corners per face so that every face keeps its own flat normal.
  struct Face {
    Vec3 normal, u, v;
  };
  // In every row v x u gives the normal, so all faces wind the same way round; a row that breaks
  // this would face inwards.
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    const unsigned base = static_cast<unsigned>(mesh->vertices.size());
    // For size (0.5, 0.6, 0.28) the +x face has its centre at (0.25, 0, 0) and its first corner at
    // (0.25, -0.3, -0.14), before the offset.
    const Vec3 c = platform::Scale(f.normal, h);
    const Vec3 du = platform::Scale(f.u, h);
    const Vec3 dv = platform::Scale(f.v, h);
    for (Vec3 corner : {c - du - dv, c + du - dv, c + du + dv, c - du + dv}) {
      mesh->vertices.push_back(corner + offset);
      mesh->normals.push_back(f.normal);
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  }
  return mesh;
}

std::shared_ptr<const platform::Material> FlatMaterial(std::string name, platform::Color color) {
  auto m = std::make_shared<platform::Material>();
  m->name = std::move(name);
  m->color = color;
  return m;
}

platform::GameObject* MakeBox(platform::Scene& scene, const std::string& name, Vec3 position,
                              Vec3 size, platform::Color color, bool solid,
                              platform::Transform* parent, Vec3 offset) {
  platform::GameObject* g = scene.CreateGameObject(name, parent);
  // `position` is local under a parent and in world space without one.
  if (parent)
    g->transform()->SetLocalPosition(position);
  else
    g->transform()->SetPosition(position);
  g->AddComponent<platform::MeshFilter>()->mesh = BoxMesh(size, offset);
  g->AddComponent<platform::MeshRenderer>()->material = FlatMaterial(name, color);
  if (solid) {
    // Same size and offset as the mesh, so what is hit matches what is drawn.
    auto* box = g->AddComponent<platform::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(offset);
  }
  return g;
}

void MadeOf(platform::GameObject* object, platform::SurfacePattern pattern) {
  auto* r = object ? object->GetComponent<platform::MeshRenderer>() : nullptr;
  if (!r || !r->material) return;
  // Other renderers may share this material, so the pattern goes on a copy and they keep theirs.
  auto m = std::make_shared<platform::Material>(*r->material);
  m->pattern = pattern;
  r->material = std::move(m);
}

}  // namespace scenes
