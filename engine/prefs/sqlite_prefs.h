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
// - a file that is not a store of ours (not SQLite, corrupt, truncated, another schema, cannot
//   be opened) is moved aside to "<path>.corrupt-<time>-<n>", never over an earlier one, with
//   one log line, and the store starts empty;
// - a failing Save (disk full, I/O error) logs one line and keeps its changes for the next Save;
//   a file deleted under a running game is written again, whole, by the next Save.
// Does not support:
// - string values or deleting a single key (the game uses neither);
// - use from several threads; several programs on one file (a store that finds the file locked
//   for seconds runs from memory, and its Saves then write only its own changes);
// - saving on destruction: writes not followed by Save() are lost, as they are on a kill.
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

class SqlitePrefStore final : public platform::PrefStore {
 public:
  // Opens (or creates, with its folders) the store at `path`; never throws on a bad file.
  SqlitePrefStore(std::string path, LogFn log, Journal journal = Journal::kWal);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  void SetInt(const std::string& key, int32_t value) override;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
  void SetFloat(const std::string& key, float value) override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  bool HasKey(const std::string& key) const override;
  void DeleteAll() override;
  void Save() override;
  std::vector<std::string> Keys() const override;

  const std::string& path() const { return path_; }

 private:
  struct Value {
    bool is_float = false;
    int32_t i = 0;
    float f = 0.0f;
  };
  using Map = std::unordered_map<std::string, Value>;
  enum class Opened { kFailed, kExisting, kCreated };

  // Opens the file at path_, moving a bad one aside; fills `loaded` (if given) from it.
  Opened Connect(Map* loaded, std::string* error);
  void Disconnect();
  bool FileHasMoved() const;
  bool Configure(bool create_schema, std::string* error);
  // Empty string on success, otherwise SQLite's reason; `code` gets the extended result code.
  std::string WriteChanges(int* code);
  void Log(const std::string& line) const;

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
};

}  // namespace engine::prefs
