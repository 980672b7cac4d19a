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
// matched a transfer it already passed.

#include <cstdint>
#include <memory>
#include <string>

class TBlockchain;
class TQueriesCore;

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
  std::string DoGet(const std::string& tail);
  // Carries the replay over the blocks of a received batch, so that the next
  // request finds it up to date. Raises nothing: a replay that fails is
  // dropped, and the next request starts it again and reports the failure.
  void BlocksReceived();

 private:
  class TReplay;

  // The replay, carried forward to the chains' ends.
  TReplay& UpToDate();

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  std::unique_ptr<TReplay> FReplay;
};
