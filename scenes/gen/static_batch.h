#pragma once
// Static batching: geometry that nothing in the game moves, hides or re-colours is gathered per
// group and material while the scene is built, and comes out as one drawn object per pair. The
// group is a neighbourhood (an area of the carnival), so each batch stays small enough for the
// renderer to light it from the lamps near it, and the count of draws stays low.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "scenes/gen/mesh_builder.h"

namespace platform {
class GameObject;
class Scene;
class Transform;
}  // namespace platform

namespace scenes::gen {

class StaticBatch {
 public:
  // The builder collecting `group`'s geometry drawn with `material`, in world units. Set its
  // frame to place a part.
  MeshBuilder& At(const std::string& group,
                  const std::shared_ptr<const platform::Material>& material);
  // A mesh placed at `frame` in the world.
  void Add(const std::string& group, const std::shared_ptr<const platform::Material>& material,
           const platform::Mesh& mesh, const Frame& frame = {});
  // A drawn object of the scene, as it stands now; the caller switches its renderer off.
  bool AddObject(const std::string& group, const platform::GameObject& object);

  // One object per group and material under `parent`, named "<group>_<material>", each centred
  // on its geometry, on `layer`. The batch is empty afterwards.
  std::vector<platform::GameObject*> Flush(platform::Scene& scene, platform::Transform* parent,
                                           int layer);

  // The merged meshes, ready to be placed in any number of scenes: the same layout builds the
  // same batches, so a level built again (after a catch) places what the first build merged.
  struct Baked {
    std::string name;
    std::shared_ptr<const platform::Mesh> mesh;
    std::shared_ptr<const platform::Material> material;
    platform::Vec3 position;
  };
  std::vector<Baked> Bake();
  static std::vector<platform::GameObject*> Place(platform::Scene& scene,
                                                  platform::Transform* parent, int layer,
                                                  const std::vector<Baked>& baked);

  size_t batchCount() const { return builders_.size(); }

 private:
  using Key = std::pair<std::string, const platform::Material*>;
  struct Entry {
    std::shared_ptr<const platform::Material> material;
    MeshBuilder builder;
  };
  std::map<Key, Entry> builders_;
};

}  // namespace scenes::gen
