/*
 * Keeps typed preferences in a map that is filled from the storage once, at construction, and
 * answers every read from that map. Setters and DeleteAll change only memory and note what is owed
 * to the storage in changed_ and cleared_; nothing is written or removed there until Save. Encode
 * and Decode translate between a value and its tagged text.
 */
#include "engine/browser/storage_prefs.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine::browser {

StoragePrefStore::StoragePrefStore(KeyValueStorage& storage, LogFn log, std::string prefix)
    : storage_(storage), log_(std::move(log)), prefix_(std::move(prefix)) {
  Load();
}

// storage_ refers to the object owned_ holds, so owned_ must stay declared before it: members are
// initialised in declaration order.
StoragePrefStore::StoragePrefStore(std::unique_ptr<KeyValueStorage> storage, LogFn log,
                                   std::string prefix)
    : owned_(std::move(storage)),
      storage_(*owned_),
      log_(std::move(log)),
      prefix_(std::move(prefix)) {
  Load();
}

std::vector<std::string> StoragePrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

void StoragePrefStore::Load() {
  for (const std::string& entry : storage_.KeysWithPrefix(prefix_)) {
    std::optional<std::string> text = storage_.Get(entry);
    std::optional<Value> value = text ? Decode(*text) : std::nullopt;
    // Another script may write under our prefix; what does not decode is left alone, unread.
    if (!value) {
      if (log_) log_("prefs: ignoring the unreadable browser entry " + entry);
      continue;
    }
    // The map holds names without the prefix, "carnival-escape/volume" as "volume", and Save adds
    // it back. Loaded values are not marked changed.
    values_[entry.substr(prefix_.size())] = *value;
  }
}

void StoragePrefStore::SetInt(const std::string& key, int32_t value) {
  values_[key] = value;
  changed_.insert(key);
}

int32_t StoragePrefStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  // A value of the other type gives the fallback, with no conversion: after SetFloat("a", 2),
  // GetInt("a", 7) returns 7.
  return v ? *v : fallback;
}

void StoragePrefStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  changed_.insert(key);
}

float StoragePrefStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

// Pending writes are dropped along with their values. Anything set afterwards enters changed_
// again and survives the next Save.
void StoragePrefStore::DeleteAll() {
  values_.clear();
  changed_.clear();
  cleared_ = true;
}

void StoragePrefStore::Save() {
  // Old entries must go before the writes below, or values set since DeleteAll would be removed
  // with them.
  if (cleared_) {
    for (const std::string& entry : storage_.KeysWithPrefix(prefix_)) storage_.Remove(entry);
    cleared_ = false;
  }
  std::set<std::string> failed;
  for (const std::string& key : changed_) {
    auto it = values_.find(key);
    if (it == values_.end()) continue;
    if (!storage_.Set(prefix_ + key, Encode(it->second))) failed.insert(key);
  }
  if (!failed.empty() && log_)
    log_("prefs: the browser refused to store " + std::to_string(failed.size()) +
         " value(s) (storage full or turned off); they stay pending for the next save");
  // Only refused keys stay: with three changes and one refusal, pendingChanges() is 1 and the next
  // Save tries that key alone.
  changed_ = std::move(failed);
}

std::string StoragePrefStore::Encode(const Value& v) {
  char buffer[48];
  if (const int32_t* i = std::get_if<int32_t>(&v)) {
    std::snprintf(buffer, sizeof buffer, "i:%d", *i);
  } else {
    // Nine significant digits bring every float back bit for bit.
    std::snprintf(buffer, sizeof buffer, "f:%.9g", double(std::get<float>(v)));
  }
  return buffer;
}

std::optional<StoragePrefStore::Value> StoragePrefStore::Decode(const std::string& text) {
  // The shortest valid entry has a tag, a colon and one character, as in "i:5".
  if (text.size() < 3 || text[1] != ':') return std::nullopt;
  const char* begin = text.data() + 2;
  const char* end = text.data() + text.size();
  if (text[0] == 'i') {
    int32_t v = 0;
    auto [p, ec] = std::from_chars(begin, end, v);
    // Both checks are needed: "i:3000000000" overflows and sets ec, while "i:5x" parses 5 and
    // stops before the end.
    if (ec != std::errc() || p != end) return std::nullopt;
    return Value{v};
  }
  if (text[0] == 'f') {
    std::string digits(begin, end);
    char* stop = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good value.
    errno = 0;
    const float v = std::strtof(digits.c_str(), &stop);
    if (stop != digits.c_str() + digits.size() || errno == ERANGE) return std::nullopt;
    return Value{v};
  }
  return std::nullopt;
}

}  // namespace engine::browser
