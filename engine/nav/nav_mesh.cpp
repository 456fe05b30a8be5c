#include "engine/nav/nav_mesh.h"

#include <cmath>

#include "engine/nav/nav_mesh_impl.h"

namespace engine::nav {
namespace {
constexpr int kMaxFlushRounds = 1 << 16;  // far above any real level's tile count
}

void WalkableFlagger::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                              unsigned short* polyFlags) {
  // A voxel column reports its floor at the top of the solid voxel it lies in, and a floor that
  // lies on a voxel boundary fills the voxel above it: the surface comes out one voxel high.
  // Only the navigation tile is lowered; the cached layers that obstacles cut stay as they are.
  params->bmin[1] -= params->ch;
  params->bmax[1] -= params->ch;
  for (int i = 0; i < params->polyCount; ++i) {
    if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = kGroundArea;
    polyFlags[i] = kWalkableFlag;
  }
}

bool NavMesh::Impl::Init() {
  tileCache.reset(dtAllocTileCache());
  mesh.reset(dtAllocNavMesh());
  query.reset(dtAllocNavMeshQuery());
  if (!tileCache || !mesh || !query) return false;
  if (dtStatusFailed(tileCache->init(&cacheParams, &alloc, &codec, &flagger))) return false;
  if (dtStatusFailed(mesh->init(&meshParams))) return false;
  if (dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) return false;
  filter.setIncludeFlags(kWalkableFlag);
  filter.setExcludeFlags(0);
  return true;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

const NavBuildSettings& NavMesh::Settings() const {
  return impl_->settings;
}

NavObstacleId NavMesh::AddBoxObstacle(platform::Vec3 c, platform::Vec3 e, float yawDegrees) {
  const float centre[3] = {c.x, c.y, c.z};
  // The tile cache cuts obstacles into the already eroded layers, so it is the obstacle that
  // must grow by the agent radius; otherwise agents would brush through door frames.
  const float r = impl_->settings.agentRadius;
  const float half[3] = {std::fabs(e.x) + r, std::fabs(e.y), std::fabs(e.z) + r};
  const float yRadians = yawDegrees * platform::kDeg2Rad;
  dtObstacleRef ref = 0;
  dtStatus st = impl_->tileCache->addBoxObstacle(centre, half, yRadians, &ref);
  if (st & DT_BUFFER_TOO_SMALL) {
    // The request queue is short; drain it and ask again rather than drop the obstacle.
    Flush();
    st = impl_->tileCache->addBoxObstacle(centre, half, yRadians, &ref);
  }
  if (dtStatusFailed(st)) return 0;
  impl_->obstacles.insert(ref);
  impl_->dirty = true;
  return ref;
}

void NavMesh::RemoveObstacle(NavObstacleId id) {
  if (!impl_->obstacles.erase(id)) return;
  dtStatus st = impl_->tileCache->removeObstacle(id);
  if (st & DT_BUFFER_TOO_SMALL) {
    Flush();
    impl_->tileCache->removeObstacle(id);
  }
  impl_->dirty = true;
}

int NavMesh::ObstacleCount() const {
  return static_cast<int>(impl_->obstacles.size());
}

void NavMesh::Flush() {
  if (!impl_->dirty) return;
  bool upToDate = false;
  for (int i = 0; i < kMaxFlushRounds && !upToDate; ++i) {
    if (dtStatusFailed(impl_->tileCache->update(0.0f, impl_->mesh.get(), &upToDate))) break;
  }
  impl_->dirty = !upToDate;
  ++impl_->generation;
}

std::uint64_t NavMesh::Generation() const {
  return impl_->generation;
}

bool NavMesh::UpToDate() const {
  return !impl_->dirty;
}

bool NavMesh::NearestPoint(platform::Vec3 p, platform::Vec3 e, platform::Vec3* onMesh,
                           NavPolyId* poly) const {
  const float pos[3] = {p.x, p.y, p.z};
  const float ext[3] = {e.x, e.y, e.z};
  float nearest[3];
  dtPolyRef ref = 0;
  if (dtStatusFailed(impl_->query->findNearestPoly(pos, ext, &impl_->filter, &ref, nearest)) ||
      ref == 0)
    return false;
  if (onMesh) *onMesh = {nearest[0], nearest[1], nearest[2]};
  if (poly) *poly = ref;
  return true;
}

int NavMesh::TileCount() const {
  const dtNavMesh& m = *impl_->mesh;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (t && t->header && t->dataSize > 0) ++n;
  }
  return n;
}

}  // namespace engine::nav
