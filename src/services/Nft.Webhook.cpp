/*
 * Scans four chains from saved positions, packs what concerns the logged-in account into one JSON
 * document and posts it from a worker thread. DoWebhook starts at most one post, held in FPost;
 * its worker queues PostEnded back to the main loop, which joins the thread, saves the new
 * positions on success and scans again. What the worker needs is copied into the TPost beforehand,
 * so it reads neither the webhook object nor the chains. SetAccount must come before SetWebhook,
 * and both end a running post before they change the address.
 */
#include "Nft.Webhook.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "Blockchain.Contracts.h"
#include "Blockchain.Core.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Payments.h"
#include "Lib.Config.h"
#include "Lib.JSON.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Types.h"
#include "WebApi.Nft.Feeds.h"
#include "Webhook.Post.h"

namespace {

using TPositions = TNftWebhook::TPositions;

constexpr const char* kNftWebhookKey = "nft_webhook";
// The value-store keys of the positions, in the order of kFields.
constexpr const char* kPositionKeys[] = {"nft_change_index", "nft_payments_index", "nft_transfers_index",
                                         "nft_owned_index"};
// Paired with kPositionKeys by index: a swapped entry would resume one chain at another chain's
// block number.
constexpr int64_t TPositions::*kFields[] = {&TPositions::Bids, &TPositions::Payments, &TPositions::Transfers,
                                            &TPositions::Owned};

void NftWebhookLog(const std::string& text) { WriteLog("nftwebhook", text); }

std::string AccountKey(const char* key, int64_t accountID) {
  return std::string(key) + "_" + std::to_string(accountID);
}

// The block counts of the four chains, as positions.
TPositions ChainEnds(TBlockchain& blockchain) {
  // A count is also the number of the next block to come: with 500 blocks, 0 to 499, position 500
  // reports nothing until block 500 is added. The values must stand in the order of the TPositions
  // members.
  return {blockchain.NftConditionsChain()->Count(), blockchain.ContractsResultChain()->Count(),
          blockchain.PaymentsChain()->Count(), blockchain.NftOwnerChain()->Count()};
}

}  // namespace

// Filled on the main thread before the worker starts. Failure needs no lock, because the main
// thread reads it only after joining the worker.
struct TNftWebhook::TPost {
  std::string URL, Body, CAFile;
  TPositions Next;  // saved when the endpoint confirms
  std::chrono::milliseconds Pause{0};
  std::mutex Lock;
  std::condition_variable Wake;
  std::atomic<bool> Stop{false};
  std::exception_ptr Failure;
  std::thread Thread;

  // Up to kNftWebhookAttempts attempts, Pause apart; Stop ends the transfer
  // and the pause at once.
  void Run() {
    for (int32_t attempt = 1; attempt <= kNftWebhookAttempts; ++attempt) {
      try {
        const THttpAnswer answer = PostWebhook(URL, Body, CAFile, [this] { return Stop.load(); });
        if (Stop) return;
        NftWebhookLog("Response: " + LogExcerpt(answer.Body));
        CheckWebhookReply(answer);
        // A success after failed attempts must clear the earlier exception, or PostEnded would
        // take the document as unconfirmed.
        Failure = nullptr;
        return;
      } catch (const std::exception& e) {
        Failure = std::current_exception();
        if (Stop) return;
        NftWebhookLog(e.what());
      }
      // No pause follows the last attempt: with the default pause of 20 seconds, five failures
      // cost four pauses, 80 seconds besides the transfers.
      if (attempt == kNftWebhookAttempts) return;
      std::unique_lock guard(Lock);
      if (Wake.wait_for(guard, Pause, [this] { return Stop.load(); })) return;
    }
  }
};

TNftWebhook::TNftWebhook(TBlockchain& blockchain, TQueriesCore& queriesCore, TValuesStorage& valuesStorage,
                         std::string caFile, std::chrono::milliseconds retryPause)
    : FBlockchain(blockchain),
      FQueriesCore(queriesCore),
      FValuesStorage(valuesStorage),
      FCAFile(std::move(caFile)),
      FRetryPause(retryPause),
      FSelf(std::make_shared<TNftWebhook*>(this)) {}

TNftWebhook::~TNftWebhook() { Stop(); }

void TNftWebhook::Stop() {
  if (FPost == nullptr) return;
  {
    // Set under the lock the worker's pause uses. Otherwise the flag could change between the
    // worker's check and its sleep, the wake-up would be lost and the join would last the whole
    // pause.
    const std::lock_guard guard(FPost->Lock);
    FPost->Stop = true;
  }
  FPost->Wake.notify_all();
  if (FPost->Thread.joinable()) FPost->Thread.join();
  FPost.reset();
}

