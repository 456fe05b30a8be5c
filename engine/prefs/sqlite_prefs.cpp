#include "engine/prefs/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/prefs/move_aside.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so a database some other program left at our path is recognised as
// foreign instead of being written into ("CEPF").
constexpr int kApplicationId = 0x43455046;
constexpr int kSchemaVersion = 1;

using Clock = std::chrono::steady_clock;
// How long the store waits for another program's lock: at open, long enough to ride out another
// copy's creation or checkpoint before the level reads anything; in a Save, short enough never
// to freeze a frame; at exit, a last, longer chance for what the Saves could not write.
constexpr auto kOpenWait = std::chrono::seconds(2);
constexpr auto kSaveWait = std::chrono::milliseconds(50);
constexpr auto kCloseWait = std::chrono::seconds(3);

// SQLite's unix file layer refuses a path (made absolute) that leaves no room for its longest
// side file name, "<path>-journal", within its 512-byte buffer.
constexpr size_t kMaxPathBytes = 512 - sizeof("-journal") + 1;

std::string CreateSchemaSql() {
  return "CREATE TABLE prefs("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
         // SQLite stores a NaN as NULL, so a float may be NULL; an int never is.
         "  value CHECK ((type = 'int' AND typeof(value) = 'integer') OR"
         "               (type = 'float' AND typeof(value) IN ('real', 'null')))"
         ") WITHOUT ROWID;"
         "PRAGMA application_id = " +
         std::to_string(kApplicationId) +
         ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  return Statement(stmt, &sqlite3_finalize);
}

// kDamaged files are moved aside; kUnusable ones (locked, unreadable, unwritable) are left as
// they are, and the run does without them.
enum class Verdict { kFresh, kOurs, kDamaged, kUnusable };

struct Inspection {
  Verdict verdict;
  std::string reason;  // for kDamaged and kUnusable, in words for the log
};

// What a failure says about the file. Only SQLite's own word that the bytes are wrong counts as
// damage; everything else (permissions, locks, I/O, memory, a side file that cannot be made)
// may pass, and a file is never moved for it.
Inspection FromCode(int code, const std::string& message) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      return {Verdict::kDamaged, "is not a database"};
    case SQLITE_CORRUPT:
      return {Verdict::kDamaged, "is corrupt (" + message + ")"};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Verdict::kUnusable, "is locked by another program (" + message + ")"};
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {Verdict::kUnusable, "permission denied (" + message + ")"};
    case SQLITE_IOERR:
      return {Verdict::kUnusable, "I/O error (" + message + ")"};
    case SQLITE_READONLY:
      return {Verdict::kUnusable, "cannot be written (" + message + ")"};
    case SQLITE_CANTOPEN:
      return {Verdict::kUnusable, "cannot be opened (" + message + ")"};
    default:
      return {Verdict::kUnusable, message};
  }
}

Inspection FromError(sqlite3* db) {
  return FromCode(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

bool QueryInt(sqlite3* db, const char* sql, sqlite3_int64* out) {
  Statement stmt = Prepare(db, sql);
  if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
  *out = sqlite3_column_int64(stmt.get(), 0);
  return true;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool HasSideFiles(const std::string& path) {
  return Exists(path + "-wal") || Exists(path + "-journal");
}

void RemoveIfEmpty(const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(path, ec)) && fs::file_size(path, ec) == 0 && !ec) {
    fs::remove(path, ec);
  }
}

uint32_t BigEndian(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// SQLite zero-fills a last page that the file cuts short and reads on, so a store missing its
// last bytes opens with values changed. The header says how many pages the file holds; a file
// whose size disagrees has lost (or gained) bytes. Only meaningful while no journal or log
// beside the file holds pages of its own, so the caller asks only then.
//
// The header and the size are read through the connection's own file handle, never through a
// descriptor of our own: on POSIX systems closing any descriptor of a file drops every lock the
// process holds on it, SQLite's included, and nothing says so. A copy of the game that lost its
// shared lock that way looks gone to the others, and the next one to exit checkpoints and
// deletes the log this copy is still writing into: its acknowledged saves vanish on a crash.
std::string SizeDisagreement(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods) {
    return "";
  }
  unsigned char header[100];
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) return "";
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return "";
  uint32_t page_size = BigEndian(header + 16, 2);
  if (page_size == 1) page_size = 65536;
  if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1)) != 0) return "";
  sqlite3_int64 file_size = 0;
  if (file->pMethods->xFileSize(file, &file_size) != SQLITE_OK || file_size < 0) return "";
  const auto size = static_cast<uint64_t>(file_size);
  const uint32_t change_counter = BigEndian(header + 24, 4);
  const uint32_t pages = BigEndian(header + 28, 4);
  const uint32_t valid_for = BigEndian(header + 92, 4);
  // The page count is only kept by writers that also keep the "valid for" stamp current.
  const bool count_valid = pages != 0 && valid_for == change_counter;
  if (size % page_size == 0 && (!count_valid || size == uint64_t{pages} * page_size)) return "";
  return "is cut short or padded (" + std::to_string(size) + " bytes" +
         (count_valid ? " where its header declares " + std::to_string(pages) + " pages of " +
                            std::to_string(page_size) + " bytes"
                      : std::string(", not a whole number of pages")) +
         ")";
}

