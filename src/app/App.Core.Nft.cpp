// NFT commands: the creation with its checks, fee, confirmations and uploads,
// and the single requests of items, conditions, burning, transfers, bids,
// purchases and payments.

#include <algorithm>
#include <filesystem>

#include "Accounts.Core.h"
#include "App.Core.h"
#include "App.Files.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Storage.h"
#include "Crypto.Address.h"
#include "Lib.Folders.h"
#include "Lib.Localization.h"
#include "Lib.Math.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "Lib.Utils.h"
#include "Nft.Numbers.h"
#include "Queries.Core.h"
#include "Smartcontract.Storage.Payments.h"
#include "Transaction.Core.h"
#include "Transaction.Types.h"
#include "UI.Intf.h"

namespace {

// Every NFT fee is paid in NUBX, the storage's pay category 1.
constexpr char kNftFeeSymbol[] = "NUBX";
// Passed to GetStoragePrice in DoNftForge. It has to stay in step with kNftFeeSymbol, as the
// storage prices are added to fees counted in that token.
constexpr uint8_t kNftPayCategory = 1;
// Applied twice in DoNftForge: to the author's royalty alone and to its sum with those of the
// coauthors.
constexpr long double kMaxRoyalty = 50;
// Both lengths count UTF-16 units, not bytes: 100 Cyrillic letters take 200 bytes of UTF-8 and
// still pass, while a character outside the basic plane counts as two.
constexpr size_t kMaxPairsKeysLength = 100;
constexpr size_t kMaxKeyPairsLength = 150;
// Limits are compared with the result of BytesToKB, not with bytes: 204800 is 200 times 1024,
// 20480 is 20 times 1024.
constexpr int64_t kMaxDataFileKb = 204800;
constexpr int64_t kMaxPromoFileKb = 20480;
constexpr int64_t kMaxCoverFileKb = kMaxPictureFileKb;
// Storage categories of an NFT's files.
constexpr uint8_t kCategoryNftData = 10;
constexpr uint8_t kCategoryNftPromo = 11;
constexpr uint8_t kCategoryNftCover = 12;
// Extensions are listed with their dot, the form in which FileExtension is compared with them.
constexpr const char* kPromoTypes[] = {".mp3",  ".wav", ".mp4", ".webm", ".jpg",    ".jpeg", ".png",
                                       ".webp", ".gif", ".doc", ".docx", ".xls",    ".xlsx", ".pdf",
                                       ".txt",  ".rar", ".zip", ".tar",  ".sketch", ".svg",  ".ai",
                                       ".eps",  ".cdr", ".stl", ".obj",  ".stp",    ".step"};
// Raised at two moments: when a creation is asked for and again when its confirmation is accepted.
constexpr char kCreationPending[] = "another NFT creation is under way";
constexpr char kCreationTimedOut[] = "NFT creation abandoned: its files were not uploaded in time";
constexpr char kCreationNotForged[] = "NFT creation abandoned: the NFT did not come in time";
constexpr char kCreationUploadFailed[] = "NFT creation abandoned: the upload of its file failed: ";
// A prefix: the text of the exception or of the refusal is appended to it.
constexpr char kCreationFailed[] = "NFT creation abandoned: ";
// The currencies a marketplace bids in.
constexpr char kBidCurrencyNubx[] = "NUBX";
constexpr char kBidCurrencyQvx[] = "QVX";

// `id` when it fits the request fields of 32 bits, else 0, which the request
// builders refuse with their own message.
int32_t RequestID(int64_t id) { return FitsWireID(id) ? static_cast<int32_t>(id) : 0; }

// Judges by the name alone, ignoring ASCII case, so "A.PNG" passes; the file's content is not
// looked at.
bool IsPromoType(const std::string& fileName) {
  const std::string extension = FileExtension(fileName);
  for (const char* type : kPromoTypes) {
    if (SameTextAscii(extension, type)) return true;
  }
  return false;
}

// Compares whole figures in KB, the same ones the message shows, so a refusal cannot display a
// size that seems to fit.
void RequireFileSize(int64_t size, int64_t limitKb) {
  const int64_t sizeKb = BytesToKB(size);
  Require(sizeKb <= limitKb, "too big file: %s (limit %s)",
          {FormatFileSize(sizeKb), FormatFileSize(limitKb)});
}

// The size of a local file named for the NFT; `role` names it in the message.
int64_t LocalFileSize(const std::string& fileName, const char* role) {
  // With an error code the test answers false instead of throwing, so a missing path, a folder and
  // a path that cannot be examined all end in the same "file not found" message.
  std::error_code error;
  Require(std::filesystem::is_regular_file(fileName, error),
          GetUIText(TUIText::FileNotFound) + "\r" + role + ": " + fileName);
  return GetFileSize(fileName);
}

// A promo or cover file needs an upload of its own when it is given by name
// and is not the data file that is being uploaded anyway.
bool OwnUpload(int64_t fileID, const std::string& fileName, int64_t dataFileID,
               const std::string& dataFileName) {
  // With dataFileID 0 and "a.png" named as both data and promo, the result is false and one upload
  // serves both. With dataFileID 7 the same promo name gives true, since the data file is then not
  // uploaded at all.
  return fileID == 0 && !fileName.empty() && !(fileName == dataFileName && dataFileID == 0);
}

}  // namespace

