#pragma once
// What the chain-snapshot tests share: the main loop, a temporary folder, the
// local HTTPS server with the settings that trust its authority, and a record
// of how a worker's job ended.

#include <exception>
#include <string>

#include "HttpsTestServer.h"
#include "Lib.Exceptions.h"
#include "Lib.PlainMainLoop.h"
#include "Net.SnapshotSettings.h"
#include "SocketTestSupport.h"
#include "TempFolder.h"

// How a job ended: nothing yet, done, or failed with Message.
struct TJobEnd {
  int Done = 0;
  int Failed = 0;
  std::string Message;
  std::string ClassName;

  bool Ended() const { return Done + Failed > 0; }
  auto DoneHandler() {
    return [this] { ++Done; };
  }
  auto FailureHandler() {
    return [this](std::exception_ptr failure) {
      ++Failed;
      try {
        std::rethrow_exception(failure);
      } catch (const Exception& e) {
        Message = e.what();
        ClassName = e.ClassName();
      } catch (const std::exception& e) {
        Message = e.what();
      }
    };
  }
};

struct TSnapshotFixture {
  TPlainMainLoop Loop;
  TTempFolder Folder{"zt_snapshot"};
  THttpsTestServer Server{Folder / "ca.pem"};
  TSnapshotSettings Settings{Server.Host(), "/data.json", Folder / "ca.pem"};
};
