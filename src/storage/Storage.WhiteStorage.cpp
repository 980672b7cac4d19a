#include "Storage.WhiteStorage.h"

#include <algorithm>

#include "Lib.MainLoop.h"
#include "Net.MessageBuffers.h"
#include "Queries.Core.h"
#include "Storage.Log.h"

namespace {

std::string CountText(size_t count) { return " (Count=" + std::to_string(count) + ")"; }

}  // namespace

TWhiteStorage::TWhiteStorage(const std::string& storageIdentity, TQueriesCore& queries,
                             TDistributedStorage& store, const std::string& address, uint16_t port,
                             std::chrono::milliseconds replyTimeout, TWhiteStorageLimits limits)
    : Server(queries.Storage(), store, queries.Storage().GetStorage(storageIdentity).StorageID),
      FReplyTimeout(replyTimeout),
      FLimits(limits) {
  const Queries::TStorage record = queries.Storage().GetStorage(storageIdentity);
  StorageLog("Create WhiteStorage: " + std::to_string(StorageID()) + " (" + storageIdentity + ") " +
             record.EndPoint);
  std::string failure;
  FListener.OnExcept = [&failure](TTCPSocket& listener) { failure = ExceptionText(listener.E()); };
  FListener.OnAccept = [this](TTCPSocket&) { Accept(); };
  FListener.Start(port, address);
  if (!FListener.Connected()) {
    const std::string text = "Listen error on " + (address.empty() ? std::string("*") : address) + ":" +
                             std::to_string(port) + ": " + (failure.empty() ? "not listening" : failure);
    StorageLog(text);
    FListener.Terminate();
    throw ESocketError(text);
  }
  FListener.OnExcept = [](TTCPSocket& listener) {
    StorageLog("Server Exception: " + ExceptionText(listener.E()));
  };
  // Relays wait at most the reply time; the sweep runs a few times within it.
  FExpiry.OnTimer = [this] {
    ExpireRelays();
    ExpireConnections();
  };
  FExpiry.SetInterval(uint32_t(std::clamp<int64_t>(replyTimeout.count() / 4, 10, 1000)));
  FExpiry.SetEnabled(true);
}

TWhiteStorage::~TWhiteStorage() {
  FExpiry.SetEnabled(false);
  FListener.Terminate();
  for (const auto& peer : FPeers) peer->Socket->Terminate();
}

size_t TWhiteStorage::UnreadBytes() const {
  size_t bytes = 0;
  for (const auto& peer : FPeers) bytes += peer->Socket->PendingOutput();
  return bytes;
}

void TWhiteStorage::Accept() {
  auto socket = std::make_unique<TStorageSocket>(FListener.Accept());
  if (FPeers.size() >= kMaxConnections) {
    TPeer* idle = Evictable();
    if (idle == nullptr) {
      StorageLog("Refuse Client: too many connections" + CountText(FPeers.size()));
      socket->Terminate();
      return;
    }
    StorageLog("Close idle Client " + idle->Socket->RemoteAddress() + " for a new one");
    Closed(*idle);
  }
  auto peer = std::make_unique<TPeer>();
  peer->LastMessage = TClock::now();
  socket->TagObject = peer.get();
  socket->OnReceived = [this](TTCPSocket& s) { Received(*PeerOf(s)); };
  socket->OnClose = [this](TTCPSocket& s) { Closed(*PeerOf(s)); };
  socket->OnExcept = [this](TTCPSocket& s) {
    StorageLog("Client Exception: " + ExceptionText(s.E()));
    // A failed send ends the connection with this event alone: no close follows.
    if (!s.Connected() && PeerOf(s) != nullptr) Closed(*PeerOf(s));
  };
  peer->Socket = std::move(socket);
  peer->Socket->Connect();
  FPeers.push_back(std::move(peer));
  StorageLog("Connect Client " + FPeers.back()->Socket->RemoteAddress() + CountText(FPeers.size()));
}

void TWhiteStorage::Received(TPeer& peer) {
  peer.LastMessage = TClock::now();
  peer.Spoke = true;
  size_t dropped = 0;
  std::vector<TStoragePackage> packages = ReadStorageMessage(peer.Socket->DataStream->TakeBytes(), dropped);
  peer.Socket->DataStream.reset();
  if (dropped > 0) StorageLog("Ignored " + std::to_string(dropped) + " packages of a message");
  for (TStoragePackage& package : packages) {
    // A package may have closed this connection.
    if (peer.Socket->TagObject == nullptr) return;
    HandlePackage(peer, package);
    // Its memory serves a later message (a block's is large).
    KeepMessageBuffer(std::move(package.body));
  }
}

