#include "engine/render/gpu_cache.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/draw/mesh_clusters.h"

namespace engine::render {

namespace {

// Compares control blocks rather than addresses: a new object allocated where a dead one stood has
// the same key in the map but a different owner. The expired test also turns down a fresh entry,
// whose weak pointer is empty.
template <class T>
bool SameObject(const std::weak_ptr<T>& held, const std::shared_ptr<T>& now) {
  return !held.owner_before(now) && !now.owner_before(held) && !held.expired();
}

// The interleaved vertex of every mesh: position, normal, uv, colour (bytes).
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  unsigned char color[4];
};

// Clamps first, so the cast cannot overflow, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
unsigned char Byte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<unsigned char>(v * 255.0f + 0.5f);
}

// Meshes come wound either way; the normals tell which side is outside. A triangle faces the
// camera when its corners run counter-clockwise on screen, which in this left-handed world is
// when the right-hand cross product of its edges points away from its normal.
bool WoundTheOtherWay(const platform::Mesh& mesh, const std::vector<unsigned>& indices) {
  if (mesh.normals.size() != mesh.vertices.size()) return false;
  double agree = 0, disagree = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const platform::Vec3 a = mesh.vertices[indices[t]];
    const platform::Vec3 b = mesh.vertices[indices[t + 1]];
    const platform::Vec3 c = mesh.vertices[indices[t + 2]];
    const platform::Vec3 n =
        mesh.normals[indices[t]] + mesh.normals[indices[t + 1]] + mesh.normals[indices[t + 2]];
    // The cross product's length is twice the triangle's area, so large triangles weigh more than
    // slivers in the vote. With edges (1,0,0) and (0,1,0) the cross is (0,0,1); three normals of
    // (0,0,-1) sum to (0,0,-3), d is -3, and 3 goes to agree.
    const float d = platform::Dot(platform::Cross(b - a, c - a), n);
    if (d < 0) agree += -d;
    if (d > 0) disagree += d;
  }
  // A tie, as when all triangles are degenerate, leaves the winding alone.
  return disagree > agree;
}

// Where a vertex lies on its face's plane, in the mesh's own units (metres): projected along the
// axis the face looks down, so a pattern lies flat on a box's every side, with its v up the walls.
// The corners of a flat face share its normal and so its projection; a rounded mesh changes
// projection where its normals turn past 45 degrees, which a grain hides.
platform::Vec2 PlanarUv(platform::Vec3 p, platform::Vec3 normal) {
  const float x = std::abs(normal.x), y = std::abs(normal.y), z = std::abs(normal.z);
  if (x >= y && x >= z) return {p.z, p.y};
  if (y >= z) return {p.x, p.z};
  return {p.x, p.y};
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.gpu);
}

// Resets the struct after deleting, so a second call finds no names left to delete.
void MeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  gpu = GpuMesh{};
}

// The mesh must not be null. The counts catch an edit that changed sizes without a new revision;
// an edit that keeps both counts is seen only through the revision.
const GpuMesh& MeshCache::Get(const std::shared_ptr<const platform::Mesh>& mesh) {
  Entry& entry = entries_[mesh.get()];
  const bool current = SameObject(entry.source, mesh) && entry.revision == mesh->revision &&
                       entry.vertexCount == mesh->vertices.size() &&
                       entry.indexCount == mesh->indices.size();
  if (!current) {
    // Recorded before the upload, so a broken mesh is not tried again on every call, only once it
    // changes.
    entry.source = mesh;
    entry.revision = mesh->revision;
    entry.vertexCount = mesh->vertices.size();
    entry.indexCount = mesh->indices.size();
    Upload(*mesh, entry);
  }
  return entry.gpu;
}

