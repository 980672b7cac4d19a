#pragma once
// Keeps the program up to date: reads the update manifest, announces a newer
// version, downloads the package on request, checks the publisher's signature
// and installs it in place of the running executable, then starts the new
// program and ends this one. Checks again by itself every 10 minutes, once a day
// after it has seen a different version. One job (a check or a download) runs
// at a time, on a worker thread; everything else runs on the main thread.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Lib.Timer.h"
#include "Services.Intf.h"
#include "Update.Manifest.h"
#include "Update.Reports.h"

class IAppCore;

constexpr char kDefaultUpdatePackageKey[] = "linux-desktop-x64";
constexpr uint32_t kUpdateCheckIntervalMs = 600000;
constexpr uint32_t kUpdateKnownVersionIntervalMs = 86400000;
constexpr long kUpdateManifestTimeoutSeconds = 30;
constexpr int64_t kMaxUpdatePackageSize = 512LL * 1024 * 1024;
constexpr long kUpdateDownloadTimeoutSeconds = 3600;
constexpr int64_t kUpdateStallTimeoutMs = 60000;

// Hosts, keys and the credential are given here and never logged.
struct TUpdateSettings {
  std::string ManifestURL;  // the manifest's full address; empty: updates are not configured
  std::string PackageHost;  // "host[:port]" of the package host, the only one given the credential
  std::string PackageUser;
  std::string PackagePassword;
  std::string PackageKey = kDefaultUpdatePackageKey;
  // The publisher's public key (PEM). Empty: updates are announced, never installed.
  std::string PublisherKey;
  std::string CAFile;  // authorities to trust instead of the system's; empty: the system's
  int64_t MaxPackageSize = kMaxUpdatePackageSize;
  // The running program; empty values are taken from the system.
  std::string AppPath;
  std::string AppVersion;
  std::string DownloadsPath;
  std::vector<std::string> Arguments;  // the command line after the program's name
};

class TUpdateCore : public IUpdateCore {
 public:
  // `core` must outlive the service. Raises the file error when the executable
  // does not exist.
  TUpdateCore(TUpdateSettings settings, IAppCore& core, TUpdateReports reports);
  // Stops a running job within a second and waits for it; its result is dropped.
  ~TUpdateCore() override;
  TUpdateCore(const TUpdateCore&) = delete;
  TUpdateCore& operator=(const TUpdateCore&) = delete;

  bool RunFromDownloads() override;
  // Removes the program a finished update left as "<executable>.old".
  void DoLaunch() override;
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override;
  void DoMoveApp(const std::string& toPath, const std::string& dataPath, std::string& movedApp) override;
  // A check while a job runs is skipped.
  void DoGetUpdatesAsync(bool silent) override;
  void DoGetUpdatesSync(bool silent) override;
  // Reads the manifest again (or waits for the running check), then downloads
  // and installs a newer version (any version with `force`).
  void DoStartUpdate(bool force, bool silent) override;
  void DoCancelUpdate() override;
  std::string AppVersion() override { return FAppVersion; }
  TDateTime AppDate() override { return FAppDate; }

  const std::string& AvailableVersion() const { return FAvailableVersion; }
  const std::string& DownloadPackage() const { return FDownloadPackage; }
  bool CheckTimerEnabled() const { return FCheckTimer.Enabled(); }
  uint32_t CheckInterval() const { return FCheckTimer.Interval(); }
  bool JobRunning() const { return FJobRunning; }

 private:
  enum class TJob { None, Check, Download };
  using TAfterJob = std::function<void(std::exception_ptr failure)>;

  void StartJob(TJob job, std::function<void()> work, TAfterJob after);
  void StartCheckTimer();
  void CheckTimerTimer();
  void StartCheckThread();
  // Worker side: the manifest's entry of our package, failures wrapped.
  TUpdateManifestEntry DownloadUpdateInfo() const;
  void AfterReadUpdates(std::exception_ptr failure, const TUpdateManifestEntry* entry);
  void UpdateIfNewer();
  void FetchPackage(const std::string& url, const std::string& packageFile, bool force, bool silent);
  void AfterDownload(std::exception_ptr failure);
  void InstallPackage();
  void ReportFailure(const std::exception& e);

  TUpdateSettings FSettings;
  IAppCore& FCore;
  TUpdateReports FReports;
  std::string FAppPath;
  std::string FAppVersion;
  int64_t FAppTime = 0;  // the executable's last write, Unix seconds
  TDateTime FAppDate = 0;
  std::string FAvailableVersion;
  std::string FAvailableDescription;
  int64_t FAvailableDate = 0;
  std::string FAvailableSignature;
  std::string FDownloadsPath;
  std::string FDownloadState;
  std::string FDownloadPackage;
  std::string FURIPackage;
  std::function<void()> FAfterReadUpdatesProc;
  TTimer FCheckTimer;
  bool FForceUpdate = false;
  bool FSilentUpdate = false;
  // Read by the download thread: a cancel, or the service going away.
  std::atomic<bool> FReceiveAbort{false};
  std::atomic<bool> FDestroying{false};
  TJob FJob = TJob::None;
  bool FJobRunning = false;
  std::thread FJobThread;
  // Calls queued to the main thread run only while this lives.
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};
