#pragma once
// The storage servers' log, "storage.log".

#include <exception>
#include <string>

#include "Lib.Log.h"

inline void StorageLog(const std::string& text) { WriteLog("storage", text); }

// The message of a socket's exception, for its log line.
inline std::string ExceptionText(const std::exception_ptr& e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "unknown error";
}

// The transfer clients' logs: "upload.log", "download.log" and "sync.log".
inline void UploadLog(const std::string& text) { WriteLog("upload", text); }
inline void DownloadLog(const std::string& text) { WriteLog("download", text); }
inline void SyncLog(const std::string& text) { WriteLog("sync", text); }
