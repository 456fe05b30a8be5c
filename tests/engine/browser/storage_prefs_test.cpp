/*
 * Tests a preference store that keeps its values as text entries in a page's key-value storage.
 * Changes collect in the store until Save writes them out, so most tests save and then build a
 * second store over the same fake storage, as a page reload would. The fake can run out of room,
 * which shows what happens to changes that cannot be written. Entries carry a key prefix and a
 * type mark, "i:" or "f:", and these separate the game's values from foreign or damaged ones and
 * one named store from another.
 */
#include "engine/browser/storage_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

using engine::browser::StoragePrefStore;

// The page's storage as the store sees it, with a quota like a browser's.
struct PageStorage : engine::browser::KeyValueStorage {
  std::map<std::string, std::string> entries;
  size_t quota = 1 << 20;
  std::vector<std::string> KeysWithPrefix(const std::string& prefix) const override {
    std::vector<std::string> out;
    for (auto& [k, v] : entries)
      if (k.rfind(prefix, 0) == 0) out.push_back(k);
    return out;
  }
  std::optional<std::string> Get(const std::string& key) const override {
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
  }
  // Works out the total size as it would be after the write. The old value under the same key is
  // left out because it is about to be replaced. A total equal to the quota still fits; a larger
  // one is refused and leaves the existing entry as it was.
  bool Set(const std::string& key, const std::string& value) override {
    size_t used = key.size() + value.size();
    for (auto& [k, v] : entries)
      if (k != key) used += k.size() + v.size();
    if (used > quota) return false;
    entries[key] = value;
    return true;
  }
  void Remove(const std::string& key) override { entries.erase(key); }
};

TEST(BrowserPrefs, WhatASaveWroteIsReadBackByTheNextPageLoad) {
  PageStorage page;
  {
    // The block ends this store's life before the next one is built, so anything read back later
    // must have come through the page's entries.
    StoragePrefStore store(page, {});
    store.SetInt("Lifes", 4);
    store.SetFloat("BotSpeed", 4.5f);
    store.SetFloat("Plank_x", 0.1f);
    store.SetInt("NeverSaved", 1);
    store.Save();
    store.SetInt("AfterTheSave", 7);  // lost with the page: no Save followed it
  }
  StoragePrefStore reloaded(page, {});
  EXPECT_EQ(reloaded.GetInt("Lifes"), 4);
  EXPECT_EQ(reloaded.GetFloat("BotSpeed"), 4.5f);
  EXPECT_EQ(reloaded.GetFloat("Plank_x"), 0.1f) << "floats come back bit for bit";
  EXPECT_FALSE(reloaded.HasKey("AfterTheSave"));
  EXPECT_EQ(reloaded.GetInt("Missing"), 0);
  EXPECT_EQ(reloaded.GetFloat("Missing"), 0.0f);
}

TEST(BrowserPrefs, OneValuePerKeyAndTheOtherTypeReadsTheFallback) {
  PageStorage page;
  StoragePrefStore store(page, {});
  store.SetFloat("K", 2.5f);
  // The later type wins: "K" is now an integer, so reading it as a float below gives the caller's
  // fallback, 9 or the default 0, and neither 2.5 nor a converted 3.
  store.SetInt("K", 3);
  store.SetFloat("F", -16.0f);
  store.Save();
  StoragePrefStore reloaded(page, {});
  EXPECT_EQ(reloaded.GetInt("K"), 3);
  EXPECT_EQ(reloaded.GetFloat("K", 9.0f), 9.0f);
  EXPECT_EQ(reloaded.GetFloat("K"), 0.0f);
  // The same as the desktop's store: a float asked for as an integer is the fallback, whatever
  // the fallback, so a script's dump tells it from an integer.
  EXPECT_EQ(reloaded.GetFloat("F"), -16.0f);
  EXPECT_EQ(reloaded.GetInt("F", 0), 0);
  EXPECT_EQ(reloaded.GetInt("F", 1), 1);
}

