// Durability against a real kill: a writer process saves in a loop and is killed with SIGKILL at
// random moments; every time, the store must open cleanly and hold at least the last save that
// the writer saw return.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <random>
#include <string>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"
#include "tests/support/test_seed.h"
#include "writer_process.h"

namespace engine::prefs::testing {
namespace {

// Starts the writer, lets it report `wait_saves` saves, waits `extra_us` more and kills it.
// Returns the last save the writer reported.
int RunAndKill(const std::string& db, const char* journal, int wait_saves, int extra_us) {
  const Writer writer = StartWriter({db, journal});
  WriterOutput out(writer.out);
  while (out.saves() < wait_saves && out.ReadSome()) {
  }
  ::usleep(static_cast<useconds_t>(extra_us));
  ::kill(writer.pid, SIGKILL);
  ::close(writer.in);
  // Whatever it printed before dying counts as reported.
  while (out.ReadSome()) {
  }
  int status = 0;
  ::waitpid(writer.pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended on its own (status " << status << ") - see its stderr";
  return out.last_saved();
}

// Opens the store the way the game would and checks it is clean and whole. Returns its counter.
int CheckStore(const TempFolder& folder, const std::string& db, int reported) {
  LogLines log;
  SqlitePrefStore store(db, log.Sink());
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_TRUE(folder.NamesStartingWith("prefs.db.corrupt-").empty());
  const int counter = store.GetInt("counter");
  EXPECT_GE(counter, reported);
  // One Save writes all three keys, so they never disagree.
  EXPECT_EQ(store.GetFloat("half"), static_cast<float>(counter) * 0.5f);
  EXPECT_EQ(store.GetFloat("negated"), counter ? -static_cast<float>(counter) : 0.0f);
  return counter;
}

struct KillCase {
  const char* journal;
  int rounds;
};

void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.journal;
}

class KilledWriter : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledWriter, EverySaveThatReturnedSurvivesSigkillAtARandomMoment) {
  testing_support::SeededRandom random;
  std::uniform_int_distribution<int> saves(0, 4), micros(0, 4000);
  TempFolder folder;
  const std::string db = folder.File("prefs.db");

  int last_counter = 0;
  for (int round = 0; round < GetParam().rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int reported = RunAndKill(db, GetParam().journal, saves(random), micros(random));
    const int counter = CheckStore(folder, db, reported);
    // Each writer starts from the stored counter, so it never goes back.
    EXPECT_GE(counter, last_counter);
    last_counter = counter;
    if (HasFailure()) break;
  }
  EXPECT_GT(last_counter, 0);
}

TEST_P(KilledWriter, AStoreKilledWhileBeingCreatedOpensCleanly) {
  testing_support::SeededRandom random;
  std::uniform_int_distribution<int> micros(0, 5000);
  for (int round = 0; round < GetParam().rounds / 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder;
    const std::string db = folder.File("new/prefs.db");
    const int reported = RunAndKill(db, GetParam().journal, 0, micros(random));
    CheckStore(folder, db, reported);
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Prefs, KilledWriter,
                         ::testing::Values(KillCase{"wal", 40}, KillCase{"delete", 20}),
                         [](const auto& test) { return std::string(test.param.journal); });

}  // namespace
}  // namespace engine::prefs::testing