void MeshCache::Upload(const platform::Mesh& mesh, Entry& entry) {
  ++uploads_;
  Free(entry.gpu);
  GpuMesh& gpu = entry.gpu;
  const size_t n = mesh.vertices.size();
  // Part by part, as the draw lists ask for them (a draw may take a range of the parts).
  draw::ClusteredMesh clustered = draw::ClusterMesh(mesh);
  if (!clustered.valid) return;  // empty, or an index past the vertices: nothing to draw
  std::vector<unsigned> indices = std::move(clustered.indices);
  if (WoundTheOtherWay(mesh, indices))
    for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);

  // A mesh with no coordinates of its own (every box-built one) gets the faces' own, for the
  // surface patterns.
  const bool ownUvs = mesh.uvs.size() == n;
  std::vector<Vertex> vertices(n);
  glm::vec3 lo(mesh.vertices[0].x, mesh.vertices[0].y, mesh.vertices[0].z), hi = lo;
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = vertices[i];
    const platform::Vec3 p = mesh.vertices[i];
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    lo = glm::min(lo, glm::vec3(p.x, p.y, p.z));
    hi = glm::max(hi, glm::vec3(p.x, p.y, p.z));
    const platform::Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : platform::Vec3::Up();
    v.normal[0] = nn.x;
    v.normal[1] = nn.y;
    v.normal[2] = nn.z;
    const platform::Vec2 uv = ownUvs ? mesh.uvs[i] : PlanarUv(p, nn);
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    const platform::Color c = i < mesh.colors.size() ? mesh.colors[i] : platform::Color{};
    v.color[0] = Byte(c.r);
    v.color[1] = Byte(c.g);
    v.color[2] = Byte(c.b);
    v.color[3] = Byte(c.a);
  }
  gpu.boundsMin = lo;
  gpu.boundsMax = hi;

  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glGenBuffers(1, &gpu.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  if (n <= 65536) {
    std::vector<unsigned short> shorts(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shorts.size() * sizeof(unsigned short)),
                 shorts.data(), GL_STATIC_DRAW);
    gpu.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
    gpu.indexType = GL_UNSIGNED_INT;
  }
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  gpu.drawable = true;
}

void MeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The source can no longer be reached here, but the entry still holds the GL names, so they
    // are deleted before the entry goes.
    if (it->second.source.expired()) {
      Free(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_)
    if (entry.gpu.id) glDeleteTextures(1, &entry.gpu.id);
}

const GpuTexture& TextureCache::Get(const std::shared_ptr<const platform::Texture>& texture,
                                    bool grey) {
  Entry& entry = entries_[texture.get()];
  if (SameObject(entry.source, texture) && entry.width == texture->width &&
      entry.height == texture->height && entry.grey == grey)
    return entry.gpu;
  entry.source = texture;
  entry.grey = grey;
  entry.width = texture->width;
  entry.height = texture->height;
  if (entry.gpu.id) glDeleteTextures(1, &entry.gpu.id);
  entry.gpu = GpuTexture{};
  const size_t expected = size_t(texture->width) * size_t(texture->height) * 4;
  if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != expected)
    return entry.gpu;
  for (size_t i = 3; i < expected; i += 4)
    if (texture->rgba[i] != 255) {
      entry.gpu.translucent = true;
      break;
    }
  glGenTextures(1, &entry.gpu.id);
  glBindTexture(GL_TEXTURE_2D, entry.gpu.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (grey) {
    // One channel (the texture's green): a software rasteriser reads a quarter of the bytes.
    std::vector<unsigned char> level(size_t(texture->width) * size_t(texture->height));
    for (size_t i = 0; i < level.size(); ++i) level[i] = texture->rgba[i * 4 + 1];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, texture->width, texture->height, 0, GL_LUMINANCE,
                 GL_UNSIGNED_BYTE, level.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->rgba.data());
  }
  glGenerateMipmap(GL_TEXTURE_2D);
  // A pattern reads one texel of the mip level nearest its size: filtering between texels, or
  // between levels, costs a software rasteriser most of a texel read again on every patterned
  // pixel (a fifth of a carnival frame each), and the patterns' texels are small enough (4 mm)
  // that a grain hides the difference.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  grey ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, grey ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return entry.gpu;
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.gpu.id) glDeleteTextures(1, &it->second.gpu.id);
      // erase returns the next entry, so the loop advances by itself only when nothing was
      // removed.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render
