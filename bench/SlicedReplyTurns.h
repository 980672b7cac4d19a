#pragma once
// Times a reply that is written a slice per main-loop turn: how long the main
// thread is held at most at once, split into the turns that write slices and
// the turn that hands the whole reply to its connection.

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
  std::string Run(TPlainMainLoop& loop, const std::function<void(Http::TResponse&)>& start) {
    using TClock = std::chrono::steady_clock;
    bool sent = false;
    Http::TResponse response([&sent](Http::TResponse&) { sent = true; });
    TClock::time_point begin = TClock::now();
    start(response);
    Add(TClock::now() - begin, !response.FSuspended);
    while (response.FSuspended && !sent) {
      begin = TClock::now();
      loop.ProcessMessages();
      Add(TClock::now() - begin, sent);
    }
    return std::string(response.Content.begin(), response.Content.end());
  }

  // The longest turn seen, in milliseconds.
  double LongestMs() const { return std::max(FLongestSlice, FLongestSend).count() * 1e3; }

  void Print(const char* label) const {
    std::printf("%-48s %10.2f ms longest main-loop turn: %.2f ms writing a slice, %.2f ms sending\n", label,
                LongestMs(), FLongestSlice.count() * 1e3, FLongestSend.count() * 1e3);
  }

 private:
  void Add(std::chrono::duration<double> turn, bool sending) {
    auto& longest = sending ? FLongestSend : FLongestSlice;
    longest = std::max(longest, turn);
  }

  std::chrono::duration<double> FLongestSlice{0}, FLongestSend{0};
};