// Reads the whole file without writing a byte, so that whatever turns out to be foreign is
// moved aside exactly as we found it. Runs inside a transaction the caller opened, so that
// everything it looks at comes from one snapshot of the file.
template <typename Map>
Inspection Inspect(sqlite3* db, Map* rows) {
  sqlite3_int64 app_id = 0, version = 0, objects = 0;
  if (!QueryInt(db, "PRAGMA application_id", &app_id) ||
      !QueryInt(db, "PRAGMA user_version", &version) ||
      !QueryInt(db, "SELECT count(*) FROM sqlite_master", &objects)) {
    return FromError(db);
  }
  if (app_id == 0 && version == 0 && objects == 0) return {Verdict::kFresh, ""};
  if (app_id != kApplicationId) return {Verdict::kDamaged, "belongs to another program"};
  if (version != kSchemaVersion) {
    return {Verdict::kDamaged, "has table layout " + std::to_string(version) + ", not " +
                                   std::to_string(kSchemaVersion)};
  }

  // The full check: the quick one trusts each page's key order, and a flipped byte in a key
  // passes it while the key drops out of reach under its old name.
  Statement check = Prepare(db, "PRAGMA integrity_check(1)");
  if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return FromError(db);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::string(verdict) != "ok") {
    return {Verdict::kDamaged, std::string("is corrupt (") + (verdict ? verdict : "?") + ")"};
  }
  check.reset();

  Statement select = Prepare(db, "SELECT key, type, value FROM prefs");
  if (!select) return {Verdict::kDamaged, "has no preference table"};
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    const int key_size = sqlite3_column_bytes(row, 0);
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    const int value_type = sqlite3_column_type(row, 2);
    if (!key || !type) return {Verdict::kDamaged, "holds a malformed entry"};
    typename Map::mapped_type value;
    if (std::string(type) == "int" && value_type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return {Verdict::kDamaged, "holds an integer out of range"};
      }
      value.i = static_cast<int32_t>(v);
    } else if (std::string(type) == "float" && value_type == SQLITE_FLOAT) {
      value.is_float = true;
      value.f = static_cast<float>(sqlite3_column_double(row, 2));
    } else if (std::string(type) == "float" && value_type == SQLITE_NULL) {
      value.is_float = true;
      value.f = std::numeric_limits<float>::quiet_NaN();
    } else {
      return {Verdict::kDamaged, "holds a malformed entry"};
    }
    (*rows)[std::string(key, static_cast<size_t>(key_size))] = value;
  }
  if (rc != SQLITE_DONE) return FromError(db);
  return {Verdict::kOurs, ""};
}

// Inspect inside `begin` ... COMMIT. With BEGIN IMMEDIATE (the write lock held), a file still
// fresh is made ours in the same transaction: the look and the creation are one step, so
// another copy of the game doing the same at the same moment either creates it or finds it
// created, never half made.
// `alone` says the file is known to have no journal or log beside it: its size is then checked
// too, while the transaction's lock keeps writers out of it.
template <typename Map>
Inspection InspectInTransaction(sqlite3* db, const char* begin, Map* rows, bool create,
                                bool* created, bool alone = false) {
  if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK) return FromError(db);
  Inspection found = Inspect(db, rows);
  if (found.verdict == Verdict::kOurs && alone) {
    if (std::string cut = SizeDisagreement(db); !cut.empty()) {
      found = {Verdict::kDamaged, cut};
    }
  }
  if (found.verdict == Verdict::kFresh && create) {
    if (sqlite3_exec(db, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      found = FromError(db);
    } else {
      *created = true;
    }
  }
  if (found.verdict == Verdict::kFresh || found.verdict == Verdict::kOurs) {
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      found = FromError(db);
      *created = false;
    }
  }
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return found;
}