TEST(BrowserPrefs, DeleteAllClearsOnlyTheGamesEntries) {
  PageStorage page;
  // This key lacks the store's prefix, so DeleteAll has to pass over it.
  page.entries["someone-else"] = "keep me";
  StoragePrefStore store(page, {});
  store.SetInt("Lifes", 3);
  store.Save();
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Lifes"));
  store.SetInt("CameraType", 1);
  store.Save();
  EXPECT_EQ(page.entries.count("someone-else"), 1u);
  StoragePrefStore reloaded(page, {});
  EXPECT_FALSE(reloaded.HasKey("Lifes"));
  EXPECT_EQ(reloaded.GetInt("CameraType"), 1);
}

TEST(BrowserPrefs, AFullQuotaFailsTheSaveLoudlyAndKeepsTheChanges) {
  PageStorage page;
  std::vector<std::string> log;
  StoragePrefStore store(page, [&](const std::string& l) { log.push_back(l); });
  // Lowered after construction, so the store starts normally and the write during Save is what
  // fails.
  page.quota = 0;
  store.SetInt("Lifes", 2);
  store.Save();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("refused"), std::string::npos);
  EXPECT_EQ(store.pendingChanges(), 1u);
  EXPECT_EQ(store.GetInt("Lifes"), 2);
  page.quota = 1 << 20;
  // Nothing is set again here. The earlier change stayed pending, so a second Save is enough once
  // there is room.
  store.Save();
  EXPECT_EQ(store.pendingChanges(), 0u);
  EXPECT_EQ(StoragePrefStore(page, {}).GetInt("Lifes"), 2);
}

TEST(BrowserPrefs, EntriesThatAreNotOursAreIgnored) {
  // Pairs a stored text with whether it should decode. A mark without digits, an unknown mark or a
  // fraction after "i:" is rejected, and so are numbers out of range: 1e99 exceeds the float
  // maximum of about 3.4e38, and 99999999999 exceeds a 32-bit int.
  const std::pair<const char*, bool> cases[] = {
      {"i:12", true},    {"f:-0.5", true},         {"i:", false}, {"x:1", false}, {"i:1.5", false},
      {"f:1e99", false}, {"i:99999999999", false}, {"", false},
  };
  for (auto [text, ours] : cases) {
    EXPECT_EQ(StoragePrefStore::Decode(text).has_value(), ours) << text;
  }
  PageStorage page;
  // Has the right prefix but no readable value, so the store must drop the entry and log it once.
  page.entries[std::string(engine::browser::kStoragePrefix) + "Broken"] = "garbage";
  std::vector<std::string> log;
  StoragePrefStore store(page, [&](const std::string& l) { log.push_back(l); });
  EXPECT_FALSE(store.HasKey("Broken"));
  EXPECT_EQ(log.size(), 1u);
}

TEST(BrowserPrefs, TwoStoreNamesInOnePageKeepApartAndListOnlyTheirOwnKeys) {
  PageStorage page;
  const std::string prefix = engine::browser::kStoragePrefix;
  {
    // Both prefixes begin with the common one and differ in the name after it. The closing slash
    // keeps one name from matching another that merely starts with it.
    StoragePrefStore game(page, {}, prefix + "game/");
    StoragePrefStore test(page, {}, prefix + "test/");
    game.SetInt("Lifes", 2);
    game.SetInt("CameraType", 1);
    test.SetInt("Lifes", 5);
    game.Save();
    test.Save();
    test.DeleteAll();
    // The wipe is followed by a Save, so the reloaded stores below see its final effect on the
    // page.
    test.Save();
  }
  StoragePrefStore game(page, {}, prefix + "game/");
  StoragePrefStore test(page, {}, prefix + "test/");
  EXPECT_EQ(game.GetInt("Lifes"), 2) << "wiping one store left the other alone";
  EXPECT_FALSE(test.HasKey("Lifes"));
  // Keys come back without the prefix and in alphabetical order, although "Lifes" was set first.
  EXPECT_EQ(game.Keys(), (std::vector<std::string>{"CameraType", "Lifes"}));
  EXPECT_TRUE(test.Keys().empty());
}

}  // namespace
