#pragma once
// The outgoing connection of a transfer client: one storage at a time, one
// request waiting at a time. A connection or reply slower than the time-out
// closes the connection and counts as the storage's failure, as does a close
// or an error before the answer; each connection fails at most once. A
// connection the client ends itself (Close, or Connect to the next storage)
// reports nothing more. Main thread only.
//
// A connection whose request was answered serves the next request to the same
// end point. Should it end before that answer (the storage may close a
// connection once it has answered), the request's connection is made anew,
// once, instead of failing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lib.Timer.h"
#include "Storage.Protocol.h"

class TStorageRequester {
 public:
  explicit TStorageRequester(std::chrono::milliseconds timeout = kStorageReplyTimeout);
  ~TStorageRequester();
  TStorageRequester(const TStorageRequester&) = delete;
  TStorageRequester& operator=(const TStorageRequester&) = delete;

  // The connection is open; the remote address.
  std::function<void(const std::string&)> OnConnected;
  // One package of an answer.
  std::function<void(TStoragePackage&)> OnPackage;
  // The connection failed: what happened, for the log. The connection is closed.
  std::function<void(const std::string&)> OnFailed;

  // Keeps the current connection when it is open to `endPoint` and its request
  // was answered: OnConnected comes again, from the loop. Otherwise closes it
  // without a report and connects to `endPoint` ("host:port").
  void Connect(const std::string& endPoint);
  // Sends the request and waits at most the time-out for its answer.
  void Send(const TBytes& payload, int32_t code);
  // The same for a request made as a whole message body (PackageBody).
  void SendBody(TBytes body);
  // An answer arrived: no time-out runs until the next Send.
  void Answered() {
    FTimer.SetEnabled(false);
    FKept = false;
  }
  // Closes the current connection without a report.
  void Close();
  bool Connecting() const { return FSocket != nullptr; }
  bool Connected() const { return FSocket != nullptr && FSocket->Connected(); }
  // The end point of the current connection.
  const std::string& EndPoint() const { return FEndPoint; }
  // How many connections were started.
  uint64_t Connections() const { return FConnections; }

 private:
  // Closes the current connection and connects to `endPoint`.
  void Open(const std::string& endPoint);
  void Fail(uint64_t connection, const std::string& reason);
  void Retire();

  std::chrono::milliseconds FTimeout;
  std::unique_ptr<TStorageSocket> FSocket;
  uint64_t FConnection = 0;  // the number of the current connection; events of others are dropped
  uint64_t FConnections = 0;
  std::string FEndPoint;  // of the current connection
  bool FKept = false;     // the current connection was kept, and has not answered since
  TTimer FTimer;
  // Connections ended inside one of their own events, freed after it.
  std::vector<std::unique_ptr<TStorageSocket>> FRetired;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
