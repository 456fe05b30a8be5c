// A file at the store's path that is not a store of ours is moved aside, never written into.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

namespace engine::prefs::testing {
namespace {

// Writes a real store with enough keys to span several pages, and returns its bytes.
std::string RealStoreBytes(const std::string& path) {
  {
    SqlitePrefStore store(path, nullptr);
    for (int i = 0; i < 400; ++i) {
      store.SetInt("a_long_enough_key_to_fill_pages_" + std::to_string(i), i);
    }
    store.Save();
  }
  return ReadBytes(path);
}

std::string PutBigEndian(std::string bytes, size_t offset, uint32_t value) {
  const char be[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                      static_cast<char>(value >> 8), static_cast<char>(value)};
  if (bytes.size() >= offset + 4) bytes.replace(offset, 4, be, 4);
  return bytes;
}

struct BadFileCase {
  const char* name;
  // Turns the bytes of a real store into the bad file.
  std::function<std::string(std::string)> spoil;
  const char* reason;  // part of the log line
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

class BadFile : public PrefsTest, public ::testing::WithParamInterface<BadFileCase> {
 protected:
  // Puts the bad file in place and returns its bytes.
  std::string PlaceBadFile() {
    const std::string bytes = GetParam().spoil(RealStoreBytes(Path()));
    WriteBytes(Path(), bytes);
    return bytes;
  }
  std::string MovedName(const std::string& line) const {
    const std::string marker = "moved it to ";
    const size_t at = line.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size();
    return line.substr(start, line.find(' ', start) - start);
  }
};

TEST_P(BadFile, IsMovedAsideWholeWithOneLogLineAndTheStoreStartsEmpty) {
  const std::string bad = PlaceBadFile();
  auto store = Open();

  ASSERT_EQ(log_.lines.size(), 1u);
  const std::string& line = log_.lines[0];
  EXPECT_NE(line.find(Path()), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  EXPECT_NE(line.find("started with an empty store"), std::string::npos) << line;
  const std::string moved = MovedName(line);
  ASSERT_EQ(moved.rfind(Path() + ".corrupt-", 0), 0u) << line;
  EXPECT_EQ(ReadBytes(moved), bad);
  EXPECT_FALSE(store.HasKey("a_long_enough_key_to_fill_pages_1"));

  store.SetInt("Lifes", 5);
  store.Save();
  EXPECT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(Open().GetInt("Lifes"), 5);
  EXPECT_EQ(log_.lines.size(), 1u);
}

TEST_P(BadFile, ASecondBadFileDoesNotOverwriteTheFirstMovedOne) {
  const std::string first_bad = PlaceBadFile();
  { auto store = Open(); }
  std::error_code ec;
  std::filesystem::remove(Path(), ec);
  const std::string second_bad = "second " + first_bad;
  WriteBytes(Path(), second_bad);
  { auto store = Open(); }

  ASSERT_EQ(log_.lines.size(), 2u);
  const std::string first = MovedName(log_.lines[0]);
  const std::string second = MovedName(log_.lines[1]);
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadBytes(first), first_bad);
  EXPECT_EQ(ReadBytes(second), second_bad);
  EXPECT_EQ(folder_.NamesStartingWith("prefs.db.corrupt-").size(), 2u);
}

const BadFileCase kBadFiles[] = {
    {"Text",
     [](std::string) {
       // Built by append: GCC 12 at -O3 warns falsely on a long string + a literal.
       std::string text(5000, 'x');
       text.append(" not a database");
       return text;
     },
     "is not a database"},
    {"Binary",
     [](std::string bytes) {
       std::string noise;
       for (size_t i = 0; i < bytes.size(); ++i) noise.push_back(static_cast<char>(i * 131 + 7));
       return noise;
     },
     "is not a database"},
    {"TruncatedInTheMiddle", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); },
     "is corrupt"},
    {"PagesOverwritten",
     [](std::string bytes) {
       // Keep the header page, scribble over every later page.
       std::string spoiled = bytes.substr(0, 1024);
       for (size_t i = spoiled.size(); i < bytes.size(); ++i) {
         spoiled.push_back(i % 7 ? bytes.at(i) : '\x5a');
       }
       return spoiled;
     },
     "is corrupt"},
    // SQLite reads the missing byte as a zero and opens on, with a value changed.
    {"CutShortByOneByte", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); },
     "is cut short"},
    {"PaddedByOneByte", [](std::string bytes) { return bytes + '\0'; }, "is cut short or padded"},
    // The keys then stand out of order: the quick check passes, the key is out of reach under
    // its old name, and only the full check sees it.
    {"OneByteOfAKeyFlipped",
     [](std::string bytes) {
       const std::string key = "a_long_enough_key_to_fill_pages_200";
       for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
         bytes[at] = 'z';
       }
       return bytes;
     },
     "is corrupt"},
    {"AnotherProgramsDatabase",
     [](std::string bytes) { return PutBigEndian(bytes, 68, 0x12345678); },  // application id
     "belongs to another program"},
    {"DatabaseWithoutOurMark", [](std::string bytes) { return PutBigEndian(bytes, 68, 0); },
     "belongs to another program"},
    {"OtherTableLayout",
     [](std::string bytes) { return PutBigEndian(bytes, 60, 7); },  // user version
     "has table layout 7"},
};