void TWhiteStorage::HandlePackage(TPeer& peer, TStoragePackage& package) {
  StorageLog("Client -" + std::to_string(package.typ) + "-> Server");
  switch (package.typ) {
    case kPackageUpload: return Upload(peer, package);
    case kPackageAnnounceGray: return AnnounceGray(peer, package.Payload());
    case kPackageSearchGray: return SearchGray(peer, package.Payload());
    case kPackageData:
    case kPackageNotFound:
    case kPackageUploadResult: return RelayResponse(peer, package);
    case kPackageDownload: return Download(peer, package);
    default: return;
  }
}

void TWhiteStorage::Upload(TPeer& peer, TStoragePackage& package) {
  TDataTransfer header;
  if (!ReadTransfer(package.Payload(), header)) return StorageLog("Short package 600 ignored");
  peer.Requested = true;
  StorageLog("Upload data to Storage=" + std::to_string(header.Whom) +
             " (IAM=" + std::to_string(StorageID()) + ")");
  if (header.Whom == StorageID() && StorageID() > 0) {
    const TBytes reply = Server.Upload(header, package.Payload());
    SendTo(peer, reply.size(), [&] { peer.Socket->SendPackage(reply, kPackageUploadResult); });
    return;
  }
  const auto gray = FGrays.find(header.Whom);
  if (gray != FGrays.end() && Relay(peer, *gray->second, package, header)) {
    StorageLog("Redirect upload request to GrayStorage=" + std::to_string(header.Whom) + " (" +
               gray->second->Socket->RemoteAddress() + ")");
    return;
  }
  StorageLog("Send not found GrayStorage (900) Code=0 to " + peer.Socket->RemoteAddress());
  Fail(peer, kPackageUpload, header);
}

void TWhiteStorage::Download(TPeer& peer, TStoragePackage& package) {
  TDataTransfer header;
  if (!ReadTransfer(package.Payload(), header)) return StorageLog("Short package 800 ignored");
  peer.Requested = true;
  StorageLog("Download request for Storage " + std::to_string(header.Whom) + " (IAM " +
             std::to_string(StorageID()) + ")");
  if (header.Whom == StorageID() && StorageID() > 0) {
    StorageLog("I WHITE NODE AND DO IT");
    int32_t code = 0;
    TBytes reply = Server.Download(header, code);
    StorageLog(code == kPackageData ? "Send response (700) [Data]" : "Send NOT_FOUND");
    SendTo(peer, reply.size(), [&] { peer.Socket->SendBody(std::move(reply)); });
    return;
  }
  StorageLog("IT IS FOR GRAY NODE " + std::to_string(header.Whom));
  const auto gray = FGrays.find(header.Whom);
  // Only the header travels on.
  package.size = sizeof(TDataTransfer);
  if (gray != FGrays.end() && Relay(peer, *gray->second, package, header)) {
    StorageLog("Redirect to GrayStorage=" + std::to_string(header.Whom) + " (" +
               gray->second->Socket->RemoteAddress() + ")");
    return;
  }
  Fail(peer, kPackageDownload, header);
}

bool TWhiteStorage::Relay(TPeer& requester, TPeer& gray, TStoragePackage& package,
                          const TDataTransfer& header) {
  if (requester.Pending >= kMaxPendingPerRequester || FPending.size() >= kMaxPending) {
    StorageLog("Too many requests waiting for GrayStorage=" + std::to_string(header.Whom));
    return false;
  }
  // Tags stay positive and unused: a requester's own requests carry 0.
  do {
    FRelayTag = FRelayTag == INT32_MAX ? 1 : FRelayTag + 1;
  } while (FPending.count(FRelayTag) != 0);
  FPending[FRelayTag] = {&requester, &gray, package.typ, header,
                         std::chrono::steady_clock::now() + FReplyTimeout};
  ++requester.Pending;
  requester.RelayedTo = &gray;
  SetFromWhom(package.Payload(), FRelayTag);
  SendTo(gray, package.size,
         [&] { gray.Socket->SendPackage(package.Payload().data(), int32_t(package.size), package.typ); });
  // A gray storage that does not read what it is sent is closed, and so is the
  // requester relayed to it.
  return gray.Socket->TagObject != nullptr;
}

