#pragma once
// The result records of the payment contract: TPaymentData, an invoice and each
// later status of it, and TPayData, the receiver of a merchant's invoice.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"
#include "Smartcontract.System.Types.h"

// The status of an invoice.
enum TPaymentStatusCode : uint8_t {
  PAYMENT_UNPAID = 0,
  PAYMENT_PAID = 1,
  PAYMENT_DECLINED = 2,
  PAYMENT_INCORRECT_DATA = 3,  // a malformed request, or an invoice that cannot be paid
  PAYMENT_UNKNOWN_DATA = 4,
  PAYMENT_TRANSFER_ERROR = 5,
  PAYMENT_CONTRACT_CLOSED = 6,  // the paid contract no longer takes the payment
};

// Bytes of data an invoice carries for the contract it pays.
constexpr size_t kPaymentContractDataSize = 11;

struct TPaymentData {
  uint8_t DataType;  // RESULT_TYPE_PAYMENT
  uint8_t Status;
  uint8_t Reserved1[6];
  // An invoice: a result block that belongs with it (0 for none); a status
  // block: the ID of its invoice.
  int64_t Link;
  int32_t Invoice;  // the merchant's invoice number
  uint8_t Reserved2[4];
  TAmount Amount;  // 10 decimals, whatever the token
  TContractCurrency Currency;
  uint8_t Reserved3[2];
  int64_t ContractID;  // the contract paid
  uint8_t ContractData[kPaymentContractDataSize];
  uint8_t Reserved4[5];
};
static_assert(offsetof(TPaymentData, Status) == 1 && offsetof(TPaymentData, Link) == 8 &&
              offsetof(TPaymentData, Invoice) == 16 && offsetof(TPaymentData, Amount) == 24 &&
              offsetof(TPaymentData, Currency) == 32 && offsetof(TPaymentData, ContractID) == 40 &&
              offsetof(TPaymentData, ContractData) == 48 && sizeof(TPaymentData) == 64);

struct TPayData {
  uint8_t DataType;  // RESULT_TYPE_PAY
  uint8_t Reserved1[3];
  int32_t Reserved;    // 0
  int32_t ToClientID;  // the account that receives the money
  uint8_t Reserved2[4];
  // The request's commission as an 80-bit extended real, then 6 zero bytes;
  // recorded, not applied.
  uint8_t Commission[16];
  TAddress ClientAddress;  // the receiver's address

  void SetCommission(long double value);
  long double GetCommission() const;
};
static_assert(offsetof(TPayData, Reserved) == 4 && offsetof(TPayData, ToClientID) == 8 &&
              offsetof(TPayData, Commission) == 16 && offsetof(TPayData, ClientAddress) == 32 &&
              sizeof(TPayData) == 64);
