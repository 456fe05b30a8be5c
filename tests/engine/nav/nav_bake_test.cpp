/*
 * Tests that a navigation mesh build can save its result and load it again later. BuildNavMesh
 * reports a key for the geometry and settings, and its `source` tells whether the mesh was built
 * or loaded, with `note` explaining any trouble. Most tests build once to fill an in-memory store,
 * then change the input, the stored bytes or the store's behaviour and build again. The rule
 * behind them is that a bake is a shortcut: if it is missing, damaged or cannot be saved, the
 * caller still gets a working mesh.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/nav/nav_bake_store.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_path_query.h"
#include "nav_fixtures.h"

namespace {

using engine::nav::BuildNavMesh;
using engine::nav::NavBakeOptions;
using engine::nav::NavMeshSource;
using engine::nav::PathExists;
using namespace nav_test;

// Keeps bakes in memory, so a test can look at and damage exactly what was saved.
class MemoryBakeStore : public engine::nav::NavBakeStore {
 public:
  // A missing key is an ordinary miss, so it returns false and leaves the error text untouched.
  bool Load(std::uint64_t key, std::vector<unsigned char>* bytes, std::string*) override {
    auto it = bakes.find(key);
    if (it == bakes.end()) return false;
    *bytes = it->second;
    return true;
  }
  // When refusing, it must fill in `why`, because the build passes that text on in its note, where
  // a test looks for it.
  bool Save(std::uint64_t key, const std::vector<unsigned char>& bytes, std::string* why) override {
    if (refuse) {
      *why = "bake not written: the disk is full";
      return false;
    }
    // Overwrites an earlier bake under the same key, which is how a rebuilt bake takes the place
    // of a damaged one.
    bakes[key] = bytes;
    return true;
  }
  std::map<std::uint64_t, std::vector<unsigned char>> bakes;
  bool refuse = false;
};

class BakeTest : public ::testing::Test {
 protected:
  MemoryBakeStore store;
  // Hands out a pointer to the fixture's store, so successive builds in one test share the same
  // bakes.
  NavBakeOptions options() { return {&store, true, true}; }
};

TEST_F(BakeTest, SecondBuildOfTheSameLevelLoadsTheBake) {
  auto first = BuildNavMesh(RoomWithWall(), TestSettings(), options());
  ASSERT_TRUE(first.mesh);
  EXPECT_EQ(first.source, NavMeshSource::Built);
  EXPECT_EQ(store.bakes.count(first.bakeKey), 1u);

  auto second = BuildNavMesh(RoomWithWall(), TestSettings(), options());
  ASSERT_TRUE(second.mesh);
  // The source is what proves the load, since a silent rebuild would give an equally good mesh.
  // The note is printed on failure to show why the bake was passed over.
  EXPECT_EQ(second.source, NavMeshSource::LoadedBake) << second.note;
  EXPECT_EQ(second.bakeKey, first.bakeKey);
  EXPECT_EQ(second.mesh->TileCount(), first.mesh->TileCount());
  EXPECT_TRUE(PathExists(*second.mesh, kSouthOfWall, kNorthOfWall));
}

TEST_F(BakeTest, LoadedBakeStillTakesObstacles) {
  // Run just to fill the store, so its result is dropped. The mesh under test is the one loaded
  // next.
  BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  auto loaded = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  ASSERT_EQ(loaded.source, NavMeshSource::LoadedBake);
  auto door = loaded.mesh->AddBoxObstacle(kDoorCentre, kDoorHalf);
  // Obstacle changes are queued on the mesh, so each one is flushed before the path query that
  // depends on it.
  loaded.mesh->Flush();
  EXPECT_FALSE(PathExists(*loaded.mesh, kWestRoom, kEastRoom));
  loaded.mesh->RemoveObstacle(door);
  loaded.mesh->Flush();
  EXPECT_TRUE(PathExists(*loaded.mesh, kWestRoom, kEastRoom));
}

// Geometry and settings must both feed the key. A different level and a wider agent each get their
// own bake, giving three entries in all. If the radius were left out of the key, the wide agent
// would be handed a mesh cut for the narrow one.
TEST_F(BakeTest, OtherGeometryOrSettingsDoNotReuseTheBake) {
  auto a = BuildNavMesh(RoomWithWall(), TestSettings(), options());
  auto otherLevel = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  auto wider = TestSettings();
  wider.agentRadius = 0.6f;
  auto otherAgent = BuildNavMesh(RoomWithWall(), wider, options());
  EXPECT_EQ(otherLevel.source, NavMeshSource::Built);
  EXPECT_EQ(otherAgent.source, NavMeshSource::Built);
  EXPECT_NE(otherLevel.bakeKey, a.bakeKey);
  EXPECT_NE(otherAgent.bakeKey, a.bakeKey);
  EXPECT_EQ(store.bakes.size(), 3u);
}

// Each case damages a good bake; the build must notice, rebuild, and leave a good bake behind.
struct Damage {
  const char* name;
  // A plain function pointer, so the lambdas in the list below must not capture anything.
  void (*apply)(std::vector<unsigned char>&);
};
class DamagedBakeTest : public BakeTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedBakeTest, DamagedBakeIsRebuiltAndReplaced) {
  auto first = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  ASSERT_EQ(first.source, NavMeshSource::Built);
  // A reference into the store, so the damage changes the very bytes the next Load returns.
  auto& bytes = store.bakes.at(first.bakeKey);
  // Makes the edits below valid: they cut 100 bytes from the end, erase from offset 20 and write
  // up to offset 31.
  ASSERT_GT(bytes.size(), 256u);
  GetParam().apply(bytes);

  auto rebuilt = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  ASSERT_TRUE(rebuilt.mesh);
  EXPECT_EQ(rebuilt.source, NavMeshSource::Built);
  EXPECT_NE(rebuilt.note.find("bake ignored"), std::string::npos) << rebuilt.note;
  EXPECT_TRUE(PathExists(*rebuilt.mesh, kWestRoom, kEastRoom));

  // A third build shows that the rebuild also saved its result. Without that, the bad bake would
  // stay and each later start would pay for a full build.
  auto again = BuildNavMesh(TwoRoomsAndCorridor(), TestSettings(), options());
  EXPECT_EQ(again.source, NavMeshSource::LoadedBake) << again.note;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedBakeTest,
                         ::
                             testing::Values(Damage{"Empty",
                                                    [](std::vector<unsigned char>& b) {
                                                      b.clear();
                                                    }},
                                             Damage{"HeaderOnlyHalf",
                                                    [](std::vector<unsigned char>& b) {
                                                      // Keeps just the first 20 bytes.
                                                      b.erase(b.begin() + 20, b.end());
                                                    }},
                                             Damage{"CutShort",
                                                    [](std::vector<unsigned char>& b) {
                                                      b.erase(b.end() - 100, b.end());
                                                    }},
                                             Damage{"TrailingJunk",
                                                    [](std::vector<unsigned char>& b) {
                                                      // All the original bytes are still intact here, so
                                                      // the damage can be noticed only by checking that
                                                      // nothing follows them.
                                                      b.insert(b.end(), 64, 'x');
                                                    }},
                                             Damage{"FlippedPayloadByte",
                                                    [](std::vector<unsigned char>& b) {
                                                      // XOR with a non-zero value is certain to change the
                                                      // byte, whatever it held. Length and start stay
                                                      // correct, so the contents themselves have to be
                                                      // checked.
                                                      b[b.size() / 2] ^= 0x5a;
                                                    }},
                                             Damage{"FlippedLastByte",
                                                    [](std::vector<unsigned char>& b) {
                                                      // A single bit in the final byte: the check must
                                                      // cover the data right to its end.
                                                      b.back() ^= 0x01;
                                                    }},
                                             Damage{
                                                 "WrongMagic",
                                                 [](std::vector<unsigned char>& b) { b[0] = 'X'; }},
                                             Damage{"HugeLength",
                                                    [](std::vector<unsigned char>& b) {
                                                      // Sets eight bytes to 0xff, the largest number they
                                                      // can hold. The build must reject such a value
                                                      // instead of trying to read or reserve that much.
                                                      for (int i = 24; i < 32; ++i)
                                                        b[static_cast<std::size_t>(i)] = 0xff;
                                                    }}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Failing to save costs only the shortcut: the mesh is returned as usual, and the store's reason
// appears in the note.
TEST_F(BakeTest, AStoreThatCannotKeepTheBakeStillGetsAMesh) {
  store.refuse = true;
  auto r = BuildNavMesh(RoomWithWall(), TestSettings(), options());
  ASSERT_TRUE(r.mesh);
  EXPECT_EQ(r.source, NavMeshSource::Built);
  EXPECT_NE(r.note.find("bake not written"), std::string::npos) << r.note;
}

TEST(NavMeshBuild, WithoutAStoreEveryBuildStartsFromScratch) {
  auto first = BuildNavMesh(RoomWithWall(), TestSettings());
  auto second = BuildNavMesh(RoomWithWall(), TestSettings());
  ASSERT_TRUE(second.mesh);
  EXPECT_EQ(first.source, NavMeshSource::Built);
  EXPECT_EQ(second.source, NavMeshSource::Built);
  // Having no store is a normal choice, not a problem, so nothing is reported.
  EXPECT_TRUE(second.note.empty()) << second.note;
}

TEST(NavMeshBuild, NothingWalkableGivesNoMesh) {
  engine::nav::NavGeometry steepOnly;
  const float c[3] = {0, 5, 0}, e[3] = {0.01f, 5, 5};  // a thin wall: no floor anywhere
  steepOnly.AddBox(c, e);
  auto r = BuildNavMesh(steepOnly, TestSettings());
  EXPECT_FALSE(r.mesh);
  EXPECT_EQ(r.source, NavMeshSource::None);
  // Empty geometry ends the same way as geometry without a floor: a null mesh, not a crash.
  EXPECT_FALSE(BuildNavMesh({}, TestSettings()).mesh);
}

}  // namespace
