/*
 * Reads the published manifest, downloads the package it names, verifies it, puts the new program
 * in place of the running one and starts it. An update goes from DoStartUpdate through a check
 * job, AfterReadUpdates and UpdateIfNewer to a download job, then AfterDownload and
 * InstallPackage. One job runs at a time, on a worker thread; its result is queued to the main
 * thread, which alone changes FJob, FJobRunning and the FAvailable fields. FReceiveAbort and
 * FDestroying are the flags that stop a worker. When a check or a download has ended, the check
 * timer is started again.
 */
#include "Update.Core.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "App.Intf.h"
#include "Crypto.Base64.h"
#include "Lib.Folders.h"
#include "Lib.HttpClient.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "Update.Package.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPackageNotInstalled[] = "package not installed";
constexpr char kNoPublisherKey[] = "updates cannot be installed: no publisher key is configured";

void UpdateLog(const std::string& text) { WriteLog("update", text); }

// "yyyy-mm-dd hh:nn:ss" of a Unix time in local time.
std::string LocalTimeText(int64_t unixTime) {
  const time_t time = time_t(unixTime);
  tm local{};
  if (::localtime_r(&time, &local) == nullptr) return std::to_string(unixTime);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Days since 1899-12-30 of a Unix time, in local time.
TDateTime LocalDateTime(int64_t unixTime) {
  const time_t time = time_t(unixTime);
  tm local{};
  const long offset = ::localtime_r(&time, &local) != nullptr ? local.tm_gmtoff : 0;
  // The offset is added before the division, so the result shows the local clock: Unix time 0 at
  // one hour east of UTC gives 25569 + 3600 / 86400, or 01:00 on 1970-01-01.
  return TDateTime(unixTime + offset) / 86400.0 + 25569.0;
}

// The HTTP date of a Unix time: "Tue, 15 Dec 2026 10:00:00 GMT", English names.
std::string HttpDate(int64_t unixTime) {
  // The names are spelled out here because strftime takes them from the locale, while an HTTP date
  // is English everywhere.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const time_t time = time_t(unixTime);
  tm utc{};
  ::gmtime_r(&time, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

int64_t FileTime(const std::string& fileName) {
  struct stat status {};
  if (::stat(fileName.c_str(), &status) != 0) RaiseFileError(errno, fileName);
  return status.st_mtime;
}

// Whether `path` is `folder` or lies inside it, compared by whole path
// components, case-sensitively.
bool IsInsideFolder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  // Normalizing works on the text alone: "." and ".." are resolved, but symbolic links are not
  // followed.
  const fs::path inner = fs::path(path).lexically_normal(), outer = fs::path(folder).lexically_normal();
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o) {
    if (o->empty()) continue;  // the trailing separator of "a/b/"
    // "/home/u/Downloads2/app" is not inside "/home/u/Downloads", as the components "Downloads2"
    // and "Downloads" differ, though the text begins alike.
    if (i == inner.end() || *i != *o) return false;
    ++i;
  }
  return true;
}

std::string StatusFailure(const THttpAnswer& answer) {
  // HTTP/2 answers carry no reason phrase, so a message such as "404 No Reason Phrase" keeps at
  // least the number.
  return !answer.StatusText.empty() ? answer.StatusText : std::to_string(answer.Status) + " No Reason Phrase";
}

}  // namespace

TUpdateCore::TUpdateCore(TUpdateSettings settings, IAppCore& core, TUpdateReports reports)
    : FSettings(std::move(settings)), FCore(core), FReports(std::move(reports)) {
  FDownloadsPath = !FSettings.DownloadsPath.empty() ? FSettings.DownloadsPath : TFolder::GetDownloadsPath();
  FAppPath = !FSettings.AppPath.empty() ? FSettings.AppPath : TFolder::GetAppPath();
  FAppVersion = !FSettings.AppVersion.empty() ? FSettings.AppVersion : GetAppVersion();
  // Without a program file of its own (removed since the start) nothing is installed.
  FAppTime = FAppPath.empty() ? 0 : FileTime(FAppPath);
  FAppDate = LocalDateTime(FAppTime);
  // Filled in here, so InstallPackage can call it without testing for an empty function.
  if (!FReports.StartProgram) FReports.StartProgram = ::StartProgram;
  FCheckTimer.SetEnabled(false);
  FCheckTimer.OnTimer = [this] { CheckTimerTimer(); };
}

TUpdateCore::~TUpdateCore() {
  FCheckTimer.SetEnabled(false);
  // Both flags are set before the join: a transfer polls them and gives up, where the join would
  // otherwise wait for it to finish.
  FReceiveAbort = true;
  FDestroying = true;
  // A std::thread destroyed while still joinable ends the whole program.
  if (FJobThread.joinable()) FJobThread.join();
}

bool TUpdateCore::RunFromDownloads() {
  if (!FSettings.Arguments.empty() && FSettings.Arguments[0] == "move") return true;
  // Only the Downloads folder: a program in the temp folder (a build or a
  // checkout there) is a program like any other on this system.
  return IsInsideFolder(FAppPath, FDownloadsPath);
}

void TUpdateCore::DoLaunch() {
  const std::string old = FAppPath + ".old";
  std::error_code error;
  // With an error code given, remove returns false for a missing file instead of throwing, so a
  // launch with nothing to remove logs nothing.
  if (fs::remove(old, error)) UpdateLog("Removed the replaced program " + old);
}

void TUpdateCore::DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) {
  UpdateLog("Application version: " + FAppVersion + " " + LocalTimeText(FAppTime));
}

// The job runs on its own thread; `after` runs on the main thread once it ended.
void TUpdateCore::StartJob(TJob job, std::function<void()> work, TAfterJob after) {
  if (FJobThread.joinable()) FJobThread.join();  // ended already: its `after` has run
  FJob = job;
  FJobRunning = true;
  FJobThread = std::thread(
      [this, alive = std::weak_ptr<int>(FAlive), work = std::move(work), after = std::move(after)]() mutable {
        std::exception_ptr failure;
        try {
          work();
        } catch (...) {
          // An exception leaving a thread's function would end the program, so it is carried to
          // the main thread as a value.
          failure = std::current_exception();
        }
        ForceQueue([this, alive, after = std::move(after), failure] {
          // The queued call may outlive this object; the token is tested before any member is
          // touched.
          if (alive.expired()) return;
          // The state is cleared before `after` runs, because `after` may start the next job, as
          // UpdateIfNewer does with the download once the check has ended.
          FJobRunning = false;
          FJob = TJob::None;
          after(failure);
        });
      });
}

void TUpdateCore::StartCheckTimer() {
  // Any difference counts here, an older published version as well as a newer one.
  const uint32_t interval = CompareVersions(FAvailableVersion, FAppVersion) != 0
                                ? kUpdateKnownVersionIntervalMs
                                : kUpdateCheckIntervalMs;
  UpdateLog("Start check with interval: " + std::to_string(interval) + " ms");
  FCheckTimer.SetInterval(interval);
  FCheckTimer.SetEnabled(true);
}

void TUpdateCore::CheckTimerTimer() {
  UpdateLog("Check available update");
  // The timer stays off during the check; AfterReadUpdates or AfterDownload turns it on again.
  FCheckTimer.SetEnabled(false);
  DoGetUpdatesAsync(true);
}

// Runs on the worker thread for a check job and on the caller's thread for DoGetUpdatesSync, so it
// changes no member and hands its result back by value.
TUpdateManifestEntry TUpdateCore::DownloadUpdateInfo() const {
  UpdateLog("Download update info");
  try {
    if (FSettings.ManifestURL.empty()) RaiseError("update service not configured");
    TCurlHttpClient client;
    client.Protocols = "https";
    client.CAFile = FSettings.CAFile;
    client.TimeoutSeconds = kUpdateManifestTimeoutSeconds;
    // Only destruction stops this request. DoCancelUpdate lets a running check finish and drops
    // just the update waiting for it.
    const THttpAnswer answer = client.Get(FSettings.ManifestURL, [this] { return FDestroying.load(); });
    if (answer.Status != 200) RaiseError(StatusFailure(answer));
    return ReadUpdateManifest(answer.Body, FSettings.PackageKey);
  } catch (const EAbort&) {
    // Passed on as it is, without the text that the handler below puts before real failures.
    throw;
  } catch (const std::exception& e) {
    RaiseError(std::string("impossible to get updates: ") + e.what());
  }
}