INSTANTIATE_TEST_SUITE_P(Prefs, BadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& test) { return std::string(test.param.name); });

// The write-ahead log of another store, left at our store's name: read with it, the file looks
// damaged, but it is sound alone, and it stays.
TEST_F(PrefsTest, ALogLeftByAnotherStoreIsSetAsideAndTheFileKept) {
  const std::string ours = RealStoreBytes(Path());
  const std::string other = folder_.File("other.db");
  {
    SqlitePrefStore store(other, nullptr);
    for (int i = 0; i < 300; ++i) store.SetFloat("other_" + std::to_string(i * 7919), 0.5f * i);
    store.Save();
  }
  std::string other_log;
  {
    SqlitePrefStore store(other, nullptr);
    // One changed key: the log holds the page it sits on, a page of the other store's tree,
    // which read into ours leaves our keys out of order.
    store.SetFloat("other_7919", -1.0f);
    store.Save();
    other_log = ReadBytes(other + "-wal");
  }
  ASSERT_FALSE(other_log.empty());
  WriteBytes(Path() + "-wal", other_log);

  auto store = Open();
  ASSERT_EQ(log_.lines.size(), 1u);
  const std::string& line = log_.lines[0];
  EXPECT_NE(line.find(Path()), std::string::npos) << line;
  EXPECT_NE(line.find("set the log aside"), std::string::npos) << line;
  EXPECT_FALSE(store.memory_only());
  for (int i = 0; i < 400; ++i) {
    EXPECT_EQ(store.GetInt("a_long_enough_key_to_fill_pages_" + std::to_string(i)), i) << i;
  }
  EXPECT_TRUE(folder_.NamesStartingWith("prefs.db.corrupt-").size() == 1u);
  for (const std::string& name : folder_.NamesStartingWith("prefs.db.corrupt-")) {
    EXPECT_EQ(ReadBytes(folder_.File(name)), other_log) << name;
  }
  EXPECT_EQ(ReadBytes(Path()), ours);
}

TEST_F(PrefsTest, AnEmptyFileIsTakenAsANewStore) {
  WriteBytes(Path(), "");
  auto store = Open();
  store.SetInt("Lifes", 5);
  store.Save();
  EXPECT_EQ(Open().GetInt("Lifes"), 5);
  EXPECT_TRUE(log_.lines.empty());
  EXPECT_TRUE(folder_.NamesStartingWith("prefs.db.corrupt-").empty());
}

}  // namespace
}  // namespace engine::prefs::testing
