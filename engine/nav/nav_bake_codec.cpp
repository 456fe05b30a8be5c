#include "engine/nav/nav_bake_codec.h"

#include <cstring>

#include "engine/nav/nav_mesh_impl.h"

namespace engine::nav {
namespace {

constexpr char kMagic[8] = {'C', 'E', 'N', 'A', 'V', 'B', 'K', '1'};
// 3: navigation tiles lowered onto the real floor; older bakes stand a voxel high.
constexpr std::uint32_t kFormat = 3;

struct BakeHeader {
  char magic[8];
  std::uint32_t format;
  std::uint32_t headerSize;
  std::uint64_t key;
  std::uint64_t payloadSize;
  std::uint64_t payloadHash;
  dtTileCacheParams cacheParams;
  dtNavMeshParams meshParams;
  std::uint32_t cacheTiles;
  std::uint32_t meshTiles;
};

// Four independent lanes of word mixing: it only has to catch damage, and it runs over the
// whole payload on every load, so it must not wait on one long multiply chain.
std::uint64_t PayloadHash(const unsigned char* p, std::size_t n) {
  constexpr std::uint64_t kMul = 0x100000001b3ull;
  std::uint64_t lane[4] = {0x9e3779b97f4a7c15ull ^ n, 0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull,
                           0x2545f4914f6cdd1dull};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    for (int k = 0; k < 4; ++k) {
      std::uint64_t w;
      std::memcpy(&w, p + i + 8 * k, 8);
      lane[k] = (lane[k] ^ w) * kMul;
      lane[k] ^= lane[k] >> 29;
    }
  }
  std::uint64_t h = lane[0];
  for (int k = 1; k < 4; ++k) h = (h ^ lane[k]) * kMul;
  for (; i < n; ++i) h = (h ^ p[i]) * kMul;
  return h ^ (h >> 31);
}

// Each blob is [size:u32][zero:u32][data][zero padding to 8], so every tile starts 8-aligned
// in the payload and can be handed to Detour in place.
constexpr std::size_t kBlobAlign = 8;

void PutBlob(std::vector<unsigned char>* out, const unsigned char* data, int size) {
  const std::uint32_t prefix[2] = {static_cast<std::uint32_t>(size), 0};
  const auto* pp = reinterpret_cast<const unsigned char*>(prefix);
  out->insert(out->end(), pp, pp + sizeof prefix);
  out->insert(out->end(), data, data + size);
  out->resize((out->size() + kBlobAlign - 1) / kBlobAlign * kBlobAlign, 0);
}

// The next blob, in place, or null on a short or malformed payload.
unsigned char* TakeBlob(unsigned char*& p, const unsigned char* end, int* size) {
  std::uint32_t prefix[2];
  if (end - p < static_cast<std::ptrdiff_t>(sizeof prefix)) return nullptr;
  std::memcpy(prefix, p, sizeof prefix);
  p += sizeof prefix;
  const std::size_t padded = (std::size_t{prefix[0]} + kBlobAlign - 1) / kBlobAlign * kBlobAlign;
  if (prefix[0] == 0 || prefix[1] != 0 || static_cast<std::size_t>(end - p) < padded)
    return nullptr;
  unsigned char* data = p;
  p += padded;
  *size = static_cast<int>(prefix[0]);
  return data;
}

}  // namespace

std::vector<unsigned char> EncodeBake(std::uint64_t key, const NavMesh& mesh, std::string* why) {
  const NavMesh::Impl& m = mesh.Internal();
  if (mesh.ObstacleCount() > 0 || !mesh.UpToDate()) {
    *why = "bake not written: the mesh is cut by obstacles";
    return {};
  }
  // The header goes first; it is filled in once the payload is known.
  std::vector<unsigned char> out(sizeof(BakeHeader), 0);
  BakeHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.headerSize = sizeof(BakeHeader);
  h.key = key;
  h.cacheParams = m.cacheParams;
  h.meshParams = m.meshParams;
  for (int i = 0; i < m.tileCache->getTileCount(); ++i) {
    const dtCompressedTile* t = m.tileCache->getTile(i);
    if (!t || !t->header || !t->data) continue;
    PutBlob(&out, t->data, t->dataSize);
    ++h.cacheTiles;
  }
  const dtNavMesh& nm = *m.mesh;
  for (int i = 0; i < nm.getMaxTiles(); ++i) {
    const dtMeshTile* t = nm.getTile(i);
    if (!t || !t->header || !t->data || t->dataSize <= 0) continue;
    PutBlob(&out, t->data, t->dataSize);
    ++h.meshTiles;
  }
  h.payloadSize = out.size() - sizeof(BakeHeader);
  h.payloadHash = PayloadHash(out.data() + sizeof(BakeHeader), h.payloadSize);
  std::memcpy(out.data(), &h, sizeof h);
  return out;
}

std::unique_ptr<NavMesh> DecodeBake(const std::vector<unsigned char>& bytes, std::uint64_t key,
                                    const NavBuildSettings& settings, std::string* why) {
  BakeHeader h{};
  if (bytes.size() < sizeof h) {
    *why = "bake ignored: shorter than its header";
    return nullptr;
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat ||
      h.headerSize != sizeof(BakeHeader) || h.key != key) {
    *why = "bake ignored: made by another build or for other input";
    return nullptr;
  }
  if (h.payloadSize > (std::uint64_t{1} << 31) || h.payloadSize % kBlobAlign != 0) {
    *why = "bake ignored: damaged header";
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(h.payloadSize);
  if (bytes.size() - sizeof h != size) {
    *why = "bake ignored: its length is wrong";
    return nullptr;
  }
  const unsigned char* source = bytes.data() + sizeof h;
  if (PayloadHash(source, size) != h.payloadHash) {
    *why = "bake ignored: its content is damaged";
    return nullptr;
  }
  // Detour reads tiles in place, so they go to storage of our own that is 8-aligned whatever
  // the store handed us. Uninitialised on purpose: every byte is copied in next.
  std::unique_ptr<std::uint64_t[]> storage(new std::uint64_t[size / kBlobAlign]);
  auto* payload = reinterpret_cast<unsigned char*>(storage.get());
  std::memcpy(payload, source, size);

  auto impl = std::make_unique<NavMesh::Impl>();
  impl->settings = settings;
  impl->cacheParams = h.cacheParams;
  impl->meshParams = h.meshParams;
  if (!impl->Init()) {
    *why = "bake ignored: its parameters are refused";
    return nullptr;
  }
  // Tiles stay in the payload (no free-data flags); the mesh writes its links into its own
  // tiles there, which is fine since the payload is ours alone. Tiles rebuilt later by
  // obstacles are allocated and owned by Detour as usual.
  unsigned char* p = payload;
  const unsigned char* end = payload + size;
  for (std::uint32_t i = 0; i < h.cacheTiles; ++i) {
    int n = 0;
    unsigned char* data = TakeBlob(p, end, &n);
    if (!data || dtStatusFailed(impl->tileCache->addTile(data, n, 0, nullptr))) {
      *why = "bake ignored: a cached layer is refused";
      return nullptr;
    }
  }
  for (std::uint32_t i = 0; i < h.meshTiles; ++i) {
    int n = 0;
    unsigned char* data = TakeBlob(p, end, &n);
    if (!data || dtStatusFailed(impl->mesh->addTile(data, n, 0, 0, nullptr))) {
      *why = "bake ignored: a navigation tile is refused";
      return nullptr;
    }
  }
  if (p != end) {
    *why = "bake ignored: trailing data";
    return nullptr;
  }
  impl->bakeStorage = std::move(storage);
  return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace engine::nav
