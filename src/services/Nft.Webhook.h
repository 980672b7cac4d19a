#pragma once
// Reports the marketplace activity of the logged-in account to one HTTP
// endpoint of the account's choice: the conditions of the bids it deals, the
// invoices of its marketplace, the shares paid out of its sales, and every
// change of an item's owner. For each of the four it keeps a position (the next
// block of one chain) per account, saved at once when first taken from the
// chain's end and moved only when the endpoint confirms (or, when nothing
// concerns the account, to where the scan stopped). A document holds what at
// most kNftWebhookMaxBlocks blocks of each chain gave; it is posted from a
// thread of its own, up to kNftWebhookAttempts times a pause apart, and the
// next one starts as soon as it is confirmed. Main thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class TBlockchain;
class TQueriesCore;
class TValuesStorage;

constexpr int64_t kNftWebhookMaxBlocks = 10001;  // read per chain for one document
constexpr int32_t kNftWebhookAttempts = 5;
constexpr std::chrono::milliseconds kNftWebhookRetryPause{20000};

class TNftWebhook {
 public:
  // Where each of the four kinds goes on from, in the order of the document.
  struct TPositions {
    int64_t Bids = 1;       // the NFT conditions chain
    int64_t Payments = 1;   // the contract results chain
    int64_t Transfers = 1;  // the payments chain
    int64_t Owned = 1;      // the NFT owner chain
    bool operator==(const TPositions&) const = default;
  };

  // `caFile`: authorities to trust instead of the system's; empty: the system's.
  TNftWebhook(TBlockchain& blockchain, TQueriesCore& queriesCore, TValuesStorage& valuesStorage,
              std::string caFile = {}, std::chrono::milliseconds retryPause = kNftWebhookRetryPause);
  ~TNftWebhook();
  TNftWebhook(const TNftWebhook&) = delete;
  TNftWebhook& operator=(const TNftWebhook&) = delete;

  // Drops a post in flight (unconfirmed) and reads the account's address and
  // positions; 0: no account.
  void SetAccount(int64_t accountID);
  // "not logged" without an account; an address that is neither empty (off)
  // nor http or https: "invalid webhook url". Reports from the saved positions at once.
  void SetWebhook(const std::string& url);
  // Scans what came since the positions and posts it when anything concerns
  // the account; nothing while a post is in flight. The scans' errors ("market
  // contract not found", "invalid payment data") reach the caller.
  void DoWebhook();

  const std::string& Webhook() const { return FWebhook; }
  const TPositions& Positions() const { return FPositions; }
  bool Busy() const { return FPost != nullptr; }

 private:
  struct TPost;
  void Stop();
  void SavePositions(const TPositions& positions);
  void PostEnded(const std::shared_ptr<TPost>& post);
  // DoWebhook from the main loop, its errors logged.
  void RunQueued();

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  TValuesStorage& FValuesStorage;
  std::string FCAFile;
  std::chrono::milliseconds FRetryPause;
  int64_t FAccountID = 0;
  std::string FWebhook;
  TPositions FPositions;
  std::shared_ptr<TPost> FPost;
  // Held by queued calls, so that none runs after destruction.
  std::shared_ptr<TNftWebhook*> FSelf;
};
