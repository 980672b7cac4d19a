#pragma once
// The records of the NFT marketplace's invoices: the data an invoice carries
// for the marketplace it pays, and the result that names who is to own an item
// bought through a marketplace for one of its clients.

#include <cstddef>
#include <cstdint>

#include "Smartcontract.System.Types.h"

// The first four bytes of a marketplace invoice's ContractData.
struct TPaymentMarketData {
  uint32_t BidNumber;  // the number of the bid sold, or 0
};

// Written by "Buy" right before its invoice.
struct TPayMarketData {
  uint8_t DataType;  // RESULT_TYPE_PAY_MARKET
  uint8_t Reserved1[7];
  int64_t ConditionID;  // the item's SALE condition block
  int64_t OwnerID;      // the item's owner after the sale
  uint8_t Reserved2[40];
};
static_assert(offsetof(TPayMarketData, ConditionID) == 8 && offsetof(TPayMarketData, OwnerID) == 16 &&
              sizeof(TPayMarketData) == 64);
