#pragma once
// The long-lived flows of the application core. Each object holds the whole
// state of one flow, tells whether the flow is alive and ends it with Reset;
// the core resets them all when the account changes and when it switches
// networks, so that nothing of one account or network reaches the next.
// Main thread only, like the core.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "App.CloudPayments.h"
#include "App.ServicePtr.h"
#include "Lib.MainLoop.h"
#include "Lib.Stream.h"
#include "Lib.Timer.h"

class TTransactionCore;

// What a screen learns of the requests one of its actions sent
// (IAppCore::SendReported): once the last of them and of the steps it waits
// for ended, `ended` runs with the first refusal (empty when none was refused).
class TRequestReport {
 public:
  using TEnded = std::function<void(const std::string& refusal)>;
  explicit TRequestReport(TEnded ended) : FEnded(std::move(ended)) {}
  // One more request or step to wait for.
  void Open() { ++FOpen; }
  // One of them ended; `refusal` is empty when it went through.
  void Close(const std::string& refusal);
  // The report will end with `refusal` unless an earlier one was given.
  void Refuse(const std::string& refusal);
  // Ends the report now with `refusal`, whatever is still open.
  void Abandon(const std::string& refusal);
  bool Ended() const { return FEnded == nullptr; }

 private:
  TEnded FEnded;
  size_t FOpen = 0;
  std::string FRefusal;
};
using TRequestReportPtr = std::shared_ptr<TRequestReport>;

// The request builders that sign: the logged-in account's and those of the
// other local accounts that own contracts.
class TSigningKey {
 public:
  TSigningKey();
  ~TSigningKey();
  TSigningKey(const TSigningKey&) = delete;
  TSigningKey& operator=(const TSigningKey&) = delete;

  // The account's builder; none before the core starts.
  TServicePtr<TTransactionCore> Builder;
  // The builders of contract owners, by account ID.
  std::map<int64_t, std::unique_ptr<TTransactionCore>> Owners;

  // Gives the account's builder `signerID` and `key` (see
  // TTransactionCore::SetPrivateKey); an empty key makes it unsigned.
  void Set(int64_t signerID, const TBytes& key);
  bool Alive() const { return FSigned || !Owners.empty(); }
  // The account's builder unsigned, the owners' builders freed.
  void Reset();

 private:
  bool FSigned = false;
};

// Requests sent and not yet seen in the chain.
enum class TWaitData : uint8_t {
  WaitRegistration = 1,
  WaitSetAddress = 2,
  WaitSetKey = 4,
};

// The requests of the account's registration, address and key that wait for
// their blocks.
struct TRegistrationWait {
  uint8_t Flags = 0;  // of TWaitData
  // Gives up waiting for a registration whose block has not come.
  TTimer Timer;

  bool Has(TWaitData flag) const { return (Flags & static_cast<uint8_t>(flag)) != 0; }
  void Set(TWaitData flag) { Flags |= static_cast<uint8_t>(flag); }
  void Clear(TWaitData flag) { Flags &= static_cast<uint8_t>(~static_cast<uint8_t>(flag)); }
  bool Alive() const { return Flags != 0 || Timer.Enabled(); }
  void Reset();
};

// The NFT being created: its files' storage IDs (0 while uploading), the
// identities still uploading, the creation that follows the uploads, and then
// the NFT awaited in the chain. Abandoned when one bound passes without the
// uploads reporting, and again when the NFT does not come within that bound.
struct TNftCreation {
  int64_t DataFileID = 0, PromoFileID = 0, CoverFileID = 0;
  std::string DataIdentity, PromoIdentity, CoverIdentity;
  // The storage IDs of the files this creation uploads, as they become known.
  std::vector<int64_t> UploadedFileIDs;
  TThreadProcedure AfterUploaded;
  // The data file of the NFT whose creation was sent and is not yet in the
  // chain (0: none), and the first NFT record not yet looked at for it.
  int64_t AwaitedDataFileID = 0;
  int64_t NftScanFrom = 0;
  TTimer Timer;
  // The digests of the requests this creation sent (its files' registrations
  // and the creation): their refusal ends it.
  std::vector<std::string> RequestDigests;
  // The fee the account lacked, offered through the token's site.
  std::string FeeSymbol;
  long double FeeTotal = 0;

  bool UploadPending() const {
    return !DataIdentity.empty() || !PromoIdentity.empty() || !CoverIdentity.empty();
  }
  // The forging is under way: uploads or the NFT still awaited.
  bool Forging() const { return UploadPending() || AwaitedDataFileID != 0; }
  // Ends the wait for the uploads (those queued stay queued).
  void ClearUploads();
  bool Alive() const { return Forging() || AfterUploaded != nullptr || Timer.Enabled(); }
  void Reset();
};

// A confirmed cloud exchange waiting for its answer, and the on-chain payments
// the user agreed to.
struct TCloudExchange {
  bool Waiting = false;
  TCloudPayments Agreements;

  bool Alive() const { return Waiting || !Agreements.Empty(); }
  void Reset();
};

// AddTokenToAllAccounts: per account ID its holding of the token (0: none),
// the token and the next account to look at; batches follow a pause.
struct TAddTokenRun {
  std::vector<int64_t> Holdings;
  std::string Symbol;
  size_t Index = 0;
  TTimer Timer;
  // The report of the screen's action that started the run; null when none.
  TRequestReportPtr Report;

  bool Alive() const { return Index < Holdings.size() || Timer.Enabled(); }
  void Reset();
};

// The actions the confirmation dialogs run when the user answers OK.
struct TConfirmations {
  TThreadProcedure NftForge;
  TThreadProcedure NftBurn;
  TThreadProcedure CloudExchange;

  bool Alive() const { return NftForge || NftBurn || CloudExchange; }
  void Reset();
};

// The digests of the requests the user sent in this session, the oldest
// forgotten past a bound, so that the server's refusal of one is shown, once,
// and nobody else's is; with the report each belongs to, if any, and the
// reports waiting for a step (a fee question) rather than a request.
class TSentRequests {
 public:
  static constexpr size_t kMaxKept = 1024;

  // `report` may be null; a forgotten digest ends its report with `forgotten`.
  void Add(const std::string& digest, const TRequestReportPtr& report, const std::string& forgotten);
  // Whether `digest` is one of them; it is forgotten, its report closed
  // with `refusal`.
  bool Take(const std::string& digest, const std::string& refusal);
  // A step of `report` (null: none) begins; it ends with Close on the report.
  void Hold(const TRequestReportPtr& report);
  bool Alive() const { return !FDigests.empty(); }
  // Forgets them all; the reports still open end with `ended`.
  void Reset(const std::string& ended);

 private:
  std::deque<std::string> FOrder;  // oldest first; may hold digests already taken
  std::unordered_map<std::string, TRequestReportPtr> FDigests;
  std::vector<TRequestReportPtr> FHeld;
};