void TWhiteStorage::Fail(TPeer& requester, int32_t code, const TDataTransfer& header) {
  if (code != kPackageUpload) StorageLog("Send NOT_FOUND");
  const TBytes reply = ResponseBytes(header.Reply(), 0);
  SendTo(requester, reply.size(), [&] {
    requester.Socket->SendPackage(reply, code == kPackageUpload ? kPackageUploadResult : kPackageNotFound);
  });
}

void TWhiteStorage::AnnounceGray(TPeer& peer, std::span<const uint8_t> payload) {
  int32_t storageID = 0;
  if (!ReadStorageID(payload, storageID)) return StorageLog("Short package 650 ignored");
  // One connection serves one gray storage, and a requester does not become one.
  if (peer.GrayID != 0 || peer.Requested || storageID <= 0) {
    StorageLog("Refused announce of GrayStorage: " + std::to_string(storageID));
    return;
  }
  peer.GrayID = storageID;
  const auto older = FGrays.find(storageID);
  TPeer* replaced = older != FGrays.end() ? older->second : nullptr;
  FGrays[storageID] = &peer;
  StorageLog("Connected GrayStorage: " + std::to_string(storageID) + CountText(FGrays.size()));
  // The newer announce wins; the older connection goes as any gray's does.
  if (replaced != nullptr) {
    DropGray(*replaced);
    Release(*replaced);
  }
}

void TWhiteStorage::SearchGray(TPeer& peer, std::span<const uint8_t> payload) {
  int32_t storageID = 0;
  if (!ReadStorageID(payload, storageID)) return StorageLog("Short package 651 ignored");
  peer.Requested = true;
  StorageLog("Search GrayStorage=" + std::to_string(storageID));
  const bool found = FGrays.count(storageID) != 0;
  StorageLog((found ? "FIND GRAY Storage " : "NOT FOUND GRAY Storage ") + std::to_string(storageID));
  const TBytes reply = Int32Bytes(found ? 1 : 0);
  SendTo(peer, reply.size(), [&] { peer.Socket->SendPackage(reply, kPackageGrayFound); });
}

void TWhiteStorage::RelayResponse(TPeer& peer, TStoragePackage& package) {
  TDataTransfer header;
  TDataResponse response;
  const bool complete = package.typ == kPackageData ? ReadTransfer(package.Payload(), header)
                                                    : ReadResponse(package.Payload(), response);
  if (!complete) return StorageLog("Short package " + std::to_string(package.typ) + " ignored");
  if (package.typ != kPackageData) header = response.Header;
  const auto entry = FPending.find(header.Whom);
  // Only the gray storage the request went to answers it, and only as asked.
  const bool expected = entry != FPending.end() && entry->second.Gray == &peer &&
                        (entry->second.Code == kPackageUpload) == (package.typ == kPackageUploadResult);
  if (!expected) return;
  TPeer& requester = *entry->second.Requester;
  StorageLog("Redirect data from GrayStorage=" + std::to_string(header.FromWhom) + " to Connection=" +
             std::to_string(header.Whom) + " (" + requester.Socket->RemoteAddress() + ")");
  RemovePending(entry);
  SendTo(requester, package.size, [&] {
    requester.Socket->SendPackage(package.Payload().data(), int32_t(package.size), package.typ);
  });
}

void TWhiteStorage::RemovePending(std::map<int32_t, TPending>::iterator entry) {
  --entry->second.Requester->Pending;
  FPending.erase(entry);
}

void TWhiteStorage::ExpireRelays() {
  const auto now = std::chrono::steady_clock::now();
  while (!FPending.empty() && FPending.begin()->second.Deadline <= now) {
    const TPending pending = FPending.begin()->second;
    RemovePending(FPending.begin());
    StorageLog("No answer from GrayStorage=" + std::to_string(pending.Header.Whom) + " to tag " +
               std::to_string(pending.Header.FromWhom));
    Fail(*pending.Requester, pending.Code, pending.Header);
  }
}

