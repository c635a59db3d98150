// Google Benchmark's console table, keeping each benchmark's time per
// iteration so that ratios between benchmarks of the same run can be
// printed after it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

// Prints ours / theirs for two benchmarks timed in real time.
inline void PrintRatio(const RatioReporter& r, const std::string& ours, const std::string& theirs) {
  auto a = r.seconds.find(ours + "/real_time");
  auto b = r.seconds.find(theirs + "/real_time");
  if (a == r.seconds.end() || b == r.seconds.end() || b->second <= 0) return;
  std::printf("%-16s / %-30s = %.3fx\n", ours.c_str(), theirs.c_str(), a->second / b->second);
}

}  // namespace bench
