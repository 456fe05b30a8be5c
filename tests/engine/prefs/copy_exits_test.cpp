// One copy of the game saving while a second copy opens the same store, saves and exits, as a
// player who starts the game twice does. The copy that stays must keep its lock through the
// other's exit: the last copy to leave folds the log into the file and deletes it, and a copy
// that looks gone to it (its lock silently lost) would go on writing into a deleted log, so a
// crash afterwards would lose every save it had acknowledged since the last checkpoint.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"
#include "writer_process.h"

namespace engine::prefs::testing {
namespace {

// The loss this guards against showed in about one round in ten; CARNIVAL_PREFS_ROUNDS runs
// more for a one-off measurement.
int Rounds() {
  const char* given = std::getenv("CARNIVAL_PREFS_ROUNDS");
  return given && std::atoi(given) > 0 ? std::atoi(given) : 40;
}

// A store made and closed cleanly: nothing lies beside it, which is the case the opening checks
// look hardest at.
void MakeStore(const std::string& db) {
  LogLines log;
  {
    SqlitePrefStore seed(db, log.Sink());
    seed.SetInt("counter", 0);
    seed.Save();
  }
  ASSERT_TRUE(log.lines.empty()) << log.lines.front();
  ASSERT_FALSE(std::filesystem::exists(db + "-wal"));
}

TEST(CopyExits, ASecondCopyThatSavesAndExitsLeavesTheFirstItsLogAndLosesNoAcknowledgedSave) {
  for (int round = 0; round < Rounds(); ++round) {
    const bool kill_first = round % 2 == 0;
    SCOPED_TRACE("round " + std::to_string(round) + (kill_first ? " (killed)" : " (closed)"));
    TempFolder folder;
    const std::string db = folder.File("prefs.db");
    MakeStore(db);
    if (HasFatalFailure()) return;

    const Writer first = StartWriter({db, "wal", "shared"});
    WriterOutput first_out(first.out);
    while (first_out.saves() < 3 && first_out.ReadSome()) {
    }
    ASSERT_GE(first_out.saves(), 3) << "the first copy stopped - see its stderr";

    const Writer second = StartWriter({db, "wal", "second", "1"});
    WriterOutput second_out(second.out);
    ASSERT_EQ(::write(second.in, "go\n", 3), 3);
    ::close(second.in);
    second_out.ReadAll();
    const int second_status = WaitFor(second);
    EXPECT_TRUE(WIFEXITED(second_status) && WEXITSTATUS(second_status) == 0)
        << "the second copy logged (status " << second_status << ") - see its stderr";

    // The first copy goes on saving after the other has gone.
    const int before = first_out.saves();
    while (first_out.saves() < before + 3 && first_out.ReadSome()) {
    }
    EXPECT_TRUE(std::filesystem::exists(db + "-wal"))
        << "the second copy deleted the log the first is writing into";

    if (kill_first) ::kill(first.pid, SIGKILL);
    ::close(first.in);
    first_out.ReadAll();
    const int first_status = WaitFor(first);
    if (kill_first) {
      EXPECT_TRUE(WIFSIGNALED(first_status)) << "status " << first_status;
    } else {
      EXPECT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) == 0)
          << "the first copy logged at close (status " << first_status << ")";
    }

    LogLines log;
    SqlitePrefStore store(db, log.Sink());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_GE(store.GetInt("counter"), first_out.last_saved());
    EXPECT_GE(store.GetInt("second"), second_out.last_saved());
    if (HasFailure()) break;
  }
}

// The locks this process holds on `path`, as the kernel lists them (Linux).
int LocksHeldOn(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  std::ifstream locks("/proc/locks");
  if (!locks) return -1;
  const std::string pid = std::to_string(::getpid());
  const std::string inode = std::to_string(st.st_ino);
  int held = 0;
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, owner, device;
    fields >> number >> kind >> mode >> access >> owner >> device;
    // The device field reads "major:minor:inode".
    const size_t last = device.rfind(':');
    if (kind == "POSIX" && owner == pid && last != std::string::npos &&
        std::string_view(device).substr(last + 1) == inode) {
      ++held;
    }
  }
  return held;
}

TEST(CopyExits, AnOpenStoreStillHoldsItsLockOnceTheOpeningChecksAreDone) {
  if (LocksHeldOn("/proc/self/exe") < 0) GTEST_SKIP() << "no /proc/locks here";
  TempFolder folder;
  const std::string db = folder.File("prefs.db");
  LogLines log;
  {
    // Created: the checks of a fresh file.
    SqlitePrefStore created(db, log.Sink());
    EXPECT_GT(LocksHeldOn(db), 0) << "a newly created store holds no lock on its file";
    created.SetInt("Lifes", 5);
    created.Save();
  }
  // Found, with nothing beside it: the checks that also compare its size with its header.
  ASSERT_FALSE(std::filesystem::exists(db + "-wal"));
  SqlitePrefStore found(db, log.Sink());
  EXPECT_GT(LocksHeldOn(db), 0) << "an opened store lost its lock in the opening checks";
  EXPECT_EQ(found.GetInt("Lifes"), 5);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
}  // namespace engine::prefs::testing
