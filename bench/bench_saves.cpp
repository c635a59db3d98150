// The file writer's saves beside 20,000 other files and in an empty folder:
// a save's cost must not grow with its folder (goal: within 1.5 x). Scratch
// saves (the mosaic's tiles, 2,000 of them) and ordinary saves, flushed to
// disk (300), each of a small picture's worth of bytes, in folders under
// /var/tmp, which is on disk. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/RatioReporter.h"
#include "platform/core/replacement/FileReplacement.h"

namespace {

constexpr int kCrowd = 20000;
constexpr int kScratchSaves = 2000;
constexpr int kOrdinarySaves = 300;

// One folder per kind of save and number of other files, made on first use
// and removed at exit.
class Folders {
 public:
  ~Folders() {
    std::error_code ec;
    for (const auto& [key, path] : made_) std::filesystem::remove_all(path, ec);
  }
  const std::string& Get(const std::string& kind, int others) {
    std::string& path = made_[kind + "/" + std::to_string(others)];
    if (!path.empty()) return path;
    std::string pattern = "/var/tmp/zanthorp-bench-saves-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
    char name[32];
    for (int i = 0; i < others; ++i) {
      std::snprintf(name, sizeof name, "/frame-%05d.jpg", i);
      std::ofstream(path + name) << "frame";
    }
    return path;
  }

 private:
  std::map<std::string, std::string> made_;
};

Folders& SharedFolders() {
  static Folders folders;
  return folders;
}

void RunSaves(benchmark::State& state, const char* kind, FileReplacement::Flush flush) {
  const std::string target = SharedFolders().Get(kind, static_cast<int>(state.range(0))) + "/picture.jpg";
  const std::string bytes(16 * 1024, 'p');
  for (auto _ : state) {
    const bool saved = FileReplacement::Replace(
        target, [&](FileReplacement& file) { return file.Write(bytes.data(), bytes.size()); },
        FileReplacement::Existing::Replace, flush);
    if (!saved) state.SkipWithError("the save failed");
  }
}

void BM_ScratchSaves(benchmark::State& state) { RunSaves(state, "scratch", FileReplacement::Flush::Skip); }
BENCHMARK(BM_ScratchSaves)->Arg(0)->Arg(kCrowd)->Iterations(kScratchSaves)->UseRealTime();

void BM_Saves(benchmark::State& state) { RunSaves(state, "ordinary", FileReplacement::Flush::ToDisk); }
BENCHMARK(BM_Saves)->Arg(0)->Arg(kCrowd)->Iterations(kOrdinarySaves)->UseRealTime();

std::string Name(const char* benchmark, int others, int iterations) {
  return std::string(benchmark) + "/" + std::to_string(others) + "/iterations:" + std::to_string(iterations);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintRatio(reporter, Name("BM_ScratchSaves", kCrowd, kScratchSaves), Name("BM_ScratchSaves", 0, kScratchSaves));
  bench::PrintRatio(reporter, Name("BM_Saves", kCrowd, kOrdinarySaves), Name("BM_Saves", 0, kOrdinarySaves));
  benchmark::Shutdown();
  return 0;
}
