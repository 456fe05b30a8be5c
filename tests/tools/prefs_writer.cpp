// Saves a growing counter (and two floats derived from it) in a loop until it is killed, and
// reports each save that returned. The durability test kills it at random moments and checks
// that the store still opens and holds at least the last reported save.
//
// prefs_writer FILE [wal|delete]
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/prefs/sqlite_prefs.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: prefs_writer FILE [wal|delete]\n");
    return 2;
  }
  using engine::prefs::Journal;
  const Journal journal =
      argc > 2 && std::strcmp(argv[2], "delete") == 0 ? Journal::kDelete : Journal::kWal;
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
  for (int32_t i = store.GetInt("counter") + 1;; ++i) {
    store.SetInt("counter", i);
    store.SetFloat("half", static_cast<float>(i) * 0.5f);
    store.SetFloat("negated", -static_cast<float>(i));
    store.Save();
    // A save that logged did not make it to disk; it must not be reported as saved.
    if (logged) return 1;
    std::printf("saved %d\n", i);
    std::fflush(stdout);
  }
}
