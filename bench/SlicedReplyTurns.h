#pragma once
// Times a reply that is written a slice per main-loop turn: how long the main
// thread is held at most at once, beside how long the whole reply takes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "Lib.HTTPContent.h"
#include "Lib.PlainMainLoop.h"

class TSlicedReplyTurns {
 public:
  // Calls `start` with a response, which it answers at once or holds, then runs
  // `loop` turn by turn until the reply is sent; returns the reply's body.
  std::string Run(TPlainMainLoop& loop, const std::function<void(TResponse&)>& start) {
    using TClock = std::chrono::steady_clock;
    bool sent = false;
    TResponse response([&sent](TResponse&) { sent = true; });
    TClock::time_point begin = TClock::now();
    start(response);
    Add(TClock::now() - begin);
    while (response.FSuspended && !sent) {
      begin = TClock::now();
      loop.ProcessMessages();
      Add(TClock::now() - begin);
    }
    return std::string(response.Content.begin(), response.Content.end());
  }

  // The longest turn seen, in milliseconds.
  double LongestMs() const { return FLongest.count() * 1e3; }

  void Print(const char* label) const { std::printf("%-48s %10.2f ms longest main-loop turn\n", label, LongestMs()); }

 private:
  void Add(std::chrono::duration<double> turn) { FLongest = std::max(FLongest, turn); }

  std::chrono::duration<double> FLongest{0};
};
