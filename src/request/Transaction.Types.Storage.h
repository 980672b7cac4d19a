#pragma once
// Payloads of the "Storage", "Notes", "Contract" and "Update" contract methods
// and of the payments system contract's "DoNew", with the same Parse and Format
// rules as the account and token payloads. The storage records read their sizes,
// IDs and flags without looking at the reader's success: only their value checks
// reject them.

#include <cstdint>
#include <string>
#include <string_view>

#include "Blockchain.DataTypes.h"

// "Update", "SetUpdate".
struct TDataUpdate {
  std::string NodeIdentity;
  std::string UpdatePath;

  static TDataUpdate Parse(std::string_view params);
  std::string Format() const;
};

// "Storage", "AddStorage". EndPoint may be empty.
struct TDataStorage {
  std::string Identity;
  std::string Name;
  std::string EndPoint;
  int64_t SizeKb = 0;

  static TDataStorage Parse(std::string_view params);
  std::string Format() const;
};

// "Storage", "ChangeStorage". Flags is 0, 1 or 2.
struct TDataChangeStorage {
  int64_t StorageID = 0;
  int64_t SizeKb = 0;
  int32_t Flags = 0;

  static TDataChangeStorage Parse(std::string_view params);
  std::string Format() const;
};

// "Storage", "AddFile" (parsed only). Identity is 32 characters.
struct TDataFile {
  std::string Identity;
  std::string FileName;
  std::string Description;
  int64_t FileSize = 0;
  std::string FileHash;

  static TDataFile Parse(std::string_view params);
};

// "Storage", "AddFileCategory": the fields of "AddFile" with the file's category
// and the fee currency, which is accepted in NUBX only (PayCategory 1). Parse
// takes 6 values (FileCategory 0) or 7; Format always writes 7. An "AddFile"
// record converts to it with both categories 0.
struct TDataFileCategory : TDataFile {
  uint8_t FileCategory = 0;
  uint8_t PayCategory = 0;

  static TDataFileCategory FromFile(const TDataFile& file) { return {file}; }
  static TDataFileCategory Parse(std::string_view params);
  std::string Format() const;
};

// "Notes", "AddNote".
struct TDataNote {
  std::string Note;
  std::string Hashtags;
  int32_t Flags = 0;

  static TDataNote Parse(std::string_view params);
  std::string Format() const;
};

// "Contract", "AddContract". Its own Params cannot hold U+0001: the text would
// no longer have six values.
struct TDataContract {
  std::string Name;
  std::string URI;
  std::string SourceHash;
  std::string Agent;
  std::string Fee;
  std::string Params;

  static TDataContract Parse(std::string_view params);
  std::string Format() const;
};

// "Contract", "AddContractOwner".
struct TDataContractOwner {
  int64_t OwnerID = 0;
  std::string Name;
  std::string URI;
  std::string SourceHash;

  static TDataContractOwner Parse(std::string_view params);
  std::string Format() const;
};

// The call of a system contract ("#" and its ID). Format keeps the separators of
// Params, so its text often has more than the two values Parse expects.
struct TDataDoContract {
  std::string Identity;
  std::string Params;

  static TDataDoContract Parse(std::string_view params);
  std::string Format() const;
};

// Payments system contract, "DoNew".
struct TDataPayment {
  int32_t ContractID = 0;
  int32_t Payment = 0;
  int32_t FromClientID = 0;
  int32_t ToClientID = 0;
  std::string TokenSymbol;
  long double Amount = 0;
  long double Commission = 0;
  TAddress ClientAddress{};

  static TDataPayment Parse(std::string_view params);
  std::string Format() const;
};
