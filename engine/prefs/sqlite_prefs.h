#pragma once
// The preference store on SQLite: one database file, read whole when the store opens, written
// back by Save().
//
// Supports:
// - integer and float values, one value (and one type) per key; missing keys read the fallback;
// - Save() writes every key changed since the last successful Save, and a pending DeleteAll,
//   in one transaction with synchronous=FULL, so a returned Save survives a kill or a power cut.
//   The journal is WAL by default: one fsync per Save (about 1.4 times a bare fsync), where the
//   DELETE journal needs several (about 10 times); DELETE stays selectable to measure against.
//   New files use 1 KiB pages and the WAL is checkpointed every 100 frames (see Configure);
// - at open, the whole file is checked: its size against the page count its header declares,
//   and SQLite's full integrity check (key order included). A damaged file, one that is not a
//   database, or a database that is not a store of ours (another program's, another table
//   layout) is moved aside to "<path>.corrupt-<time>-<n>", never over an earlier one, with one
//   log line, and the store starts empty. When a write-ahead log lay beside a damaged file, the
//   log alone is set aside first and the file kept if it is sound without it;
// - a file that merely cannot be used (no permission, read-only, an I/O error, a path too long
//   for SQLite, a lock another program holds beyond a 2 s wait) is left untouched: the run keeps
//   its preferences in memory, says so in one log line, and never writes to that file;
// - creating the file and marking it ours is one transaction under the write lock, so two
//   copies of the game starting on a missing store both end up using the one file;
// - the Saves of one frame wait at most 50 ms in all for another program's lock (BeginFrame()
//   starts a frame; a program without frames calls it before each Save that may wait); a Save
//   that meets the lock once the frame's wait is spent gives up at once. Either way it keeps its
//   changes for the next Save. Close() (or the destructor) tries once more, waiting up to 3 s,
//   and logs what it still could not write;
// - a failing Save (disk full, I/O error) logs one line and keeps its changes for the next Save;
//   a file deleted under a running game is written again, whole, by the next Save;
// - a key longer than the store can write (kMaxKeyBytes) is refused when it is set, with one log
//   line, so it can never hold up the other keys' Saves.
// Does not support:
// - string values or deleting a single key (the game uses neither);
// - use from several threads; several programs writing one file at length (each Save writes
//   only its own changes, so the last writer of a key wins);
// - saving on destruction: writes never followed by Save() are lost, as they are on a kill.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs {

using LogFn = std::function<void(const std::string& line)>;

enum class Journal { kWal, kDelete };

// The longest key the store takes. Far beyond any key the game uses, and far below SQLite's
// own length limit, which a key must stay under for its row to be written at all.
inline constexpr size_t kMaxKeyBytes = size_t{1} << 20;

class SqlitePrefStore final : public platform::PrefStore {
 public:
  // Opens (or creates, with its folders) the store at `path`; never throws on a bad file.
  SqlitePrefStore(std::string path, LogFn log, Journal journal = Journal::kWal);
  // Close().
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  void SetInt(const std::string& key, int32_t value) override;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
  void SetFloat(const std::string& key, float value) override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  bool HasKey(const std::string& key) const override;
  void DeleteAll() override;
  void BeginFrame() override;
  void Save() override;
  std::vector<std::string> Keys() const override;
  // Writes what an earlier Save could not, waiting longer for another program's lock, logs
  // what is still unwritten, and lets go of the file. The store keeps answering from memory;
  // Saves after it write nothing.
  void Close();

  const std::string& path() const { return path_; }
  // True when the file could not be used at open: this run never writes to it.
  bool memory_only() const { return memory_only_; }
  // How long this frame's Saves have waited for another program's lock.
  std::chrono::steady_clock::duration lock_wait_this_frame() const { return waited_this_frame_; }

 private:
  struct Value {
    bool is_float = false;
    int32_t i = 0;
    float f = 0.0f;
  };
  using Map = std::unordered_map<std::string, Value>;
  using Clock = std::chrono::steady_clock;
  enum class Opened { kFailed, kExisting, kCreated };

  // Opens the file at path_, moving a damaged one aside; fills `loaded` (if given) from it.
  // Waits at most `wait` in all for another program's lock.
  Opened Connect(Map* loaded, std::string* error, Clock::duration wait);
  void Disconnect();
  bool FileHasMoved() const;
  // Journal, synchronisation and the prepared write, on db_; false with the reason otherwise.
  bool Configure(std::string* error);
  // Writes the pending changes; empty on success, else the reason. Waits at most `wait`.
  std::string SaveWithin(Clock::duration wait, bool* lost_file);
  bool HasPendingChanges() const { return delete_all_pending_ || !dirty_.empty() || rewrite_all_; }
  // Empty string on success, otherwise SQLite's reason; `code` gets the extended result code.
  std::string WriteChanges(int* code);
  bool KeyFits(const std::string& key) const;
  void Log(const std::string& line) const;
  static int WaitWhileBusy(void* self, int attempts);

  std::string path_;
  LogFn log_;
  Journal journal_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  Map values_;
  std::unordered_set<std::string> dirty_;
  bool delete_all_pending_ = false;
  // Set when the file on disk was created empty under keys we hold: the next Save writes all.
  bool rewrite_all_ = false;
  bool memory_only_ = false;
  // A Save was asked for and could not write everything: Close() tries once more.
  bool save_owed_ = false;
  bool closed_ = false;
  // Until when the busy handler waits for another connection's lock.
  Clock::time_point busy_deadline_{};
  // Time spent waiting for another program's lock: in the current call, and in this frame.
  Clock::duration waited_{};
  Clock::duration waited_this_frame_{};
};

}  // namespace engine::prefs
