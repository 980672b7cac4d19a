#pragma once
// Where the storage's transfers report their progress (the screens, as the
// program wires them); an unset procedure drops its reports.

#include <cstdint>
#include <functional>

#include "Lib.ExceptionHook.h"

struct TStorageReports {
  // A download of `fileID` starts (0: no file was asked for).
  std::function<void(int64_t fileID)> DoBeginDownloadFile;
  // `position` of the `size` blocks of `fileID` are downloaded.
  std::function<void(int64_t fileID, int64_t size, int64_t position)> DoProcessDownloadFile;
  // An upload of `fileID` starts.
  std::function<void(int64_t fileID)> DoBeginUploadFile;
  // The upload of `fileID` is at block `position` of `size`.
  std::function<void(int64_t fileID, int64_t size, int64_t position)> DoProcessUploadFile;
};

// Runs one report of a transfer (to the core or to the screens). What it raises
// goes to the application's exception hook, not into the transfer: whatever a
// report does, the queue that made it starts its next file.
inline void SendReport(const std::function<void()>& report) noexcept {
  try {
    report();
  } catch (...) {
    HandleApplicationException();
  }
}
