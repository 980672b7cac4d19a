/*
 * Turns the parameter text of storage, note, contract, update and payment calls into records and
 * back. A Parse splits the text into values, assigns them by position and then applies its value
 * checks, so the caller gets a complete record or an exception. Format writes the values in the
 * positions Parse reads, so the two must be changed together. The two file records share one
 * reader and one checker for their five common values.
 */
#include "Transaction.Types.Storage.h"

#include <vector>

#include "Lib.Text.h"
#include "Lib.Types.h"
#include "Transaction.Utils.h"

namespace {

using TValues = std::vector<std::string>;

// Counted in UTF-16 units, not bytes: 32 Cyrillic letters pass although UTF-8 stores them in 64
// bytes.
constexpr size_t kFileIdentityLength = 32;

// Values 0 to 4 of "AddFile" and "AddFileCategory".
void ReadFileValues(const TValues& v, TDataFile& r) {
  // The values are indexed without a bounds check, so the caller must have made sure that there
  // are at least five.
  r.Identity = v[0];
  r.FileName = v[1];
  r.Description = v[2];
  r.FileSize = ParamToInt64(v[3], "wrong FileSize");
  r.FileHash = v[4];
}

// Runs once all values are read, so an unreadable number is reported before an empty name.
// Description is not checked and may be empty.
void CheckFileValues(const TDataFile& r) {
  Require(r.FileSize > 0, "wrong FileSize");
  Require(Utf8ToUtf16(r.Identity).size() == kFileIdentityLength, "wrong FileIdentity");
  Require(!r.FileName.empty(), "wrong FileName");
  Require(!r.FileHash.empty(), "wrong FileHash");
}

}  // namespace

TDataUpdate TDataUpdate::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 2);
  TDataUpdate r;
  r.NodeIdentity = v[0];
  r.UpdatePath = v[1];
  Require(!r.NodeIdentity.empty(), "wrong NodeIdentity");
  Require(!r.UpdatePath.empty(), "wrong UpdatePath");
  return r;
}

std::string TDataUpdate::Format() const { return JoinParams({NodeIdentity, UpdatePath}); }

TDataStorage TDataStorage::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 4);
  TDataStorage r;
  r.Identity = v[0];
  r.Name = v[1];
  r.EndPoint = v[2];
  TryParamToInt64(v[3], r.SizeKb);
  Require(!r.Identity.empty(), "wrong Identity");
  Require(!r.Name.empty(), "wrong StorageName");
  // Zero is refused for a new storage, while the change record below accepts it.
  Require(r.SizeKb > 0, "wrong SizeKb");
  return r;
}

std::string TDataStorage::Format() const {
  return JoinParams({Identity, Name, EndPoint, std::to_string(SizeKb)});
}

TDataChangeStorage TDataChangeStorage::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 3);
  TDataChangeStorage r;
  // As reader failures are not looked at, the outcome depends on the number left in the field: 0
  // is refused as StorageID but passes as SizeKb and as Flags.
  TryParamToInt64(v[0], r.StorageID);
  TryParamToInt64(v[1], r.SizeKb);
  TryParamToInt32(v[2], r.Flags);
  Require(r.StorageID > 0, "wrong StorageID");
  Require(r.Flags >= 0 && r.Flags <= 2, "wrong Flags");
  Require(r.SizeKb >= 0, "wrong SizeKb");
  return r;
}

std::string TDataChangeStorage::Format() const {
  return JoinParams({std::to_string(StorageID), std::to_string(SizeKb), std::to_string(Flags)});
}

TDataFile TDataFile::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 5);
  TDataFile r;
  ReadFileValues(v, r);
  CheckFileValues(r);
  return r;
}

