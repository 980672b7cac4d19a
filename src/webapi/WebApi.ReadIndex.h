#pragma once
// What the chain read replies would otherwise find by scanning whole chains:
// the transfer of a hash, the holdings of an account, and the native coin in
// circulation. Carried forward over the blocks added since the last
// call, and built again from the first block when the chains it read are no
// longer the ones it saw (another network, a rebuilt database).

#include <cstdint>
#include <memory>
#include <vector>

#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"

class TBlockchain;

class TWebApiReadIndex {
 public:
  // A holding as the replies need it.
  struct THolding {
    int64_t ID;
    int32_t OwnerID;
    int32_t IcoID;
  };

  // `blockchain` is borrowed and must outlive the object.
  explicit TWebApiReadIndex(TBlockchain& blockchain);
  ~TWebApiReadIndex();
  TWebApiReadIndex(const TWebApiReadIndex&) = delete;
  TWebApiReadIndex& operator=(const TWebApiReadIndex&) = delete;

  // Carries the index over the blocks of a received batch. Raises nothing: an
  // index that fails is dropped, and the next request builds it again and
  // reports the failure.
  void BlocksReceived();

  // The transfer (from 1) whose PreviousHash is `hash`, 0 for none. Of several,
  // the one met first by a search from the newest record down in windows of
  // `window` records, each read in ascending order.
  int64_t FindTransfer(const TBlockHash& hash, int64_t window);
  // The holdings (never 0) of `account` in index order; of every account for 0.
  std::vector<THolding> Holdings(int64_t account);
  // The sum of the native coin's holding balances outside the platform's own
  // accounts (0 when there is no such coin); raises "amount overflow" past the
  // amount range.
  TAmount CirculatingCoin();

 private:
  class TIndex;

  // The index, carried forward to the chains' ends.
  TIndex& UpToDate();

  TBlockchain& Blockchain;
  std::unique_ptr<TIndex> FIndex;
};
