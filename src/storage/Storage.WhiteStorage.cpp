/*
 * Listens for clients and gray storages, serves requests addressed to this storage through Server,
 * and relays those for a gray storage over the connection on which it announced itself. FPeers
 * owns the connections, FGrays leads from a storage ID to its connection, and FPending from a tag
 * to the request waiting for an answer. They refer to each other by peer ID and not by pointer, so
 * a connection that is gone is simply not found. Output goes through SendTo, which closes a peer
 * that does not read, and a connection ends in Drop, which keeps the three maps consistent. A
 * timer expires unanswered relays and stale connections.
 */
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
  bool notThisMachines = false;
  // This handler writes to local variables of the constructor, so it may serve only while the
  // listener starts; it is replaced below before they go out of scope.
  FListener.OnExcept = [&](TTCPSocket& listener) {
    failure = ExceptionText(listener.E());
    try {
      // Rethrowing is how the type of the stored exception is found. An address this machine does
      // not have is raised as its own type, so that a caller can tell it from other listen errors.
      std::rethrow_exception(listener.E());
    } catch (const EAddressNotAvailable&) {
      notThisMachines = true;
    } catch (...) {
    }
  };
  FListener.OnAccept = [this](TTCPSocket&) { Accept(); };
  FListener.Start(port, address);
  if (!FListener.Connected()) {
    const std::string text = "Listen error on " + (address.empty() ? std::string("*") : address) + ":" +
                             std::to_string(port) + ": " + (failure.empty() ? "not listening" : failure);
    StorageLog(text);
    // The destructor does not run for an object whose constructor throws, so the listener is ended
    // here.
    FListener.Terminate();
    if (notThisMachines) throw EAddressNotAvailable(text);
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
  // A quarter of the reply time, held between 10 ms and 1 s: 200 ms gives 50 ms, 20 ms gives 10
  // ms, and 30 s gives 1 s. A relay can therefore outlive its deadline by about one interval.
  FExpiry.SetInterval(uint32_t(std::clamp<int64_t>(replyTimeout.count() / 4, 10, 1000)));
  FExpiry.SetEnabled(true);
}

TWhiteStorage::~TWhiteStorage() {
  FExpiry.SetEnabled(false);
  FListener.Terminate();
  for (const auto& [id, peer] : FPeers) peer->Socket->Terminate();
}

size_t TWhiteStorage::UnreadBytes() const {
  size_t bytes = 0;
  for (const auto& [id, peer] : FPeers) bytes += peer->Socket->PendingOutput();
  return bytes;
}

void TWhiteStorage::Accept() {
  // The connection is taken from the listener even when there is no room, so that it can be closed
  // instead of being left waiting.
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
  const TPeerID id = ++FLastPeerID;
  peer->ID = id;
  // The time allowed for the first message counts from the accept.
  peer->LastMessage = TClock::now();
  // The handlers hold the ID and look the peer up, so an event that arrives after the peer was
  // dropped finds nothing and does nothing.
  socket->OnReceived = [this, id](TTCPSocket&) {
    if (TPeer* peer = Find(id)) Received(*peer);
  };
  socket->OnClose = [this, id](TTCPSocket&) {
    if (TPeer* peer = Find(id)) Closed(*peer);
  };
  socket->OnExcept = [this, id](TTCPSocket& s) {
    StorageLog("Client Exception: " + ExceptionText(s.E()));
    // A failed send ends the connection with this event alone: no close follows.
    if (TPeer* peer = Find(id); peer != nullptr && !s.Connected()) Closed(*peer);
  };
  peer->Socket = std::move(socket);
  peer->Socket->Connect();
  // Read before the peer moves into the map, which leaves the local pointer empty.
  const std::string remote = peer->Socket->RemoteAddress();
  FPeers.emplace(id, std::move(peer));
  StorageLog("Connect Client " + remote + CountText(FPeers.size()));
}

TWhiteStorage::TPeer* TWhiteStorage::Find(TPeerID id) const {
  const auto found = FPeers.find(id);
  return found == FPeers.end() ? nullptr : found->second.get();
}