// Switches the journal (a no-op when the file already uses it). Changing it takes the file's
// exclusive lock from inside a read, where SQLite answers "busy" at once rather than risk a
// deadlock by waiting; so the waiting is done here, up to `deadline`, adding the time spent
// waiting to `*waited`. SQLITE_OK or the code.
int SetJournal(sqlite3* db, Journal journal, Clock::time_point deadline, std::string* mode,
               Clock::duration* waited) {
  const char* sql =
      journal == Journal::kWal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
  for (;;) {
    Statement stmt = Prepare(db, sql);
    const int rc = stmt ? sqlite3_step(stmt.get()) : sqlite3_errcode(db);
    if (rc == SQLITE_ROW) {
      const auto* got = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
      *mode = got ? got : "";
      return SQLITE_OK;
    }
    const int code = sqlite3_extended_errcode(db);
    const bool busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    const Clock::time_point now = Clock::now();
    if (!busy || now >= deadline) return code;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(std::chrono::milliseconds(1), deadline - now));
    *waited += Clock::now() - now;
  }
}

// Page size and journal can only be chosen before a file's first write, so a new file gets
// them before anything else. A Save rewrites one leaf page; at 1 KiB its WAL frame (page plus
// 24 bytes) mostly fits one 4 KiB file-system block, where a 4 KiB page always straddles two.
// The whole store fits in a few pages either way. SQLITE_OK or the failing code.
int ChooseLayout(sqlite3* db, Journal journal, Clock::time_point deadline,
                 Clock::duration* waited) {
  if (sqlite3_exec(db, "PRAGMA page_size = 1024", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqlite3_extended_errcode(db);
  }
  std::string mode;
  return SetJournal(db, journal, deadline, &mode, waited);
}

// The longest key a row can hold here: SQLite's length limit bounds the whole row (the key, its
// type word and value, and a few bytes of record header).
size_t LongestWritableKey() {
  static const size_t longest = [] {
    sqlite3* db = nullptr;
    int limit = 1000000000;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK)
      limit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
    sqlite3_close(db);
    const size_t room = limit > 64 ? static_cast<size_t>(limit) - 64 : 0;
    return std::min(room, kMaxKeyBytes);
  }();
  return longest;
}

// A key as the log shows it: its start, printable, and its length.
std::string Shortened(const std::string& key) {
  std::string shown;
  for (size_t i = 0; i < key.size() && i < 32; ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    shown.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
  }
  return "\"" + shown + (key.size() > 32 ? "...\"" : "\"") + " (" + std::to_string(key.size()) +
         " bytes)";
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
  if (Connect(&values_, &why, kOpenWait) == Opened::kFailed) {
    // Whatever stopped us may pass by the next start; until then the file is not ours to touch.
    memory_only_ = true;
    Log("Preference store " + path_ + " cannot be used (" + why +
        "); left it untouched, keeping preferences in memory only: this run's progress will not "
        "be kept");
  }
}

SqlitePrefStore::~SqlitePrefStore() {
  Close();
}

bool SqlitePrefStore::KeyFits(const std::string& key) const {
  if (key.size() <= LongestWritableKey()) return true;
  Log("Preference key " + Shortened(key) + " is longer than the store can keep (" +
      std::to_string(LongestWritableKey()) + " bytes); not set");
  return false;
}

void SqlitePrefStore::SetInt(const std::string& key, int32_t value) {
  if (!KeyFits(key)) return;
  values_[key] = Value{false, value, 0.0f};
  dirty_.insert(key);
}

int32_t SqlitePrefStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && !it->second.is_float ? it->second.i : fallback;
}

