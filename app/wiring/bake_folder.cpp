/*
 * Maps each 64-bit key to one file in the store's folder and moves whole byte vectors in and out
 * of it. Load and Save both get the path from FileFor, so they agree on the name. Failures come
 * back as false, with a reason in `why`, except that a file Load cannot open leaves it untouched.
 * The two functions at the end only choose a folder; a store creates its own on the first Save.
 */
#include "app/wiring/bake_folder.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace app {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Removes the folder when the process ends normally.
class OwnedFolder {
 public:
  OwnedFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp overwrites the six X's in this buffer, so the pattern is the real path afterwards.
    // If it fails, path_ stays empty and the destructor removes nothing.
    std::string pattern = (base / "carnival-bakes-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~OwnedFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  OwnedFolder(const OwnedFolder&) = delete;
  OwnedFolder& operator=(const OwnedFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::filesystem::path FolderBakeStore::FileFor(std::uint64_t key) const {
  char name[32];
  // Zero-padded hex gives names of equal length: key 255 becomes 00000000000000ff.navbake, 24
  // characters, which fits the buffer.
  std::snprintf(name, sizeof name, "%016llx.navbake", static_cast<unsigned long long>(key));
  return folder_ / name;
}

bool FolderBakeStore::Load(std::uint64_t key, std::vector<unsigned char>* bytes, std::string* why) {
  const std::filesystem::path file = FileFor(key);
  File f(std::fopen(file.c_str(), "rb"));
  if (!f) return false;  // no bake yet: nothing to say
  bytes->clear();
  unsigned char chunk[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
    bytes->insert(bytes->end(), chunk, chunk + n);
    // A short count means end of file or an error, which ferror tells apart below. A file of
    // exactly 65536 bytes takes a second read that returns 0.
    if (n < sizeof chunk) break;
  }
  if (std::ferror(f.get())) {
    *why = "bake not read: cannot read " + file.string();
    return false;
  }
  return true;
}

bool FolderBakeStore::Save(std::uint64_t key, const std::vector<unsigned char>& bytes,
                           std::string* why) {
  const std::filesystem::path file = FileFor(key);
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Two runs baking the same level at once must not write into each other's temporary file.
  std::filesystem::path tmp = file;
  tmp += ".tmp" + std::to_string(::getpid());
  {
    File f(std::fopen(tmp.c_str(), "wb"));
    if (!f) {
      *why = "bake not written: cannot open " + tmp.string();
      return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // Flushing pushes out buffered bytes, so a full disk can show up here, before the rename
    // replaces the old bake.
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

std::filesystem::path UserBakeFolder(const engine::prefs::EnvLookup& env) {
  auto get = [&env](const char* name) -> std::string {
    if (!env) return {};
    auto v = env(name);
    // Unset and empty variables look the same to the checks below.
    return v ? *v : std::string();
  };
  const std::filesystem::path tail = std::filesystem::path("carnival-escape") / "navmesh";
  if (std::string xdg = get("XDG_CACHE_HOME"); !xdg.empty() && xdg.front() == '/')
    return std::filesystem::path(xdg) / tail;
  if (std::string home = get("HOME"); !home.empty())
    return std::filesystem::path(home) / ".cache" / tail;
  return {};
}

const std::filesystem::path& ProcessTempBakeFolder() {
  // Built on the first call and destroyed at normal exit; the returned reference is good until
  // then.
  static const OwnedFolder folder;
  return folder.path();
}

}  // namespace app