void TWhiteStorage::Received(TPeer& peer) {
  peer.LastMessage = TClock::now();
  peer.Spoke = true;
  size_t dropped = 0;
  // Takes the whole message out of the socket before any package is handled, since handling one
  // may end the connection.
  std::vector<TStoragePackage> packages = ReadStorageMessage(peer.Socket->DataStream->TakeBytes(), dropped);
  peer.Socket->DataStream.reset();
  if (dropped > 0) StorageLog("Ignored " + std::to_string(dropped) + " packages of a message");
  // The reference stays valid even when a package drops this peer: Drop parks it in FReleased,
  // which is emptied later from the main loop.
  for (TStoragePackage& package : packages) {
    // A package may have closed this connection.
    if (!Open(peer)) return;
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
    // A package of any other type is ignored and the connection stays open.
    default: return;
  }
}

void TWhiteStorage::Upload(TPeer& peer, TStoragePackage& package) {
  TDataTransfer header;
  if (!ReadTransfer(package.Payload(), header)) return StorageLog("Short package 600 ignored");
  // From now on the connection counts as a requester, and AnnounceGray refuses to make it a gray
  // storage.
  peer.Requested = true;
  StorageLog("Upload data to Storage=" + std::to_string(header.Whom) +
             " (IAM=" + std::to_string(StorageID()) + ")");
  // The second test keeps a request for storage 0 from being served here when this storage has no
  // ID of its own.
  if (header.Whom == StorageID() && StorageID() > 0) {
    const TBytes reply = Server.Upload(header, package.Payload());
    SendTo(peer, reply.size(), [&] { peer.Socket->SendPackage(reply, kPackageUploadResult); });
    return;
  }
  TPeer* gray = FGrays.count(header.Whom) != 0 ? Find(FGrays.at(header.Whom)) : nullptr;
  if (gray != nullptr && Relay(peer, *gray, package, header)) {
    StorageLog("Redirect upload request to GrayStorage=" + std::to_string(header.Whom) + " (" +
               gray->Socket->RemoteAddress() + ")");
    return;
  }
  StorageLog("Send not found GrayStorage (900) Code=0 to " + peer.Socket->RemoteAddress());
  // Also reached when Relay failed because the gray storage was closed. The requester was then
  // closed with it, and SendTo drops the answer.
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
    // The size is taken before the reply is moved, as SendTo runs the lambda only after its
    // checks.
    SendTo(peer, reply.size(), [&] { peer.Socket->SendBody(std::move(reply)); });
    return;
  }
  StorageLog("IT IS FOR GRAY NODE " + std::to_string(header.Whom));
  TPeer* gray = FGrays.count(header.Whom) != 0 ? Find(FGrays.at(header.Whom)) : nullptr;
  // Only the header travels on.
  package.size = sizeof(TDataTransfer);
  if (gray != nullptr && Relay(peer, *gray, package, header)) {
    StorageLog("Redirect to GrayStorage=" + std::to_string(header.Whom) + " (" +
               gray->Socket->RemoteAddress() + ")");
    return;
  }
  Fail(peer, kPackageDownload, header);
}

// Passes a request on under a tag, which the gray storage returns in the Whom field of its answer
// and by which RelayResponse finds the requester. False means it was not relayed and the caller
// has to answer with a failure.
bool TWhiteStorage::Relay(TPeer& requester, TPeer& gray, TStoragePackage& package,
                          const TDataTransfer& header) {
  if (requester.Pending >= kMaxPendingPerRequester || FPending.size() >= kMaxPending) {
    StorageLog("Too many requests waiting for GrayStorage=" + std::to_string(header.Whom));
    return false;
  }
  // Tags stay positive and unused: a requester's own requests carry 0.
  do {
    // After INT32_MAX the count starts again at 1. The loop ends because FPending holds far fewer
    // entries than there are tags.
    FRelayTag = FRelayTag == INT32_MAX ? 1 : FRelayTag + 1;
  } while (FPending.count(FRelayTag) != 0);
  // The header was read before the tag is written into the package, so the entry keeps the
  // requester's own values for a failure answer.
  FPending[FRelayTag] = {requester.ID, gray.ID, package.typ, header,
                         std::chrono::steady_clock::now() + FReplyTimeout};
  ++requester.Pending;
  // Holds just the latest gray storage. Drop closes a requester along with this one, but not with
  // one it used earlier.
  requester.RelayedTo = gray.ID;
  SetFromWhom(package.Payload(), FRelayTag);
  SendTo(gray, package.size,
         [&] { gray.Socket->SendPackage(package.Payload().data(), int32_t(package.size), package.typ); });
  // A gray storage that does not read what it is sent is closed, and so is the
  // requester relayed to it.
  return Open(gray);
}

