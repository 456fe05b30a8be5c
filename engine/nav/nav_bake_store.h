#pragma once
// Where navigation bakes are kept between runs. The navigation library never opens files or
// picks folders itself: whoever wires the engine hands it a store (the game one over the user's
// cache folder, the tests one over a temporary folder). The base class keeps nothing, so a
// navigation world without a store simply builds its mesh every time.
//
// Supports: loading and saving one opaque byte string per 64-bit key.
// Does not: check the bytes (the bake codec does), evict old bakes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::nav {

class NavBakeStore {
 public:
  virtual ~NavBakeStore() = default;
  // The bytes saved under `key`. False when there are none (`why` left empty) or they could
  // not be read (`why` says so).
  virtual bool Load(std::uint64_t key, std::vector<unsigned char>* bytes, std::string* why) {
    (void)key, (void)bytes, (void)why;
    return false;
  }
  // False with a reason when the bytes could not be kept.
  virtual bool Save(std::uint64_t key, const std::vector<unsigned char>& bytes, std::string* why) {
    (void)key, (void)bytes, (void)why;
    return true;
  }
};

}  // namespace engine::nav
