// A good store that merely cannot be used this time (no permission, a lock held past the wait,
// a path too long, a folder where SQLite's log goes) is left exactly as it is: the run keeps its
// preferences in memory, says so in one line, never writes to the file, and the next start,
// with the obstacle gone, finds every value where it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"
#include "writer_process.h"

namespace engine::prefs::testing {
namespace {

namespace fs = std::filesystem;

// The account tests fall back to when they run as root, who may read and write any file.
constexpr uid_t kNobody = 65534;

// What one run of the game saw of the store.
struct RunReport {
  std::vector<std::string> lines;
  bool memory_only = false;
  bool had_lifes = false;
};

// Opens the store at `path` as the game would, saves a change, and lets go of it.
RunReport PlayOneRun(const std::string& path) {
  RunReport report;
  LogLines log;
  {
    SqlitePrefStore store(path, log.Sink());
    report.memory_only = store.memory_only();
    report.had_lifes = store.HasKey("Lifes");
    store.SetInt("Lifes", 1);
    store.SetInt("Opened_Red_Lock", 1);
    store.Save();
  }
  report.lines = log.lines;
  return report;
}

// The same, in a child process that has dropped to the unprivileged account first.
std::optional<RunReport> PlayOneRunAsNobody(const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    const RunReport r = PlayOneRun(path);
    std::string text = std::to_string(r.memory_only) + std::to_string(r.had_lifes) + "\n";
    for (const std::string& line : r.lines) text += line + "\n";
    if (::write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.size() < 3) return std::nullopt;
  RunReport r;
  r.memory_only = text[0] == '1';
  r.had_lifes = text[1] == '1';
  std::istringstream rest(text.substr(3));
  for (std::string line; std::getline(rest, line);) r.lines.push_back(line);
  return r;
}

struct UnusableCase {
  const char* name;
  // Where the store lives, under the test's folder.
  std::function<std::string(const TempFolder&)> place;
  Journal journal;
  // Puts the obstacle in place once the good store is written; returns what takes it away.
  std::function<std::function<void()>(const std::string& path)> block;
  bool as_nobody;
  const char* reason;  // part of the log line
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Beside(const TempFolder& folder) {
  return folder.File("prefs.db");
}

std::function<std::function<void()>(const std::string&)> Mode(mode_t mode) {
  return [mode](const std::string& path) -> std::function<void()> {
    // The unprivileged account must reach the folder; only the file keeps it out.
    ::chmod(fs::path(path).parent_path().c_str(), 0777);
    ::chmod(path.c_str(), mode);
    return [path] { ::chmod(path.c_str(), 0644); };
  };
}

const UnusableCase kUnusable[] = {
    {"UnreadableFile", Beside, Journal::kWal, Mode(0000), true, "cannot be opened"},
    {"ReadOnlyFile", Beside, Journal::kWal, Mode(0444), true, "cannot be written"},
    {"FolderWhereTheLogGoes", Beside, Journal::kWal,
     [](const std::string& path) -> std::function<void()> {
       fs::create_directory(path + "-wal");
       return [path] { fs::remove(path + "-wal"); };
     },
     false, "cannot be opened"},
    {"PathTooLongForSQLite",
     [](const TempFolder& folder) {
       // Folders of 100 bytes each until the path passes SQLite's limit for its side files.
       fs::path p = folder.path();
       while (p.string().size() < 520) p /= std::string(100, 'd');
       return (p / "prefs.db").string();
     },
     Journal::kWal, [](const std::string&) -> std::function<void()> { return {}; }, false,
     "too long"},
};

class UnusableFile : public ::testing::TestWithParam<UnusableCase> {
 protected:
  // A good store with two values, written at `path` whatever SQLite makes of the path.
  static void WriteGoodStore(const std::string& path, Journal journal) {
    TempFolder elsewhere;
    {
      SqlitePrefStore store(elsewhere.File("good.db"), nullptr, journal);
      store.SetInt("Lifes", 3);
      store.SetFloat("BotSpeed", 2.5f);
      store.Save();
    }
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, ReadBytes(elsewhere.File("good.db")));
  }

  TempFolder folder_;
};

TEST_P(UnusableFile, IsLeftUntouchedAndTheRunKeepsItsPreferencesInMemory) {
  const UnusableCase& c = GetParam();
  const std::string path = c.place(folder_);
  WriteGoodStore(path, c.journal);
  const std::string good = ReadBytes(path);
  ASSERT_FALSE(good.empty());
  const std::function<void()> unblock = c.block(path);

  std::optional<RunReport> run;
  if (c.as_nobody && ::geteuid() == 0) {
    run = PlayOneRunAsNobody(path);
    if (!run) GTEST_SKIP() << "cannot run a child as the unprivileged account " << kNobody;
  } else {
    run = PlayOneRun(path);
  }

  ASSERT_EQ(run->lines.size(), 1u) << (run->lines.empty() ? "" : run->lines[1]);
  const std::string& line = run->lines[0];
  EXPECT_NE(line.find(path), std::string::npos) << line;
  EXPECT_NE(line.find(c.reason), std::string::npos) << line;
  EXPECT_NE(line.find("progress will not be kept"), std::string::npos) << line;
  EXPECT_TRUE(run->memory_only);
  EXPECT_FALSE(run->had_lifes);
  if (unblock) unblock();
  EXPECT_EQ(ReadBytes(path), good);
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
        << entry.path();
  }

  // The next start, with the obstacle gone (where it can go), finds the store as it was.
  if (!unblock) return;
  LogLines log;
  SqlitePrefStore store(path, log.Sink());
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_EQ(store.GetInt("Lifes"), 3);
  EXPECT_EQ(store.GetFloat("BotSpeed"), 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Prefs, UnusableFile, ::testing::ValuesIn(kUnusable),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrefsTest, AStoreLockedPastTheWaitAtOpenIsLeftAloneForTheRun) {
  {
    auto store = Open(Journal::kDelete);
    store.SetInt("Lifes", 3);
    store.Save();
  }
  const std::string good = ReadBytes(Path());
  RunReport run;
  {
    // Another program in the middle of writing: in the rollback journal not even a read gets in.
    LockHolder other(Path(), "exclusive", -1);
    run = PlayOneRun(Path());
  }
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_NE(run.lines[0].find("locked by another program"), std::string::npos) << run.lines[0];
  EXPECT_NE(run.lines[0].find("progress will not be kept"), std::string::npos) << run.lines[0];
  EXPECT_TRUE(run.memory_only);
  EXPECT_EQ(ReadBytes(Path()), good);
  EXPECT_EQ(Open().GetInt("Lifes"), 3);
}

TEST_F(PrefsTest, ALockLetGoWithinTheWaitAtOpenIsWaitedFor) {
  {
    auto store = Open(Journal::kDelete);
    store.SetInt("Lifes", 3);
    store.Save();
  }
  LockHolder other(Path(), "exclusive", 300);
  auto store = Open(Journal::kDelete);
  EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
  EXPECT_FALSE(store.memory_only());
  EXPECT_EQ(store.GetInt("Lifes"), 3);
}

}  // namespace
}  // namespace engine::prefs::testing