// Checks the whole order, works out its fee and asks the user; nothing is uploaded or sent here.
// The steps after it are NftForgeAccepted, which starts the uploads, NftForgeUploaded, which sends
// the request, and NoteNftForged, which ends the creation when the NFT is on the chain. A failure
// after the start goes through AbandonNftCreation, and a change of account or network drops the
// state through ResetFlows.
void TAppCore::DoNftForge(const std::string& name, const std::string& description,
                          const std::string& extraURI, const std::string& unlockContent,
                          bool useUnlockContent, bool availableMarket, bool promoIsFixed,
                          long double authorRoyalty, const std::vector<TCoautor>& coauthors, uint64_t supply,
                          const std::string& pairsKeys, int64_t dataFileID, const std::string& dataFileName,
                          int64_t promoFileID, const std::string& promoFileName, int64_t coverFileID,
                          const std::string& coverFileName) {
  RequireLoggedIn();
  // A creation in progress (its uploads, or its NFT awaited) is not given up
  // for a new one: each ends by its NFT or by its bound.
  Require(!FNftCreation.Forging(), kCreationPending);
  Require(dataFileID != 0 || !dataFileName.empty(), GetUIText(TUIText::TokenFileMustBeDefined));
  Require(!name.empty(), GetUIText(TUIText::TitleMustNotBeEmpty));
  // Written as two comparisons that must hold, so a NaN is refused as well.
  Require(0 <= authorRoyalty && authorRoyalty <= kMaxRoyalty, GetUIText(TUIText::WrongRoyalty));
  Require(supply != 0, GetUIText(TUIText::WrongSupply));
  Require(Utf8ToUtf16(pairsKeys).size() <= kMaxPairsKeysLength, "too long parameters names");
  Require(extraURI.empty() || IsValidUrl(extraURI), GetUIText(TUIText::InvalidURI));

  TNftForge forge;
  forge.Name = name;
  forge.Description = description;
  forge.ExtraURI = extraURI;
  forge.UnlockContent = unlockContent;
  forge.UseUnlockContent = useUnlockContent;
  forge.AvailableMarket = availableMarket;
  forge.PromoIsFixed = promoIsFixed;
  forge.AuthorRoyalty = authorRoyalty;
  // The limit covers the sum: an author's 30 with coauthors' 15 and 10 makes 55 and is refused,
  // though each share alone would pass.
  long double royalties = authorRoyalty;
  for (const TCoautor& coauthor : coauthors) {
    const int64_t accountID = AccountByText(coauthor.Address);
    Require(accountID != 0, "wrong coauthor account");
    // A share of zero is refused, and so is a NaN, for which the comparison is false.
    Require(coauthor.Royalty > 0, "wrong coauthor royalty");
    forge.CoauthorIDs.push_back(accountID);
    forge.CoauthorRoyalties.push_back(coauthor.Royalty);
    royalties += coauthor.Royalty;
  }
  Require(0 <= royalties && royalties <= kMaxRoyalty, GetUIText(TUIText::WrongRoyalty));

  // A data file already in the storage must exist and belong to the account logged in; both
  // failures give the same message. Its size comes from the storage record, as there is no local
  // file to measure.
  if (dataFileID != 0) {
    Require(FBlockchain->FilesChain()->Exists(dataFileID), "file not owned");
    const Queries::TFileItem item = QueriesCore->Storage().GetFileItem(RequestID(dataFileID));
    Require(item.OwnerID == GetAccountID(), "file not owned");
    Require(FBlockchain->NftChain()->CheckAlreadyUsedDataFile(dataFileID));
    forge.DataSize = item.FileSize;
  } else {
    forge.DataSize = LocalFileSize(dataFileName, "data");
  }
  RequireFileSize(forge.DataSize, kMaxDataFileKb);
  // The type is checked whenever a name is given, even if a storage ID comes with it.
  Require(promoFileName.empty() || IsPromoType(promoFileName), "forbidden promofile type");
  // The size is measured only for a file that gets an upload of its own, so a promo given by ID or
  // shared with the data file needs no local file of its own here.
  forge.UploadPromo = OwnUpload(promoFileID, promoFileName, dataFileID, dataFileName);
  if (forge.UploadPromo) forge.PromoSize = LocalFileSize(promoFileName, "promo");
  RequireFileSize(forge.PromoSize, kMaxPromoFileKb);
  forge.UploadCover = OwnUpload(coverFileID, coverFileName, dataFileID, dataFileName);
  if (forge.UploadCover) forge.CoverSize = LocalFileSize(coverFileName, "cover");
  RequireFileSize(forge.CoverSize, kMaxCoverFileKb);

  forge.Supply = supply;
  forge.PairsKeys = pairsKeys;
  forge.DataFileID = dataFileID;
  forge.PromoFileID = promoFileID;
  forge.CoverFileID = coverFileID;
  forge.DataFileName = dataFileName;
  forge.PromoFileName = promoFileName;
  forge.CoverFileName = coverFileName;
  // Every part is a transfer of its own, which the chain cuts to the pay
  // token's decimals: summed as cut, the figure shown is the one checked and
  // the one taken.
  const TIcoChain::TBlock payToken = FBlockchain->IcoChain()->GetBySymbol(kNftFeeSymbol);
  // With 2 decimals, two parts of 1.009 are cut to 100 units each and make 2.00; added first and
  // cut afterwards they would make 2.01, one unit more than is taken.
  const auto asTaken = [&payToken](long double amount) { return payToken.Data.ToAmount(amount); };
  const TAmount itemsFee = asTaken(NftItemsFee(supply));
  // What the account pays beside the items: the NFT contract's size fee and
  // the storage's fee of each file this creation registers (at least one
  // price unit each, a file of size 0 too). Shown with the size fee.
  TAmount filesFee = asTaken(BytesToMegabytes(forge.DataSize));
  // A data file that is already stored adds no storage price, only the size fee above; a promo or
  // cover counts only when it is uploaded for this creation.
  if (dataFileID == 0) filesFee += asTaken(GetStoragePrice(forge.DataSize, kNftPayCategory));
  if (forge.UploadPromo) filesFee += asTaken(GetStoragePrice(forge.PromoSize, kNftPayCategory));
  if (forge.UploadCover) filesFee += asTaken(GetStoragePrice(forge.CoverSize, kNftPayCategory));
  const uint8_t decimals = payToken.Data.Decimals;
  // Total is the figure for the screens, TotalUnits the whole number of units that
  // NftForgeAccepted compares with the balance.
  forge.Total = TAmountHelper::SafeGet(itemsFee + filesFee, decimals);
  forge.TotalUnits = itemsFee + filesFee;
  forge.Decimals = decimals;
  // The closure holds its own copy of the order, so what is confirmed is what was checked here. A
  // later DoNftForge replaces it.
  FConfirmations.NftForge = [this, forge] { NftForgeAccepted(forge); };
  UI().ShowNftForgeConfirmation(kNftFeeSymbol, TAmountHelper::SafeGet(itemsFee, decimals),
                                TAmountHelper::SafeGet(filesFee, decimals), kConfirmNftForge);
}

