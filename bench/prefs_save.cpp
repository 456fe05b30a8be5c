// What one Save costs next to the least any durable write can cost: a small write and an fsync
// in the same folder. A save follows every game event, so it should stay close to that floor
// (at most 1.5 times it). Run it on the disk you care about: CARNIVAL_BENCH_DIR picks the
// folder, the default is the temp folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::prefs::Journal;
using engine::prefs::SqlitePrefStore;

const std::string& BenchFolder() {
  static const std::string folder = [] {
    const char* chosen = std::getenv("CARNIVAL_BENCH_DIR");
    std::string pattern =
        ((chosen && *chosen) ? fs::path(chosen) : fs::temp_directory_path()) / "prefs-XXXXXX";
    if (!mkdtemp(pattern.data())) std::perror("mkdtemp");
    return pattern;
  }();
  return folder;
}

void SaveOneChangedKey(benchmark::State& state, Journal journal) {
  const std::string path = BenchFolder() + (journal == Journal::kWal ? "/wal.db" : "/delete.db");
  std::string error;
  SqlitePrefStore store(
      path, [&error](const std::string& line) { error = line; }, journal);
  // A store as full as a level in progress gets: flags, positions and choices.
  for (int i = 0; i < 60; ++i) store.SetFloat("item_" + std::to_string(i), 1.0f * i);
  store.Save();
  int32_t lifes = 0;
  for (auto _ : state) {
    store.SetInt("Lifes", ++lifes);
    store.Save();
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
}

void BM_SaveOneChangedKeyWal(benchmark::State& state) {
  SaveOneChangedKey(state, Journal::kWal);
}
void BM_SaveOneChangedKeyDeleteJournal(benchmark::State& state) {
  SaveOneChangedKey(state, Journal::kDelete);
}

void WriteAndSync(benchmark::State& state, int (*sync)(int)) {
  const std::string path = BenchFolder() + "/bare.bin";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot open the bare file");
    return;
  }
  char record[64] = {};
  for (auto _ : state) {
    ++record[0];
    if (::pwrite(fd, record, sizeof record, 0) != static_cast<ssize_t>(sizeof record) ||
        sync(fd) != 0) {
      state.SkipWithError("write or sync failed");
      break;
    }
  }
  ::close(fd);
}

void BM_BareWriteAndFsync(benchmark::State& state) {
  WriteAndSync(state, &::fsync);
}
void BM_BareWriteAndFdatasync(benchmark::State& state) {
  WriteAndSync(state, &::fdatasync);
}

double Median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

double Mean(const std::vector<double>& samples) {
  double sum = 0.0;
  for (double s : samples) sum += s;
  return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

// A shared disk drifts by more than the effect we look for between one benchmark and the next,
// so this one alternates a Save and a bare write+fsync and compares their medians.
void BM_SaveAgainstBareFsync(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::string error;
  SqlitePrefStore store(BenchFolder() + "/paired.db",
                        [&error](const std::string& line) { error = line; });
  for (int i = 0; i < 60; ++i) store.SetFloat("item_" + std::to_string(i), 1.0f * i);
  store.Save();
  const int fd = ::open((BenchFolder() + "/paired.bin").c_str(), O_RDWR | O_CREAT, 0644);
  char record[64] = {};
  std::vector<double> saves, bares;
  int32_t lifes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    store.SetInt("Lifes", ++lifes);
    store.Save();
    const auto t1 = Clock::now();
    ++record[0];
    const bool ok = ::pwrite(fd, record, sizeof record, 0) == static_cast<ssize_t>(sizeof record) &&
                    ::fsync(fd) == 0;
    const auto t2 = Clock::now();
    if (!ok) {
      state.SkipWithError("bare write or sync failed");
      break;
    }
    saves.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    bares.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  ::close(fd);
  if (!error.empty()) state.SkipWithError(error.c_str());
  const double save = Median(saves), bare = Median(bares);
  state.counters["save_us"] = save;
  state.counters["fsync_us"] = bare;
  state.counters["ratio"] = bare > 0 ? save / bare : 0.0;
  // Means too: checkpoints and the disk's own hiccups live in the tail.
  state.counters["save_mean_us"] = Mean(saves);
  state.counters["fsync_mean_us"] = Mean(bares);
}

// Opening reads the whole store and checks every page of it, so a store of any size is either
// sound or set aside before the game trusts a value from it. This is what that costs on a store
// far larger than the game writes (it keeps about a hundred keys).
void BM_OpenStoreOf100000Keys(benchmark::State& state) {
  const std::string path = BenchFolder() + "/large.db";
  std::string error;
  auto sink = [&error](const std::string& line) { error = line; };
  {
    SqlitePrefStore store(path, sink);
    for (int i = 0; i < 100000; ++i) store.SetInt("progress_key_" + std::to_string(i), i);
    store.Save();
  }
  for (auto _ : state) {
    SqlitePrefStore store(path, sink);
    benchmark::DoNotOptimize(store.GetInt("progress_key_99999"));
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
}

// The disk, not the CPU, is what a Save waits for, so wall time is the measure.
BENCHMARK(BM_SaveOneChangedKeyWal)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveOneChangedKeyDeleteJournal)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWriteAndFsync)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWriteAndFdatasync)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAgainstBareFsync)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenStoreOf100000Keys)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints as usual, then says in one line how a Save compares with a bare fsync.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      if (auto it = run.counters.find("ratio"); it != run.counters.end()) paired_ = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintSummary() const {
    if (paired_ > 0) {
      std::printf("Save / bare write+fsync, alternating: %.2f (target at most 1.5)\n", paired_);
    }
    auto b = times_.find("BM_BareWriteAndFsync/real_time");
    for (const char* save :
         {"BM_SaveOneChangedKeyWal/real_time", "BM_SaveOneChangedKeyDeleteJournal/real_time"}) {
      auto s = times_.find(save);
      if (s == times_.end() || b == times_.end() || b->second <= 0) continue;
      std::printf("%s / bare write+fsync, one after the other: %.2f\n", save,
                  s->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times_;
  double paired_ = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  std::fflush(stdout);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(BenchFolder(), ec);
  return 0;
}
