#pragma once
// GET /api/royalty: for every royalty the platform account paid, who held the
// native coin at that moment, how much each held and how much of the royalty
// token each received.
//
// The report comes from a replay of the transfer chain. The replay is kept
// between requests and carried forward over the blocks added since, so that a
// request costs the new blocks and the reply, not the whole chain; it starts
// again from the first block when the chains it read are no longer the ones it
// saw (another network, a rebuilt database) or when a new royalty would have
// matched a transfer it already passed. On the main loop the replay runs a
// slice per turn (see TSlicedReplies), so that a long chain never holds the
// thread that also appends the blocks; its result is the same.

#include <cstdint>
#include <memory>
#include <string>

class TBlockchain;
class TQueriesCore;
class TSlicedReplies;
struct TSliceLimit;
namespace Http {
class TResponse;
}

// Chain blocks the replay reads per record of a slice (TSliceLimit); each
// holder of a royalty written is one record too.
constexpr int64_t kRoyaltyBlocksPerRecord = 256;

class TWebApiRoyalty {
 public:
  // Both are borrowed and must outlive the object.
  TWebApiRoyalty(TBlockchain& blockchain, TQueriesCore& queriesCore);
  ~TWebApiRoyalty();
  TWebApiRoyalty(const TWebApiRoyalty&) = delete;
  TWebApiRoyalty& operator=(const TWebApiRoyalty&) = delete;

  // The report for `tail` (the request target behind "/api/royalty"): every
  // royalty, oldest first, or with "date" (ISO 8601) those paid on that UTC day.
  // A date that is not ISO 8601 raises the conversion's error; a royalty share
  // that overflows raises "amount overflow".
  // The replay is carried to the chains' ends at once.
  std::string DoGet(const std::string& tail);
  // The same as the JSON body of `response`, the replay carried a slice per
  // turn by `replies`, which sends the report once whole. A wrong date raises
  // here; a later failure becomes the error reply.
  void DoGet(Http::TResponse& response, TSlicedReplies& replies, const std::string& tail);
  // Carries the replay over the blocks of a received batch, a slice per
  // main-loop turn, so that the next request finds it up to date. Raises
  // nothing: a replay that fails is dropped, and the next request starts it
  // again and reports the failure.
  void BlocksReceived();
  // The network is left: the replay, and its slices still to come, are dropped.
  void EndSession();

  // Lowered by tests to slice small fixtures; a replay takes it when it starts.
  int64_t BlocksPerRecord = kRoyaltyBlocksPerRecord;

 private:
  class TReplay;

  // Carries the replay forward up to `limit`, from the start when it no
  // longer matches the chains; true once at their ends.
  bool Advance(const TSliceLimit& limit);
  // One slice of the carry that BlocksReceived started in `session`.
  void CarryOn(uint64_t session);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  std::unique_ptr<TReplay> FReplay;
  bool FCarrying = false;  // a carry of BlocksReceived runs
  uint64_t FSession = 0;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