void SqlitePrefStore::SetFloat(const std::string& key, float value) {
  if (!KeyFits(key)) return;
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

void SqlitePrefStore::BeginFrame() {
  waited_this_frame_ = Clock::duration::zero();
}

void SqlitePrefStore::Save() {
  if (memory_only_ || closed_ || !HasPendingChanges()) return;
  bool lost_file = false;
  // The bound is the frame's, not the Save's: a frame that saves twice under another program's
  // lock (a new game does) waits once, and its second Save gives up at once, keeping its
  // changes for a later frame, as the first did.
  const Clock::duration left =
      std::max(Clock::duration::zero(), Clock::duration(kSaveWait) - waited_this_frame_);
  waited_ = Clock::duration::zero();
  const std::string error = SaveWithin(left, &lost_file);
  waited_this_frame_ += waited_;
  if (error.empty()) {
    if (lost_file) {
      Log("Preference store " + path_ +
          " was deleted or moved while in use; wrote every preference to it again");
    }
    return;
  }
  Log("Preference save to " + path_ + " failed (" + error + "); " + std::to_string(dirty_.size()) +
      " changed keys" + (delete_all_pending_ ? " and a delete-all" : "") +
      " kept for the next save");
}

void SqlitePrefStore::Close() {
  if (closed_) return;
  closed_ = true;
  if (!memory_only_ && save_owed_ && HasPendingChanges()) {
    bool lost_file = false;
    const std::string error = SaveWithin(kCloseWait, &lost_file);
    if (!error.empty()) {
      Log("Preference store " + path_ + " closed without writing " + std::to_string(dirty_.size()) +
          " changed keys" + (delete_all_pending_ ? " and a delete-all" : "") + " (" + error + ")");
    }
  }
  Disconnect();
}

std::string SqlitePrefStore::SaveWithin(Clock::duration wait, bool* lost_file) {
  busy_deadline_ = Clock::now() + wait;
  // Someone deleted or renamed the file under us. In WAL mode SQLite would go on writing into
  // the unlinked file and report success, so we ask before every write; the rollback journal
  // notices by itself at commit (SQLITE_READONLY_DBMOVED). Either way we start over at the
  // path and write all we hold, since whatever is there now knows nothing of it.
  *lost_file = db_ && FileHasMoved();
  if (*lost_file) Disconnect();
  std::string error;
  int code = SQLITE_OK;
  if (!db_) {
    const Opened opened = Connect(nullptr, &error, wait);
    if (opened == Opened::kCreated || (opened == Opened::kExisting && *lost_file)) {
      rewrite_all_ = true;
    }
  }
  if (db_) {
    error = WriteChanges(&code);
    if (code == SQLITE_READONLY_DBMOVED) {
      *lost_file = true;
      Disconnect();
      if (Connect(nullptr, &error, wait) != Opened::kFailed) {
        rewrite_all_ = true;
        error = WriteChanges(&code);
      }
    }
  }
  if (error.empty()) {
    dirty_.clear();
    delete_all_pending_ = false;
    rewrite_all_ = false;
    save_owed_ = false;
    return "";
  }
  save_owed_ = true;
  // Another program holds the write lock: the connection is sound, and the next Save simply
  // asks again. After any other failure the connection may sit on a half-known state; the next
  // Save reconnects and looks at the file afresh.
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
    error = "another program holds the store's lock";
  } else {
    Disconnect();
  }
  return error;
}

int SqlitePrefStore::WaitWhileBusy(void* self, int attempts) {
  auto* store = static_cast<SqlitePrefStore*>(self);
  const Clock::time_point deadline = store->busy_deadline_;
  const Clock::time_point now = Clock::now();
  if (now >= deadline) return 0;
  // Short naps first: most locks are another writer's single fsync.
  const auto nap = std::chrono::microseconds(attempts < 10 ? 200 : 2000);
  std::this_thread::sleep_for(std::min<Clock::duration>(nap, deadline - now));
  store->waited_ += Clock::now() - now;
  return 1;
}

bool SqlitePrefStore::FileHasMoved() const {
  int moved = 0;
  return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
         moved != 0;
}

