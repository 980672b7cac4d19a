#pragma once
// Runs a screen benchmark program's benchmarks on the display in DISPLAY
// (scripts/bench starts Xvfb), else offscreen, with the application object the
// screens need; the program prints its figures afterwards.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "UI.Application.h"

inline void RunScreenBenchmarks(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication application;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