void TUpdateCore::StartCheckThread() {
  // Shared by both closures: the worker fills it, and the main thread reads it only after the work
  // has ended, so it needs no lock.
  auto entry = std::make_shared<TUpdateManifestEntry>();
  StartJob(
      TJob::Check, [this, entry] { *entry = DownloadUpdateInfo(); },
      [this, entry](std::exception_ptr failure) { AfterReadUpdates(failure, entry.get()); });
}

void TUpdateCore::DoGetUpdatesAsync(bool silent) {
  // Returning before anything is set leaves the running job its silence and its follow-up.
  if (FJobRunning) return;
  FCheckTimer.SetEnabled(false);
  FSilentUpdate = silent;
  FAfterReadUpdatesProc = nullptr;
  StartCheckThread();
}

// Blocks the caller until the manifest is read or has failed, then takes the same path through
// AfterReadUpdates as the job does.
void TUpdateCore::DoGetUpdatesSync(bool silent) {
  if (FJobRunning) return;
  FAfterReadUpdatesProc = nullptr;
  FSilentUpdate = silent;
  TUpdateManifestEntry entry;
  std::exception_ptr failure;
  try {
    entry = DownloadUpdateInfo();
  } catch (...) {
    failure = std::current_exception();
  }
  AfterReadUpdates(failure, &entry);
}

void TUpdateCore::DoStartUpdate(bool force, bool silent) {
  if (FSettings.PublisherKey.empty()) {
    // Nothing unsigned is ever installed, so nothing is downloaded either.
    UpdateLog(std::string("Exception: ") + kNoPublisherKey);
    if (!silent) {
      FCore.HandleException(Exception(kNoPublisherKey));
      FCore.CancelUpdate();
    }
    return;
  }
  if (FJob == TJob::Download) {
    UpdateLog("Update already running");
    return;
  }
  FCheckTimer.SetEnabled(false);
  // These also apply to a check that is already running: one begun silently by the timer reports
  // its failures once the user has asked for an update.
  FSilentUpdate = silent;
  FForceUpdate = force;
  FAfterReadUpdatesProc = [this] { UpdateIfNewer(); };
  // A running check reads the manifest anyway; the download follows it.
  if (FJob != TJob::Check) StartCheckThread();
}

void TUpdateCore::DoCancelUpdate() {
  // A download polls this flag, and AfterDownload looks at it again, so a cancel that comes after
  // the last byte but before the installation still counts.
  FReceiveAbort = true;
  // An update waiting for the running check is cancelled too.
  FAfterReadUpdatesProc = nullptr;
}

void TUpdateCore::ReportFailure(const std::exception& e) {
  UpdateLog(std::string("Exception: ") + e.what());
  if (!FSilentUpdate) FCore.HandleException(e);
}

