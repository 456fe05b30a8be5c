#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_path_query.h"
#include "nav_fixtures.h"

namespace {

using engine::nav::BuildNavMesh;
using engine::nav::NavBakeOptions;
using engine::nav::NavMeshSource;
using engine::nav::PathExists;
using namespace nav_test;

std::vector<char> ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
void WriteAll(const std::filesystem::path& p, const std::vector<char>& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class BakeTest : public ::testing::Test {
 protected:
  TempFolder folder;
  NavBakeOptions options() const { return {folder.Path(), true, true}; }
};

TEST_F(BakeTest, SecondBuildOfTheSameLevelLoadsTheBake) {
  auto first = BuildNavMesh(RoomWithWall(), TestSettings(), options());
  ASSERT_TRUE(first.mesh);
  EXPECT_EQ(first.source, NavMeshSource::Built);
  EXPECT_TRUE(std::filesystem::exists(first.bakeFile));

  auto second = BuildNavMesh(RoomWithWall(), TestSettings(), options());
  ASSERT_TRUE(second.mesh);
  EXPECT_EQ(second.source, NavMeshSource::LoadedBake) << second.note;
  EXPECT_EQ(second.bakeFile, first.bakeFile);
  EXPECT_EQ(second.mesh->TileCount(), first.mesh->TileCount());
  EXPECT_TRUE(PathExists(*second.mesh, kSouthOfWall, kNorthOfWall));
}

TEST_F(BakeTest, LoadedBakeStillTakesObstacles) {
  BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  auto loaded = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  ASSERT_EQ(loaded.source, NavMeshSource::LoadedBake);
  auto door = loaded.mesh->AddBoxObstacle(kDoorCentre, kDoorHalf);
  loaded.mesh->Flush();
  EXPECT_FALSE(PathExists(*loaded.mesh, kWestRoom, kEastRoom));
  loaded.mesh->RemoveObstacle(door);
  loaded.mesh->Flush();
  EXPECT_TRUE(PathExists(*loaded.mesh, kWestRoom, kEastRoom));
}

TEST_F(BakeTest, OtherGeometryOrSettingsDoNotReuseTheBake) {
  auto a = BuildNavMesh(RoomWithWall(), TestSettings(), options());
  auto otherLevel = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  auto wider = TestSettings();
  wider.agentRadius = 0.6f;
  auto otherAgent = BuildNavMesh(RoomWithWall(), wider, options());
  EXPECT_EQ(otherLevel.source, NavMeshSource::Built);
  EXPECT_EQ(otherAgent.source, NavMeshSource::Built);
  EXPECT_NE(otherLevel.bakeFile, a.bakeFile);
  EXPECT_NE(otherAgent.bakeFile, a.bakeFile);
}

// Each case damages a good bake; the build must notice, rebuild, and leave a good bake behind.
struct Damage {
  const char* name;
  void (*apply)(std::vector<char>&);
};
class DamagedBakeTest : public BakeTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedBakeTest, DamagedBakeIsRebuiltAndReplaced) {
  auto first = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  ASSERT_EQ(first.source, NavMeshSource::Built);
  auto bytes = ReadAll(first.bakeFile);
  ASSERT_GT(bytes.size(), 256u);
  GetParam().apply(bytes);
  WriteAll(first.bakeFile, bytes);

  auto rebuilt = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  ASSERT_TRUE(rebuilt.mesh);
  EXPECT_EQ(rebuilt.source, NavMeshSource::Built);
  EXPECT_NE(rebuilt.note.find("bake ignored"), std::string::npos) << rebuilt.note;
  EXPECT_TRUE(PathExists(*rebuilt.mesh, kWestRoom, kEastRoom));

  auto again = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  EXPECT_EQ(again.source, NavMeshSource::LoadedBake) << again.note;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedBakeTest,
    ::testing::Values(
        Damage{"Empty", [](std::vector<char>& b) { b.clear(); }},
        Damage{"HeaderOnlyHalf", [](std::vector<char>& b) { b.erase(b.begin() + 20, b.end()); }},
        Damage{"CutShort", [](std::vector<char>& b) { b.erase(b.end() - 100, b.end()); }},
        Damage{"TrailingJunk", [](std::vector<char>& b) { b.insert(b.end(), 64, 'x'); }},
        Damage{"FlippedPayloadByte", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x5a; }},
        Damage{"FlippedLastByte", [](std::vector<char>& b) { b.back() ^= 0x01; }},
        Damage{"WrongMagic", [](std::vector<char>& b) { b[0] = 'X'; }},
        Damage{"HugeLength", [](std::vector<char>& b) {
                 for (int i = 24; i < 32; ++i) b[static_cast<std::size_t>(i)] = '\xff';
               }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(BakeTest, UnwritableFolderStillBuilds) {
  auto blocked = folder.Path() / "file-not-folder";
  WriteAll(blocked, {'x'});
  auto r = BuildNavMesh(RoomWithWall(), TestSettings(), {blocked, true, true});
  ASSERT_TRUE(r.mesh);
  EXPECT_EQ(r.source, NavMeshSource::Built);
  EXPECT_NE(r.note.find("bake not written"), std::string::npos) << r.note;
}

TEST(NavMeshBuild, NothingWalkableGivesNoMesh) {
  TempFolder folder;
  engine::nav::NavGeometry steepOnly;
  const float c[3] = {0, 5, 0}, e[3] = {0.01f, 5, 5};  // a thin wall: no floor anywhere
  steepOnly.AddBox(c, e);
  auto r = BuildNavMesh(steepOnly, TestSettings(), {folder.Path(), true, true});
  EXPECT_FALSE(r.mesh);
  EXPECT_EQ(r.source, NavMeshSource::None);
  EXPECT_FALSE(BuildNavMesh({}, TestSettings(), {folder.Path(), true, true}).mesh);
}

TEST(NavMeshBuild, DefaultBakeFolderFollowsXdgCacheHome) {
  const char* old = std::getenv("XDG_CACHE_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_CACHE_HOME", "/some/cache", 1);
  EXPECT_EQ(engine::nav::DefaultBakeFolder(),
            std::filesystem::path("/some/cache/carnival-escape/navmesh"));
  if (old)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace
