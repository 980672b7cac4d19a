#include "Storage.Requester.h"

#include <algorithm>

#include "Lib.MainLoop.h"
#include "Net.MessageBuffers.h"
#include "Storage.Log.h"

TStorageRequester::TStorageRequester(std::chrono::milliseconds timeout) : FTimeout(timeout) {
  FTimer.SetOneShot(true);
  FTimer.SetInterval(uint32_t(std::clamp<int64_t>(timeout.count(), 1, INT32_MAX)));
  FTimer.OnTimer = [this] {
    // A storage too slow to answer is not asked again on a new connection.
    FKept = false;
    Fail(FConnection, "no answer within " + std::to_string(FTimeout.count()) + " ms");
  };
}

TStorageRequester::~TStorageRequester() {
  FTimer.SetEnabled(false);
  if (FSocket) FSocket->Terminate();
  for (const auto& socket : FRetired) socket->Terminate();
}

void TStorageRequester::Connect(const std::string& endPoint) {
  if (!Connected() || endPoint != FEndPoint || FTimer.Enabled()) return Open(endPoint);
  FKept = true;
  // Reported from the loop, as a new connection is.
  ForceQueue([this, alive = std::weak_ptr<bool>(FAlive), connection = FConnection] {
    if (alive.lock() && connection == FConnection && OnConnected) OnConnected(FSocket->RemoteAddress());
  });
}

void TStorageRequester::Open(const std::string& endPoint) {
  Close();
  FEndPoint = endPoint;
  const uint64_t connection = ++FConnection;
  ++FConnections;
  FSocket = std::make_unique<TStorageSocket>();
  FSocket->OnConnect = [this, connection](TTCPSocket& socket) {
    if (connection != FConnection) return;
    FTimer.SetEnabled(false);
    if (OnConnected) OnConnected(socket.RemoteAddress());
  };
  FSocket->OnReceived = [this, connection](TTCPSocket&) {
    if (connection != FConnection || !FSocket->DataStream) return;
    size_t dropped = 0;
    std::vector<TStoragePackage> packages = ReadStorageMessage(FSocket->DataStream->TakeBytes(), dropped);
    FSocket->DataStream.reset();
    for (TStoragePackage& package : packages) {
      // A package may have ended this connection.
      if (connection != FConnection) return;
      if (OnPackage) OnPackage(package);
      // Its memory serves a later message (a block's is large).
      KeepMessageBuffer(std::move(package.body));
    }
  };
  FSocket->OnClose = [this, connection](TTCPSocket&) { Fail(connection, "closed by the storage"); };
  FSocket->OnExcept = [this, connection](TTCPSocket& socket) { Fail(connection, ExceptionText(socket.E())); };
  // The connection itself must come within the time-out too.
  FTimer.SetEnabled(false);
  FTimer.SetEnabled(true);
  try {
    FSocket->Connect(endPoint);
  } catch (const std::exception& e) {
    // Reported from the loop, as every other failure, so the caller's walk is never re-entered.
    ForceQueue([this, alive = std::weak_ptr<bool>(FAlive), connection, reason = std::string(e.what())] {
      if (alive.lock()) Fail(connection, reason);
    });
  }
}

void TStorageRequester::Send(const TBytes& payload, int32_t code) {
  SendBody(CreatePackageStream(payload, code)->TakeBytes());
}

void TStorageRequester::SendBody(TBytes body) {
  if (!FSocket) return;
  FTimer.SetEnabled(false);
  FTimer.SetEnabled(true);
  FSocket->SendBody(std::move(body));
}

void TStorageRequester::Close() {
  FTimer.SetEnabled(false);
  FKept = false;
  ++FConnection;
  Retire();
}

void TStorageRequester::Fail(uint64_t connection, const std::string& reason) {
  if (connection != FConnection || !FSocket) return;
  // The storage may have closed the kept connection once it had answered.
  if (FKept) return Open(FEndPoint);
  Close();
  if (OnFailed) OnFailed(reason);
}

void TStorageRequester::Retire() {
  if (!FSocket) return;
  FSocket->Terminate();
  // The socket may be running one of its own events: it is freed after it.
  FRetired.push_back(std::move(FSocket));
  ForceQueue([this, alive = std::weak_ptr<bool>(FAlive)] {
    if (alive.lock()) FRetired.clear();
  });
}