// The code is the type of the request, not of the answer: a failed upload is answered with an
// upload result of code 0, anything else with not found.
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
  TPeer* replaced = older != FGrays.end() ? Find(older->second) : nullptr;
  // The entry must point to the new connection before the older one is dropped. Drop removes an
  // entry only if it still names the dropped peer, so the new announce survives.
  FGrays[storageID] = peer.ID;
  StorageLog("Connected GrayStorage: " + std::to_string(storageID) + CountText(FGrays.size()));
  // The newer announce wins; the older connection goes as any gray's does.
  if (replaced != nullptr) Drop(*replaced);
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
  // A data package begins with the bare transfer header, while the other two answers carry a
  // result code as well and are read as a response.
  const bool complete = package.typ == kPackageData ? ReadTransfer(package.Payload(), header)
                                                    : ReadResponse(package.Payload(), response);
  if (!complete) return StorageLog("Short package " + std::to_string(package.typ) + " ignored");
  if (package.typ != kPackageData) header = response.Header;
  const auto entry = FPending.find(header.Whom);
  // Only the gray storage the request went to answers it, and only as asked.
  const bool expected = entry != FPending.end() && entry->second.Gray == peer.ID &&
                        (entry->second.Code == kPackageUpload) == (package.typ == kPackageUploadResult);
  if (!expected) return;
  // Entries go with their requester, so it is there.
  TPeer& requester = *Find(entry->second.Requester);
  StorageLog("Redirect data from GrayStorage=" + std::to_string(header.FromWhom) + " to Connection=" +
             std::to_string(header.Whom) + " (" + requester.Socket->RemoteAddress() + ")");
  // Removed before sending, because SendTo may close the requester, and Drop would then erase the
  // entry this iterator points to.
  RemovePending(entry);
  SendTo(requester, package.size, [&] {
    requester.Socket->SendPackage(package.Payload().data(), int32_t(package.size), package.typ);
  });
}

// Keeps each requester's Pending equal to its number of entries, which Relay limits and the expiry
// relies on. During a Drop the requester may have left FPeers already, and then there is no count
// to lower. Returns the next entry, so that a loop can go on.
std::map<int32_t, TWhiteStorage::TPending>::iterator TWhiteStorage::RemovePending(
    std::map<int32_t, TPending>::iterator entry) {
  if (TPeer* requester = Find(entry->second.Requester)) --requester->Pending;
  return FPending.erase(entry);
}

void TWhiteStorage::ExpireRelays() {
  const auto now = std::chrono::steady_clock::now();
  // Tags rise and every request waits equally long, so until the tag wraps the first entry is the
  // oldest, and the sweep can stop at the first one not yet due.
  while (!FPending.empty() && FPending.begin()->second.Deadline <= now) {
    // Copied and removed before Fail, whose send may close connections and change FPending.
    const TPending pending = FPending.begin()->second;
    RemovePending(FPending.begin());
    StorageLog("No answer from GrayStorage=" + std::to_string(pending.Header.Whom) + " to tag " +
               std::to_string(pending.Header.FromWhom));
    if (TPeer* requester = Find(pending.Requester)) Fail(*requester, pending.Code, pending.Header);
  }
}

// Sends unless the peer's unread output would pass the limit, in which case the peer is closed and
// nothing is sent. With a limit of 100 bytes and 70 unread, a reply of 30 still goes and one of 31
// closes the connection. The peer may therefore be gone on return, and a caller that goes on with
// it has to check Open.
template <class TSend>
void TWhiteStorage::SendTo(TPeer& peer, size_t bytes, const TSend& send) {
  // Dropped earlier in the event being handled.
  if (!Open(peer)) return;
  const size_t unread = peer.Socket->PendingOutput();
  if (unread + bytes > FLimits.MaxUnreadBytes) {
    StorageLog("Close Client " + peer.Socket->RemoteAddress() + ": " + std::to_string(unread) +
               " bytes of replies unread");
    return Closed(peer);
  }
  // The deadline starts with the first unread reply and is not moved by later ones, so a peer
  // cannot put it off by asking for more while it leaves output unread.
  if (unread == 0) peer.ReadBy = TClock::now() + FLimits.ReplyRead;
  send();
}

