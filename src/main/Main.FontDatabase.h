#pragma once
// Qt's font database, loaded on a thread of its own once the application
// object exists, while the start forms and the first screen are made: its
// first text would otherwise wait for the system's font catalogue to load.
// A text that comes first waits for the load instead of making its own.
// Made after the application object, and gone before it.

#include <thread>

class TFontDatabaseLoad {
 public:
  TFontDatabaseLoad();
  // Waits for the load to end.
  ~TFontDatabaseLoad();
  TFontDatabaseLoad(const TFontDatabaseLoad&) = delete;
  TFontDatabaseLoad& operator=(const TFontDatabaseLoad&) = delete;

 private:
  std::thread FThread;
};
