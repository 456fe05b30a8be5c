#pragma once
// The Detour objects behind NavMesh. Only the backend's own .cpp files include this header.
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_tile_codec.h"

namespace engine::nav {

// Every polygon the builder emits carries this flag; the query filters include only it.
inline constexpr unsigned short kWalkableFlag = 0x01;
inline constexpr unsigned char kGroundArea = 0;
inline constexpr int kMaxQueryNodes = 4096;

struct WalkableFlagger final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
               unsigned short* polyFlags) override;
};

struct TileCacheDeleter {
  void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

struct NavMesh::Impl {
  NavBuildSettings settings;
  dtTileCacheParams cacheParams{};
  dtNavMeshParams meshParams{};
  // The tile cache keeps raw pointers to these three, so they live here, beside it.
  dtTileCacheAlloc alloc;
  RunLengthTileCodec codec;
  WalkableFlagger flagger;
  // A loaded bake's payload: its tiles are used in place, so it must outlive the two below.
  std::unique_ptr<std::uint64_t[]> bakeStorage;
  std::unique_ptr<dtTileCache, TileCacheDeleter> tileCache;
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;
  std::unordered_set<dtObstacleRef> obstacles;
  bool dirty = false;
  std::uint64_t generation = 0;

  // Makes the tile cache and the (still empty) navigation mesh from the two parameter blocks.
  bool Init();
};

}  // namespace engine::nav
