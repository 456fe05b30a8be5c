// A Save the disk refuses is logged and retried by the next Save; it never takes the game down.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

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

}  // namespace
}  // namespace engine::prefs::testing
