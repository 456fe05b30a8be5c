/*
 * Gives the store tests their disk and their log. PrefsTest owns one TempFolder and one LogLines,
 * and Open() hands the same path and sink to every store it makes, so a second Open() in a test
 * reads what the first store saved, and log lines add up across both. The folder is removed with
 * the fixture.
 */
#pragma once
// A fresh folder per test and a log that remembers its lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"

namespace engine::prefs::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "carnival-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after the
    // call.
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Names in the folder that start with `prefix`, such as moved-aside files.
  std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

struct LogLines {
  std::vector<std::string> lines;
  LogFn Sink() {
    // Captures this object's address, so the LogLines must stay in place and outlive every store
    // that holds the sink.
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// A file that cannot be opened reads as empty, just like an empty file.
inline std::string ReadBytes(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    std::fclose(f);
  }
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

class PrefsTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_.File("prefs.db"); }
  SqlitePrefStore Open(Journal journal = Journal::kWal) {
    return SqlitePrefStore(Path(), log_.Sink(), journal);
  }

  TempFolder folder_;
  LogLines log_;
};

}  // namespace engine::prefs::testing
