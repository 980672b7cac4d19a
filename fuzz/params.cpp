// The parameter text of a request, read by every payload parser.
#include <string_view>

#include "Lib.Exceptions.h"
#include "Transaction.Types.Nft.h"
#include "Transaction.Types.Storage.h"
#include "Transaction.Types.h"

namespace {

// Folds over the comma operator, so the types in T run in the order listed. A fold takes
// expressions and try is a statement, hence the lambda called on the spot. The try sits inside it:
// an Exception from one Parse leaves the next types to run on the same text.
template <typename... T>
void ParseWithEach(std::string_view text) {
  (
      [&] {
        try {
          T::Parse(text);
        } catch (const Exception&) {
        }
      }(),
      ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The view points straight into the input without a copy. A payload type is exercised here only
  // once it is named in this list.
  ParseWithEach<TDataNftCoauthors, TDataNftForge, TDataNftForgeItem, TDataNftBurn, TDataNftTransfer,
                TDataNftBid, TDataNftState, TDataNftBuy, TDataNftPayment, TDataStake, TDataUnstake,
                TDataUpdate, TDataStorage, TDataChangeStorage, TDataFile, TDataFileCategory, TDataNote,
                TDataContract, TDataContractOwner, TDataDoContract, TDataPayment, TDataRegistrationLight,
                TDataSignInto, TDataSignIntoResult, TDataSetKey, TDataSetAddress, TDataTokenAdd, TDataIco,
                TDataIcoCategory, TDataIcoFee, TDataIcoDetail, TDataMineToken, TDataTokenBurn,
                TDataTokenTransfer, TDataTokenForging, TDataTokenBuy, TDataTokenSell, TDataRoyalty>(
      std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
