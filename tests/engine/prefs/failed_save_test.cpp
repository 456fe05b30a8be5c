// A Save the disk refuses is logged and retried by the next Save; it never takes the game down.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"
#include "writer_process.h"

namespace engine::prefs::testing {
namespace {

// While alive, no file of this process may grow or be written: the kernel's answer to a write
// is then the same as on a full disk quota (EFBIG), which is as close to a full disk as a test
// can get without mounting one.
class NoFileWrites {
 public:
  NoFileWrites() {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit none = old_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoFileWrites() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  NoFileWrites(const NoFileWrites&) = delete;
  NoFileWrites& operator=(const NoFileWrites&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(PrefsTest, ASaveTheDiskRefusesIsLoggedAndItsChangesGoOutWithTheNextSave) {
  auto store = Open();
  store.SetInt("Lifes", 5);
  store.Save();
  {
    NoFileWrites refused;
    store.SetInt("Lifes", 4);
    store.SetFloat("green_key_x", 2.5f);
    store.Save();
  }
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find("Preference save to " + Path() + " failed"), std::string::npos)
      << log_.lines[0];
  EXPECT_NE(log_.lines[0].find("2 changed keys kept for the next save"), std::string::npos)
      << log_.lines[0];
  EXPECT_EQ(store.GetInt("Lifes"), 4);
  EXPECT_EQ(Open().GetInt("Lifes"), 5);

  store.Save();
  EXPECT_EQ(log_.lines.size(), 1u);
  auto reopened = Open();
  EXPECT_EQ(reopened.GetInt("Lifes"), 4);
  EXPECT_EQ(reopened.GetFloat("green_key_x"), 2.5f);
  EXPECT_TRUE(folder_.NamesStartingWith("prefs.db.corrupt-").empty());
}

TEST_F(PrefsTest, AFailedDeleteAllStaysPendingToo) {
  auto store = Open();
  store.SetInt("Lifes", 5);
  store.Save();
  {
    NoFileWrites refused;
    store.DeleteAll();
    store.Save();
  }
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find("and a delete-all"), std::string::npos) << log_.lines[0];
  store.Save();
  EXPECT_FALSE(Open().HasKey("Lifes"));
}

TEST_F(PrefsTest, AStoreFileDeletedWhileInUseIsWrittenAgainWhole) {
  for (Journal journal : {Journal::kWal, Journal::kDelete}) {
    SCOPED_TRACE(journal == Journal::kWal ? "wal" : "delete");
    log_.lines.clear();
    const std::string nested = folder_.File("data/prefs.db");
    {
      SqlitePrefStore store(nested, log_.Sink(), journal);
      store.SetInt("Lifes", 5);
      store.SetInt("Opened_Red_Lock", 1);
      store.Save();
      std::filesystem::remove_all(folder_.File("data"));

      store.SetFloat("BotSpeed", 3.0f);
      store.Save();
    }
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find("was deleted or moved while in use"), std::string::npos)
        << log_.lines[0];
    SqlitePrefStore reopened(nested, log_.Sink(), journal);
    EXPECT_EQ(reopened.GetInt("Lifes"), 5);
    EXPECT_EQ(reopened.GetInt("Opened_Red_Lock"), 1);
    EXPECT_EQ(reopened.GetFloat("BotSpeed"), 3.0f);
    EXPECT_EQ(log_.lines.size(), 1u);
  }
}

TEST_F(PrefsTest, AStoreThatCannotBeCreatedKeepsWorkingFromMemory) {
  // A plain file where the folder should be: no folder can ever be made there.
  WriteBytes(folder_.File("blocked"), "a file, not a folder");
  SqlitePrefStore store(folder_.File("blocked/prefs.db"), log_.Sink());
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find("cannot create folder"), std::string::npos) << log_.lines[0];
  EXPECT_NE(log_.lines[0].find("progress will not be kept"), std::string::npos) << log_.lines[0];
  EXPECT_TRUE(store.memory_only());

