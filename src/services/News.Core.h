#pragma once
// The news of the platform's web site for the start screen's slider: the newest
// three articles in the user-interface language, then each article's picture in
// the resolution that suits the screen. All requests run on the service's own
// operation queue, at most three at once; the list is replaced and handed over
// on the main thread only. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Lib.Stream.h"
#include "News.Reports.h"
#include "News.Types.h"
#include "Services.OperationQueue.h"

// Where the news come from.
struct TNewsSettings {
  std::string SiteURL;  // scheme and host of the web site, no trailing "/"
  std::string CAFile;   // authorities to trust instead of the system's; empty: the system's
};

constexpr int32_t kNewsMaxCount = 3;
constexpr int32_t kNewsConcurrentRequests = 3;
constexpr long kNewsTimeoutSeconds = 30;
constexpr size_t kNewsMaxListSize = 1024 * 1024;
constexpr size_t kNewsMaxPictureSize = 8 * 1024 * 1024;

// The articles of a news reply, at most kNewsMaxCount, in the reply's order. A
// reply without an array "articles" gives none; invalid JSON raises.
TNewsList ParseNewsList(const std::string& body);

class TNewsCore {
 public:
  TNewsCore(TNewsSettings settings, TNewsReports reports);
  // Drops queued requests and waits for the running ones, which stop early.
  ~TNewsCore();
  TNewsCore(const TNewsCore&) = delete;
  TNewsCore& operator=(const TNewsCore&) = delete;

  // Loads the list on a worker; a failure is dropped and the screen keeps what it shows.
  void GetNewsAsync();
  // Loads the list on the calling thread; failures are swallowed.
  void GetNewsSync();
  // Queues one picture download per listed article: the 2x picture when `scale`
  // is above 1.9. Articles without a picture of that size get none.
  void LoadNewsImages(float scale);

  const TNewsList& NewsList() const { return FNewsList; }
  // Requests running or waiting, their completions not yet run.
  int32_t PendingRequests() const;

 private:
  TNewsList LoadNews(const TOperation* operation) const;
  void SetList(TNewsList list);

  TNewsSettings FSettings;
  TNewsReports FReports;
  TNewsList FNewsList;
  float FScale = 1;
  // Last: destroyed first, so that no request outlives what it reads.
  std::unique_ptr<TOperationQueue> FOperationQueue;
};
