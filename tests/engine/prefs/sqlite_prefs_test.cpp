/*
 * Checks what SqlitePrefStore keeps in memory and what it puts on disk. The usual shape is an
 * inner block that opens a store, changes it and may call Save(); the end of the block destroys
 * that store, and a second one on the same path shows what reached the file. A change is visible
 * to its own store at once but reaches the file only through Save(). A table runs short operations
 * through the platform::PrefStore interface, and the single tests after it cover fallbacks,
 * extreme values, odd keys, wipes, folders and journal modes.
 */
#include "engine/prefs/sqlite_prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "prefs_fixture.h"

namespace engine::prefs::testing {
namespace {

// Builds keys such as "i-1"; spelled out because GCC 12 at -O3 misreads "x" + to_string(n).
template <typename N>
std::string Named(const char* prefix, N n) {
  std::string key = prefix;
  key += std::to_string(n);
  return key;
}

// One row: act changes a fresh store, then key is looked up and all three answers must match. Both
// as_int and as_float are given because a key holds one type at a time: after SetFloat("Timer",
// 2.5f) and SetInt("Timer", 7), GetInt gives 7 and GetFloat gives the fallback 0.
struct OperationCase {
  const char* name;
  std::function<void(platform::PrefStore&)> act;
  const char* key;
  bool has_key;
  int32_t as_int;  // GetInt(key) with the default fallback
  float as_float;  // GetFloat(key) with the default fallback
};

void PrintTo(const OperationCase& c, std::ostream* os) {
  *os << c.name;
}

// Uses WithParamInterface, not TestWithParam, because PrefsTest already derives from
// ::testing::Test and a second such base would be ambiguous.
class StoreOperations : public PrefsTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(StoreOperations, ReadsBackWhatWasWrittenBothBeforeAndAfterReopening) {
  const OperationCase& c = GetParam();
  {
    auto store = Open();
    c.act(store);
    EXPECT_EQ(store.HasKey(c.key), c.has_key);
    EXPECT_EQ(store.GetInt(c.key), c.as_int);
    EXPECT_EQ(store.GetFloat(c.key), c.as_float);
    // Needed before the block ends: destroying a store does not write changes that were never
    // saved.
    store.Save();
  }
  auto reopened = Open();
  EXPECT_EQ(reopened.HasKey(c.key), c.has_key);
  EXPECT_EQ(reopened.GetInt(c.key), c.as_int);
  EXPECT_EQ(reopened.GetFloat(c.key), c.as_float);
  EXPECT_TRUE(log_.lines.empty());
}

const OperationCase kOperations[] = {
    {"MissingKeyReadsZero", [](platform::PrefStore&) {}, "Lifes", false, 0, 0.0f},
    {"IntReadsBack", [](platform::PrefStore& s) { s.SetInt("Lifes", 5); }, "Lifes", true, 5, 0.0f},
    {"FloatReadsBack", [](platform::PrefStore& s) { s.SetFloat("BotSpeed", 3.0f); }, "BotSpeed",
     true, 0, 3.0f},
    {"LastIntWins",
     [](platform::PrefStore& s) {
       s.SetInt("CameraType", 1);
       s.SetInt("CameraType", 3);
     },
     "CameraType", true, 3, 0.0f},
    {"FloatAfterIntReplacesIt",
     [](platform::PrefStore& s) {
       s.SetInt("Timer", 1);
       s.SetFloat("Timer", 2.5f);
     },
     "Timer", true, 0, 2.5f},
    {"IntAfterFloatReplacesIt",
     [](platform::PrefStore& s) {
       s.SetFloat("Timer", 2.5f);
       s.SetInt("Timer", 7);
     },
     "Timer", true, 7, 0.0f},
    {"KeysAreCaseSensitive", [](platform::PrefStore& s) { s.SetInt("lifes", 5); }, "Lifes", false,
     0, 0.0f},
    {"ZeroIsStoredNotMissing", [](platform::PrefStore& s) { s.SetInt("Timer", 0); }, "Timer", true,
     0, 0.0f},
    {"DeleteAllRemovesEveryKey",
     [](platform::PrefStore& s) {
       s.SetInt("Lifes", 5);
       s.SetFloat("BotSpeed", 3.0f);
       s.DeleteAll();
     },
     "Lifes", false, 0, 0.0f},
    {"WritesAfterDeleteAllStay",
     [](platform::PrefStore& s) {
       s.SetInt("Lifes", 5);
       s.DeleteAll();
       s.SetInt("Lifes", 4);
     },
     "Lifes", true, 4, 0.0f},
    {"QuotesInKeysAreJustCharacters",
     [](platform::PrefStore& s) { s.SetInt("x'); DROP TABLE prefs; --", 9); },
     "x'); DROP TABLE prefs; --", true, 9, 0.0f},
};

// The row name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Prefs, StoreOperations, ::testing::ValuesIn(kOperations),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrefsTest, TheFallbackIsReturnedForMissingKeysAndForTheOtherType) {
  auto store = Open();
  store.SetInt("SkinColor", 2);
  store.SetFloat("BotSpeed", 3.0f);
  // HairColor was never set, and the last two reads below ask for the type the key does not hold.
  // Fallbacks other than zero tell a returned fallback from a stored or default 0.
  EXPECT_EQ(store.GetInt("HairColor", -1), -1);
  EXPECT_EQ(store.GetFloat("BotSpeed", 1.0f), 3.0f);
  EXPECT_EQ(store.GetInt("BotSpeed", -1), -1);
  EXPECT_EQ(store.GetFloat("SkinColor", 1.5f), 1.5f);
}

TEST_F(PrefsTest, ExtremeValuesSurviveAReopenBitForBit) {
  const int32_t ints[] = {std::numeric_limits<int32_t>::min(), -1, 0, 1,
                          std::numeric_limits<int32_t>::max()};
  const float floats[] = {-0.0f,
                          0.1f,
                          -123.456f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  {
    auto store = Open();
    for (int32_t v : ints) store.SetInt(Named("i", v), v);
    // The key is built from the bit pattern, so -0.0f is stored under "f2147483648". Printing the
    // float itself with six decimals would turn denorm_min into plain zeros.
    for (float v : floats) store.SetFloat(Named("f", std::bit_cast<uint32_t>(v)), v);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.Save();
  }
  auto store = Open();
  for (int32_t v : ints) EXPECT_EQ(store.GetInt(Named("i", v)), v);
  for (float v : floats) {
    const std::string key = Named("f", std::bit_cast<uint32_t>(v));
    // Compared as bits because -0.0f == 0.0f is true and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key)), std::bit_cast<uint32_t>(v)) << v;
  }
  // NaN never equals itself, so it is kept out of the floats array and checked with isnan. It
  // still counts as a stored float, which is why GetInt below gives the fallback 0.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetInt("nan"), 0);
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefsTest, KeysWithAnyBytesAreKeptApart) {
  // The explicit length 3 keeps the zero byte inside the key. A store that cut keys at that byte
  // would treat it as "a", and the 5 stored here would be overwritten by the 6 stored for "a".
  const std::string keys[] = {"", " ", "Lifes", "Lifes ", std::string("a\0b", 3), "a", "ключ"};
  {
    auto store = Open();
    int32_t n = 1;
    for (const auto& key : keys) store.SetInt(key, n++);
    store.Save();
  }
  auto store = Open();
  int32_t n = 1;
  for (const auto& key : keys) EXPECT_EQ(store.GetInt(key), n++) << key;
}

TEST_F(PrefsTest, WritesWithoutSaveAreLostOnReopen) {
  {
    auto store = Open();
    store.SetInt("Lifes", 5);
    store.Save();
    // This change and the next come after the Save, so they end with the store: the file still
    // says 5 and has no StartedGame.
    store.SetInt("Lifes", 4);
    store.SetInt("StartedGame", 1);
  }
  auto store = Open();
  EXPECT_EQ(store.GetInt("Lifes"), 5);
  EXPECT_FALSE(store.HasKey("StartedGame"));
}

TEST_F(PrefsTest, DeleteAllThenSaveLeavesAnEmptyStoreOnDisk) {
  {
    auto store = Open();
    store.SetInt("Lifes", 5);
    store.SetFloat("green_key_x", 1.0f);
    store.Save();
    store.DeleteAll();
    store.Save();
  }
  auto store = Open();
  EXPECT_FALSE(store.HasKey("Lifes"));
  EXPECT_FALSE(store.HasKey("green_key_x"));
}

TEST_F(PrefsTest, DeleteAllWithoutSaveLeavesTheOldDataOnDisk) {
  {
    auto store = Open();
    store.SetInt("Lifes", 5);
    store.Save();
    store.DeleteAll();
    // The wipe shows in memory at once, while the file keeps Lifes until a Save.
    EXPECT_FALSE(store.HasKey("Lifes"));
  }
  auto store = Open();
  EXPECT_EQ(store.GetInt("Lifes"), 5);
}

TEST_F(PrefsTest, DeleteAllThenWritesThenSaveKeepsOnlyTheNewWrites) {
  {
    auto store = Open();
    store.SetInt("Lifes", 5);
    store.SetInt("Opened_Red_Lock", 1);
    store.Save();
    store.DeleteAll();
    // Writes the same 5 the file already holds. A store that skipped it as unchanged would lose
    // Lifes when the pending wipe is saved.
    store.SetInt("Lifes", 5);
    store.Save();
  }
  auto store = Open();
  EXPECT_EQ(store.GetInt("Lifes"), 5);
  EXPECT_FALSE(store.HasKey("Opened_Red_Lock"));
}

TEST_F(PrefsTest, ATypeChangeIsStoredLikeAnyOtherWrite) {
  {
    auto store = Open();
    store.SetInt("CameraType", 3);
    store.Save();
    // The file already has an int under this key, so the second Save must replace the type along
    // with the value; GetInt then falls back to 0.
    store.SetFloat("CameraType", 3.5f);
    store.Save();
  }
  auto store = Open();
  EXPECT_EQ(store.GetInt("CameraType"), 0);
  EXPECT_EQ(store.GetFloat("CameraType"), 3.5f);
}

TEST_F(PrefsTest, EachSaveAddsToWhatEarlierSavesWrote) {
  {
    auto store = Open();
    store.SetInt("Lifes", 5);
    store.Save();
    store.SetFloat("BotSpeed", 3.0f);
    store.Save();
    store.Save();  // nothing changed: must not disturb anything
  }
  auto store = Open();
  EXPECT_EQ(store.GetInt("Lifes"), 5);
  EXPECT_EQ(store.GetFloat("BotSpeed"), 3.0f);
}

TEST_F(PrefsTest, KeysListsWhatTheStoreHoldsSortedAfterWritesWipesAndAReopen) {
  {
    auto store = Open();
    store.SetInt("Lifes", 5);
    store.SetFloat("BotSpeed", 1.0f);
    // Set last but listed first, so the expected order below is sorted order, not the order of
    // writing.
    store.SetInt("A", 1);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"A", "BotSpeed", "Lifes"}));
    store.Save();
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
  }
  // The wipe was never saved: the saved keys are back.
  EXPECT_EQ(Open().Keys(), (std::vector<std::string>{"A", "BotSpeed", "Lifes"}));
}

TEST_F(PrefsTest, MissingFoldersAreCreated) {
  const std::string deep = folder_.File("a/b/c/prefs.db");
  {
    SqlitePrefStore store(deep, log_.Sink());
    store.SetInt("Lifes", 5);
    store.Save();
  }
  SqlitePrefStore store(deep, log_.Sink());
  EXPECT_EQ(store.GetInt("Lifes"), 5);
  // An empty log shows that neither creating the three folders nor opening the store again had
  // anything to report.
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefsTest, BothJournalModesReadEachOthersFiles) {
  {
    auto store = Open(Journal::kDelete);
    store.SetInt("Lifes", 5);
    store.Save();
  }
  {
    // Opens in WAL mode the file that the delete-mode store wrote; the last store goes back the
    // other way. Each block destroys its store first, so two modes are never open on the file
    // together.
    auto store = Open(Journal::kWal);
    EXPECT_EQ(store.GetInt("Lifes"), 5);
    store.SetInt("Lifes", 4);
    store.Save();
  }
  auto store = Open(Journal::kDelete);
  EXPECT_EQ(store.GetInt("Lifes"), 4);
  EXPECT_TRUE(log_.lines.empty());
}

}  // namespace
}  // namespace engine::prefs::testing