// `forge` is taken by value on purpose: the stored confirmation that calls this owns the original,
// and it is cleared below while `forge` is still needed.
void TAppCore::NftForgeAccepted(TNftForge forge) {
  // The balance is read at the moment of acceptance and compared in whole units, free of rounding;
  // a balance equal to the fee is enough.
  if (AmountToInt(GetBalance(kNftFeeSymbol, true), forge.Decimals) < forge.TotalUnits) {
    // The creation stays stored for another try once the account holds the fee.
    FNftCreation.FeeSymbol = kNftFeeSymbol;
    // Symbol and total are kept for the step that gets the missing coins. FConfirmations.NftForge
    // is left set on this path, so the same order can be accepted again.
    FNftCreation.FeeTotal = forge.Total;
    UI().ShowNftGetAssetConfirmation(kNftFeeSymbol, forge.Total, kConfirmNftGetCoins);
    return;
  }
  // DoNftForge made this check when the question was shown; the answer may come much later, so it
  // is made again before any state is written.
  Require(!FNftCreation.Forging(), kCreationPending);
  UI().ShowNftForging();
  // From here the order is used up: a second acceptance must not start the same creation again.
  FConfirmations.NftForge = nullptr;
  TNftCreation& creation = FNftCreation;
  // NftForgeUploaded takes the three IDs from the creation, not from `forge`, because an ID that
  // is 0 here becomes known only once its file is uploaded.
  creation.DataFileID = forge.DataFileID;
  creation.PromoFileID = forge.PromoFileID;
  creation.CoverFileID = forge.CoverFileID;
  // A promo or cover file of its own gets an upload; the data file's serves for it too.
  const auto extraUpload = [&](bool upload, int64_t fileID, const std::string& fileName,
                               const std::string& prefix, int64_t size, uint8_t category) -> std::string {
    // Not uploaded by name: the data file itself, or a file with a storage ID.
    if (!upload) return fileID == 0 && !fileName.empty() ? creation.DataIdentity : std::string();
    // The identity is made before the upload and returned after it, tying the creation to this
    // particular file.
    const std::string identity = RandomIdString(kIdentityLength);
    // The digest of each request is kept so that NftCreationRefused can tell a refusal of this
    // creation from that of an unrelated request.
    creation.RequestDigests.push_back(
        UploadFile(identity, fileName, "", prefix + FileExtension(fileName), "", size, category));
    return identity;
  };
  try {
    // The data file has to go first: extraUpload hands out creation.DataIdentity for a promo or
    // cover that is the same file, and before this step it is not set.
    if (forge.DataFileID == 0) {
      const std::string identity = RandomIdString(kIdentityLength);
      creation.RequestDigests.push_back(UploadFile(identity, forge.DataFileName, "",
                                                   FileNamePart(forge.DataFileName), "", forge.DataSize,
                                                   kCategoryNftData));
      creation.DataIdentity = identity;
    }
    // A promo with an upload of its own gets a new identity, one that shares the data file gets
    // the data file's, and one given by storage ID or not given at all gets an empty text.
    creation.PromoIdentity = extraUpload(forge.UploadPromo, forge.PromoFileID, forge.PromoFileName,
                                         "nft-promo", forge.PromoSize, kCategoryNftPromo);
    creation.CoverIdentity = extraUpload(forge.UploadCover, forge.CoverFileID, forge.CoverFileName,
                                         "nft-cover", forge.CoverSize, kCategoryNftCover);
  } catch (const std::exception& e) {
    // Uploads already queued stay queued, but no creation waits for them.
    return AbandonNftCreation(kCreationFailed + std::string(e.what()));
  }
  // With uploads to wait for, the request is sent by AfterUploaded, and the timer bounds the wait.
  // When every file is already stored there is nothing to wait for and the request goes out at
  // once.
  if (creation.UploadPending()) {
    creation.AfterUploaded = [this, forge] { NftForgeUploaded(forge); };
    creation.Timer.SetEnabled(true);
  } else {
    NftForgeUploaded(forge);
  }
}