void TUpdateCore::AfterReadUpdates(std::exception_ptr failure, const TUpdateManifestEntry* entry) {
  // Taken out of the member before it is called, so it runs once at most. A moved-from
  // std::function may hold anything, hence the null set next.
  const std::function<void()> afterRead = std::move(FAfterReadUpdatesProc);
  FAfterReadUpdatesProc = nullptr;
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      ReportFailure(e);
    }
    // Without a manifest the waiting update cannot go on, so the core is told that it is over.
    if (afterRead) FCore.CancelUpdate();
  } else {
    // These fields describe one manifest and must stay together: InstallPackage checks the package
    // against this version and signature. They cannot change during a download, because a new
    // check is refused while a job runs.
    FURIPackage = entry->PackageURL;
    FAvailableVersion = entry->Version;
    FAvailableDate = entry->Timestamp;
    FAvailableDescription = entry->Description;
    FAvailableSignature = entry->Signature;
    UpdateLog("Available version: " + FAvailableVersion + " " + LocalTimeText(FAvailableDate));
    if (CompareVersions(FAvailableVersion, FAppVersion) > 0)
      FCore.SetAvailableUpdate(FAvailableVersion, FAvailableDescription, LocalDateTime(FAvailableDate));
    if (afterRead) afterRead();
  }
  // If the follow-up has started a download, the timer is left to AfterDownload.
  if (!FJobRunning) StartCheckTimer();
}

void TUpdateCore::UpdateIfNewer() {
  UpdateLog("Update current version " + FAppVersion + " to " + FAvailableVersion);
  if (!FForceUpdate) {
    const int order = CompareVersions(FAppVersion, FAvailableVersion);
    if (order == 0) FDownloadState = GetUIText(TUIText::NoUpdatesAvailable);
    if (order > 0) FDownloadState = GetUIText(TUIText::VersionNewerThanPublished);
    if (order < 0 && IsAppStoreBuild()) FDownloadState = GetUIText(TUIText::UpdateFromAppStore);
    if (!FDownloadState.empty()) return AfterDownload(nullptr);
  }
  FDownloadState.clear();
  // A cancel of an earlier update leaves the flag set, which would stop this download at once.
  FReceiveAbort = false;
  try {
    FDownloadPackage = TFolder::Combine(FDownloadsPath, PackageFileName(FURIPackage));
  } catch (const std::exception& e) {
    // A package address without a usable file name ends like a failed download, so the report, the
    // core and the timer are handled in one place.
    return AfterDownload(
        std::make_exception_ptr(Exception(std::string("impossible to download update: ") + e.what())));
  }
  // The closure takes copies, so the worker does not read members that the main thread may change
  // meanwhile.
  StartJob(
      TJob::Download,
      [this, url = FURIPackage, file = FDownloadPackage, force = FForceUpdate, silent = FSilentUpdate] {
        FetchPackage(url, file, force, silent);
      },
      [this](std::exception_ptr failure) { AfterDownload(failure); });
}

