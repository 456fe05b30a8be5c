/*
 * Merges many placed meshes into one mesh per group and material, then makes a scene object for
 * each. At finds or starts the builder for a pair, and Add and AddObject append to it in world
 * units. Bake recentres every non-empty mesh and clears the batch; Place turns the baked list into
 * objects, and Flush does both in one go.
 */
#include "scenes/gen/static_batch.h"

#include <algorithm>
#include <limits>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace scenes::gen {

using platform::Vec3;

MeshBuilder& StaticBatch::At(const std::string& group,
                             const std::shared_ptr<const platform::Material>& material) {
  // Keyed by address, so two materials with the same name stay apart. The entry's shared pointer
  // keeps the material alive, so its address cannot be reused while the key exists.
  Key key{group, material.get()};
  auto it = builders_.find(key);
  if (it == builders_.end()) {
    std::string name = group + "_" + (material ? material->name : std::string("Untextured"));
    it = builders_.emplace(key, Entry{material, MeshBuilder(name)}).first;
  }
  return it->second.builder;
}

void StaticBatch::Add(const std::string& group,
                      const std::shared_ptr<const platform::Material>& material,
                      const platform::Mesh& mesh, const Frame& frame) {
  MeshBuilder& b = At(group, material);
  b.SetFrame(frame);
  b.Append(mesh);
  // The builder is shared by later callers of At, so the frame goes back to the default for them.
  b.SetFrame({});
}

// False means nothing was added, so the object's renderer must then stay on.
bool StaticBatch::AddObject(const std::string& group, const platform::GameObject& object) {
  auto* filter = object.GetComponent<platform::MeshFilter>();
  auto* renderer = object.GetComponent<platform::MeshRenderer>();
  if (!filter || !filter->mesh || !renderer || !renderer->material) return false;
  const platform::Transform* t = object.transform();
  Add(group, renderer->material, *filter->mesh, {t->position(), t->rotation(), t->lossyScale()});
  return true;
}

std::vector<StaticBatch::Baked> StaticBatch::Bake() {
  std::vector<Baked> baked;
  for (auto& [key, entry] : builders_) {
    if (entry.builder.empty()) continue;
    auto mesh = std::make_shared<platform::Mesh>(entry.builder.Release());
    // Centred on its bounds, so that the renderer picks the lamps near it, not near the origin.
    constexpr float kBig = std::numeric_limits<float>::max();
    // The bounds start inside out, so the first vertex sets both ends. With x from 10 to 14 the
    // centre is 12, and the vertices become -2 to 2 about an object at 12.
    Vec3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
    for (const Vec3& v : mesh->vertices) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    for (Vec3& v : mesh->vertices) v -= centre;
    std::string name = mesh->name;
    baked.push_back({std::move(name), std::move(mesh), entry.material, centre});
  }
  // References obtained from At end here.
  builders_.clear();
  return baked;
}

// Objects share the baked meshes and materials and leave the list unchanged, so it can be placed
// again.
std::vector<platform::GameObject*> StaticBatch::Place(platform::Scene& scene,
                                                      platform::Transform* parent, int layer,
                                                      const std::vector<Baked>& baked) {
  std::vector<platform::GameObject*> made;
  for (const Baked& b : baked) {
    platform::GameObject* g = scene.CreateGameObject(b.name, parent);
    g->transform()->SetPosition(b.position);
    g->layer = layer;
    g->AddComponent<platform::MeshFilter>()->mesh = b.mesh;
    g->AddComponent<platform::MeshRenderer>()->material = b.material;
    made.push_back(g);
  }
  return made;
}

std::vector<platform::GameObject*> StaticBatch::Flush(platform::Scene& scene,
                                                      platform::Transform* parent, int layer) {
  return Place(scene, parent, layer, Bake());
}

}  // namespace scenes::gen