void TWhiteStorage::ExpireConnections() {
  const auto now = TClock::now();
  // Collected first and closed afterwards, because Closed erases from FPeers, possibly several
  // entries, and would invalidate the iteration.
  std::vector<std::pair<TPeerID, const char*>> expired;
  for (const auto& [id, peer] : FPeers) {
    if (peer->ReadBy && peer->Socket->PendingOutput() == 0) peer->ReadBy.reset();
    // Late reading comes first and applies to gray storages too. The idle limit spares announced
    // gray storages, which may wait long for work, as well as requesters with a relay or a reply
    // still open.
    if (peer->ReadBy && now >= *peer->ReadBy)
      expired.emplace_back(id, "its replies were not read in time");
    else if (!peer->Spoke && now - peer->LastMessage >= FLimits.FirstMessage)
      expired.emplace_back(id, "no complete message in time");
    else if (peer->GrayID <= 0 && peer->Pending == 0 && !peer->ReadBy &&
             now - peer->LastMessage >= FLimits.Idle)
      expired.emplace_back(id, "idle");
  }
  for (const auto& [id, reason] : expired) {
    // Closing a gray storage may have closed its requesters already.
    TPeer* peer = Find(id);
    if (peer == nullptr) continue;
    StorageLog("Close Client " + peer->Socket->RemoteAddress() + ": " + reason);
    Closed(*peer);
  }
}

// Finds the connection that can be given up at the least cost, or null when each one has a relay
// or output open. A gray storage qualifies as long as no request waits on it.
TWhiteStorage::TPeer* TWhiteStorage::Evictable() const {
  TPeer* oldest = nullptr;
  for (const auto& [id, peer] : FPeers) {
    if (peer->Pending > 0 || peer->Socket->PendingOutput() > 0) continue;
    const bool waitedOn = std::any_of(FPending.begin(), FPending.end(),
                                      [&](const auto& entry) { return entry.second.Gray == id; });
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
    return Drop(peer);
  }
  const int32_t grayID = peer.GrayID;
  Drop(peer);
  // Logged after Drop, so that the count no longer includes this gray storage.
  StorageLog("Disconnect GrayStorage: " + std::to_string(grayID) + CountText(FGrays.size()));
}

// Ends a connection together with those that depend on it, using a list of IDs instead of
// recursion. A gray storage may itself have sent requests to another one, so the closing can
// spread over several steps.
void TWhiteStorage::Drop(TPeer& first) {
  std::vector<TPeerID> ending{first.ID};
  while (!ending.empty()) {
    const auto found = FPeers.find(ending.back());
    ending.pop_back();
    // Dropped already, with an earlier gray storage.
    if (found == FPeers.end()) continue;
    // Taken out of the map before its socket is terminated, so that a close event raised by that
    // finds no peer and does not start a second Drop.
    std::unique_ptr<TPeer> peer = std::move(found->second);
    FPeers.erase(found);
    peer->Socket->Terminate();
    // After a newer announce the entry belongs to another connection and has to stay.
    if (const auto gray = FGrays.find(peer->GrayID); gray != FGrays.end() && gray->second == peer->ID)
      FGrays.erase(gray);
    for (const auto& [id, other] : FPeers) {
      if (other->RelayedTo != peer->ID) continue;
      StorageLog("Drop connection active Client " + other->Socket->RemoteAddress());
      ending.push_back(id);
    }
    // The requests are gathered while FPending is cleaned and answered only afterwards, since Fail
    // can itself drop a peer and change the map.
    std::vector<TPending> unanswered;
    for (auto entry = FPending.begin(); entry != FPending.end();) {
      const TPending& pending = entry->second;
      if (pending.Requester != peer->ID && pending.Gray != peer->ID) {
        ++entry;
        continue;
      }
      if (pending.Requester != peer->ID) unanswered.push_back(pending);
      entry = RemovePending(entry);
    }
    // The socket may be running one of its own events: it is freed after it.
    FReleased.push_back(std::move(peer));
    ForceQueue([this, alive = std::weak_ptr<bool>(FAlive)] {
      // If the object was destroyed before this runs, the weak pointer has expired and nothing is
      // touched.
      if (alive.lock()) FReleased.clear();
    });
    // A requester that went on to another gray storage stays and hears the failure.
    for (const TPending& pending : unanswered) {
      TPeer* requester = Find(pending.Requester);
      // A requester whose latest relay went to this gray storage is on the list to be closed, so
      // it gets no answer. One relayed first to connection 3 and then to 4 stays open when 3 ends
      // and is told that its request to 3 failed.
      if (requester != nullptr && requester->RelayedTo != pending.Gray)
        Fail(*requester, pending.Code, pending.Header);
    }
  }
}
