// Two copies of the game started at the same moment on a store that does not exist yet: one
// creates it, the other finds it created; neither takes the other's half-made file for a
// foreign one, neither runs from memory, and every save either of them saw return is kept.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"
#include "writer_process.h"

namespace engine::prefs::testing {
namespace {

constexpr int kRounds = 50;
constexpr int kSaves = 5;

TEST(TwoCopies, StartingTogetherOnAMissingStoreShareItAndLoseNoSave) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder;
    const std::string db = folder.File("new/prefs.db");
    const Writer a = StartWriter({db, "wal", "copy_a", std::to_string(kSaves)});
    const Writer b = StartWriter({db, "wal", "copy_b", std::to_string(kSaves)});
    WriterOutput out_a(a.out), out_b(b.out);
    // Both are waiting at their first line: let them go together.
    ASSERT_EQ(::write(a.in, "go\n", 3), 3);
    ASSERT_EQ(::write(b.in, "go\n", 3), 3);
    ::close(a.in);
    ::close(b.in);
    out_a.ReadAll();
    out_b.ReadAll();
    const int status_a = WaitFor(a), status_b = WaitFor(b);
    EXPECT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0)
        << "copy a logged at open (status " << status_a << ") - see its stderr";
    EXPECT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0)
        << "copy b logged at open (status " << status_b << ") - see its stderr";

    EXPECT_TRUE(folder.NamesStartingWith("prefs.db.corrupt-").empty());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("new"), ec)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    LogLines log;
    SqlitePrefStore store(db, log.Sink());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_GE(store.GetInt("copy_a"), out_a.last_saved());
    EXPECT_GE(store.GetInt("copy_b"), out_b.last_saved());
    EXPECT_GT(out_a.saves() + out_b.saves(), 0);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace engine::prefs::testing
