#pragma once
// The storage server of a node that others can reach. It stores and serves the
// blocks addressed to its own StorageID, keeps the connections of the gray
// storages that announce themselves (650), and relays requests addressed to a
// connected gray storage to it and the answers back, each under a tag of its
// own. Main thread only.
//
// Every connection is bounded: one that sends no complete message in time, a
// requester idle for long, and a peer that leaves its replies unread (past a
// byte bound or a time) are closed, and a connection that ends in any way is
// freed. A newcomer past the cap takes the place of the oldest idle connection.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lib.Timer.h"
#include "Storage.BlockServer.h"
#include "Storage.Protocol.h"

class TQueriesCore;
class TDistributedStorage;

// The limits of a white storage's connections.
struct TWhiteStorageLimits {
  // A connection that has sent no complete message within this is closed.
  std::chrono::milliseconds FirstMessage{30'000};
  // A requester that has sent nothing for this long is closed; a gray storage,
  // which only answers, is not.
  std::chrono::milliseconds Idle{300'000};
  // Replies queued for a peer must be read within this.
  std::chrono::milliseconds ReplyRead{kStorageReplyTimeout};
  // Bytes a peer may leave unread; a reply past them closes the peer.
  size_t MaxUnreadBytes = 2 * kMaxStorageMessageSize;
};

class TWhiteStorage {
 public:
  // Connections served at once; a further one is closed when accepted.
  static constexpr size_t kMaxConnections = 256;
  // Relayed requests waiting for their gray storage, per requester and in all;
  // a request beyond either is answered as failed at once.
  static constexpr size_t kMaxPendingPerRequester = 8;
  static constexpr size_t kMaxPending = 1024;

  // Reads this storage's StorageID for `storageIdentity`, logs, and listens on
  // `address` (every address when empty) and `port` (0: a free one). Raises
  // ESocketError, after logging it, when the listener cannot open
  // (EAddressNotAvailable when `address` is not this machine's). A relayed
  // request whose gray storage has not answered within `replyTimeout` is
  // answered to its requester as failed. Every argument borrowed must outlive
  // the object.
  TWhiteStorage(const std::string& storageIdentity, TQueriesCore& queries, TDistributedStorage& store,
                const std::string& address = {}, uint16_t port = kStoragePort,
                std::chrono::milliseconds replyTimeout = kStorageReplyTimeout,
                TWhiteStorageLimits limits = {});
  // Closes every connection and the listener.
  ~TWhiteStorage();
  TWhiteStorage(const TWhiteStorage&) = delete;
  TWhiteStorage& operator=(const TWhiteStorage&) = delete;

  int32_t StorageID() const { return Server.StorageID(); }
  uint16_t Port() const { return FListener.Port(); }
  size_t ConnectionCount() const { return FPeers.size(); }
  size_t GrayCount() const { return FGrays.size(); }
  size_t PendingCount() const { return FPending.size(); }
  // Reply bytes queued for the connections and not written yet.
  size_t UnreadBytes() const;

 private:
  using TClock = std::chrono::steady_clock;
  // A connection's number, given once. Every table but the one owner names a
  // peer by it, so a peer that has gone is looked up and not found.
  using TPeerID = uint64_t;
  struct TPeer {
    TPeerID ID = 0;
    std::unique_ptr<TStorageSocket> Socket;
    TClock::time_point LastMessage;            // of the last complete message; acceptance before one
    bool Spoke = false;                        // a complete message arrived
    std::optional<TClock::time_point> ReadBy;  // when the replies queued must have been read
    int32_t GrayID = 0;                        // the StorageID announced on it; 0 for a requester
    TPeerID RelayedTo = 0;                     // the gray connection of its latest relayed request
    bool Requested = false;                    // it asked something: it cannot announce any more
    size_t Pending = 0;                        // its relayed requests still waiting
  };
  struct TPending {
    TPeerID Requester = 0;
    TPeerID Gray = 0;
    int32_t Code = 0;  // of the request
    TDataTransfer Header;
    std::chrono::steady_clock::time_point Deadline;
  };

  void Accept();
  void Received(TPeer& peer);
  // Logs the end of the connection and drops it.
  void Closed(TPeer& peer);
  void HandlePackage(TPeer& peer, TStoragePackage& package);
  void Upload(TPeer& peer, TStoragePackage& package);
  void Download(TPeer& peer, TStoragePackage& package);
  void AnnounceGray(TPeer& peer, std::span<const uint8_t> payload);
  void SearchGray(TPeer& peer, std::span<const uint8_t> payload);
  void RelayResponse(TPeer& peer, TStoragePackage& package);
  // Forwards the request to the gray storage under a new tag; false when it
  // cannot wait for one more answer or the gray storage was closed for not
  // reading.
  bool Relay(TPeer& requester, TPeer& gray, TStoragePackage& package, const TDataTransfer& header);
  // Answers a request that no storage served: 900 Code 0 for 600, 701 for 800.
  void Fail(TPeer& requester, int32_t code, const TDataTransfer& header);
  void ExpireRelays();
  // Closes the connections past their limits.
  void ExpireConnections();
  // The connection a newcomer past the cap replaces: the oldest one waiting for
  // nothing, silent ones first; null when every one is busy.
  TPeer* Evictable() const;
  // Queues `bytes` of reply for `peer` through `send`, or closes a peer that
  // has left more than the bound unread.
  template <class TSend>
  void SendTo(TPeer& peer, size_t bytes, const TSend& send);
  std::map<int32_t, TPending>::iterator RemovePending(std::map<int32_t, TPending>::iterator entry);
  // The one way a connection ends, whatever ended it: it is closed without its
  // close event and forgotten everywhere, its record freed once the event being
  // handled has returned. A gray storage takes with it every connection whose
  // latest request was relayed to it, and fails what others still waited for.
  void Drop(TPeer& peer);
  TPeer* Find(TPeerID id) const;
  bool Open(const TPeer& peer) const { return Find(peer.ID) == &peer; }

  TBlockServer Server;
  std::chrono::milliseconds FReplyTimeout;
  TWhiteStorageLimits FLimits;
  TStorageSocket FListener;
  // The owner of every open connection, oldest first.
  std::map<TPeerID, std::unique_ptr<TPeer>> FPeers;
  TPeerID FLastPeerID = 0;
  std::unordered_map<int32_t, TPeerID> FGrays;
  std::map<int32_t, TPending> FPending;  // by tag, so oldest first
  int32_t FRelayTag = 0;
  TTimer FExpiry;
  // Connections released inside one of their own events, freed after it.
  std::vector<std::unique_ptr<TPeer>> FReleased;
  // Gone with the object, so a queued release finds it gone.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