void TNftWebhook::SetAccount(int64_t accountID) {
  Stop();
  FAccountID = accountID;
  FWebhook.clear();
  FPositions = {};
  if (accountID == 0) return;
  FWebhook = FValuesStorage.GetText(AccountKey(kNftWebhookKey, accountID));
  const TPositions ends = ChainEnds(FBlockchain);
  for (size_t i = 0; i < std::size(kFields); ++i) {
    FPositions.*kFields[i] = FValuesStorage.GetInt64(AccountKey(kPositionKeys[i], accountID));
    // A position read as 0 counts as not yet set and starts at the chain's end.
    if (FPositions.*kFields[i] != 0) continue;
    // Nothing older than the log-in is reported; kept, so a restart misses nothing newer.
    FPositions.*kFields[i] = ends.*kFields[i];
    FValuesStorage.SaveInt64(AccountKey(kPositionKeys[i], accountID), FPositions.*kFields[i]);
  }
}

void TNftWebhook::SetWebhook(const std::string& url) {
  Require(FAccountID != 0, "not logged");
  if (!url.empty() && !IsWebhookURL(url)) RaiseError("invalid webhook url");
  // The stopped document was not confirmed and the positions did not move, so its changes are
  // scanned again and go to the new address.
  Stop();
  FValuesStorage.SaveText(AccountKey(kNftWebhookKey, FAccountID), url);
  FWebhook = url;
  NftWebhookLog("Set Webhook: " + url);
  DoWebhook();
}

void TNftWebhook::SavePositions(const TPositions& positions) {
  FPositions = positions;
  for (size_t i = 0; i < std::size(kFields); ++i)
    FValuesStorage.SaveInt64(AccountKey(kPositionKeys[i], FAccountID), positions.*kFields[i]);
}

void TNftWebhook::DoWebhook() {
  if (FAccountID == 0 || FWebhook.empty() || FPost != nullptr) return;
  TNftFeed bids = NftBidChanges(FBlockchain, FAccountID, FPositions.Bids, kNftWebhookMaxBlocks);
  TNftFeed payments =
      NftPaymentChanges(FBlockchain, FQueriesCore, FAccountID, FPositions.Payments, kNftWebhookMaxBlocks);
  TNftFeed transfers =
      NftTransferChanges(FBlockchain, FQueriesCore, FAccountID, FPositions.Transfers, kNftWebhookMaxBlocks);
  TNftFeed owned = NftOwnedChanges(FBlockchain, FQueriesCore, FPositions.Owned, kNftWebhookMaxBlocks);
  const TPositions next{bids.Next, payments.Next, transfers.Next, owned.Next};

  // The four positions move together: one change in any feed holds back the other three until the
  // document is confirmed.
  if (bids.Changes.empty() && payments.Changes.empty() && transfers.Changes.empty() &&
      owned.Changes.empty()) {
    // Nothing for the account: the positions follow the scans.
    if (next != FPositions) SavePositions(next);
    // A pass reads at most 10001 blocks of a chain, so 25000 new blocks with nothing for the
    // account take three passes: 10001, 10001 and 4998. Each further pass is queued, which lets
    // the main loop do other work in between.
    const TPositions ends = ChainEnds(FBlockchain);
    bool more = false;
    for (const auto field : kFields) more = more || next.*field < ends.*field;
    if (more)
      ForceQueue([self = std::weak_ptr<TNftWebhook*>(FSelf)] {
        if (const auto webhook = self.lock()) (*webhook)->RunQueued();
      });
    return;
  }

  TJSON document = TJSON::object();
  document["bids_changes"] = std::move(bids.Changes);
  document["payments_changes"] = std::move(payments.Changes);
  document["transfers_changes"] = std::move(transfers.Changes);
  document["owned_changes"] = std::move(owned.Changes);
  auto post = std::make_shared<TPost>();
  post->Body = JSONText(document);
  post->URL = FWebhook;
  post->CAFile = FCAFile;
  post->Pause = FRetryPause;
  post->Next = next;
  NftWebhookLog("Send changes (bids_index=" + std::to_string(next.Bids) + ", payments_index=" +
                std::to_string(next.Payments) + ", transfers_index=" + std::to_string(next.Transfers) +
                ", owned_index=" + std::to_string(next.Owned) + ") to " + FWebhook);
  NftWebhookLog(LogExcerpt(post->Body));
  FPost = post;
  post->Thread = std::thread([post, self = std::weak_ptr<TNftWebhook*>(FSelf)] {
    post->Run();
    Queue([self, post] {
      if (const auto webhook = self.lock()) (*webhook)->PostEnded(post);
    });
  });
}

void TNftWebhook::RunQueued() {
  try {
    DoWebhook();
  } catch (const std::exception&) {
    // Not the caller's turn: the scan is tried again with the next blocks.
    NftWebhookLog(DescribeException(std::current_exception()));
  }
}

void TNftWebhook::PostEnded(const std::shared_ptr<TPost>& post) {
  if (post != FPost) return;  // stopped: not confirmed
  if (post->Thread.joinable()) post->Thread.join();
  // Cleared before RunQueued, since DoWebhook returns at once while a post is set. After the last
  // failed attempt the positions stay, and the next DoWebhook scans the same blocks again.
  FPost.reset();
  if (post->Failure) return;
  SavePositions(post->Next);
  RunQueued();
}