// Called from AfterUploaded, `forge` lives in a closure that FNftCreation itself holds, so it must
// not be read once AbandonNftCreation has reset the creation.
void TAppCore::NftForgeUploaded(const TNftForge& forge) {
  TNftCreation& creation = FNftCreation;
  try {
    // The digest joins those of the uploads, so a refusal of the forge request ends the creation
    // in the same way.
    creation.RequestDigests.push_back(SendOwnRequest(Signer().GetRequestNftForge(
        FAccountsCore->AccountID(), forge.Name, forge.Description, forge.ExtraURI, forge.UnlockContent,
        forge.UseUnlockContent, forge.AvailableMarket, forge.PromoIsFixed, forge.AuthorRoyalty,
        forge.CoauthorIDs, forge.CoauthorRoyalties, forge.Supply, forge.PairsKeys, creation.DataFileID,
        creation.PromoFileID, creation.CoverFileID)));
  } catch (const std::exception& e) {
    return AbandonNftCreation(kCreationFailed + std::string(e.what()));
  }
  // A value other than 0 marks the second phase, in which the uploads are over and the NFT itself
  // is awaited. The data file's ID is what the new record is recognised by.
  creation.AwaitedDataFileID = creation.DataFileID;
  // Count is one past the last ID: with a count of 10 the next NFT gets ID 10, so the scan starts
  // just there.
  creation.NftScanFrom = FBlockchain->NftChain()->Count();
  // The NFT gets a bound of its own, counted from the sending.
  creation.Timer.SetEnabled(false);
  // Switching the timer off and on again restarts its interval; left running, it would give the
  // NFT only what the uploads had not used up.
  creation.Timer.SetEnabled(true);
  NftCore->SetWaitCreated(creation.DataFileID);
}

