// Where the game keeps its navigation bakes, and the folder store that keeps them there.
#include "app/wiring/bake_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/runner/runner.h"
#include "scenes/level/level_builder.h"

namespace {

using app::FolderBakeStore;

// The lambda owns a copy of the map, so it can outlive the argument. An unset name gives nullopt
// while a name set to "" gives an empty string, a difference the third case below depends on.
engine::prefs::EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// An absolute XDG_CACHE_HOME wins over HOME; an empty or relative one falls back to HOME's .cache.
// With neither variable the folder is empty.
TEST(BakeFolder, TheGameKeepsBakesInTheUsersCacheFolder) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* folder;
  } cases[] = {
      {{{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}}, "/c/carnival-escape/navmesh"},
      {{{"HOME", "/h"}}, "/h/.cache/carnival-escape/navmesh"},
      {{{"XDG_CACHE_HOME", ""}, {"HOME", "/h"}}, "/h/.cache/carnival-escape/navmesh"},
      // A relative XDG folder would move with the working folder: XDG says ignore it.
      {{{"XDG_CACHE_HOME", "cache"}, {"HOME", "/h"}}, "/h/.cache/carnival-escape/navmesh"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(app::UserBakeFolder(Env(c.env)).string(), c.folder);
}

// Each test works in a subfolder of the process's bake folder. The error_code overload keeps the
// clean-up from throwing.
class FolderStore : public ::testing::Test {
 protected:
  std::filesystem::path folder = app::ProcessTempBakeFolder() / "store_test";
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

TEST_F(FolderStore, SavedBytesComeBackAndAMissingBakeIsNoFault) {
  // None of these nested folders exists yet, so Save has to create the whole chain.
  FolderBakeStore store(folder / "made" / "on" / "save");
  std::vector<unsigned char> bytes(200000);
  // The cast wraps modulo 256, so byte 37 holds 259 - 256 = 3. The varied pattern would reveal
  // shifted or truncated data.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  std::string why;
  std::vector<unsigned char> back;
  // A bake that was never saved returns false with an empty reason, which sets it apart from a
  // failed read.
  EXPECT_FALSE(store.Load(42, &back, &why));
  EXPECT_TRUE(why.empty()) << why;
  ASSERT_TRUE(store.Save(42, bytes, &why)) << why;
  ASSERT_TRUE(store.Load(42, &back, &why)) << why;
  EXPECT_EQ(back, bytes);
  // Nothing of the write is left lying about beside the bake.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(store.folder())) {
    ++files;
    EXPECT_EQ(e.path(), store.FileFor(42));
  }
  EXPECT_EQ(files, 1);
}

// A regular file stands where the store expects its folder, so the folder can't be created and
// Save must report it.
TEST_F(FolderStore, AFolderThatCannotBeMadeSaysWhyAndKeepsNothing) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "a-file") << "x";
  FolderBakeStore store(folder / "a-file");
  std::string why;
  EXPECT_FALSE(store.Save(1, {1, 2, 3}, &why));
  EXPECT_NE(why.find("bake not written"), std::string::npos) << why;
}

TEST(ProcessBakeFolder, IsUnderTheTemporaryFolderAndTheRunnerUsesIt) {
  const std::filesystem::path& f = app::ProcessTempBakeFolder();
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f.parent_path(), std::filesystem::temp_directory_path());
  // Comparing addresses proves that both calls return the same object, not just equal paths.
  EXPECT_EQ(&f, &app::ProcessTempBakeFolder()) << "one folder for the whole process";
  // A level boot through the runner bakes there, and the second boot loads the bake.
  app::Runner first;
  // Only the second runner's log is examined, because the first boot is there to leave a bake
  // behind. The rfind with position 0 is a prefix test.
  first.Boot(scenes::level::kFirstPersonIndex);
  app::Runner second;
  second.Boot(scenes::level::kFirstPersonIndex);
  bool loaded = false;
  for (const std::string& l : second.log().Lines())
    loaded = loaded || l.rfind("Navigation: mesh loaded from its bake", 0) == 0;
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(std::filesystem::is_empty(f));
}

// The file in place of the bake folder makes saving fail, yet Boot still has to return and the
// reason must appear in the log. The file is removed at the end because the process's bake folder
// is shared with other tests.
TEST(ProcessBakeFolder, ABakeThatCannotBeKeptIsSaidInTheEngineLog) {
  const std::filesystem::path blocked = app::ProcessTempBakeFolder() / "not-a-folder";
  std::ofstream(blocked) << "x";
  app::Runner::Options o;
  o.bakeFolder = blocked;
  app::Runner r(o);
  r.Boot(scenes::level::kThirdPersonIndex);
  bool said = false;
  for (const std::string& l : r.log().Lines())
    said = said || l.rfind("Navigation: bake not written", 0) == 0;
  EXPECT_TRUE(said);
  std::filesystem::remove(blocked);
}

}  // namespace
