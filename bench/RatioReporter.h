#pragma once
// A console reporter that keeps each benchmark's rate (items or bytes per
// second), so that a program can print its figures beside its peers' as ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps each benchmark's rate while printing as usual.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      for (const char* counter : {"items_per_second", "bytes_per_second"}) {
        const auto found = run.counters.find(counter);
        if (found != run.counters.end()) FRates[run.benchmark_name()] = found->second;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  double Rate(const std::string& name) const {
    for (const auto& [key, rate] : FRates)
      if (key.rfind(name, 0) == 0) return rate;
    return 0;
  }

  void PrintRatio(const char* label, const char* ours, const char* peer, const char* target) const {
    const double mine = Rate(ours), theirs = Rate(peer);
    if (mine <= 0 || theirs <= 0) return;
    std::printf("%-44s %6.2fx %s (target %s)\n", label, mine / theirs, peer, target);
  }

 private:
  std::map<std::string, double> FRates;
};
