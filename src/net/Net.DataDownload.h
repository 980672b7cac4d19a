#pragma once
// The download of a chain-snapshot archive over HTTPS into the download folder,
// on a thread of its own. Progress comes about every 1 % of the archive, and
// the end on the main thread; every member is used on the main thread.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "Net.BackgroundJob.h"
#include "Net.SnapshotSettings.h"

// How long a download may stand still before it fails.
constexpr int64_t kDownloadResponseTimeoutMs = 3600000;

class TNetDataDownload {
 public:
  TNetDataDownload() = default;
  // Aborts a running download.
  ~TNetDataDownload() { Abort(); }
  TNetDataDownload(const TNetDataDownload&) = delete;
  TNetDataDownload& operator=(const TNetDataDownload&) = delete;

  // The trust of the next download's HTTPS connection.
  void SetSettings(const TSnapshotSettings& settings) { FSettings = settings; }
  // Aborts, then keeps the folder and creates it with its parents.
  void SetDownloadPath(const std::string& DownloadPath);
  // Starts a download of `URL` into the download folder, under the name after
  // the URL's last "/" or "\" (replacing a file of that name); nothing while a
  // download runs. Its end calls OnReceived, or OnException (the exception hook
  // without one) with the failure (an answer other than 200 raising
  // "<status> <status text>", an address without a file name, or any address
  // before SetDownloadPath, "invalid archive address: <URL>"); a failed
  // download leaves no file.
  void GetData(const std::string& URL);
  // Ends a running download without a report, waits for its thread and deletes
  // the archive.
  void Abort();
  void DeleteDownloadedFile();

  const std::string& DownloadedFileName() const { return FDownloadedFileName; }
  bool Active() const { return FActive; }

  std::function<void(int64_t ContentLength, int64_t ReadCount)> OnReceiveData;
  std::function<void()> OnReceived;
  std::function<void(std::exception_ptr)> OnException;

 private:
  // The download thread's work.
  void Download(const std::string& url, const std::string& fileName, const std::string& caFile);
  void Ended(std::exception_ptr failure);

  TSnapshotSettings FSettings;
  bool FActive = false;
  std::atomic<bool> FAborted{true};
  std::string FDownloadPath;
  std::string FDownloadedFileName;
  int64_t FUpdateReadCount = 0;  // the download thread's
  TBackgroundJob FJob;
};
