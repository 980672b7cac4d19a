#pragma once
// Times a reply that is written a slice per main-loop turn and streamed as a
// server connection streams it: how long the main thread is held at most at
// once, split into the turns that write a slice and hand it on and the turn
// that hands on the last one. The stand-in connection takes each part at once
// and asks for the next on the next turn, so the socket's own time is not in
// the figure (the loopback variants have it).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Lib.HTTPContent.h"
#include "Lib.MainLoop.h"
#include "Lib.PlainMainLoop.h"

class TSlicedReplyTurns {
 public:
  // Calls `start` with a response, which it answers at once or holds, then runs
  // `loop` turn by turn until the reply is sent; returns the body's parts, as
  // they were handed on (a socket would have written and dropped each).
  std::vector<std::string> Run(TPlainMainLoop& loop, const std::function<void(Http::TResponse&)>& start) {
    using TClock = std::chrono::steady_clock;
    bool sent = false;
    std::vector<std::string> parts;
    Http::TResponse response([&sent](Http::TResponse&) { sent = true; });
    response.FStreamMethod = [&](Http::TResponse& held, std::string part, Http::TResponse::TStreamStep step,
                                 std::function<void()> onReady) {
      held.FStreaming = true;
      parts.push_back(std::move(part));
      if (step == Http::TResponse::TStreamStep::Part)
        ForceQueue(std::move(onReady));
      else
        sent = true;
    };
    TClock::time_point begin = TClock::now();
    start(response);
    Add(TClock::now() - begin, !response.FSuspended);
    while (response.FSuspended && !sent) {
      begin = TClock::now();
      loop.ProcessMessages();
      Add(TClock::now() - begin, sent);
    }
    if (!response.FStreaming) parts.emplace_back(response.Content.begin(), response.Content.end());
    return parts;
  }

  // The longest turn seen, in milliseconds.
  double LongestMs() const { return std::max(FLongestSlice, FLongestSend).count() * 1e3; }

  void Print(const char* label) const {
    std::printf(
        "%-48s %10.2f ms longest main-loop turn: %.2f ms writing and handing on a part, "
        "%.2f ms the last (target 20 ms)\n",
        label, LongestMs(), FLongestSlice.count() * 1e3, FLongestSend.count() * 1e3);
  }

 private:
  void Add(std::chrono::duration<double> turn, bool sending) {
    auto& longest = sending ? FLongestSend : FLongestSlice;
    longest = std::max(longest, turn);
  }

  std::chrono::duration<double> FLongestSlice{0}, FLongestSend{0};
};
