#pragma once
// The change feeds of a marketplace account, which the API's feeds answer and
// the NFT webhook posts: each walks one chain from a block index and gives the
// elements of the blocks that concern the account, and the index to go on
// from. Main thread only.

#include <cstdint>
#include <limits>

#include "Lib.JSON.h"

class TBlockchain;
class TQueriesCore;

// Read to the chain's end.
constexpr int64_t kNftFeedAll = std::numeric_limits<int64_t>::max();

struct TNftFeed {
  TJSON Changes = TJSON::array();
  int64_t Next = 0;  // the index after the last block read; the chain's count once at its end
};

// Each reads at most `limit` blocks from `start` (at least 1: block 0 is the
// initial block).
//
// The conditions of the bids `dealerID` deals.
TNftFeed NftBidChanges(TBlockchain& blockchain, int64_t dealerID, int64_t start, int64_t limit);
// The invoices of `accountID`'s marketplace and their status blocks (paid,
// declined). "market contract not found" when the account has none.
TNftFeed NftPaymentChanges(TBlockchain& blockchain, TQueriesCore& queries, int64_t accountID, int64_t start,
                           int64_t limit);
// The shares paid out of the sales of `accountID`'s marketplace; "invalid
// payment data" when a share's invoice is no sale's.
TNftFeed NftTransferChanges(TBlockchain& blockchain, TQueriesCore& queries, int64_t accountID, int64_t start,
                            int64_t limit);
// Every change of an item's owner, whoever the owner.
TNftFeed NftOwnedChanges(TBlockchain& blockchain, TQueriesCore& queries, int64_t start, int64_t limit);
