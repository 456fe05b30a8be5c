/*
 * Turns a built NavMesh into a file named after its key and back into a mesh. Writing collects the
 * tiles into one in-memory payload, describes it in a BakeHeader, and puts the finished file in
 * place by rename. Reading runs the checks in order, header, length, then hash, before any tile
 * reaches Detour, and then adds the tiles to a freshly initialised mesh. Both directions must
 * agree on the header layout, the length prefixes and the order of cached layers before navigation
 * tiles.
 */
#include "engine/nav/nav_bake_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/nav/nav_mesh_impl.h"

namespace engine::nav {
namespace {

constexpr char kMagic[8] = {'C', 'E', 'N', 'A', 'V', 'B', 'K', '1'};
constexpr std::uint32_t kFormat = 1;

// Written and read as raw memory, so field order, padding and byte order are part of the format.
// The hash covers the payload only; the header's own fields are checked one by one in ReadBake.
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

// Word-at-a-time mixing: it only has to catch damage, and it runs on every load.
std::uint64_t PayloadHash(const unsigned char* p, std::size_t n) {
  // Mixing the length into the seed makes payloads of different sizes start from different states.
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  // The tail goes in byte by byte: 19 bytes make two words and three single steps.
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// Appends a four-byte length in native order, then the bytes, so a 10-byte tile takes 14. TakeBlob
// reads the same layout.
void PutBlob(std::vector<unsigned char>* out, const unsigned char* data, int size) {
  std::uint32_t n = static_cast<std::uint32_t>(size);
  const auto* np = reinterpret_cast<const unsigned char*>(&n);
  out->insert(out->end(), np, np + sizeof n);
  out->insert(out->end(), data, data + size);
}

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Takes the next length-prefixed blob into a dtAlloc'd copy, or fails on a short payload.
unsigned char* TakeBlob(const unsigned char*& p, const unsigned char* end, int* size) {
  std::uint32_t n = 0;
  if (end - p < static_cast<std::ptrdiff_t>(sizeof n)) return nullptr;
  std::memcpy(&n, p, sizeof n);
  p += sizeof n;
  // The size test compares against what is left after the prefix: a length of 100 with 60 bytes
  // remaining fails. The cap of 2^30 keeps the later cast to int in range.
  if (n == 0 || static_cast<std::size_t>(end - p) < n || n > (1u << 30)) return nullptr;
  // Detour releases tile data with dtFree once it owns it, so the copy has to come from dtAlloc.
  auto* data = static_cast<unsigned char*>(dtAlloc(n, DT_ALLOC_PERM));
  if (!data) return nullptr;
  std::memcpy(data, p, n);
  p += n;
  *size = static_cast<int>(n);
  return data;
}

}  // namespace

std::filesystem::path BakePath(const std::filesystem::path& folder, std::uint64_t key) {
  char name[32];
  // Sixteen zero-padded hex digits, the suffix and the terminator take 25 of the 32 characters;
  // key 0x2a gives 000000000000002a.navbake.
  std::snprintf(name, sizeof name, "%016llx.navbake", static_cast<unsigned long long>(key));
  return folder / name;
}

bool WriteBake(const std::filesystem::path& file, std::uint64_t key, const NavMesh& mesh,
               std::string* why) {
  const NavMesh::Impl& m = mesh.Internal();
  if (mesh.ObstacleCount() > 0 || !mesh.UpToDate()) {
    *why = "bake not written: the mesh is cut by obstacles";
    return false;
  }
  std::vector<unsigned char> payload;
  BakeHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.headerSize = sizeof(BakeHeader);
  h.key = key;
  h.cacheParams = m.cacheParams;
  h.meshParams = m.meshParams;
  for (int i = 0; i < m.tileCache->getTileCount(); ++i) {
    const dtCompressedTile* t = m.tileCache->getTile(i);
    // Unused slots have no header. The count rises only for tiles actually written, because the
    // reader takes exactly that many blobs.
    if (!t || !t->header || !t->data) continue;
    PutBlob(&payload, t->data, t->dataSize);
    ++h.cacheTiles;
  }
  const dtNavMesh& nm = *m.mesh;
  for (int i = 0; i < nm.getMaxTiles(); ++i) {
    const dtMeshTile* t = nm.getTile(i);
    if (!t || !t->header || !t->data || t->dataSize <= 0) continue;
    PutBlob(&payload, t->data, t->dataSize);
    ++h.meshTiles;
  }
  h.payloadSize = payload.size();
  h.payloadHash = PayloadHash(payload.data(), payload.size());

  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
  // Appended to the full name, so the temporary file sits in the same folder as its target and the
  // rename stays within one file system.
  tmp += ".tmp";
  {
    // The enclosing block closes the file before the rename below.
    File f(std::fopen(tmp.c_str(), "wb"));
    if (!f) {
      *why = "bake not written: cannot open " + tmp.string();
      return false;
    }
    bool ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
              std::fwrite(payload.data(), 1, payload.size(), f.get()) == payload.size();
    // fflush stands on the left so it runs even after a failed write; buffered data that cannot
    // reach the disk shows up here, before the old bake is replaced.
    ok = (std::fflush(f.get()) == 0) && ok;
    if (!ok) {
      f.reset();
      std::filesystem::remove(tmp, ec);
      *why = "bake not written: short write to " + tmp.string();
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    *why = "bake not written: cannot rename to " + file.string();
    return false;
  }
  return true;
}

std::unique_ptr<NavMesh> ReadBake(const std::filesystem::path& file, std::uint64_t key,
                                  const NavBuildSettings& settings, std::string* why) {
  File f(std::fopen(file.c_str(), "rb"));
  if (!f) {
    *why = "no bake yet";
    return nullptr;
  }
  BakeHeader h{};
  if (std::fread(&h, sizeof h, 1, f.get()) != 1) {
    *why = "bake ignored: shorter than its header";
    return nullptr;
  }
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat ||
      h.headerSize != sizeof(BakeHeader) || h.key != key) {
    *why = "bake ignored: made by another build or for other input";
    return nullptr;
  }
  // The header is not hashed, so this size is bounded before it drives an allocation.
  if (h.payloadSize > (std::uint64_t{1} << 31)) {
    *why = "bake ignored: damaged header";
    return nullptr;
  }
  std::vector<unsigned char> payload(static_cast<std::size_t>(h.payloadSize));
  // Reading one byte further must hit the end of the file, so a file that is too long fails like
  // one that is too short.
  if (std::fread(payload.data(), 1, payload.size(), f.get()) != payload.size() ||
      std::fgetc(f.get()) != EOF) {
    *why = "bake ignored: its length is wrong";
    return nullptr;
  }
  f.reset();
  if (PayloadHash(payload.data(), payload.size()) != h.payloadHash) {
    *why = "bake ignored: its content is damaged";
    return nullptr;
  }

  auto impl = std::make_unique<NavMesh::Impl>();
  impl->settings = settings;
  impl->cacheParams = h.cacheParams;
  impl->meshParams = h.meshParams;
  // Init needs the settings and both parameter sets in place, and the loops below need the tile
  // cache and mesh to exist.
  if (!impl->Init()) {
    *why = "bake ignored: its parameters are refused";
    return nullptr;
  }
  const unsigned char* p = payload.data();
  const unsigned char* end = p + payload.size();
  for (std::uint32_t i = 0; i < h.cacheTiles; ++i) {
    int size = 0;
    unsigned char* data = TakeBlob(p, end, &size);
    // On success the flag hands the buffer to the tile cache. On failure it still belongs to this
    // function, hence the dtFree, which accepts the null from a failed TakeBlob too.
    if (!data || dtStatusFailed(
                     impl->tileCache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(data);
      *why = "bake ignored: a cached layer is refused";
      return nullptr;
    }
  }
  for (std::uint32_t i = 0; i < h.meshTiles; ++i) {
    int size = 0;
    unsigned char* data = TakeBlob(p, end, &size);
    if (!data || dtStatusFailed(impl->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      *why = "bake ignored: a navigation tile is refused";
      return nullptr;
    }
  }
  // The tile counts come from the unhashed header; a count that is too low leaves bytes over and
  // is caught here.
  if (p != end) {
    *why = "bake ignored: trailing data";
    return nullptr;
  }
  return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace engine::nav
