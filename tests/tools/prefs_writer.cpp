// The other programs the preference store's tests need beside themselves.
//
// prefs_writer FILE [wal|delete]
//   Saves a growing counter (and two floats derived from it) in a loop until it is killed, and
//   reports each save that returned ("saved N"). The durability test kills it at random moments
//   and checks that the store still opens and holds at least the last reported save.
// prefs_writer FILE wal|delete shared
//   The same loop as one copy of the game among others: a Save that met another copy's lock
//   (and logged so) is not reported, and the loop goes on; when its input closes it closes the
//   store and exits 0.
// prefs_writer FILE wal|delete KEY SAVES
//   Waits for a line on its input, so that two copies can be let go at the same moment, then
//   opens the store and saves KEY = 1 .. SAVES, one Save each, reporting each that wrote
//   ("saved N"), and exits. A Save that found the store locked is not reported; the next one
//   writes it. Any log line at open is a failure (exit 1): the store was not used as it is.
// prefs_writer FILE hold immediate|exclusive MILLIS
//   Another program holding a write transaction on FILE: takes the lock with SQLite itself,
//   prints "holding", keeps it MILLIS ms (or until its input closes, for MILLIS < 0), lets go
//   and exits.
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/prefs/sqlite_prefs.h"

namespace {

int Hold(const char* file, const char* how, int millis) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s: %s\n", file, sqlite3_errmsg(db));
    return 1;
  }
  sqlite3_busy_timeout(db, 5000);
  const std::string begin = std::string("BEGIN ") + how;
  if (sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot lock %s: %s\n", file, sqlite3_errmsg(db));
    return 1;
  }
  std::printf("holding\n");
  std::fflush(stdout);
  if (millis >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
  } else {
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}

// True once the input has closed (the test's way of asking for a clean exit).
bool InputClosed() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (::poll(&in, 1, 0) <= 0) return false;
  char c;
  return ::read(STDIN_FILENO, &c, 1) <= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: prefs_writer FILE [wal|delete [shared | KEY SAVES]]\n"
                 "       prefs_writer FILE hold immediate|exclusive MILLIS\n");
    return 2;
  }
  if (argc > 4 && std::strcmp(argv[2], "hold") == 0) {
    return Hold(argv[1], argv[3], std::atoi(argv[4]));
  }
  using engine::prefs::Journal;
  const Journal journal =
      argc > 2 && std::strcmp(argv[2], "delete") == 0 ? Journal::kDelete : Journal::kWal;
  const bool counted = argc > 4;
  const bool shared = argc == 4 && std::strcmp(argv[3], "shared") == 0;
  if (counted) {
    char go[8];
    if (!std::fgets(go, sizeof go, stdin)) return 1;
  }
  bool logged = false;
  engine::prefs::SqlitePrefStore store(
      argv[1],
      [&logged](const std::string& line) {
        logged = true;
        std::fprintf(stderr, "%s\n", line.c_str());
      },
      journal);
  // Opening a store that is not clean counts as a failure the test must see.
  if (logged) return 1;
  if (counted) {
    const std::string key = argv[3];
    const int saves = std::atoi(argv[4]);
    for (int32_t i = 1; i <= saves; ++i) {
      store.SetInt(key, i);
      logged = false;
      // Each Save is a frame of its own here.
      store.BeginFrame();
      store.Save();
      if (!logged) {
        std::printf("saved %d\n", i);
        std::fflush(stdout);
      }
    }
    store.Close();
    return 0;
  }
  for (int32_t i = store.GetInt("counter") + 1;; ++i) {
    if (shared && InputClosed()) {
      logged = false;
      store.Close();
      return logged ? 1 : 0;
    }
    store.SetInt("counter", i);
    store.SetFloat("half", static_cast<float>(i) * 0.5f);
    store.SetFloat("negated", -static_cast<float>(i));
    logged = false;
    store.BeginFrame();
    store.Save();
    // A save that logged did not make it to disk; it must not be reported as saved.
    if (logged && shared) continue;
    if (logged) return 1;
    std::printf("saved %d\n", i);
    std::fflush(stdout);
  }
}
