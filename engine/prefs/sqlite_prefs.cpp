#include "engine/prefs/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/prefs/move_aside.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so a database some other program left at our path is recognised as
// foreign instead of being written into ("CEPF").
constexpr int kApplicationId = 0x43455046;
constexpr int kSchemaVersion = 1;
// Long enough to ride out another process's checkpoint, short enough not to look hung.
constexpr int kBusyMillis = 3000;

std::string CreateSchemaSql() {
  return "BEGIN IMMEDIATE;"
         "CREATE TABLE prefs("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
         // SQLite stores a NaN as NULL, so a float may be NULL; an int never is.
         "  value CHECK ((type = 'int' AND typeof(value) = 'integer') OR"
         "               (type = 'float' AND typeof(value) IN ('real', 'null')))"
         ") WITHOUT ROWID;"
         "PRAGMA application_id = " +
         std::to_string(kApplicationId) +
         ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";COMMIT;";
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  return Statement(stmt, &sqlite3_finalize);
}

enum class Verdict { kFresh, kOurs, kForeign, kTransient };

struct Inspection {
  Verdict verdict;
  std::string reason;  // for kForeign and kTransient, in words for the log
};

// What an error met while reading says about the file: some codes mean the bytes themselves are
// wrong, the rest (locks, memory, a flaky read) may pass, and a file is never moved for those.
Inspection FromError(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db);
  std::string message = sqlite3_errmsg(db);
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      return {Verdict::kForeign, "is not a database"};
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return {Verdict::kForeign, "is corrupt (" + message + ")"};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {Verdict::kForeign, "cannot be read (" + message + ")"};
    default:
      return {Verdict::kTransient, message};
  }
}

bool QueryInt(sqlite3* db, const char* sql, sqlite3_int64* out) {
  Statement stmt = Prepare(db, sql);
  if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
  *out = sqlite3_column_int64(stmt.get(), 0);
  return true;
}

// Reads the whole file without writing a byte, so that whatever turns out to be foreign is
// moved aside exactly as we found it.
template <typename Map>
Inspection Inspect(sqlite3* db, Map* rows) {
  sqlite3_int64 app_id = 0, version = 0, objects = 0;
  if (!QueryInt(db, "PRAGMA application_id", &app_id) ||
      !QueryInt(db, "PRAGMA user_version", &version) ||
      !QueryInt(db, "SELECT count(*) FROM sqlite_master", &objects)) {
    return FromError(db);
  }
  if (app_id == 0 && version == 0 && objects == 0) return {Verdict::kFresh, ""};
  if (app_id != kApplicationId) return {Verdict::kForeign, "belongs to another program"};
  if (version != kSchemaVersion) {
    return {Verdict::kForeign, "has table layout " + std::to_string(version) + ", not " +
                                   std::to_string(kSchemaVersion)};
  }

  Statement check = Prepare(db, "PRAGMA quick_check");
  if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return FromError(db);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::string(verdict) != "ok") {
    return {Verdict::kForeign, std::string("is corrupt (") + (verdict ? verdict : "?") + ")"};
  }
  check.reset();

  Statement select = Prepare(db, "SELECT key, type, value FROM prefs");
  if (!select) return {Verdict::kForeign, "has no preference table"};
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    const int key_size = sqlite3_column_bytes(row, 0);
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    const int value_type = sqlite3_column_type(row, 2);
    if (!key || !type) return {Verdict::kForeign, "holds a malformed entry"};
    typename Map::mapped_type value;
    if (std::string(type) == "int" && value_type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return {Verdict::kForeign, "holds an integer out of range"};
      }
      value.i = static_cast<int32_t>(v);
    } else if (std::string(type) == "float" && value_type == SQLITE_FLOAT) {
      value.is_float = true;
      value.f = static_cast<float>(sqlite3_column_double(row, 2));
    } else if (std::string(type) == "float" && value_type == SQLITE_NULL) {
      value.is_float = true;
      value.f = std::numeric_limits<float>::quiet_NaN();
    } else {
      return {Verdict::kForeign, "holds a malformed entry"};
    }
    (*rows)[std::string(key, static_cast<size_t>(key_size))] = value;
  }
  if (rc != SQLITE_DONE) return FromError(db);
  return {Verdict::kOurs, ""};
}

