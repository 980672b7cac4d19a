#pragma once
// What the news service reports to the screens.

#include <cstdint>
#include <functional>

#include "Lib.Stream.h"
#include "News.Types.h"

// Where the news go; each is called on the main thread and may be empty.
struct TNewsReports {
  std::function<void(const TNewsList& news)> SetNewsList;
  // `picture` is valid only during the call.
  std::function<void(int32_t newsID, const TBytes& picture)> SetNewsContent;
};
