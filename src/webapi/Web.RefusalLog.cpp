#include "Web.RefusalLog.h"

#include <algorithm>

namespace {

// Milliseconds as seconds with their three decimals.
std::string SecondsText(uint32_t ms) {
  std::string fraction = std::to_string(ms % 1000);
  return std::to_string(ms / 1000) + "." + std::string(3 - fraction.size(), '0') + fraction + " s";
}

}  // namespace

TRefusalLog::TRefusalLog(TWrite write, size_t maxAddresses, uint32_t windowMs)
    : FWrite(std::move(write)), FMaxAddresses(maxAddresses), FWindowMs(windowMs) {}

void TRefusalLog::Refused(const std::string& address, const std::string& line, uint32_t now) {
  const std::lock_guard lock(FMutex);
  FlushLocked(now, false);
  const bool following = !FMinutes.empty() || FOthersCounted;
  const auto minute = FMinutes.find(address);
  if (minute != FMinutes.end()) {
    minute->second.Count(now);
    return;
  }
  if (FMinutes.size() >= FMaxAddresses) {
    if (!std::exchange(FOthersCounted, true)) FOthers = {now};
    FOthers.Count(now);
  } else {
    FMinutes.emplace(address, TMinute{now});
    if (FWrite) FWrite(line);
  }
  if (!following) FOldest = now;
}

void TRefusalLog::Flush(uint32_t now) {
  const std::lock_guard lock(FMutex);
  FlushLocked(now, false);
}

void TRefusalLog::FlushAll(uint32_t now) {
  const std::lock_guard lock(FMutex);
  FlushLocked(now, true);
}

size_t TRefusalLog::AddressCount() const {
  const std::lock_guard lock(FMutex);
  return FMinutes.size();
}

// Walks the minutes only once the oldest of them is over, so that a flood of
// refusals costs one look each.
void TRefusalLog::FlushLocked(uint32_t now, bool all) {
  if ((FMinutes.empty() && !FOthersCounted) || (!all && now - FOldest < FWindowMs)) return;
  const auto over = [&](const TMinute& minute) { return all || now - minute.Start >= FWindowMs; };
  uint32_t oldestAge = 0;
  for (auto minute = FMinutes.begin(); minute != FMinutes.end();) {
    if (over(minute->second)) {
      Summarise(minute->first, minute->second, now);
      minute = FMinutes.erase(minute);
      continue;
    }
    if (now - minute->second.Start >= oldestAge) {
      oldestAge = now - minute->second.Start;
      FOldest = minute->second.Start;
    }
    ++minute;
  }
  if (FOthersCounted && over(FOthers)) {
    Summarise("other addresses", FOthers, now);
    FOthersCounted = false;
  } else if (FOthersCounted && now - FOthers.Start >= oldestAge) {
    FOldest = FOthers.Start;
  }
}

void TRefusalLog::TMinute::Count(uint32_t now) {
  if (More++ == 0) First = now;
  Last = now;
}

void TRefusalLog::Summarise(const std::string& from, const TMinute& minute, uint32_t now) {
  if (minute.More != 0 && FWrite)
    FWrite(std::to_string(minute.More) + " more like this from " + from + " from " +
           SecondsText(now - minute.First) + " to " + SecondsText(now - minute.Last) + " before this line");
}