// Worker thread: reads only its arguments, the settings and the two flags.
void TUpdateCore::FetchPackage(const std::string& url, const std::string& packageFile, bool force,
                               bool silent) {
  // The download is written beside the package and renamed only after a complete answer, so a
  // broken transfer does not touch a package that is already there.
  const std::string partFile = packageFile + ".part";
  try {
    UpdateLog("Download package: " + url);
    TCurlHttpClient client;
    client.Protocols = "https";
    client.CAFile = FSettings.CAFile;
    client.MaxDownloadSize = FSettings.MaxPackageSize;
    client.DownloadTimeoutSeconds = kUpdateDownloadTimeoutSeconds;
    if (!force && fs::exists(packageFile)) {
      // The file's own time goes to the server, which answers 304 without a body when nothing
      // newer is published; the package on disk is then used again.
      const std::string since = HttpDate(FileTime(packageFile));
      client.Headers.push_back("If-Modified-Since: " + since);
      UpdateLog("If-Modified-Since: " + since);
    }
    // The credential belongs to the package host; a manifest pointing elsewhere never sees it.
    if (!FSettings.PackageHost.empty() &&
        UrlAuthority(url) == UrlAuthority("https://" + FSettings.PackageHost) &&
        !(FSettings.PackageUser.empty() && FSettings.PackagePassword.empty())) {
      const std::string credential = FSettings.PackageUser + ":" + FSettings.PackagePassword;
      client.Headers.push_back("Authorization: Basic " +
                               EncodeBase64(TBytes(credential.begin(), credential.end()), false));
    }
    THttpProgress progress;
    if (!silent && FReports.DoReceiveUpdate) {
      // Progress is queued, never waited for; one report at a time is in the queue.
      auto pending = std::make_shared<std::atomic<bool>>(false);
      progress = [this, pending, alive = std::weak_ptr<int>(FAlive)](int64_t length, int64_t read) {
        // exchange returns the former value: true means a report is still queued, and this one is
        // dropped. The next one carries newer figures anyway.
        if (pending->exchange(true)) return;
        ForceQueue([this, pending, alive, length, read] {
          // Cleared before the report is made, so progress that arrives meanwhile can be queued.
          pending->store(false);
          if (alive.expired()) return;
          bool abort = FReceiveAbort;
          FReports.DoReceiveUpdate(length, read, abort);
          // Only true is written back. Storing false could undo a cancel that came while the
          // report ran.
          if (abort) FReceiveAbort = true;
        });
      };
    }
    THttpAnswer answer;
    {
      ForceDirectories(fs::path(packageFile).parent_path().string());
      // The stream lives only to the end of this block, so the file is closed before it is renamed
      // or removed.
      TFileStream part(partFile, TFileMode::fmCreate);
      answer = client.Download(url, part, kUpdateStallTimeoutMs, progress,
                               [this] { return FReceiveAbort.load() || FDestroying.load(); });
      if (answer.Status == 200 && !FReceiveAbort) part.Flush();
    }
    if (answer.Status == 200) {
      // A cancel can come after the transfer has completed; throwing here removes the part file
      // instead of making it the package.
      if (FReceiveAbort) throw EAbort("Aborted");
      // On POSIX systems rename replaces an older package in one step, and both names lie in the
      // same folder.
      if (std::rename(partFile.c_str(), packageFile.c_str()) != 0) RaiseFileError(errno, packageFile);
    } else if (answer.Status == 304) {
      std::remove(partFile.c_str());
      // The old package was there when the request was made, but it may have been deleted while
      // the server answered.
      if (!fs::exists(packageFile)) RaiseError("the package is missing: " + packageFile);
    } else {
      RaiseError(StatusFailure(answer));
    }
  } catch (const EAbort&) {
    std::remove(partFile.c_str());
    // Kept as EAbort, so that AfterDownload logs a cancel and does not report it as a failure.
    throw;
  } catch (const std::exception& e) {
    std::remove(partFile.c_str());
    RaiseError(std::string("impossible to download update: ") + e.what());
  }
}

// Ends every update, whether it failed, was refused with a message in FDownloadState, was
// cancelled or is ready to install. The core and the timer are told in each case.
void TUpdateCore::AfterDownload(std::exception_ptr failure) {
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const EAbort&) {
      UpdateLog("Download cancelled");
    } catch (const std::exception& e) {
      ReportFailure(e);
    }
  } else if (!FDownloadState.empty()) {
    UpdateLog("Error: " + FDownloadState);
    if (!FSilentUpdate && FReports.ShowMessage) FReports.ShowMessage(FDownloadState);
  } else if (!FReceiveAbort) {
    InstallPackage();
  }
  if (!FSilentUpdate) FCore.CancelUpdate();
  StartCheckTimer();
}