// A new directory entry is only durable once its folder is synced; SQLite does that for its
// journals but not for the database file itself.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path, LogFn log, Journal journal)
    : path_(std::move(path)), log_(std::move(log)), journal_(journal) {
  std::string why;
  if (Connect(&values_, &why) == Opened::kFailed) {
    Log("Preference store " + path_ + " could not be opened (" + why +
        "); keeping preferences in memory, the next save tries again");
  }
}

SqlitePrefStore::~SqlitePrefStore() {
  Disconnect();
}

void SqlitePrefStore::SetInt(const std::string& key, int32_t value) {
  values_[key] = Value{false, value, 0.0f};
  dirty_.insert(key);
}

int32_t SqlitePrefStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && !it->second.is_float ? it->second.i : fallback;
}

void SqlitePrefStore::SetFloat(const std::string& key, float value) {
  values_[key] = Value{true, 0, value};
  dirty_.insert(key);
}

float SqlitePrefStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.is_float ? it->second.f : fallback;
}

bool SqlitePrefStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

std::vector<std::string> SqlitePrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

void SqlitePrefStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  delete_all_pending_ = true;
}

void SqlitePrefStore::Save() {
  if (!delete_all_pending_ && dirty_.empty() && !rewrite_all_) return;
  // Someone deleted or renamed the file under us. In WAL mode SQLite would go on writing into
  // the unlinked file and report success, so we ask before every write; the rollback journal
  // notices by itself at commit (SQLITE_READONLY_DBMOVED). Either way we start over at the
  // path and write all we hold, since whatever is there now knows nothing of it.
  bool lost_file = db_ && FileHasMoved();
  if (lost_file) Disconnect();
  std::string error;
  if (!db_) {
    const Opened opened = Connect(nullptr, &error);
    if (opened == Opened::kCreated || (opened == Opened::kExisting && lost_file)) {
      rewrite_all_ = true;
    }
  }
  if (db_) {
    int code = SQLITE_OK;
    error = WriteChanges(&code);
    if (code == SQLITE_READONLY_DBMOVED) {
      lost_file = true;
      Disconnect();
      if (Connect(nullptr, &error) != Opened::kFailed) {
        rewrite_all_ = true;
        error = WriteChanges(&code);
      }
    }
  }
  if (error.empty()) {
    if (lost_file) {
      Log("Preference store " + path_ +
          " was deleted or moved while in use; wrote every preference to it again");
    }
    dirty_.clear();
    delete_all_pending_ = false;
    rewrite_all_ = false;
    return;
  }
  // A connection that failed a write may sit on a half-known state; the next Save reconnects
  // and looks at the file afresh.
  Disconnect();
  Log("Preference save to " + path_ + " failed (" + error + "); " + std::to_string(dirty_.size()) +
      " changed keys" + (delete_all_pending_ ? " and a delete-all" : "") +
      " kept for the next save");
}

bool SqlitePrefStore::FileHasMoved() const {
  int moved = 0;
  return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
         moved != 0;
}

