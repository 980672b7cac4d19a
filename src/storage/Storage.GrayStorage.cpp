#include "Storage.GrayStorage.h"

#include "Queries.Core.h"
#include "Storage.Log.h"

TGrayStorage::TGrayStorage(const std::string& storageIdentity, TQueriesCore& queries,
                           TDistributedStorage& store, uint32_t reconnectMs)
    : QueriesCore(queries),
      Server(queries.Storage(), store, queries.Storage().GetStorage(storageIdentity).StorageID),
      FClient(std::make_unique<TStorageSocket>()) {
  StorageLog("Create GrayStorage: " + std::to_string(StorageID()) + " (" + storageIdentity + ")");
  FStorages = QueriesCore.Storage().GetStorages();
  FClient->OnConnect = [this](TTCPSocket& client) {
    StorageLog("Connected to Server: " + client.RemoteAddress());
    FClient->SendPackage(Int32Bytes(StorageID()), kPackageAnnounceGray);
  };
  FClient->OnReceived = [this](TTCPSocket&) { Received(); };
  FClient->OnClose = [this](TTCPSocket&) { Closed(); };
  FClient->OnExcept = [this](TTCPSocket& client) {
    StorageLog("Client Exception: " + ExceptionText(client.E()));
    Failed();
  };
  FTimer.OnTimer = [this] {
    // A failed step must not stop the walk for good: the next period tries again.
    try {
      Connect();
    } catch (const std::exception& e) {
      StorageLog("GrayStorage: " + std::string(e.what()));
      FTimer.SetEnabled(true);
    }
  };
  FTimer.SetInterval(reconnectMs);
  FTimer.SetEnabled(true);
}

TGrayStorage::~TGrayStorage() {
  FTimer.SetEnabled(false);
  FClient->Terminate();
}

void TGrayStorage::Connect() {
  FTimer.SetEnabled(false);
  // From the current position on, then once more from the start.
  for (const size_t start : {FStoragesIndex, size_t(0)}) {
    for (size_t i = start; i < FStorages.size(); ++i) {
      if (FStorages[i].EndPoint.empty()) continue;
      FStoragesIndex = i;
      try {
        FClient->Connect(FStorages[i].EndPoint);
        return;
      } catch (const EArgumentException& e) {
        // A record kept from before end points were checked: skipped.
        StorageLog("Skipped Storage " + std::to_string(FStorages[i].StorageID) + ": " + e.what());
      }
    }
  }
  // No white storage at all: nothing is tried until the storage service makes a new server.
  FStoragesIndex = 0;
}

void TGrayStorage::Received() {
  StorageLog("OnRead");
  size_t dropped = 0;
  const std::vector<TStoragePackage> packages = ReadStorageMessage(FClient->DataStream->TakeBytes(), dropped);
  FClient->DataStream.reset();
  for (const TStoragePackage& package : packages) {
    StorageLog("Server -" + std::to_string(package.typ) + "-> GrayClient");
    if (package.typ != kPackageUpload && package.typ != kPackageDownload) continue;
    TDataTransfer header;
    if (!ReadTransfer(package.Payload(), header)) {
      StorageLog("Short package " + std::to_string(package.typ) + " ignored");
      continue;
    }
    if (package.typ == kPackageUpload) {
      TBytes reply;
      if (header.Whom == StorageID()) {
        reply = Server.Upload(header, package.Payload());
      } else {
        // The white storage relays only what is addressed to this storage.
        StorageLog("Refused data for Storage=" + std::to_string(header.Whom));
        StorageLog("Send response (900) Code=0");
        reply = ResponseBytes(header.Reply(), 0);
      }
      FClient->SendPackage(reply, kPackageUploadResult);
    } else {
      int32_t code = 0;
      TBytes reply = Server.Download(header, code);
      StorageLog(code == kPackageData ? "Send response (700) [Data]" : "Send response (701) Code=0");
      FClient->SendBody(std::move(reply));
    }
  }
}

void TGrayStorage::Closed() {
  StorageLog("Client Closed");
  FStorages = QueriesCore.Storage().GetStorages();
  FTimer.SetEnabled(true);
}

void TGrayStorage::Failed() {
  // A failed attempt moves on to the next white storage; a failure of an
  // established connection is followed by its close, which retries the same one.
  if (FClient->Connected()) return FTimer.SetEnabled(true);
  ++FStoragesIndex;
  FTimer.SetEnabled(true);
}
