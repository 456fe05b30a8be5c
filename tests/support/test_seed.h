#pragma once
// Seeds for tests that draw at random: a fresh seed each run, or the one given in the
// environment variable CARNIVAL_TEST_SEED to replay a failure. The seed is printed with every
// failure of the test that drew it (and once on the console), so a red run can be replayed:
//
//   CARNIVAL_TEST_SEED=1234567 ./build/debug/tests/prefs_tests --gtest_filter=...
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace testing_support {

inline unsigned TestSeed() {
  if (const char* given = std::getenv("CARNIVAL_TEST_SEED"); given && *given)
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  return std::random_device{}();
}

// A generator seeded for this test; its seed goes with every failure message in scope.
class SeededRandom {
 public:
  using result_type = std::mt19937::result_type;
  SeededRandom() : seed_(TestSeed()), trace_(__FILE__, __LINE__, Replay(seed_)), engine_(seed_) {
    std::printf("test seed %u (replay with CARNIVAL_TEST_SEED=%u)\n", seed_, seed_);
  }
  unsigned seed() const { return seed_; }
  std::mt19937& engine() { return engine_; }
  result_type operator()() { return engine_(); }
  static constexpr result_type min() { return std::mt19937::min(); }
  static constexpr result_type max() { return std::mt19937::max(); }

 private:
  static std::string Replay(unsigned seed) {
    return "replay with CARNIVAL_TEST_SEED=" + std::to_string(seed);
  }
  unsigned seed_;
  ::testing::ScopedTrace trace_;
  std::mt19937 engine_;
};

}  // namespace testing_support
