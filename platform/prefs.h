#pragma once
// The preference store: a flat map from string keys to 32-bit integers or floats that the
// platform keeps between runs. Game code writes through this interface only.
//
// Contract every backend keeps:
// - a missing key reads the fallback asked for (0 or 0.0 unless another is given);
// - a key holds one value: SetInt after SetFloat (or the reverse) replaces the value and its type,
//   and reading it as the other type yields the fallback too, as the engines' preference stores
//   do (scripts tell a float from an integer that way);
// - writes land in memory at once; Save() makes every write before it durable, and returns only
//   once it is;
// - DeleteAll() removes every key (made durable by the next Save()).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteAll() = 0;
  virtual void Save() = 0;
  // The engine calls this as each frame begins. A store that may wait inside Save (for another
  // program's lock) bounds that wait per frame, not per Save; the others have nothing to do.
  virtual void BeginFrame() {}
  // Every key held now, sorted (scripts dump the store; game code has no use for it).
  virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace platform
