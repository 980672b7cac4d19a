#pragma once
// A console reporter that keeps every run's figures, so that a benchmark program
// can print, after its runs, each figure beside its peer's as a ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      TFigures& figures = FFigures[run.benchmark_name()];
      figures.Time = run.GetAdjustedRealTime();
      for (const char* counter : {"items_per_second", "bytes_per_second"}) {
        const auto found = run.counters.find(counter);
        if (found != run.counters.end()) figures.Rate = found->second;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Time per iteration (in the run's unit) of the first run whose name starts
  // with `name`; 0 when none ran.
  double Time(const std::string& name) const { return Find(name).Time; }
  // Items or bytes per second of that run; 0 when it counted none.
  double Rate(const std::string& name) const { return Find(name).Rate; }

  // How many times faster `ours` ran than `peer`: the ratio of their rates when
  // both counted one, else the inverse ratio of their times. 0 when one is missing.
  double Ratio(const std::string& ours, const std::string& peer) const {
    const TFigures mine = Find(ours), theirs = Find(peer);
    if (mine.Rate > 0 && theirs.Rate > 0) return mine.Rate / theirs.Rate;
    if (mine.Time > 0 && theirs.Time > 0) return theirs.Time / mine.Time;
    return 0;
  }

  void PrintRatio(const char* label, const std::string& ours, const std::string& peer,
                  const char* target) const {
    const double ratio = Ratio(ours, peer);
    if (ratio > 0) std::printf("%-44s %6.2fx %s (target %s)\n", label, ratio, peer.c_str(), target);
  }

 private:
  struct TFigures {
    double Time = 0;
    double Rate = 0;
  };

  TFigures Find(const std::string& name) const {
    const auto exact = FFigures.find(name);
    if (exact != FFigures.end()) return exact->second;
    for (const auto& [key, figures] : FFigures)
      if (key.rfind(name, 0) == 0) return figures;
    return {};
  }

  std::map<std::string, TFigures> FFigures;
};
