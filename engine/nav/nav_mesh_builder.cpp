/*
 * Turns a triangle soup into a tiled NavMesh, or fetches the finished mesh from a bake store.
 * TileRasteriser voxelises one tile at a time, erodes it by the agent radius and appends its
 * compressed layers to a list of blobs. BuildNavMeshUncached sizes the tile cache and the mesh
 * from the number of blobs, so every tile is rasterised before Impl::Init() runs; it then hands
 * the blobs to the cache, which builds the polygons. BuildNavMesh tries the store first and builds
 * only when no usable bake comes back. A null mesh is the sign of failure throughout.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/nav/nav_bake_codec.h"
#include "engine/nav/nav_mesh_impl.h"

namespace engine::nav {
namespace {

constexpr int kMaxLayersPerTile = 32;
constexpr float kMaxEdgeLength = 12.0f;  // world units
constexpr float kMaxSimplificationError = 1.3f;

// Smallest power of two that is not below v: 5 gives 8, 8 stays 8, and 0 or 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounds up, so 5 and 8 both give 3; the caller passes a power of two, for which the result is
// exact.
int Log2(int v) {
  int b = 0;
  while ((1 << b) < v) ++b;
  return b;
}

// Recast's memory is released through these, so a failed step never leaks.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetFree {
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// A plain pair with no destructor: copies share one buffer, so whoever holds the list must free
// each entry or hand it over exactly once.
struct TileBlob {
  unsigned char* data = nullptr;  // dtAlloc'd, handed over to the tile cache
  int size = 0;
};

// Keeps a reference to the geometry, which must outlive it, and reuses its scratch vectors from
// tile to tile. The geometry must have passed ValidGeometry, because indices are followed here
// without a check.
class TileRasteriser {
 public:
  TileRasteriser(const NavGeometry& g, const NavBuildSettings& s, const float* bmin,
                 const float* bmax)
      : g_(g) {
    cfg_.cs = s.cellSize;
    cfg_.ch = s.cellHeight;
    cfg_.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so voxel rounding errs towards less
    // walkable space. With 0.3 cells a radius of 0.5 becomes 2 cells; with 0.25 voxels a climb of
    // 0.4 becomes 1.
    cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg_.ch));
    cfg_.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg_.ch));
    cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg_.cs));
    cfg_.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg_.cs);
    cfg_.maxSimplificationError = kMaxSimplificationError;
    cfg_.minRegionArea = 8 * 8;
    cfg_.mergeRegionArea = 20 * 20;
    cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg_.tileSize = s.tileSize;
    // The margin lets erosion and the layer builder see what lies across the tile's edge; without
    // it each edge would be treated like the end of the world. A radius of 2 cells gives a border
    // of 5, so a 48-cell tile is rasterised at 58 by 58.
    cfg_.borderSize = cfg_.walkableRadius + 3;
    cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
    cfg_.height = cfg_.tileSize + cfg_.borderSize * 2;
    rcVcopy(cfg_.bmin, bmin);
    rcVcopy(cfg_.bmax, bmax);

    // Per-triangle bounds in xz, so each tile only rasterises what overlaps it.
    int nt = g.TriangleCount();
    triBounds_.resize(static_cast<std::size_t>(nt) * 4);
    for (int t = 0; t < nt; ++t) {
      float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
      for (int k = 0; k < 3; ++k) {
        const float* v = &g.vertices[static_cast<std::size_t>(g.indices[t * 3 + k]) * 3];
        minX = std::min(minX, v[0]);
        maxX = std::max(maxX, v[0]);
        minZ = std::min(minZ, v[2]);
        maxZ = std::max(maxZ, v[2]);
      }
      float* b = &triBounds_[static_cast<std::size_t>(t) * 4];
      b[0] = minX, b[1] = minZ, b[2] = maxX, b[3] = maxZ;
    }
  }

  // Appends the compressed layers of tile (tx, ty); false when Recast fails outright.
  bool Rasterise(int tx, int ty, dtTileCacheCompressor* codec, std::vector<TileBlob>* out) {
    // Only x and z are narrowed; y keeps the range of the whole input. With 48 cells of 0.25 a
    // tile is 12 units wide and a border of 5 cells is 1.25, so tile 1 covers 10.75 to 25.25 from
    // the origin, which is exactly 58 cells.
    rcConfig tcfg = cfg_;
    const float tw = static_cast<float>(cfg_.tileSize) * cfg_.cs;
    const float border = static_cast<float>(cfg_.borderSize) * cfg_.cs;
    tcfg.bmin[0] = cfg_.bmin[0] + static_cast<float>(tx) * tw - border;
    tcfg.bmin[2] = cfg_.bmin[2] + static_cast<float>(ty) * tw - border;
    tcfg.bmax[0] = cfg_.bmin[0] + static_cast<float>(tx + 1) * tw + border;
    tcfg.bmax[2] = cfg_.bmin[2] + static_cast<float>(ty + 1) * tw + border;

    tris_.clear();
    for (int t = 0; t < g_.TriangleCount(); ++t) {
      const float* b = &triBounds_[static_cast<std::size_t>(t) * 4];
      // The comparisons are strict, so a triangle that just touches the edge is kept. Bounds may
      // overlap where the triangle does not; Recast clips those away.
      if (b[0] > tcfg.bmax[0] || b[2] < tcfg.bmin[0] || b[1] > tcfg.bmax[2] || b[3] < tcfg.bmin[2])
        continue;
      tris_.insert(tris_.end(), &g_.indices[static_cast<std::size_t>(t) * 3],
                   &g_.indices[static_cast<std::size_t>(t) * 3] + 3);
    }
    // A tile with no geometry is a success that adds no blob.
    if (tris_.empty()) return true;
    const int ntris = static_cast<int>(tris_.size() / 3);

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx_, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax,
                                       tcfg.cs, tcfg.ch))
      return false;
    // Marking writes only the triangles that are flat enough, so the array must be cleared first
    // or marks from the previous tile would survive.
    areas_.assign(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx_, tcfg.walkableSlopeAngle, g_.vertices.data(), g_.VertexCount(),
                            tris_.data(), ntris, areas_.data());
    if (!rcRasterizeTriangles(&ctx_, g_.vertices.data(), g_.VertexCount(), tris_.data(),
                              areas_.data(), ntris, *solid, tcfg.walkableClimb))
      return false;
    // This filter makes spans walkable again while the next two take walkability away, so it has
    // to run first; otherwise it could bring back ledges and spaces too low to stand in.
    rcFilterLowHangingWalkableObstacles(&ctx_, tcfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx_, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx_, tcfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx_, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf))
      return false;
    solid.reset();
    // After this step the mesh edge is where an agent's centre may go, not where the floor ends.
    // Obstacles are cut in later and get no erosion of their own.
    if (!rcErodeWalkableArea(&ctx_, tcfg.walkableRadius, *chf)) return false;

    std::unique_ptr<rcHeightfieldLayerSet, LayerSetFree> lset(rcAllocHeightfieldLayerSet());
    if (!lset ||
        !rcBuildHeightfieldLayers(&ctx_, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset))
      return false;

    for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
      const rcHeightfieldLayer& layer = lset->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = ty;
      header.tlayer = i;
      dtVcopy(header.bmin, layer.bmin);
      dtVcopy(header.bmax, layer.bmax);
      // The header stores these as bytes. A layer excludes the border and is tileSize cells wide,
      // so the limit of 240 in ValidSettings keeps the values in range.
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      TileBlob blob;
      // Blobs appended before a failure stay in the list, and the caller frees them.
      if (dtStatusFailed(dtBuildTileCacheLayer(codec, &header, layer.heights, layer.areas,
                                               layer.cons, &blob.data, &blob.size)))
        return false;
      out->push_back(blob);
    }
    return true;
  }

 private:
  const NavGeometry& g_;
  rcConfig cfg_{};
  rcContext ctx_{false};  // no timers, no log: the builder reports through its result
  std::vector<float> triBounds_;
  std::vector<int> tris_;
  std::vector<unsigned char> areas_;
};

// Each comparison is written so that a NaN fails it. The upper tile size keeps layer dimensions
// within the byte fields of the tile header.
bool ValidSettings(const NavBuildSettings& s) {
  return s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius >= 0 && s.agentHeight > 0 &&
         s.agentMaxClimb >= 0 && s.tileSize >= 8 && s.tileSize <= 240 && s.maxObstacles > 0;
}

// Checks every index once so that later steps need not. Indices without any vertices fail too,
// since no index is below a count of 0.
bool ValidGeometry(const NavGeometry& g) {
  if (g.indices.empty() || g.indices.size() % 3 != 0 || g.vertices.size() % 3 != 0) return false;
  int nv = g.VertexCount();
  return std::all_of(g.indices.begin(), g.indices.end(), [nv](int i) { return i >= 0 && i < nv; });
}

}  // namespace

std::unique_ptr<NavMesh> BuildNavMeshUncached(const NavGeometry& g, const NavBuildSettings& s) {
  if (!ValidSettings(s) || !ValidGeometry(g)) return nullptr;
  float bmin[3], bmax[3];
  rcCalcBounds(g.vertices.data(), g.VertexCount(), bmin, bmax);
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
  // Rounds up so that a partly filled last tile is kept: 100 cells in tiles of 48 give 147 / 48 =
  // 3.
  const int tw = (gw + s.tileSize - 1) / s.tileSize;
  const int th = (gh + s.tileSize - 1) / s.tileSize;

  auto impl = std::make_unique<NavMesh::Impl>();
  impl->settings = s;

  std::vector<TileBlob> blobs;
  TileRasteriser raster(g, s, bmin, bmax);
  bool ok = true;
  for (int ty = 0; ty < th && ok; ++ty)
    for (int tx = 0; tx < tw && ok; ++tx) ok = raster.Rasterise(tx, ty, &impl->codec, &blobs);
  // Frees from an index onwards, because blobs before it may already belong to the tile cache.
  auto freeBlobs = [&blobs](std::size_t from) {
    for (std::size_t i = from; i < blobs.size(); ++i) dtFree(blobs[i].data);
  };
  if (!ok || blobs.empty()) {
    freeBlobs(0);
    return nullptr;
  }

  // Obstacles rebuild existing layers and never add one, so the layers built now are all the
  // tiles the mesh will ever hold.
  const int maxTiles = NextPow2(static_cast<int>(blobs.size()));
  // Detour packs salt, tile and polygon into a 32-bit reference and needs at least 10 bits of
  // salt, which leaves 22 to share. For 20 layers maxTiles is 32, so 5 bits go to tiles and 17 to
  // polygons; the cap of 14 leaves at least 8 bits for polygons.
  const int tileBits = std::min(Log2(maxTiles), 14);
  const int polyBits = 22 - tileBits;

  dtTileCacheParams& cp = impl->cacheParams;
  dtVcopy(cp.orig, bmin);
  cp.cs = s.cellSize;
  cp.ch = s.cellHeight;
  cp.width = s.tileSize;
  cp.height = s.tileSize;
  cp.walkableHeight = s.agentHeight;
  cp.walkableRadius = s.agentRadius;
  cp.walkableClimb = s.agentMaxClimb;
  cp.maxSimplificationError = kMaxSimplificationError;
  cp.maxTiles = maxTiles;
  cp.maxObstacles = s.maxObstacles;

  // The mesh must share the cache's origin and tile size or rebuilt tiles would land in the wrong
  // place. The cache counts tile size in cells, the mesh in world units: 48 cells of 0.25 become
  // 12.
  dtNavMeshParams& mp = impl->meshParams;
  dtVcopy(mp.orig, bmin);
  mp.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
  mp.tileHeight = mp.tileWidth;
  mp.maxTiles = 1 << tileBits;
  mp.maxPolys = 1 << polyBits;

  if (!impl->Init()) {
    freeBlobs(0);
    return nullptr;
  }
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    // With this flag a successful add passes the blob to the cache, which frees it along with
    // impl. A failed add takes nothing, so the clean-up starts at i and not at 0.
    if (dtStatusFailed(impl->tileCache->addTile(blobs[i].data, blobs[i].size,
                                                DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      freeBlobs(i);
      return nullptr;
    }
  }
  // One call builds all layers stacked at a grid position; a position without layers adds nothing.
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) impl->tileCache->buildNavMeshTilesAt(tx, ty, impl->mesh.get());
  return std::make_unique<NavMesh>(std::move(impl));
}

// Problems with the bake never fail the call: they are added to the note, and the mesh is built or
// returned regardless.
NavBuildResult BuildNavMesh(const NavGeometry& g, const NavBuildSettings& s,
                            const NavBakeOptions& bake) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  NavBuildResult r;
  r.bakeKey = BakeKey(g, s);
  NavBakeStore keepsNothing;
  NavBakeStore& store = bake.store ? *bake.store : keepsNothing;
  // Skips empty reasons, so callers can pass theirs without checking, and joins several with a
  // semicolon.
  auto note = [&r](const std::string& why) {
    if (!why.empty()) r.note += (r.note.empty() ? "" : "; ") + why;
  };

  if (bake.readBake) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (store.Load(r.bakeKey, &bytes, &why)) {
      r.mesh = DecodeBake(bytes, r.bakeKey, s, &why);
      if (r.mesh) r.source = NavMeshSource::LoadedBake;
    }
    // Placed after both steps, so it reports a failed load as well as bytes that would not decode.
    note(why);
  }
  if (!r.mesh) {
    r.mesh = BuildNavMeshUncached(g, s);
    if (r.mesh) {
      r.source = NavMeshSource::Built;
      if (bake.writeBake) {
        std::string why;
        std::vector<unsigned char> bytes = EncodeBake(r.bakeKey, *r.mesh, &why);
        // Empty bytes mean that encoding failed, and then Save is not called. Either way the built
        // mesh is kept.
        if (bytes.empty() || !store.Save(r.bakeKey, bytes, &why)) note(why);
      }
    } else {
      note("nothing walkable to build");
    }
  }
  r.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return r;
}

}  // namespace engine::nav