// Looks for the awaited NFT among the new records and ends the creation when it is found. Starting
// from 10 with a count of 12, it reads records 10 and 11 and then continues from 12 at the next
// call. Record 0 is skipped in any case.
void TAppCore::NoteNftForged() {
  TNftCreation& creation = FNftCreation;
  if (creation.AwaitedDataFileID == 0) return;
  TNftChain& chain = *FBlockchain->NftChain();
  const int64_t count = chain.Count();
  // Only the records added since the last look: the chain is never scanned whole.
  for (int64_t id = std::max<int64_t>(creation.NftScanFrom, 1); id < count; ++id) {
    // Reset ends the wait and lets the next creation start. `creation` is cleared by it, so the
    // method leaves at once.
    if (chain.Get(id).Data.DataFileID == creation.AwaitedDataFileID) return creation.Reset();
  }
  // Moved on only after the whole range was read without a match, so no record is passed over.
  creation.NftScanFrom = count;
}

// The phase decides the message: uploads still pending, or the request sent and its NFT not seen.
// With neither, a late timer event changes nothing.
void TAppCore::NftForgeTimedOut() {
  if (FNftCreation.UploadPending()) return AbandonNftCreation(kCreationTimedOut);
  if (FNftCreation.AwaitedDataFileID != 0) AbandonNftCreation(kCreationNotForged);
}

// Counts only while uploads are pending and only for a file of this creation; failed uploads of
// other files go through here without effect.
void TAppCore::NftUploadFailed(int64_t fileID, const std::string& reason) {
  const std::vector<int64_t>& uploaded = FNftCreation.UploadedFileIDs;
  if (!FNftCreation.UploadPending() || std::find(uploaded.begin(), uploaded.end(), fileID) == uploaded.end())
    return;
  AbandonNftCreation(kCreationUploadFailed + reason);
}

// The result tells the caller whether the refusal belonged to the creation and has been shown
// here; false leaves it to the caller. A digest from an earlier creation no longer matches once
// Reset has run.
bool TAppCore::NftCreationRefused(const std::string& digest, const std::string& refusal) {
  const std::vector<std::string>& own = FNftCreation.RequestDigests;
  if (!FNftCreation.Forging() || std::find(own.begin(), own.end(), digest) == own.end()) return false;
  AbandonNftCreation(kCreationFailed + refusal);
  return true;
}

// The one way out for a creation that failed. `message` must not refer to text held in
// FNftCreation, which is reset before the message is shown.
void TAppCore::AbandonNftCreation(const std::string& message) {
  // An NFT that comes after all is listed, without the screens' congratulation.
  if (FNftCreation.AwaitedDataFileID != 0) NftCore->SetWaitCreated(0);
  // Comes after the look at AwaitedDataFileID, which it clears, and before the screens are called,
  // so that they find no creation under way.
  FNftCreation.Reset();
  UI().WaitCancel();
  UI().ShowMessage(message);
}

// The wait for the item is set after the sending: if building or sending the request throws, no
// wait is left behind.
void TAppCore::NftForgeItem(int64_t nftID, uint64_t amount, const std::string& keyPairs) {
  RequireLoggedIn();
  Require(Utf8ToUtf16(keyPairs).size() <= kMaxKeyPairsLength, "too long parameters values");
  SendOwnRequest(Signer().GetRequestNftForgeItem(FAccountsCore->AccountID(), nftID, amount, keyPairs));
  NftCore->SetWaitCreatedItem(nftID);
}

