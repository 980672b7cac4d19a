// The builders of the "Storage" and "Notes" contracts.

#include "Queries.Core.h"
#include "Transaction.Core.h"
#include "Transaction.Types.Storage.h"

namespace {

// The flags argument that keeps a storage's flags.
constexpr int32_t kKeepFlags = -1;

}  // namespace

// Registers a storage under an identity that must still be free; a StorageID of 0 from the lookup
// means that there is none. GetRequestChangeStorage uses the same lookup with the opposite test.
TBytes TTransactionCore::GetRequestAddStorage(int32_t accountID, const std::string& identity,
                                              const std::string& name, const std::string& endPoint,
                                              int64_t sizeKb) {
  Require(!name.empty(), "wrong name");
  Require(!identity.empty(), "wrong Identity");
  Require(QueriesCore.Storage().GetStorage(identity).StorageID == 0, "storage already exists");

  TDataStorage payload;
  payload.Identity = identity;
  payload.Name = name;
  payload.EndPoint = endPoint;
  payload.SizeKb = sizeKb;
  return Signed(NewRequest(accountID, "*", "Storage", "AddStorage", payload.Format()));
}

TBytes TTransactionCore::GetRequestChangeStorage(int32_t accountID, const std::string& identity,
                                                 int64_t sizeKb, int32_t flags) {
  // Callers know a storage by its identity, the payload by its StorageID, so this lookup supplies
  // the ID as well as the owner, usage and flags needed below.
  const Queries::TStorage storage = QueriesCore.Storage().GetStorage(identity);
  Require(storage.StorageID != 0, "unknown storage");
  Require(storage.OwnerID == accountID, "not owned storage");
  // A size of 0 keeps the size; a new size must leave room for what is stored.
  if (sizeKb > 0) Require(storage.UsedKb < sizeKb, "size is used");

  TDataChangeStorage payload;
  payload.StorageID = storage.StorageID;
  // The new size must exceed the used space: with 500 KB in use, 501 passes and 500 is refused.
  payload.SizeKb = sizeKb;
  // The argument replaces the flags and is not merged with them, so a caller that adds one flag
  // has to pass the whole set.
  payload.Flags = flags == kKeepFlags ? storage.Flags : flags;
  return Signed(NewRequest(accountID, "*", "Storage", "ChangeStorage", payload.Format()));
}

// The request describes the file by identity, name, size and hash; its content is not part of it.
TBytes TTransactionCore::GetRequestAddFile(int32_t accountID, const std::string& fileIdentity,
                                           const std::string& fileName, const std::string& description,
                                           int64_t fileSize, const std::string& fileHash,
                                           uint8_t fileCategory) {
  TDataFileCategory payload;
  payload.Identity = fileIdentity;
  payload.FileName = fileName;
  payload.Description = description;
  payload.FileSize = fileSize;
  payload.FileHash = fileHash;
  payload.FileCategory = fileCategory;
  // Fixed here and not chosen by the caller.
  payload.PayCategory = kPayCategoryNubx;
  return Signed(NewRequest(accountID, "*", "Storage", "AddFileCategory", payload.Format()));
}

TBytes TTransactionCore::GetRequestAddNote(int32_t accountID, const std::string& note,
                                           const std::string& hashtags, int32_t flags) {
  // Trimming serves this test only: a note of spaces is refused, but an accepted note is sent with
  // its outer spaces.
  Require(!Trimmed(note).empty(), "empty note");

  TDataNote payload;
  payload.Note = note;
  payload.Hashtags = hashtags;
  payload.Flags = flags;
  return Signed(NewRequest(accountID, "*", "Notes", "AddNote", payload.Format()));
}
