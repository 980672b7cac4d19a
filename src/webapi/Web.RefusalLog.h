#pragma once
// The log lines about the requests and connections a server refuses, at most
// one a minute from each peer address: the first refusal is written, the ones
// after it within its minute only counted, and summed up as "N more like this
// from A from F s to L s before this line" once that minute is over, F and L
// being the ages of the first and the last it sums when the line is written
// (its own stamp is the time it is written, which may be long after them). So
// a peer that sends nothing but refused requests costs the log two lines a
// minute, not one each.
// Only so many addresses are followed; refusals from others while they are are
// counted together, as from "other addresses".

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

constexpr size_t kMaxRefusalAddresses = 256;
constexpr uint32_t kRefusalWindowMs = 60000;

class TRefusalLog {
 public:
  using TWrite = std::function<void(const std::string& line)>;
  explicit TRefusalLog(TWrite write, size_t maxAddresses = kMaxRefusalAddresses,
                       uint32_t windowMs = kRefusalWindowMs);

  // Safe from any thread: a refusal of the peer at `address` at the tick `now`,
  // `line` being written when it is the first of its address in a minute.
  // Writes the summaries of the minutes over first.
  void Refused(const std::string& address, const std::string& line, uint32_t now);
  // Writes the summary of every minute over by `now` and stops following its address.
  void Flush(uint32_t now);
  // Writes every summary due at `now`, its minute over or not, and follows no address.
  void FlushAll(uint32_t now);
  size_t AddressCount() const;

 private:
  struct TMinute {
    uint32_t Start = 0;            // the tick of the refusal written
    uint64_t More = 0;             // refusals since, not written
    uint32_t First = 0, Last = 0;  // the ticks of the first and the last of them
    void Count(uint32_t now);
  };
  void FlushLocked(uint32_t now, bool all);
  void Summarise(const std::string& from, const TMinute& minute, uint32_t now);

  TWrite FWrite;
  const size_t FMaxAddresses;
  const uint32_t FWindowMs;
  mutable std::mutex FMutex;
  std::unordered_map<std::string, TMinute> FMinutes;  // by address
  TMinute FOthers;                                    // of the addresses past the cap
  bool FOthersCounted = false;
  uint32_t FOldest = 0;  // the start of the oldest minute followed, while any is
};