SqlitePrefStore::Opened SqlitePrefStore::Connect(Map* loaded, std::string* error) {
  const fs::path file(path_);
  const fs::path folder = file.parent_path();
  std::error_code ec;
  // The folders we create must be synced into their parents too, or a power cut can lose them.
  std::vector<fs::path> created;
  for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    created.push_back(p);
    if (p == p.parent_path()) break;
  }
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    *error = "cannot create folder " + folder.string() + ": " + ec.message();
    return Opened::kFailed;
  }
  for (const fs::path& p : created) SyncFolder(p.parent_path());

  // Each round either opens the file or moves a bad one aside; a third round means something
  // keeps putting bad files back, and we stop there.
  for (int round = 0; round < 3; ++round) {
    const bool existed = fs::exists(fs::symlink_status(file, ec));
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Inspection found{Verdict::kTransient, ""};
    Map rows;
    if (rc != SQLITE_OK) {
      found = db ? FromError(db) : Inspection{Verdict::kTransient, sqlite3_errstr(rc)};
      if (!existed) found.verdict = Verdict::kTransient;
    } else {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, kBusyMillis);
      found = Inspect(db, &rows);
    }
    if (found.verdict == Verdict::kForeign || found.verdict == Verdict::kTransient) {
      sqlite3_close(db);
      if (found.verdict == Verdict::kTransient) {
        *error = found.reason;
        return Opened::kFailed;
      }
      const MovedAside moved = MoveAside(path_);
      if (moved.new_path.empty()) {
        *error = "the file " + found.reason + " and could not be moved aside (" + moved.error +
                 "); left it untouched";
        return Opened::kFailed;
      }
      Log("Preference store " + path_ + " " + found.reason + "; moved it to " + moved.new_path +
          (loaded ? " and started with an empty store"
                  : " and is writing the current preferences to a new file"));
      continue;
    }

    db_ = db;
    if (loaded) *loaded = std::move(rows);
    if (!Configure(found.verdict == Verdict::kFresh, error)) {
      Disconnect();
      return Opened::kFailed;
    }
    if (!existed) SyncFolder(folder);
    return found.verdict == Verdict::kFresh ? Opened::kCreated : Opened::kExisting;
  }
  *error = "bad files keep appearing at that path";
  return Opened::kFailed;
}

bool SqlitePrefStore::Configure(bool create_schema, std::string* error) {
  const bool wal = journal_ == Journal::kWal;
  // Page size can only be chosen before the first write. A Save rewrites one leaf page; at
  // 1 KiB its WAL frame (page plus 24 bytes) mostly fits one 4 KiB file-system block, where a
  // 4 KiB page always straddles two. The whole store fits in a few pages either way.
  if (create_schema) sqlite3_exec(db_, "PRAGMA page_size = 1024", nullptr, nullptr, nullptr);
  Statement mode = Prepare(db_, wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE");
  if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  const auto* got = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
  if (wal && (!got || std::string(got) != "wal")) {
    // Some file systems cannot share memory for the WAL index; the rollback journal is slower
    // but just as durable.
    Log("Preference store " + path_ + " cannot use a write-ahead log; using a rollback journal");
  }
  mode.reset();
  // fullfsync matters on Apple systems, where a plain fsync does not reach the platter.
  // A small WAL is reused in place soon after it is created: a growing file costs every
  // fsync a metadata commit, which made a Save about twice a bare fsync.
  const char* setup =
      "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON; PRAGMA checkpoint_fullfsync = ON;"
      "PRAGMA wal_autocheckpoint = 100;";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
      (create_schema &&
       sqlite3_exec(db_, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)) {
    *error = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)", -1,
                     &upsert_, nullptr);
  if (!upsert_) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

void SqlitePrefStore::Disconnect() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

std::string SqlitePrefStore::WriteChanges(int* code) {
  auto fail = [&] {
    *code = sqlite3_extended_errcode(db_);
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return message.empty() ? std::string("unknown error") : message;
  };
  auto write = [&](const std::string& key, const Value& value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, value.is_float ? "float" : "int", -1, SQLITE_STATIC);
    if (!value.is_float) {
      sqlite3_bind_int(upsert_, 3, value.i);
    } else if (std::isnan(value.f)) {
      sqlite3_bind_null(upsert_, 3);
    } else {
      sqlite3_bind_double(upsert_, 3, value.f);
    }
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    if (done) sqlite3_reset(upsert_);
    return done;
  };

  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  if ((delete_all_pending_ || rewrite_all_) &&
      sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail();
  }
  if (rewrite_all_) {
    for (const auto& [key, value] : values_) {
      if (!write(key, value)) return fail();
    }
  } else {
    for (const std::string& key : dirty_) {
      if (!write(key, values_.at(key))) return fail();
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  *code = SQLITE_OK;
  return "";
}

void SqlitePrefStore::Log(const std::string& line) const {
  if (log_) log_(line);
}

}  // namespace engine::prefs
