/*
 * Fetches an archive into a file on a background thread and hands progress and the outcome back
 * through callbacks. GetData picks the file name and starts the job, Download does the transfer,
 * and Ended clears the active flag before reporting. The atomic abort flag is what the transfer
 * polls; Abort sets it, waits for the thread, then deletes the file.
 */
#include "Net.DataDownload.h"

#include <unistd.h>

#include "Lib.Folders.h"
#include "Lib.Types.h"
#include "Net.HTTPSClient.h"

namespace {

// The URL's last step, made a plain file name: the address comes from outside.
std::string ArchiveName(const std::string& url) {
  const size_t slash = url.find_last_of("/\\");
  return TFolder::GetValidFileName(slash == std::string::npos ? url : url.substr(slash + 1));
}

}  // namespace

void TNetDataDownload::SetDownloadPath(const std::string& DownloadPath) {
  Abort();
  FDownloadPath = DownloadPath;
  ForceDirectories(FDownloadPath);
}

void TNetDataDownload::GetData(const std::string& URL) {
  if (FActive) return;
  FActive = true;
  FAborted = false;
  FUpdateReadCount = 0;
  // Without a folder the name would be taken relative to the working folder.
  const std::string name = FDownloadPath.empty() ? std::string() : ArchiveName(URL);
  // An empty name still starts the job, so Download raises the error and it reaches OnException
  // like other failures.
  FDownloadedFileName = name.empty() ? std::string() : TFolder::Combine(FDownloadPath, name);
  FJob.Start([this, URL, fileName = FDownloadedFileName,
              caFile = FSettings.CAFile] { Download(URL, fileName, caFile); },
             [this](std::exception_ptr failure) { Ended(failure); });
}

void TNetDataDownload::Download(const std::string& url, const std::string& fileName,
                                const std::string& caFile) {
  if (fileName.empty()) RaiseError("invalid archive address: " + url);
  try {
    THttpAnswer answer;
    {
      TFileStream file(fileName, TFileMode::fmCreate);
      const auto progress = [this](int64_t contentLength, int64_t readCount) {
        // Each report raises the threshold by one hundredth of the length: for 5,000,000 bytes the
        // step is 50,000, and calls at or below the threshold are dropped.
        if (FUpdateReadCount >= readCount) return;
        FUpdateReadCount += contentLength / 100;
        FJob.Report([this, contentLength, readCount] {
          if (OnReceiveData) OnReceiveData(contentLength, readCount);
        });
      };
      answer = THTTPSClient(caFile).Download(url, file, kDownloadResponseTimeoutMs, progress,
                                             [this] { return FAborted.load(); });
    }
    if (answer.Status != 200) RaiseError(std::to_string(answer.Status) + " " + answer.StatusText);
  } catch (...) {
    ::unlink(fileName.c_str());
    throw;
  }
}

void TNetDataDownload::Ended(std::exception_ptr failure) {
  FActive = false;
  ReportJobEnd(failure, OnException, OnReceived);
}

void TNetDataDownload::Abort() {
  FAborted = true;
  FJob.Cancel();
  // A cancelled job makes no report, so Ended will not clear this.
  FActive = false;
  DeleteDownloadedFile();
}

void TNetDataDownload::DeleteDownloadedFile() {
  if (!FDownloadedFileName.empty()) ::unlink(FDownloadedFileName.c_str());
}
