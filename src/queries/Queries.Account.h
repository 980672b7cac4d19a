#pragma once
// Read-only questions about accounts: by ID, e-mail, key, sign-in key or
// address, and the check of a password. No cache: every call reads the chains.
// Lookups by a text or a key take the lowest matching account and return the
// empty result when none matches; reads by ID do not check the ID unless said.

#include <cstdint>
#include <string>

#include "Lib.Stream.h"
#include "Queries.Account.Types.h"

class TBlockchain;

class TQueriesAccount {
 public:
  // `blockchain` is borrowed and must outlive the object.
  explicit TQueriesAccount(TBlockchain& blockchain) : Blockchain(blockchain) {}

  // The account at `accountID`; an ID past the chains raises their read error.
  Queries::TAccount Get(int64_t accountID);
  // The account whose current e-mail equals `email` with a-z read as A-Z.
  Queries::TAccount GetByEmail(const std::string& email);
  // The account that has ever registered `publicKey` (its first 200 bytes), with
  // its current key.
  Queries::TAccount GetByPublicKey(const TBytes& publicKey);
  // The account whose newest sign-in carries `userRandomKey` exactly; AccountID 0
  // and StatusCode kSignIntoUnknownAccount when none does.
  Queries::TSignInto GetSignInto(const std::string& userRandomKey);
  // Whether `password`, or its first 16 characters, hashes to the account's
  // stored password hash, or equals its stored clear text (a-z read as A-Z) when
  // that is not empty.
  bool IsValidPassword(int64_t accountID, const std::string& password);
  // The account's current key as 200 bytes; empty when it has none. An ID past the
  // chain raises the chain's read error.
  TBytes GetPublicKey(int64_t accountID);
  // The account's current address; all zero for an unknown account or none.
  TAddress GetAddress(int64_t accountID);
  // The account that holds, or once held, the address `accountAddress`; 0 when none.
  int32_t GetByAddress(const std::string& accountAddress);

 private:
  // `result` with the e-mail, address and key the state record points at.
  void FillAccount(Queries::TAccount& result, int64_t lastAccount, int64_t lastAddress, int64_t lastKey);

  TBlockchain& Blockchain;
};
