// The page's localStorage behind KeyValueStorage. Only the browser build has a page; the native
// build compiles the store's logic (and its tests) without this file's body.
#include "engine/browser/storage_prefs.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(char*, carnival_storage_keys, (const char* prefix), {
  const p = UTF8ToString(prefix);
  let out = "";
  try {
    // The keys go back as one string with a newline after each, because a single pointer is all
    // that crosses to C++. If storage access throws, the list keeps what was gathered so far,
    // possibly nothing.
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k !== null && k.startsWith(p)) out += k + "\n";
    }
  } catch (e) {}
  const size = lengthBytesUTF8(out) + 1;
  const ptr = _malloc(size);
  stringToUTF8(out, ptr, size);
  return ptr;
});
// Null means the key is missing or storage cannot be read. An empty stored value still gets a
// one-byte buffer for its terminator, so the two stay distinct.
EM_JS(char*, carnival_storage_get, (const char* key), {
  let v = null;
  try { v = localStorage.getItem(UTF8ToString(key)); } catch (e) {}
  if (v === null) return 0;
  const size = lengthBytesUTF8(v) + 1;
  const ptr = _malloc(size);
  stringToUTF8(v, ptr, size);
  return ptr;
});
// setItem throws when the quota is full; the 0 returned here is what makes Save keep the key
// pending.
EM_JS(int, carnival_storage_set, (const char* key, const char* value), {
  try { localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); return 1; }
  catch (e) { return 0; }
});
EM_JS(void, carnival_storage_remove, (const char* key), {
  try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// clang-format on

namespace engine::browser {

namespace {

// Takes ownership of a buffer the scripts above got from _malloc, so each pointer may be passed
// only once.
std::string Take(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}

class PageStorage final : public KeyValueStorage {
 public:
  std::vector<std::string> KeysWithPrefix(const std::string& prefix) const override {
    std::vector<std::string> keys;
    std::string all = Take(carnival_storage_keys(prefix.c_str()));
    size_t start = 0;
    // With "a\nb\n" the newlines are found at 1 and 3 and start moves 0, 2, 4; an empty list
    // yields no keys.
    for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
      keys.push_back(all.substr(start, nl - start));
    return keys;
  }
  std::optional<std::string> Get(const std::string& key) const override {
    char* v = carnival_storage_get(key.c_str());
    // Null has to be caught before Take, which would turn it into an empty string.
    if (!v) return std::nullopt;
    return Take(v);
  }
  bool Set(const std::string& key, const std::string& value) override {
    return carnival_storage_set(key.c_str(), value.c_str()) != 0;
  }
  void Remove(const std::string& key) override { carnival_storage_remove(key.c_str()); }
};

}  // namespace

std::unique_ptr<KeyValueStorage> LocalStorage() {
  return std::make_unique<PageStorage>();
}

}  // namespace engine::browser
#endif
