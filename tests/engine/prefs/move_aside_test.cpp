/*
 * Checks MoveAside against real files in a fresh temporary folder. Each test plants a store file,
 * or none, makes the call and then looks both at the disk and at the returned MovedAside. On
 * success new_path names the moved file; on failure new_path is empty and error holds the reason.
 */
#include "engine/prefs/move_aside.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "prefs_fixture.h"

namespace engine::prefs::testing {
namespace {

namespace fs = std::filesystem;

TEST(MoveAside, TakesTheLogAlongAndDropsTheIndex) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  WriteBytes(path, "main");
  WriteBytes(path + "-wal", "log");
  WriteBytes(path + "-shm", "index");

  const MovedAside moved = MoveAside(path);

  ASSERT_FALSE(moved.new_path.empty()) << moved.error;
  EXPECT_EQ(ReadBytes(moved.new_path), "main");
  EXPECT_EQ(ReadBytes(moved.new_path + "-wal"), "log");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + "-shm"));
}

TEST(MoveAside, MovesInTheSameSecondGetDistinctNames) {
  TempFolder folder;
  const std::string path = folder.File("prefs.db");
  // One fixed time goes to all three calls, so a name built from the clock alone would repeat. The
  // differing contents then show that no move overwrote an earlier one.
  const auto now = std::chrono::system_clock::now();
  std::string names[3];
  for (int i = 0; i < 3; ++i) {
    WriteBytes(path, "bad " + std::to_string(i));
    names[i] = MoveAside(path, now).new_path;
  }
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);
  EXPECT_NE(names[0], names[2]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadBytes(names[i]), "bad " + std::to_string(i));
}

TEST(MoveAside, AMissingFileIsReportedNotInvented) {
  TempFolder folder;
  const MovedAside moved = MoveAside(folder.File("prefs.db"));
  EXPECT_TRUE(moved.new_path.empty());
  EXPECT_FALSE(moved.error.empty());
  EXPECT_TRUE(folder.NamesStartingWith("prefs.db").empty());
}

}  // namespace
}  // namespace engine::prefs::testing