// The common path of the five condition commands below; the log-in check here serves them all.
void TAppCore::SendNftCondition(int64_t itemID, uint8_t code) {
  RequireLoggedIn();
  SendOwnRequest(Signer().GetRequestNftSetState(FAccountsCore->AccountID(), itemID, code));
}

void TAppCore::NftSetAvailable(int64_t itemID, bool available) {
  using enum TNftCondition;
  // Taking an item off the market is no command of its own: it sets the condition back to
  // CONDITION_CODE_NONE.
  SendNftCondition(itemID, static_cast<uint8_t>(available ? CONDITION_CODE_AVAILABLE : CONDITION_CODE_NONE));
}

void TAppCore::NftApprove(int64_t itemID) {
  SendNftCondition(itemID, static_cast<uint8_t>(TNftCondition::CONDITION_CODE_APPROVED));
}

void TAppCore::NftReject(int64_t itemID) {
  SendNftCondition(itemID, static_cast<uint8_t>(TNftCondition::CONDITION_CODE_REJECTED));
}

void TAppCore::NftSale(int64_t itemID) {
  SendNftCondition(itemID, static_cast<uint8_t>(TNftCondition::CONDITION_CODE_SALE));
}

void TAppCore::NftCancel(int64_t itemID) {
  SendNftCondition(itemID, static_cast<uint8_t>(TNftCondition::CONDITION_CODE_CANCELLED));
}

// Only stores the request and asks; it is built and sent when the user confirms. A change of
// account drops the stored step through ResetFlows, so it cannot run for another account.
void TAppCore::DoNftBurn(int64_t itemID) {
  RequireLoggedIn();
  FConfirmations.NftBurn = [this, itemID] {
    SendOwnRequest(Signer().GetRequestNftBurn(FAccountsCore->AccountID(), RequestID(itemID)));
  };
  UI().ShowNftBurnConfirmation(std::to_string(itemID), kConfirmNftBurn);
}

// A receiver that resolves to account 0, or to one beyond 32 bits, goes on as 0, as does an item
// ID that does not fit.
void TAppCore::NftTransfer(int64_t itemID, const std::string& receiver) {
  RequireLoggedIn();
  SendOwnRequest(Signer().GetRequestNftTransfer(FAccountsCore->AccountID(), RequestID(itemID),
                                                RequestID(AccountByText(receiver))));
}

// The item has to be on the chain already, and the price and bonus must be finite numbers before
// they go into a request.
void TAppCore::NftAddBid(int64_t itemID, int64_t number, const std::string& currency, long double priceMin,
                         long double bonus, const std::string& auctionPeriod, const std::string& ref) {
  RequireLoggedIn();
  RequireFinite({priceMin, bonus});
  Require(FBlockchain->NftItemsChain()->Exists(itemID), "nft not found");
  // Case is ignored in the check only: "nubx" is accepted and goes into the request as it was
  // typed.
  Require(SameTextAscii(currency, kBidCurrencyNubx) || SameTextAscii(currency, kBidCurrencyQvx),
          "invalid value 'currency'");
  SendOwnRequest(Signer().GetRequestNftAddBid(FAccountsCore->AccountID(), RequestID(itemID), number, currency,
                                              priceMin, bonus, auctionPeriod, ref));
}

// Checks the log-in and that the amount is finite; invoice, addresses, accounts and currency go to
// the request builder as given.
void TAppCore::NftBuy(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                      const std::string& addressOwner, int64_t accountOwner, const std::string& currency,
                      long double amount) {
  RequireLoggedIn();
  RequireFinite({amount});
  SendOwnRequest(Signer().GetRequestNftBuy(FAccountsCore->AccountID(), invoice, itemID, addressTo, accountTo,
                                           addressOwner, accountOwner, currency, amount));
}

// Works as NftBuy does, but for a request that names only the receiving side, without the owner's
// address and account.
void TAppCore::NftAddPayment(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                             const std::string& currency, long double amount) {
  RequireLoggedIn();
  RequireFinite({amount});
  SendOwnRequest(Signer().GetRequestNftAddPayment(FAccountsCore->AccountID(), invoice, itemID, addressTo,
                                                  accountTo, currency, amount));
}

// These two queries are answered by NftCore and, unlike the commands above, do not ask for a
// log-in here.
TNftCreated TAppCore::GetNftCreated(int64_t nftID) { return NftCore->GetNftCreated(nftID); }

TNftItem TAppCore::GetNftItem(int64_t itemID) { return NftCore->GetNftItem(itemID); }