void TUpdateCore::InstallPackage() {
  UpdateLog("Install package: " + FDownloadPackage);
  try {
    // The check comes before anything is unpacked, and it uses the version and signature from the
    // manifest, not what the package says of itself.
    VerifyPackage(FDownloadPackage, FSettings.PackageKey, FAvailableVersion, FAvailableSignature,
                  FSettings.PublisherKey);
  } catch (const std::exception& e) {
    // A package that fails its check is never kept, so it is never tried again.
    UpdateLog(std::string("Exception: ") + e.what());
    std::remove(FDownloadPackage.c_str());
    if (!FSilentUpdate && FReports.ShowMessage) FReports.ShowMessage(kPackageNotInstalled);
    return;
  }
  // Unlike a failed check, a failure from here on keeps the package, so a later attempt that gets
  // a 304 can use it without loading it again.
  try {
    if (FAppPath.empty()) throw EInOutError("no program file to replace");
    // Another user could put a file of theirs in the program's place there.
    if (OthersMayWriteFolderOf(FAppPath)) {
      UpdateLog("Not installed: other users may write the folder of " + FAppPath);
      // A silent update leaves only the log line; the offer to move is for a user who asked.
      if (FSilentUpdate) return;
      const std::string text = GetUIText(TUIText::SharedProgramFolder);
      if (FReports.OfferMove)
        FReports.OfferMove(text);
      else if (FReports.ShowMessage)
        FReports.ShowMessage(text);
      return;
    }
    UnpackExecutable(FDownloadPackage, FAppPath);
    // Reached only when unpacking has raised nothing.
    ReplaceExecutable(FAppPath);
  } catch (const std::exception& e) {
    UpdateLog(std::string("Exception: ") + e.what());
    if (!FSilentUpdate && FReports.ShowMessage) FReports.ShowMessage(kPackageNotInstalled);
    return;
  }
  UpdateLog("Installed version " + FAvailableVersion + "; starting it");
  // The new program gets this one's arguments and waits until this one has
  // ended: only then are the data folder's lock and the ports free.
  std::vector<std::string> argv = {FAppPath};
  argv.insert(argv.end(), FSettings.Arguments.begin(), FSettings.Arguments.end());
  argv.push_back(kAfterUpdateArgument);
  try {
    FReports.StartProgram(argv);
  } catch (const std::exception& e) {
    // The new version is in place and runs at the next start.
    ReportFailure(e);
    // Returning here keeps this program running, since no other has taken its place.
    return;
  }
  // Last of all, after the new program has been started; it is the one waiting for this one to
  // end.
  FCore.Terminate();
}

void TUpdateCore::DoMoveApp(const std::string& toPath, const std::string& dataPath, std::string& movedApp) {
  // Stays empty if the destination is refused; once the name is set below, it remains even if a
  // copy fails.
  movedApp.clear();
  auto report = [this](TUIText text) {
    if (FReports.DoInstallAction) FReports.DoInstallAction(GetUIText(text), 0);
  };
  const std::string appFolder = fs::path(FAppPath).parent_path().string();
  // A copy into its own source would never end.
  Require(!IsInsideFolder(toPath, appFolder) && !IsInsideFolder(toPath, dataPath),
          "Destination folder is inside the application or data folder");
  if (!fs::exists(toPath)) {
    report(TUIText::CreatingDestinationFolder);
    ForceDirectories(toPath);
  }
  // The path may exist as a plain file, so this is asked before is_empty, which would also accept
  // an empty file.
  Require(fs::is_directory(toPath), GetUIText(TUIText::CannotCreateFolder) + " \"" + toPath + "\"");
  // With an empty destination the copies below cannot overwrite or mix with files already there.
  Require(fs::is_empty(toPath), GetUIText(TUIText::DestinationFolderNotEmpty));
  movedApp = TFolder::Combine(toPath, fs::path(FAppPath).filename().string());
  report(TUIText::CopyingExecutableFile);
  TFolder::CopyExecutableFile(FAppPath, movedApp);
  // A data folder outside the program's folder is not copied.
  if (!dataPath.empty() && fs::exists(dataPath) && IsInsideFolder(dataPath, appFolder)) {
    report(TUIText::CopyingDataFiles);
    const fs::path data = fs::path(dataPath).lexically_normal();
    // With a trailing separator the last component is empty: "/app/data/" has no file name, so
    // "data" is taken from its parent path.
    const fs::path name = data.has_filename() ? data.filename() : data.parent_path().filename();
    try {
      // Symbolic links are copied as links, so what they point to is not pulled into the new
      // folder.
      fs::copy(dataPath, fs::path(toPath) / name,
               fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    } catch (const fs::filesystem_error& e) {
      // Turned into the error type that InstallPackage also raises for file trouble, with the text
      // kept.
      throw EInOutError(e.what());
    }
  }
  // "Done" is the caller's to say, once this has returned.
}
