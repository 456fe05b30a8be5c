#pragma once
// The preference store of the browser build, kept in the page's synchronous key-value storage
// (localStorage). Every key is one storage entry under the game's own prefix, its value carrying
// its type ("i:5", "f:3.5"), so the page's other entries are never read or touched.
//
// Supports: the whole PrefStore contract; Save() writes every change before it returns (the
// storage is synchronous, so a reload after Save() sees it); DeleteAll() removes only the game's
// entries; a full quota fails the save with one log line and keeps the changes for the next one.
// Does not: share a store between two tabs while both run (the last Save wins per key).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs.h"

namespace engine::browser {

// The storage the store sits on: the page's localStorage in the browser, a map in tests.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  virtual std::vector<std::string> KeysWithPrefix(const std::string& prefix) const = 0;
  virtual std::optional<std::string> Get(const std::string& key) const = 0;
  // False when the storage refused the write (its quota is full, or storage is off).
  virtual bool Set(const std::string& key, const std::string& value) = 0;
  virtual void Remove(const std::string& key) = 0;
};

using LogFn = std::function<void(const std::string& line)>;

inline constexpr const char* kStoragePrefix = "carnival-escape/";

class StoragePrefStore final : public platform::PrefStore {
 public:
  StoragePrefStore(KeyValueStorage& storage, LogFn log, std::string prefix = kStoragePrefix);
  // The same, owning the storage it sits on (the page's, in the browser).
  StoragePrefStore(std::unique_ptr<KeyValueStorage> storage, LogFn log,
                   std::string prefix = kStoragePrefix);

  void SetInt(const std::string& key, int32_t value) override;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
  void SetFloat(const std::string& key, float value) override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  void DeleteAll() override;
  void Save() override;
  std::vector<std::string> Keys() const override;

  // What the last Save() left unwritten (0 after a good one).
  size_t pendingChanges() const { return changed_.size() + (cleared_ ? 1 : 0); }

  // The stored form of one value, and back; nullopt for an entry that is not one of ours.
  using Value = std::variant<int32_t, float>;
  static std::string Encode(const Value& v);
  static std::optional<Value> Decode(const std::string& text);

 private:
  void Load();
  std::unique_ptr<KeyValueStorage> owned_;
  KeyValueStorage& storage_;
  LogFn log_;
  std::string prefix_;
  std::map<std::string, Value> values_;
  std::set<std::string> changed_;
  bool cleared_ = false;
};

// The page's localStorage (only in the browser build).
std::unique_ptr<KeyValueStorage> LocalStorage();

}  // namespace engine::browser
