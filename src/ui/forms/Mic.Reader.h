#pragma once
// The microphone reader of the account-address screen. This desktop build
// captures nothing: Start and Stop do nothing and no data is delivered.

#include "Mic.Types.h"

class TMicReader {
 public:
  void Start(TMicDataProc proc);
  void Stop();
};
