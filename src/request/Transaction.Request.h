#pragma once
// The transaction as it travels between nodes: a contract call (TRequest), its
// request bytes, and the signed form (TRequestSign) that is sent to peers,
// collected by the producing server and executed by the contract dispatcher.
// Both byte forms are shared by every node. The conversions and Verify keep no
// state and may run on any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "Blockchain.Types.h"
#include "Lib.Stream.h"

struct TRequest {
  int32_t SenderID = 0;  // account ID of the sender
  std::string UserRandomKey;
  TUnixTime TimeEvent{};
  std::string Contract;  // "Accounts", "Token", ..., or "#" and a system contract's ID
  std::string Method;
  std::string Params;  // the method's parameter text

  // The six fields as text (SenderID in decimal, TimeEvent as ISO 8601 UTC with
  // milliseconds and "Z") joined by U+0001, in UTF-8 without terminator.
  TBytes ToBytes() const;
  // Reads request bytes: the first five fields end at the first U+0001 after
  // them, Params is the rest. A SenderID that is not a 32-bit integer or a
  // TimeEvent that is not ISO 8601 raises EConvertError; malformed UTF-8 reads
  // as U+FFFD.
  static TRequest FromBytes(const TBytes& bytes);
};

struct TRequestSign {
  int64_t AccountID = 0;  // the signer; 0 when it has none yet and PublicKey carries its key
  TBytes Request;         // the request bytes
  TBytes Sign;            // empty when not signed
  TBytes PublicKey;       // only when AccountID is 0

  // AccountID, then Request, Sign and PublicKey each behind its length, all
  // integers signed 64-bit little-endian.
  TBytes ToBytes() const;
  // Reads what ToBytes wrote. Bytes that end inside a field, or a length that is
  // negative or larger than the bytes left, raise EReadError: the transaction is
  // malformed. Bytes after the public key are ignored.
  static TRequestSign FromBytes(const TBytes& bytes);
  // The AccountID of such bytes, read without the rest; none when they are
  // too short to hold one.
  static std::optional<int64_t> AccountIDOf(const TBytes& bytes);

  // True when Sign, opened with `publicKey`, is the block hash of Request:
  // exactly 32 bytes, equal byte for byte. False, without an error, for an empty
  // key, a wrong or malformed key, key bytes longer than those of a 4,096-bit key
  // with a 4,096-bit exponent (refused before any arithmetic), a damaged signature
  // or a signature made over other bytes.
  bool Verify(const TBytes& publicKey) const;
};