  store.SetInt("Lifes", 5);
  store.Save();
  EXPECT_EQ(store.GetInt("Lifes"), 5);
  // Said once: the saves of this run do not try again, nor log again.
  EXPECT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(ReadBytes(folder_.File("blocked")), "a file, not a folder");
}

TEST_F(PrefsTest, AKeyTooLongToWriteIsRefusedWhereItIsSetAndNeverHoldsUpTheOthers) {
  auto store = Open();
  // Built by append: GCC 12 at -O3 warns falsely about the bounds of a concatenation this long.
  std::string too_long = "progress_";
  too_long.append(kMaxKeyBytes, 'x');
  store.SetInt(too_long, 1);
  store.SetFloat(too_long, 1.0f);
  ASSERT_EQ(log_.lines.size(), 2u);
  for (const std::string& line : log_.lines) {
    EXPECT_NE(line.find("\"progress_xxx"), std::string::npos) << line.substr(0, 200);
    EXPECT_LT(line.size(), 400u) << "the key is named, shortened";
  }
  EXPECT_FALSE(store.HasKey(too_long));
  // The longest key that fits is kept like any other.
  const std::string longest(kMaxKeyBytes, 'k');
  store.SetInt(longest, 3);

  store.SetInt("Lifes", 4);
  store.Save();
  store.SetInt("Timer", 1);
  store.Save();
  EXPECT_EQ(log_.lines.size(), 2u) << log_.lines.back().substr(0, 200);
  auto reopened = Open();
  EXPECT_EQ(reopened.GetInt("Lifes"), 4);
  EXPECT_EQ(reopened.GetInt("Timer"), 1);
  EXPECT_EQ(reopened.GetInt(longest), 3);
  EXPECT_FALSE(reopened.HasKey(too_long));
}

// Another program holding the store's write lock must not freeze the game: SQLite would wait
// seconds inside the Save, and so inside a frame.
TEST_F(PrefsTest, ASaveWhileAnotherProgramHoldsTheLockReturnsAtOnceAndTheNextSaveWrites) {
  for (Journal journal : {Journal::kWal, Journal::kDelete}) {
    SCOPED_TRACE(journal == Journal::kWal ? "wal" : "delete");
    log_.lines.clear();
    auto store = Open(journal);
    store.SetInt("Lifes", 5);
    store.Save();
    {
      LockHolder other(Path(), "immediate", -1);
      store.SetInt("Lifes", 4);
      const auto start = std::chrono::steady_clock::now();
      store.Save();
      // Far above the store's own bound, far below SQLite's: the point is that it is short.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
      ASSERT_EQ(log_.lines.size(), 1u);
      EXPECT_NE(log_.lines[0].find("another program holds the store's lock"), std::string::npos)
          << log_.lines[0];
      EXPECT_NE(log_.lines[0].find("1 changed keys kept for the next save"), std::string::npos)
          << log_.lines[0];
      EXPECT_EQ(store.GetInt("Lifes"), 4);
    }
    store.Save();
    EXPECT_EQ(log_.lines.size(), 1u);
    EXPECT_EQ(Open(journal).GetInt("Lifes"), 4);
  }
}

// The wait is the frame's: a frame that saves twice under another program's lock (a new game
// does) waits for it once, and its second Save gives up at once; a new frame waits again. No
// Save ever reports a write it did not make.
TEST_F(PrefsTest, AnotherProgramsLockHoldsUpAFrameOnceHoweverOftenItSaves) {
  auto store = Open();
  store.SetInt("Lifes", 5);
  store.Save();
  {
    LockHolder other(Path(), "immediate", -1);
    store.BeginFrame();
    store.SetInt("Lifes", 4);
    store.Save();
    const auto first_wait = store.lock_wait_this_frame();
    EXPECT_GE(first_wait, std::chrono::milliseconds(40));
    store.SetInt("Level", 2);
    const auto start = std::chrono::steady_clock::now();
    store.Save();
    // Only what the first left of the frame's 50 ms, never a wait of its own.
    EXPECT_LT(store.lock_wait_this_frame() - first_wait, std::chrono::milliseconds(25))
        << "the second Save waited again";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(log_.lines.size(), 2u);
    EXPECT_NE(log_.lines[1].find("another program holds the store's lock"), std::string::npos)
        << log_.lines[1];
    EXPECT_NE(log_.lines[1].find("2 changed keys kept"), std::string::npos) << log_.lines[1];

    store.BeginFrame();
    EXPECT_EQ(store.lock_wait_this_frame(), std::chrono::steady_clock::duration::zero());
    store.Save();
    EXPECT_GE(store.lock_wait_this_frame(), std::chrono::milliseconds(40))
        << "a new frame did not wait for the lock";
  }
  store.BeginFrame();
  store.Save();
  EXPECT_EQ(log_.lines.size(), 3u) << log_.lines.back();
  auto reopened = Open();
  EXPECT_EQ(reopened.GetInt("Lifes"), 4);
  EXPECT_EQ(reopened.GetInt("Level"), 2);
}

TEST_F(PrefsTest, AtCloseASaveTheLockHeldUpIsTriedAgainWithALongerWait) {
  auto store = Open();
  store.SetInt("Lifes", 5);
  store.Save();
  // Lets go on its own, a moment after the Save gave up on it.
  LockHolder other(Path(), "immediate", 500);
  store.SetInt("Lifes", 4);
  store.Save();
  ASSERT_EQ(log_.lines.size(), 1u);
  store.Close();
  EXPECT_EQ(log_.lines.size(), 1u) << log_.lines.back();
  other.Release();
  EXPECT_EQ(Open().GetInt("Lifes"), 4);
}

TEST_F(PrefsTest, AtCloseWhatTheLockStillHoldsUpIsReported) {
  auto store = Open();
  store.SetInt("Lifes", 5);
  store.Save();
  LockHolder other(Path(), "immediate", -1);
  store.SetInt("Lifes", 4);
  store.Save();
  store.Close();
  ASSERT_EQ(log_.lines.size(), 2u);
  EXPECT_NE(log_.lines[1].find("closed without writing 1 changed keys"), std::string::npos)
      << log_.lines[1];
  other.Release();
  EXPECT_EQ(Open().GetInt("Lifes"), 5);
}

// Writes never followed by a Save stay in memory only, at Close as on a kill.
TEST_F(PrefsTest, CloseWritesNothingNoSaveAskedFor) {
  {
    auto store = Open();
    store.SetInt("Lifes", 5);
    store.Save();
    store.SetInt("Lifes", 4);
    store.Close();
  }
  EXPECT_EQ(Open().GetInt("Lifes"), 5);
  EXPECT_TRUE(log_.lines.empty());
}

}  // namespace
}  // namespace engine::prefs::testing
