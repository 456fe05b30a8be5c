#pragma once
// What the renderer keeps on the GPU: one vertex and index buffer per shared Mesh and one
// texture per shared Texture, uploaded on first use and again only when the data changed. The
// entries are keyed by the object's address and hold a weak reference, so a new mesh born at a
// freed one's address is never mistaken for it, and entries whose object is gone are freed.
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/gl.h"
#include "platform/render.h"

namespace engine::render {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  glm::vec3 boundsMin{0}, boundsMax{0};  // in the mesh's own space
  bool drawable = false;                 // false: empty, or indices past the vertices
};

class MeshCache {
 public:
  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();
  const GpuMesh& Get(const std::shared_ptr<const platform::Mesh>& mesh);
  // Frees the buffers of meshes nobody holds any more.
  void Sweep();
  // The context is gone and its buffers with it: every entry is dropped without a GL call, and
  // each mesh is uploaded again from its data the next time it is drawn.
  void Forget() { entries_.clear(); }
  int uploads() const { return uploads_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const platform::Mesh> source;
    unsigned revision = 0;
    size_t vertexCount = 0, indexCount = 0;
    GpuMesh gpu;
  };
  void Upload(const platform::Mesh& mesh, Entry& entry);
  static void Free(GpuMesh& gpu);
  std::unordered_map<const platform::Mesh*, Entry> entries_;
  int uploads_ = 0;
};

struct GpuTexture {
  GLuint id = 0;
  bool translucent = false;  // some texel is not opaque: drawn blended
};

class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();
  // A texture of no pixels (or a size that does not match its data) gets id 0. `grey`: a
  // surface pattern, kept as one channel that reads as grey, read texel by texel.
  const GpuTexture& Get(const std::shared_ptr<const platform::Texture>& texture, bool grey = false);
  void Sweep();
  void Forget() { entries_.clear(); }

 private:
  struct Entry {
    std::weak_ptr<const platform::Texture> source;
    int width = 0, height = 0;
    bool grey = false;
    GpuTexture gpu;
  };
  std::unordered_map<const platform::Texture*, Entry> entries_;
};

}  // namespace engine::render