SqlitePrefStore::Opened SqlitePrefStore::Connect(Map* loaded, std::string* error,
                                                 Clock::duration wait) {
  busy_deadline_ = Clock::now() + wait;
  const fs::path file(path_);
  const fs::path folder = file.parent_path();
  std::error_code ec;
  const size_t full_length = fs::absolute(file, ec).string().size();
  if (!ec && full_length > kMaxPathBytes) {
    *error = "the path is too long for SQLite: " + std::to_string(full_length) +
             " bytes, at most " + std::to_string(kMaxPathBytes);
    return Opened::kFailed;
  }
  // The folders we create must be synced into their parents too, or a power cut can lose them.
  std::vector<fs::path> new_folders;
  for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    new_folders.push_back(p);
    if (p == p.parent_path()) break;
  }
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    *error = "cannot create folder " + folder.string() + ": " + ec.message();
    return Opened::kFailed;
  }
  for (const fs::path& p : new_folders) SyncFolder(p.parent_path());

  // Each round either opens the file or sets something bad aside (the file, or first the log
  // beside it); a fourth round means something keeps putting bad files back, and we stop there.
  bool log_set_aside = false;
  for (int round = 0; round < 4; ++round) {
    const bool existed = Exists(path_);
    // Only while nothing beside the file holds pages of its own is its size the whole story.
    const bool alone = existed && !HasSideFiles(path_);
    const bool log_beside = Exists(path_ + "-wal");
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      // Opening reads nothing yet, so a failure here never says the bytes are bad.
      const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      *error = FromCode(rc, message).reason;
      sqlite3_close(db);
      return Opened::kFailed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &SqlitePrefStore::WaitWhileBusy, this);
    // A connection closing last folds the log into the file. Until the file has been found
    // sound that must not happen: a log that belongs to another file would be written into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Map rows;
    bool created = false;
    Inspection found{Verdict::kUnusable, ""};
    if (sqlite3_db_readonly(db, "main") == 1) {
      found = {Verdict::kUnusable, "cannot be written (this account may only read it)"};
    } else {
      found = InspectInTransaction(db, "BEGIN", &rows, false, &created, alone);
    }
    if (found.verdict == Verdict::kFresh) {
      // A new file: its layout first, then the look and the creation under the write lock.
      if (ChooseLayout(db, journal_, busy_deadline_, &waited_) != SQLITE_OK) {
        found = FromError(db);
      } else {
        rows.clear();
        found = InspectInTransaction(db, "BEGIN IMMEDIATE", &rows, true, &created);
      }
    }

    if (found.verdict == Verdict::kUnusable) {
      sqlite3_close(db);
      *error = found.reason;
      return Opened::kFailed;
    }
    if (found.verdict == Verdict::kDamaged) {
      sqlite3_close(db);
      // Reading a file that says it uses a log makes an empty one; ours, not worth keeping.
      if (!log_beside) RemoveIfEmpty(path_ + "-wal");
      if (log_beside && !log_set_aside) {
        // The log may be the damage (left by another file of the same name), or the file may
        // be: look at the file alone before giving it up.
        log_set_aside = true;
        const MovedAside moved = MoveLogAside(path_);
        if (moved.new_path.empty()) {
          *error = "the file " + found.reason + " and its log could not be set aside (" +
                   moved.error + "); left it untouched";
          return Opened::kFailed;
        }
        Log("Preference store " + path_ + " " + found.reason + " when read with its log; set " +
            "the log aside to " + moved.new_path + " and looked at the file alone");
        continue;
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
    if (!Configure(error)) {
      Disconnect();
      return Opened::kFailed;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (loaded) *loaded = std::move(rows);
    if (!existed) SyncFolder(folder);
    return created ? Opened::kCreated : Opened::kExisting;
  }
  *error = "bad files keep appearing at that path";
  return Opened::kFailed;
}

bool SqlitePrefStore::Configure(std::string* error) {
  const bool wal = journal_ == Journal::kWal;
  std::string mode;
  if (SetJournal(db_, journal_, busy_deadline_, &mode, &waited_) != SQLITE_OK) {
    *error = FromError(db_).reason;
    return false;
  }
  if (wal && mode != "wal") {
    // Some file systems cannot share memory for the WAL index; the rollback journal is slower
    // but just as durable.
    Log("Preference store " + path_ + " cannot use a write-ahead log; using a rollback journal");
  }
  // fullfsync matters on Apple systems, where a plain fsync does not reach the platter.
  // A small WAL is reused in place soon after it is created: a growing file costs every
  // fsync a metadata commit, which made a Save about twice a bare fsync.
  const char* setup =
      "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON; PRAGMA checkpoint_fullfsync = ON;"
      "PRAGMA wal_autocheckpoint = 100;";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db_);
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
  // A failure that belongs to the one row (too long, refused by the table) leaves the
  // transaction open: that entry is dropped from the save, the others go on.
  std::vector<std::string> refused;
  auto write_or_refuse = [&](const std::string& key, const Value& value) {
    if (write(key, value)) return true;
    switch (sqlite3_extended_errcode(db_) & 0xff) {
      case SQLITE_TOOBIG:
      case SQLITE_CONSTRAINT:
      case SQLITE_MISMATCH:
      case SQLITE_RANGE:
        Log("Preference key " + Shortened(key) + " could not be written (" + sqlite3_errmsg(db_) +
            "); left out of the save");
        sqlite3_reset(upsert_);
        refused.push_back(key);
        return true;
      default:
        return false;
    }
  };

  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  if ((delete_all_pending_ || rewrite_all_) &&
      sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail();
  }
  if (rewrite_all_) {
    for (const auto& [key, value] : values_) {
      if (!write_or_refuse(key, value)) return fail();
    }
  } else {
    for (const std::string& key : dirty_) {
      if (!write_or_refuse(key, values_.at(key))) return fail();
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  for (const std::string& key : refused) values_.erase(key);
  *code = SQLITE_OK;
  return "";
}

void SqlitePrefStore::Log(const std::string& line) const {
  if (log_) log_(line);
}

}  // namespace engine::prefs