template <class TSend>
void TWhiteStorage::SendTo(TPeer& peer, size_t bytes, const TSend& send) {
  // Released earlier in the event being handled.
  if (peer.Socket->TagObject == nullptr) return;
  const size_t unread = peer.Socket->PendingOutput();
  if (unread + bytes > FLimits.MaxUnreadBytes) {
    StorageLog("Close Client " + peer.Socket->RemoteAddress() + ": " + std::to_string(unread) +
               " bytes of replies unread");
    return Closed(peer);
  }
  if (unread == 0) peer.ReadBy = TClock::now() + FLimits.ReplyRead;
  send();
}

void TWhiteStorage::ExpireConnections() {
  const auto now = TClock::now();
  std::vector<std::pair<TPeer*, const char*>> expired;
  for (const auto& peer : FPeers) {
    if (peer->ReadBy && peer->Socket->PendingOutput() == 0) peer->ReadBy.reset();
    if (peer->ReadBy && now >= *peer->ReadBy)
      expired.emplace_back(peer.get(), "its replies were not read in time");
    else if (!peer->Spoke && now - peer->LastMessage >= FLimits.FirstMessage)
      expired.emplace_back(peer.get(), "no complete message in time");
    else if (peer->GrayID <= 0 && peer->Pending == 0 && !peer->ReadBy &&
             now - peer->LastMessage >= FLimits.Idle)
      expired.emplace_back(peer.get(), "idle");
  }
  for (const auto& [peer, reason] : expired) {
    // Closing a gray storage may have closed its requesters already.
    if (peer->Socket->TagObject == nullptr) continue;
    StorageLog("Close Client " + peer->Socket->RemoteAddress() + ": " + reason);
    Closed(*peer);
  }
}

TWhiteStorage::TPeer* TWhiteStorage::Evictable() const {
  TPeer* oldest = nullptr;
  for (const auto& peer : FPeers) {
    if (peer->Pending > 0 || peer->Socket->PendingOutput() > 0) continue;
    const bool waitedOn = std::any_of(FPending.begin(), FPending.end(),
                                      [&](const auto& entry) { return entry.second.Gray == peer.get(); });
    if (waitedOn) continue;
    if (oldest == nullptr ||
        std::pair(peer->Spoke, peer->LastMessage) < std::pair(oldest->Spoke, oldest->LastMessage))
      oldest = peer.get();
  }
  return oldest;
}

void TWhiteStorage::Closed(TPeer& peer) {
  if (peer.GrayID <= 0) {
    StorageLog("Disconnect Client");
  } else {
    DropGray(peer);
    StorageLog("Disconnect GrayStorage: " + std::to_string(peer.GrayID) + CountText(FGrays.size()));
  }
  Release(peer);
}

void TWhiteStorage::DropGray(TPeer& gray) {
  if (const auto entry = FGrays.find(gray.GrayID); entry != FGrays.end() && entry->second == &gray)
    FGrays.erase(entry);
  std::vector<TPeer*> dropped;
  for (const auto& peer : FPeers)
    if (peer->RelayedTo == &gray) dropped.push_back(peer.get());
  for (auto entry = FPending.begin(); entry != FPending.end();) {
    const auto next = std::next(entry);
    const TPending pending = entry->second;
    if (pending.Gray == &gray) {
      RemovePending(entry);
      // A requester that went on to another gray storage stays and hears the failure.
      if (pending.Requester->RelayedTo != &gray) Fail(*pending.Requester, pending.Code, pending.Header);
    }
    entry = next;
  }
  for (TPeer* peer : dropped) {
    StorageLog("Drop connection active Client " + peer->Socket->RemoteAddress());
    Release(*peer);
  }
}

void TWhiteStorage::Release(TPeer& peer) {
  for (auto entry = FPending.begin(); entry != FPending.end();) {
    const auto next = std::next(entry);
    if (entry->second.Requester == &peer) RemovePending(entry);
    entry = next;
  }
  for (const auto& other : FPeers)
    if (other->RelayedTo == &peer) other->RelayedTo = nullptr;
  const auto found =
      std::find_if(FPeers.begin(), FPeers.end(), [&](const auto& p) { return p.get() == &peer; });
  if (found == FPeers.end()) return;
  peer.Socket->TagObject = nullptr;
  peer.Socket->Terminate();
  FReleased.push_back(std::move(*found));
  FPeers.erase(found);
  ForceQueue([this, alive = std::weak_ptr<bool>(FAlive)] {
    if (alive.lock()) FReleased.clear();
  });
}
