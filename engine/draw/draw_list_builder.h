#pragma once
// The engine-side step between the scenes and the renderers: once a frame it walks the loaded
// scenes (through their per-type component lists) and fills the flat lists of draw_list.h:
// opaque meshes with their world matrix, surface and chosen lights, blended ones back to front,
// text in the world, and the UI in canvas order with its final colours. Every renderer (the GL
// backend, the null one) draws from what it makes and knows nothing of components.
//
// Culls meshes by the camera's frustum (their bounds are worked out once per mesh revision) and
// those wholly behind an occluder (platform::Occluder: a fence, a shut door), part by part for
// the large ones; chooses for each mesh the eight point lights nearest it that reach it; the
// brightest directional light is the moon.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/mesh_clusters.h"
#include "platform/engine.h"

namespace platform {
class Component;
class SceneManager;
class Transform;
struct Screen;
}  // namespace platform

namespace engine::draw {

inline constexpr int kMaxPointLights = 8;

// What an occluder leaves in shadow from the eye this frame: planes facing inwards.
struct OccluderShadow {
  float planes[5][4];
  bool Hides(Vec3 center, Vec3 extent) const { return Inside(center, extent, -1.0f); }
  // Whether any of the box can be in it (false: the box lies wholly outside one of its planes).
  bool Touches(Vec3 center, Vec3 extent) const { return Inside(center, extent, 1.0f); }

 private:
  bool Inside(Vec3 center, Vec3 extent, float reach) const;
};

// The one place an object's world matrix comes from (the transform's pose, parents first).
Mat4 WorldMatrix(const platform::Transform& transform);

class DrawListBuilder {
 public:
  DrawListBuilder();
  // Refills `lists` (its vectors keep their room from frame to frame).
  void Build(const platform::SceneManager& scenes, const platform::Screen& screen,
             FrameLists* lists);

 private:
  struct MeshInfo {
    std::weak_ptr<const platform::Mesh> source;
    unsigned revision = 0;
    unsigned generation = 0;  // new each time the entry is worked out again
    std::uint64_t id = 0;     // for the sort key: the same from frame to frame
    size_t vertexCount = 0, indexCount = 0;
    Vec3 lo, hi;
    bool drawable = false;
    std::vector<MeshCluster> clusters;
  };
  // What an object's draw came to, kept from frame to frame while its world matrix and its mesh
  // stay as they were: its bounds and its parts' in the world, and the lights chosen for it
  // (while the frame's lights are the last frame's too). Most of the level stands still.
  struct ObjectInfo {
    Mat4 world;
    const MeshInfo* mesh = nullptr;
    unsigned meshGeneration = 0;
    Vec3 center, extent;
    std::vector<Vec3> parts;  // each cluster's centre and extent, in turn
    bool lightsKnown = false;
    std::vector<int> lights;
    int seen = 0;
  };
  struct TextureInfo {
    std::weak_ptr<const platform::Texture> source;
    int width = 0, height = 0;
    bool usable = false, translucent = false;
  };
  const MeshInfo& Info(const std::shared_ptr<const platform::Mesh>& mesh);
  const TextureInfo& Info(const std::shared_ptr<const platform::Texture>& texture);
  void BuildWorld(const platform::SceneManager& scenes, FrameLists& lists);
  void BuildUi(const platform::SceneManager& scenes, const platform::Screen& screen,
               FrameLists& lists);
  void Sweep();

  std::unordered_map<const platform::Mesh*, MeshInfo> meshes_;
  std::unordered_map<const platform::Texture*, TextureInfo> textures_;
  std::unordered_map<const platform::Component*, ObjectInfo> objects_;
  std::vector<PointLight> lastLights_;
  unsigned generations_ = 0;
  std::uint64_t meshIds_ = 0;
  std::vector<const void*> materialIds_, textureIds_;  // this frame's, in the order first met
  struct LightInReach {
    float gap, fromCenter;  // from the object's bounds, and from their middle for a tie
    int light;
    bool operator<(const LightInReach& o) const {
      return gap != o.gap                 ? gap < o.gap
             : fromCenter != o.fromCenter ? fromCenter < o.fromCenter
                                          : light < o.light;
    }
  };
  std::vector<LightInReach> nearest_;
  std::vector<OccluderShadow> shadows_;
  std::vector<const OccluderShadow*> touching_;  // the shadows over the parts of one large mesh
  platform::Material defaultMaterial_;
  int frame_ = 0;
};

// A renderer fed by the builder: Render makes the frame's lists, then Draw consumes them.
class ListRenderer : public platform::Renderer {
 public:
  void Render(const platform::SceneManager& scenes, const platform::Screen& screen) final;
  // The lists of the last frame rendered.
  const FrameLists& lastLists() const { return lists_; }
  virtual void Draw(const FrameLists& lists) = 0;

 private:
  DrawListBuilder builder_;
  FrameLists lists_;
};

}  // namespace engine::draw