TDataFileCategory TDataFileCategory::Parse(std::string_view params) {
  // The count is left open here because two lengths are valid; the next line checks it.
  const TValues v = SplitParams(params, -1);
  Require(v.size() == 6 || v.size() == 7, "wrong params count");
  TDataFileCategory r;
  ReadFileValues(v, r);
  // Value 5 changes its meaning with the count: six values ending in 1 give PayCategory 1, seven
  // ending in 3 and 1 give FileCategory 3 and PayCategory 1.
  if (v.size() == 6) {
    r.PayCategory = ParamToByte(v[5], "wrong PayCategory");
  } else {
    r.FileCategory = ParamToByte(v[5], "wrong FileCategory");
    r.PayCategory = ParamToByte(v[6], "wrong PayCategory");
  }
  CheckFileValues(r);
  // A record made by FromFile holds 0 here, so its formatted text is refused until PayCategory is
  // set to 1.
  Require(r.PayCategory == 1, "wrong PayCategory");
  return r;
}

std::string TDataFileCategory::Format() const {
  return JoinParams({Identity, FileName, Description, std::to_string(FileSize), FileHash,
                     std::to_string(FileCategory), std::to_string(PayCategory)});
}

TDataNote TDataNote::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 3);
  TDataNote r;
  r.Note = v[0];
  r.Hashtags = v[1];
  r.Flags = ParamToInt32(v[2], "wrong flags");
  Require(!r.Note.empty(), "wrong note length");
  return r;
}

std::string TDataNote::Format() const { return JoinParams({Note, Hashtags, std::to_string(Flags)}); }

TDataContract TDataContract::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 6);
  TDataContract r;
  r.Name = v[0];
  r.URI = v[1];
  r.SourceHash = v[2];
  r.Agent = v[3];
  r.Fee = v[4];
  r.Params = v[5];
  // Only Name and URI are required. Fee is carried as text and is not checked to be a number.
  Require(!r.Name.empty(), "wrong name length");
  Require(!r.URI.empty(), "wrong uri length");
  return r;
}

std::string TDataContract::Format() const { return JoinParams({Name, URI, SourceHash, Agent, Fee, Params}); }

TDataContractOwner TDataContractOwner::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 4);
  TDataContractOwner r;
  r.OwnerID = ParamToInt64(v[0], "wrong OwnerID");
  r.Name = v[1];
  r.URI = v[2];
  r.SourceHash = v[3];
  Require(!r.Name.empty(), "wrong name length");
  Require(!r.URI.empty(), "wrong uri length");
  return r;
}

std::string TDataContractOwner::Format() const {
  return JoinParams({std::to_string(OwnerID), Name, URI, SourceHash});
}

TDataDoContract TDataDoContract::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 2);
  TDataDoContract r;
  r.Identity = v[0];
  r.Params = v[1];
  Require(!r.Identity.empty(), "wrong identity");
  return r;
}

// Params with three values makes a text of four, which Parse refuses because it wants two; a
// single value survives the round trip.
std::string TDataDoContract::Format() const { return JoinParams({Identity, Params}); }

TDataPayment TDataPayment::Parse(std::string_view params) {
  const TValues v = SplitParams(params, 8);
  TDataPayment r;
  r.ContractID = ParamToInt32(v[0], "wrong Contract");
  r.Payment = ParamToInt32(v[1], "wrong Payment");
  r.FromClientID = ParamToInt32(v[2], "wrong FromClientID");
  r.ToClientID = ParamToInt32(v[3], "wrong ToClientID");
  // Value 4, between the client and the amount, is the symbol; it is copied further down without a
  // check.
  r.Amount = ParamToFloat(v[5], "wrong Amount");
  r.Commission = ParamToFloat(v[6], "wrong Commission");
  r.TokenSymbol = v[4];
  r.ClientAddress = ParamToAddress(v[7]);
  return r;
}

std::string TDataPayment::Format() const {
  // Amounts are written with ten decimals, so 0.12345678901 loses its last digit and does not
  // parse back equal.
  return JoinParams({std::to_string(ContractID), std::to_string(Payment), std::to_string(FromClientID),
                     std::to_string(ToClientID), TokenSymbol, FloatToParam(10, Amount),
                     FloatToParam(10, Commission), AddressToParam(ClientAddress)});
}
