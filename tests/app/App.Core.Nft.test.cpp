/*
 * Drives the core's NFT creation and item commands against a test ledger, with doubles that record
 * what reaches the network, the storage and the screens. Forge has the arguments checked and a fee
 * confirmation asked; ConfirmResult then registers the local files, DoUploadFileIdentity reports a
 * file's storage ID, and once no upload is outstanding the creation is sent and its NFT awaited.
 * FNftCreation holds that state, and its timer bounds both waits. ExecuteSent makes the ledger run
 * the sent requests, and BlocksReceived shows the core the outcome. The ledger is prepared before
 * the core starts.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "AppChainFixture.h"
#include "Crypto.Address.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "Smartcontract.Executed.h"
#include "Transaction.Types.Nft.h"
#include "Transaction.Types.Storage.h"

namespace {

// The tests compare these texts exactly. The first is raised by Forge while an earlier creation is
// still running, the second is shown when the timer runs out during the uploads, and the third is
// a prefix that the reason follows, as in "NFT creation abandoned: disk full".
constexpr char kCreationPending[] = "another NFT creation is under way";
constexpr char kCreationTimedOut[] = "NFT creation abandoned: its files were not uploaded in time";
constexpr char kAbandoned[] = "NFT creation abandoned: ";

// What DoNftForge is given; a small local data file by default.
struct TForgeArgs {
  std::string Name = "Art", Description = "d", ExtraURI, UnlockContent;
  long double AuthorRoyalty = 10;
  std::vector<TCoautor> Coauthors;
  uint64_t Supply = 1;
  std::string PairsKeys;
  // An ID of 0 with an empty name means that no such file is given. The data file is the one that
  // is required, so a bare TForgeArgs is refused until a test sets DataFileID or DataFileName, as
  // LocalArgs does.
  int64_t DataFileID = 0;
  std::string DataFileName;
  int64_t PromoFileID = 0;
  std::string PromoFileName;
  int64_t CoverFileID = 0;
  std::string CoverFileName;
};

// The user holds 1000 "NUBX" (8 decimals) and is signed in; the other account
// has an address, and the platform's account 3 takes the fees.
class TAppCoreNft : public TAppChainFixture {
 protected:
  TAppCoreNft() {
    const int64_t platform = Ledger.Register("platform@example.com", "pw", "", "");
    const int64_t nubx = Ledger.CreateToken(User, "NUBX", "Nubx", kNubxHeld, 8, 0);
    UserNubx = Ledger.NewHolding(User, nubx, "");
    Ledger.Transfer(0, UserNubx, kNubxHeld);
    PlatformNubx = Ledger.NewHolding(platform, nubx, "");  // receives the fees
    OtherAddress = EncodeAccountAddress(Other, 32);
    Ledger.ChangeAddress(Other, OtherAddress);
    std::filesystem::create_directories(FTemp.File("files"));
    // StartAndSignIn hands this folder and the next to the core as its upload and cache paths.
    std::filesystem::create_directories(FTemp.File("upload"));
    std::filesystem::create_directories(FTemp.File("cache"));
  }
  void StartAndSignIn() {
    Start();
    SignIn();
    FDoubles.UploadPath = FTemp.File("upload");
    FDoubles.CachePath = FTemp.File("cache");
    // Traffic and calls from the start and the sign-in are dropped, so that SentRequest(0) is the
    // test's own first request. Executed is the position of the next sent request the ledger will
    // run; it has to return to 0 together with Sent, or the new requests would be skipped.
    FDoubles.Net->Sent.clear();
    Executed = 0;
    FLog.Clear();
  }
  TForgeArgs LocalArgs() {
    TForgeArgs args;
    // MakeFile counts in KiB: this is 3 / 1024 = 0.0029296875 MiB, which does not fit 8 decimals,
    // so the fee of this file also shows how the core rounds.
    args.DataFileName = MakeFile("art.png", 3);
    return args;
  }
  // Success ends in a confirmation being asked, with nothing stored or sent yet; a refusal comes
  // out as an exception, which the tests read through MessageOf.
  void Forge(const TForgeArgs& a) {
    FCore->DoNftForge(a.Name, a.Description, a.ExtraURI, a.UnlockContent, false, true, false, a.AuthorRoyalty,
                      a.Coauthors, a.Supply, a.PairsKeys, a.DataFileID, a.DataFileName, a.PromoFileID,
                      a.PromoFileName, a.CoverFileID, a.CoverFileName);
  }
  // Both sizes are in KiB and go through the same formatter as the screens' text, so the expected
  // message does not depend on how a size is written out.
  std::string TooBig(int64_t sizeKb, int64_t limitKb) {
    return "too big file: " + FormatFileSize(sizeKb) + " (limit " + FormatFileSize(limitKb) + ")";
  }

  // The NUBX the user holds now, as the chain has it after the sent requests.
  long double Nubx() {
    // The core has to take in the new blocks before its balance reflects them. The same call also
    // lets it notice an awaited NFT, so reading the balance can end a running creation.
    FCore->BlocksReceived();
    return FCore->GetBalance("NUBX", true);
  }
  // The fee parts of the last confirmation asked: the items' and the files'.
  std::pair<long double, long double> ShownFee() {
    const std::vector<std::string> asked = FLog.Starting("UI.ShowNftForgeConfirmation NUBX ");
    // No confirmation gives -1 for both parts, a value no fee has, so a comparison fails instead
    // of reading a missing entry. From "UI.ShowNftForgeConfirmation NUBX 12 2.0002 95" the result
    // is 12 and 2.0002; the last word is left unread.
    if (asked.empty()) return {-1, -1};
    std::istringstream words(asked.back().substr(std::strlen("UI.ShowNftForgeConfirmation NUBX ")));
    long double items = 0, files = 0;
    words >> items >> files;
    return {items, files};
  }
  // Matches by prefix, so a call is counted whatever its arguments are.
  size_t Count(const std::string& call) { return FLog.Starting(call).size(); }

  static constexpr TAmount kNubxHeld = 100000000000;  // 1000 at 8 decimals
  std::string OtherAddress;
  int64_t UserNubx = 0, PlatformNubx = 0;
};

TEST_F(TAppCoreNft, ACreationIsCheckedBeforeAnythingIsStored) {
  const int64_t othersFile = Ledger.AddFile(Other, "x.png", 10, {});
  const int64_t ownFile = Ledger.AddFile(User, "y.png", 10, {});
  StartAndSignIn();
  const std::string missing = FTemp.File("files/missing.png");
  using TEdit = std::function<void(TForgeArgs&)>;
  // Each case changes one valid set of arguments. Limits are tried on both sides, such as a
  // royalty of 50 and 50.01 or a data file of 204800 and 204801 KiB, so that a bound moved by one
  // step shows up.
  const struct {
    const char* what;
    TEdit edit;
    std::string error;  // empty: passes
  } cases[] = {
      {"no data file", [](TForgeArgs& a) { a.DataFileName.clear(); },
       GetUIText(TUIText::TokenFileMustBeDefined)},
      {"no name", [](TForgeArgs& a) { a.Name.clear(); }, GetUIText(TUIText::TitleMustNotBeEmpty)},
      {"royalty 50", [](TForgeArgs& a) { a.AuthorRoyalty = 50; }, ""},
      {"royalty above 50", [](TForgeArgs& a) { a.AuthorRoyalty = 50.01L; }, GetUIText(TUIText::WrongRoyalty)},
      {"negative royalty", [](TForgeArgs& a) { a.AuthorRoyalty = -1; }, GetUIText(TUIText::WrongRoyalty)},
      {"supply 0", [](TForgeArgs& a) { a.Supply = 0; }, GetUIText(TUIText::WrongSupply)},
      {"100 key characters", [](TForgeArgs& a) { a.PairsKeys = std::string(100, 'k'); }, ""},
      {"101 key characters", [](TForgeArgs& a) { a.PairsKeys = std::string(101, 'k'); },
       "too long parameters names"},
      {"bad link", [](TForgeArgs& a) { a.ExtraURI = "not a link"; }, GetUIText(TUIText::InvalidURI)},
      {"co-author 0",
       [](TForgeArgs& a) {
         // An account ID of 0 is refused although it reads as a number.
         a.Coauthors = {{"0", 5}};
       },
       "wrong coauthor account"},
      {"unknown co-author",
       [](TForgeArgs& a) {
         a.Coauthors = {{"nobody", 5}};
       },
       "wrong coauthor account"},
      {"co-author royalty 0",
       [](TForgeArgs& a) {
         a.Coauthors = {{"2", 0}};
       },
       "wrong coauthor royalty"},
      {"royalties 40 + 11",
       [](TForgeArgs& a) {
         // The limit of 50 holds for the author and co-authors together: 40 and 11 would each pass
         // alone, but their sum is 51.
         a.AuthorRoyalty = 40;
         a.Coauthors = {{"2", 11}};
       },
       GetUIText(TUIText::WrongRoyalty)},
      {"royalties 40 + 10 by address",
       [this](TForgeArgs& a) {
         // The sum is exactly 50, which still passes, and the co-author is named by address
         // instead of by account ID.
         a.AuthorRoyalty = 40;
         a.Coauthors = {{OtherAddress, 10}};
       },
       ""},
      {"missing data file", [&](TForgeArgs& a) { a.DataFileName = missing; },
       GetUIText(TUIText::FileNotFound) + "\rdata: " + missing},
      {"another's data file", [&](TForgeArgs& a) { a.DataFileID = othersFile; }, "file not owned"},
      {"data file 204800 KiB", [this](TForgeArgs& a) { a.DataFileName = MakeFile("d1", 204800); }, ""},
      {"data file 204801 KiB", [this](TForgeArgs& a) { a.DataFileName = MakeFile("d2", 204801); },
       TooBig(204801, 204800)},
      {"promo .MP4", [this](TForgeArgs& a) { a.PromoFileName = MakeFile("clip.MP4", 1); }, ""},
      {"promo .exe", [this](TForgeArgs& a) { a.PromoFileName = MakeFile("tool.exe", 1); },
       "forbidden promofile type"},
      {"missing promo", [&](TForgeArgs& a) { a.PromoFileName = missing; },
       GetUIText(TUIText::FileNotFound) + "\rpromo: " + missing},
      {"promo 20480 KiB", [this](TForgeArgs& a) { a.PromoFileName = MakeFile("p1.mp4", 20480); }, ""},
      {"promo 20481 KiB", [this](TForgeArgs& a) { a.PromoFileName = MakeFile("p2.mp4", 20481); },
       TooBig(20481, 20480)},
      {"promo named like a data file given by ID",
       [&](TForgeArgs& a) {
         // The ID decides which data file is used, so the equal names do not make the promo the
         // data file. The promo would be uploaded by itself and must meet its own limit of 20480
         // KiB, though 20481 KiB would do for a data file.
         a.DataFileID = ownFile;
         a.PromoFileName = a.DataFileName = MakeFile("p3.mp4", 20481);
       },
       TooBig(20481, 20480)},
      {"cover 5120 KiB", [this](TForgeArgs& a) { a.CoverFileName = MakeFile("c1.bin", 5120); }, ""},
      {"cover 5121 KiB", [this](TForgeArgs& a) { a.CoverFileName = MakeFile("c2.bin", 5121); },
       TooBig(5121, 5120)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TForgeArgs args = LocalArgs();
    c.edit(args);
    // The log is emptied for each case, since the check below expects one confirmation from this
    // case alone. A confirmation left unanswered by an earlier case does not stop the next Forge.
    FLog.Clear();
    EXPECT_EQ(MessageOf([&] { Forge(args); }), c.error.empty() ? "no exception" : c.error);
    EXPECT_EQ(FLog.Starting("UI.ShowNftForgeConfirmation").size(), c.error.empty() ? 1u : 0u);
  }
  // The accepted cases were not confirmed, so even they must have sent nothing and begun no
  // creation.
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  EXPECT_TRUE(FCore->FNftCreation.DataIdentity.empty());
}

TEST_F(TAppCoreNft, TheFeeCoversItemsSizeAndStorage) {
  StartAndSignIn();
  TForgeArgs args;
  args.DataFileName = MakeFile("art.png", 2048);
  // The items cost 10 for the first and 1 for each further one, so 3 cost 12. The 2048 KiB file is
  // 2 MiB and adds 2 for its size and 0.0002 for its storage.
  args.Supply = 3;
  Forge(args);
  // The data file's storage fee goes with its size fee.
  EXPECT_EQ(FLog.Calls, std::vector<std::string>{"UI.ShowNftForgeConfirmation NUBX 12 2.0002 95"});
  args.Supply = 2000;  // 2009 for the items alone
  Forge(args);
  FLog.Clear();
  // The total is 2009 + 2.0002 = 2011.0002, more than the 1000 held, so confirming leads to the
  // offer to get the asset and not to a creation.
  FCore->ConfirmResult(true, kConfirmNftForge);
  EXPECT_EQ(FLog.Calls, std::vector<std::string>{"UI.ShowNftGetAssetConfirmation NUBX 2011.0002 97"});
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  // The confirmation has to survive the lack of funds, so that the user can confirm again once the
  // asset is there.
  EXPECT_NE(FCore->FConfirmations.NftForge, nullptr) << "kept for another try";
}

TEST_F(TAppCoreNft, APromoThatIsTheDataFileIsUploadedOnce) {
  StartAndSignIn();
  TForgeArgs args = LocalArgs();
  // Equal names with no data file ID mean one file in two roles: it is stored and registered once,
  // and both roles share its identity.
  args.PromoFileName = args.DataFileName;
  Forge(args);
  FCore->ConfirmResult(true, kConfirmNftForge);
  EXPECT_EQ(FCore->FConfirmations.NftForge, nullptr);
  ASSERT_EQ(FLog.Starting("Storage.AddFile").size(), 1u);
  ASSERT_EQ(FDoubles.Net->Sent.size(), 1u) << "the data file's registration";
  const TDataFileCategory file = TDataFileCategory::Parse(SentRequest(0).Params);
  EXPECT_EQ(file.FileName, "art.png");
  EXPECT_EQ(file.FileCategory, 10);
  EXPECT_EQ(FCore->FNftCreation.PromoIdentity, FCore->FNftCreation.DataIdentity);
  // There is one creation state, so a second creation accepted now would overwrite the identities
  // that the running uploads are matched by.
  EXPECT_EQ(MessageOf([&] { Forge(LocalArgs()); }), kCreationPending) << "the pending uploads stay";

  // The uploaded file is kept under its storage ID, so upload/77 must exist before ID 77 is
  // reported; the core then copies it to cache/77.
  std::ofstream(FTemp.File("upload/77")) << "uploaded";
  // A report is matched by identity, so one for an unknown file must neither fill in an ID nor set
  // the creation going.
  FCore->DoUploadFileIdentity("someone else's", 76);
  EXPECT_EQ(FDoubles.Net->Sent.size(), 1u);
  // This is the last identity awaited, so the report itself sends the creation. ID 77 goes in for
  // both the data and the promo, and the absent cover stays 0.
  FCore->DoUploadFileIdentity(file.Identity, 77);
  ASSERT_EQ(FDoubles.Net->Sent.size(), 2u);
  const TDataNftForge nft = TDataNftForge::Parse(SentRequest(1).Params);
  EXPECT_EQ(nft.DataFileID, 77);
  EXPECT_EQ(nft.PromoFileID, 77);
  EXPECT_EQ(nft.CoverFileID, 0);
  EXPECT_TRUE(FLog.Has("Nft.SetWaitCreated 77"));
  EXPECT_TRUE(std::filesystem::exists(FTemp.File("cache/77"))) << "copied into the cache";
  EXPECT_TRUE(FCore->FNftCreation.Timer.Enabled()) << "now bounding the NFT's coming";
}

TEST_F(TAppCoreNft, FilesGivenByIDAreSentAtOnce) {
  const int64_t data = Ledger.AddFile(User, "art.png", 3000, {});
  const int64_t promo = Ledger.AddFile(User, "promo.mp4", 3000, {});
  const int64_t cover = Ledger.AddFile(User, "cover.png", 3000, {});
  StartAndSignIn();
  TForgeArgs args;
  args.DataFileID = data;
  args.PromoFileID = promo;
  args.CoverFileID = cover;
  Forge(args);
  // With no file to upload there is no first wait: the creation request leaves during this call
  // and the wait for the NFT begins at once.
  FCore->ConfirmResult(true, kConfirmNftForge);
  EXPECT_TRUE(FLog.Has("UI.ShowNftForging"));
  EXPECT_TRUE(FLog.Starting("Storage.AddFile").empty());
  EXPECT_TRUE(FLog.Has("Nft.SetWaitCreated " + std::to_string(data)));
  EXPECT_EQ(MessageOf([&] { Forge(args); }), kCreationPending) << "its NFT is awaited";
  // ExecuteSent gives one result for each request it runs, in the order sent; an empty text means
  // the chain accepted it.
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
  FCore->BlocksReceived();
  // The answer changes from the pending creation to the used file, which proves two things: the
  // wait is over, and the data file cannot back a second NFT.
  EXPECT_EQ(MessageOf([&] { Forge(args); }), "file already used") << "the NFT came";
}

TEST_F(TAppCoreNft, ACreationWhoseUploadsDoNotReportIsAbandoned) {
  StartAndSignIn();
  TForgeArgs args = LocalArgs();
  args.CoverFileName = MakeFile("cover.png", 1);
  Forge(args);
  FCore->ConfirmResult(true, kConfirmNftForge);
  ASSERT_EQ(FDoubles.Net->Sent.size(), 2u) << "data and cover registered";
  const std::string dataIdentity = FCore->FNftCreation.DataIdentity;
  // One of the two files has reported, which must not be enough to send the creation.
  FCore->DoUploadFileIdentity(dataIdentity, 80);
  EXPECT_FALSE(FCore->FNftCreation.CoverIdentity.empty());
  // Cuts the wait to 5 ms so the timeout comes within the test; the loop has to run for the timer
  // to fire.
  FCore->FNftCreation.Timer.SetInterval(5);
  EXPECT_TRUE(FLoop.RunUntil([&] { return FLog.Has("UI.ShowMessage " + std::string(kCreationTimedOut)); },
                             std::chrono::seconds(5)));
  EXPECT_EQ(Count("UI.WaitCancel"), 1u) << "the forging ends";
  EXPECT_FALSE(FCore->FNftCreation.Alive());
  FCore->DoUploadFileIdentity(FCore->FNftCreation.CoverIdentity, 81);
  EXPECT_EQ(FDoubles.Net->Sent.size(), 2u) << "nothing is created late";
  Forge(LocalArgs());
  // The fee for 3 KiB is 0.00292968 for the size plus 0.0001 for storing it, together 0.00302968.
  EXPECT_TRUE(FLog.Has("UI.ShowNftForgeConfirmation NUBX 10 0.00302968 95")) << "a new creation may start";
}

TEST_F(TAppCoreNft, ACreationWaitingForItsUploadsEndsWithTheLogOut) {
  StartAndSignIn();
  Forge(LocalArgs());
  FCore->ConfirmResult(true, kConfirmNftForge);
  const std::vector<std::string> added = FLog.Starting("Storage.AddFile ");
  ASSERT_EQ(added.size(), 1u);
  // The identity is the 32 characters after the call's name. It is read from the log before the
  // log-out, as that ends the creation that held it.
  const std::string identity = added[0].substr(std::strlen("Storage.AddFile "), 32);
  FCore->Logout();
  SignIn();
  // Drops what was sent so far, the sign-in's own requests included, so that anything found below
  // comes from the late report.
  FDoubles.Net->Sent.clear();
  // The report belongs to the ended session; acting on it would sign the old creation in the new
  // session.
  FCore->DoUploadFileIdentity(identity, 80);
  EXPECT_TRUE(FDoubles.Net->Sent.empty()) << "the old creation is not signed";
  Forge(LocalArgs());
  EXPECT_TRUE(FLog.Has("UI.ShowNftForgeConfirmation NUBX 10 0.00302968 95")) << "a new creation may start";
}

TEST_F(TAppCoreNft, AFailedUploadLeavesNoCreationWaiting) {
  StartAndSignIn();
  // A fault registered under a call's name runs when that call is made, so the storage fails after
  // the user has confirmed. ConfirmResult must turn this into a message and end the wait.
  FLog.Faults["Storage.AddFile"] = [] { RaiseError("disk full"); };
  Forge(LocalArgs());
  FCore->ConfirmResult(true, kConfirmNftForge);
  EXPECT_EQ(Count("UI.WaitCancel"), 1u);
  EXPECT_TRUE(FLog.Has("UI.ShowMessage " + std::string(kAbandoned) + "disk full"));
  EXPECT_FALSE(FCore->FNftCreation.Alive());
  // Without this the second creation would fail in the same way.
  FLog.Faults.clear();
  Forge(LocalArgs());
  FCore->ConfirmResult(true, kConfirmNftForge);
  EXPECT_FALSE(FCore->FNftCreation.DataIdentity.empty()) << "the next creation runs";
}

TEST_F(TAppCoreNft, TheFeeShownIsTheNubxTheAccountLoses) {
  // Registrations need a storage on the chain; without one they are refused with "no storage
  // available" and no fee is taken.
  Ledger.AddStorage(Other, std::string(32, 's'), "shelf", "", 200000);
  StartAndSignIn();
  TForgeArgs args;
  args.DataFileName = MakeFile("art.png", 2048);
  args.PromoFileName = args.DataFileName;  // no upload of its own, no fee of its own
  args.CoverFileName = MakeFile("cover.png", 3);
  Forge(args);
  const auto [items, files] = ShownFee();
  EXPECT_EQ(items, 10);
  // 2 MiB: 2 for the size, 0.0002 and 0.0001 for storing the data and the cover.
  EXPECT_NEAR(double(files), 2.0003, 1e-12);
  // Read before confirming, because the fee is taken in parts: the registrations pay for storing
  // the files and the creation pays for the items and the size.
  const long double before = Nubx();
  FCore->ConfirmResult(true, kConfirmNftForge);
  ASSERT_EQ(ExecuteSent(), (std::vector<std::string>{"", ""})) << "both registrations pay their storage";
  // File IDs follow the order of registration, so after two registrations the last ID is the
  // cover's and the one before it the data file's.
  const int64_t lastFile = FCore->Blockchain()->FilesChain()->Count() - 1;
  FCore->DoUploadFileIdentity(TDataFileCategory::Parse(SentRequest(0).Params).Identity, lastFile - 1);
  FCore->DoUploadFileIdentity(TDataFileCategory::Parse(SentRequest(1).Params).Identity, lastFile);
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""}) << "the NFT pays the rest";
  // The tolerance is one unit at 8 decimals. The balance must be read before the next check, since
  // that reading also makes the core see the NFT.
  EXPECT_NEAR(double(before - Nubx()), double(items + files), 1e-8);
  EXPECT_FALSE(FCore->FNftCreation.Alive()) << "the NFT came";
  EXPECT_EQ(Count("UI.WaitCancel"), 0u);
}

// The chain cuts every part to the token's 8 decimals (3 KiB is
// 0.0029296875 MiB, taken as 0.00292968): an account holding exactly the
// figure shown pays it and is left with nothing.
TEST_F(TAppCoreNft, AnAccountHoldingExactlyTheFeeShownPaysIt) {
  constexpr TAmount kShownUnits = 1000302968;  // 10 + 0.00292968 + 0.0001 for storing
  Ledger.AddStorage(Other, std::string(32, 's'), "shelf", "", 200000);
  // Moves the surplus away, leaving 1000302968 units, which is 10.00302968. One unit less would
  // bring up the offer to get the asset.
  Ledger.Transfer(UserNubx, PlatformNubx, kNubxHeld - kShownUnits);
  StartAndSignIn();
  Forge(LocalArgs());
  EXPECT_TRUE(FLog.Has("UI.ShowNftForgeConfirmation NUBX 10 0.00302968 95"));
  FCore->ConfirmResult(true, kConfirmNftForge);
  EXPECT_EQ(Count("UI.ShowNftGetAssetConfirmation"), 0u);
  ASSERT_TRUE(FLog.Has("UI.ShowNftForging"));
  // The registration takes 0.0001, or 10000 units, and leaves 1000292968 for the NFT. That is
  // exactly 10 + 0.00292968, so a fee rounded up by one unit in either request would make the
  // creation fail.
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""}) << "the data file's registration";
  FCore->DoUploadFileIdentity(FCore->FNftCreation.DataIdentity,
                              FCore->Blockchain()->FilesChain()->Count() - 1);
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""}) << "the NFT";
  EXPECT_EQ(Nubx(), 0);
}

TEST_F(TAppCoreNft, FilesGivenByIDCostTheirSizeAlone) {
  // AddFile counts in bytes, unlike MakeFile, so this is 3 MiB. The file is already stored: it
  // costs 3 for its size and nothing for storing, and the cover adds nothing. With 11 for two
  // items the total is 14.
  const int64_t data = Ledger.AddFile(User, "art.png", 3 * 1048576, {});
  const int64_t cover = Ledger.AddFile(User, "cover.png", 3000, {});
  StartAndSignIn();
  TForgeArgs args;
  args.DataFileID = data;
  args.CoverFileID = cover;
  args.Supply = 2;
  Forge(args);
  EXPECT_EQ(ShownFee(), std::make_pair(11.0L, 3.0L));
  const long double before = Nubx();
  FCore->ConfirmResult(true, kConfirmNftForge);
  ASSERT_EQ(ExecuteSent(), std::vector<std::string>{""});
  EXPECT_NEAR(double(before - Nubx()), 14, 1e-8);
}

// Every way the core gives a creation up ends the screens' wait once, says
// why, and leaves nothing of the creation behind; nothing is sent late.
TEST_F(TAppCoreNft, AnAbandonedCreationEndsTheWaitOnceAndLeavesNothing) {
  const int64_t stored = Ledger.AddFile(User, "stored.png", 3000, {});
  using TStep = std::function<void()>;
  // Local files are registered in the order data, cover, so request 0 carries the data file's
  // identity and request 1 the cover's.
  const auto identityOf = [this](size_t sent) {
    return TDataFileCategory::Parse(SentRequest(sent).Params).Identity;
  };
  // Makes the current wait run out and takes the stopped timer as the sign that it did. The 30
  // minutes are put back afterwards, or the next case's creation would expire while it is being
  // tested.
  const auto expire = [this] {
    FCore->FNftCreation.Timer.SetInterval(5);
    FCore->FNftCreation.Timer.SetEnabled(true);
    FLoop.RunUntil([&] { return !FCore->FNftCreation.Timer.Enabled(); }, std::chrono::seconds(5));
    FCore->FNftCreation.Timer.SetInterval(30 * 60 * 1000);
  };
  const struct {
    const char* what;
    bool byID;  // the data file given by its storage ID, else a local data and cover file
    // Stays empty where the failure already happens inside ConfirmResult.
    TStep run;  // after Pay
    std::string message;
    bool sent;  // the creation's request went out
  } cases[] = {
      {"the uploads do not report", false, expire, kCreationTimedOut, false},
      {"the data file's upload fails while the cover's is awaited", false,
       [&] {
         // A failed upload is reported by storage ID, so the core must first learn that 80 is its
         // data file; otherwise the failure would count as another file's.
         FCore->DoUploadFileIdentity(identityOf(0), 80);
         FCore->DoEndUploadFile(80, false, "no storage answered");
       },
       std::string(kAbandoned) + "the upload of its file failed: no storage answered", false},
      {"the screens' report of that failed upload raises", false,
       [&] {
         FLog.Faults["UI.DoEndUploadFile"] = [] { RaiseError("the screen failed"); };
         // The log already holds unlocks from earlier in the case, so the check is on the
         // difference. A screen that raises must neither keep the wait locked nor stop the
         // creation from being abandoned.
         const int unlocks = FLog.Count("UI.WaitUnlock");
         FCore->DoUploadFileIdentity(identityOf(0), 80);
         FCore->DoEndUploadFile(80, false, "no storage answered");
         FLog.Faults.clear();
         EXPECT_EQ(FLog.Count("UI.WaitUnlock"), unlocks + 1);
         EXPECT_TRUE(FLog.Has("UI.ShowException the screen failed"));
       },
       std::string(kAbandoned) + "the upload of its file failed: no storage answered", false},
      {"the request cannot be sent", true, [] {}, std::string(kAbandoned) + "connection lost", false},
      {"the NFT does not come", true, expire, std::string(kAbandoned) + "the NFT did not come in time", true},
  };
  StartAndSignIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FLog.Clear();
    FDoubles.Net->Sent.clear();
    TForgeArgs args = LocalArgs();
    if (c.byID) {
      args.DataFileName.clear();
      args.DataFileID = stored;
    } else {
      args.CoverFileName = MakeFile("cover.png", 1);
    }
    Forge(args);
    // The fault is set after the checks and cleared right after the confirmation, so it hits just
    // the sending of the creation.
    if (c.message.find("connection lost") != std::string::npos)
      FLog.Faults["Net.SendUnconfirmedTransactions"] = [] { RaiseError("connection lost"); };
    FCore->ConfirmResult(true, kConfirmNftForge);
    FLog.Faults.clear();
    c.run();
    EXPECT_EQ(Count("UI.WaitCancel"), 1u);
    EXPECT_EQ(FLog.Starting("UI.ShowMessage "), std::vector<std::string>{"UI.ShowMessage " + c.message});
    EXPECT_FALSE(FCore->FNftCreation.Alive());
    // The view is told to stop waiting just in the case where the request went out, since that NFT
    // could still arrive.
    EXPECT_EQ(FLog.Has("Nft.SetWaitCreated 0"), c.sent) << "a late NFT gets no congratulation";
    // Late reports of the uploads create nothing.
    const size_t sent = FDoubles.Net->Sent.size();
    // A creation by ID registers no file, so it has no second request to take an identity from.
    if (!c.byID) FCore->DoUploadFileIdentity(identityOf(1), 81);
    FCore->DoEndUploadFile(81, false, "again");
    EXPECT_EQ(FDoubles.Net->Sent.size(), sent);
    EXPECT_EQ(Count("UI.WaitCancel"), 1u);
  }
}

// The server refuses requests of this node: a request of the creation ends it
// at once with the refusal; any other request the user sent shows its refusal,
// once; nobody else's, and none of a session that ended, shows anything.
TEST_F(TAppCoreNft, TheServersRefusalOfARequestReachesTheUserAtOnce) {
  const int64_t stored = Ledger.AddFile(User, "stored.png", 3000, {});
  const auto digestOf = [this](size_t sent) {
    // The digest is taken of the request alone, without its signature, and is what ties a refusal
    // to the request it answers.
    return TExecutedRequests::DigestOf(TRequestSign::FromBytes(FDoubles.Net->Sent.at(sent)).Request);
  };
  const auto refuse = [this](const std::string& digest, const std::string& refusal) {
    FDoubles.Net->OnRequestRefused(digest, refusal);
    // Runs what the callback queued, so that its effects are there for the checks that follow.
    FLoop.ProcessMessages();
  };
  // The server's own run of the requests sent: its refusals reported as it reports them.
  const auto serve = [&] {
    // Taken before ExecuteSent moves the position on: result i belongs to request from + i.
    const size_t from = Executed;
    const std::vector<std::string> results = ExecuteSent();
    for (size_t i = 0; i < results.size(); ++i)
      if (!results[i].empty()) refuse(digestOf(from + i), results[i]);
  };
  const auto forge = [&](bool byID) {
    TForgeArgs args = LocalArgs();
    if (byID) {
      args.DataFileName.clear();
      args.DataFileID = stored;
    }
    Forge(args);
    FCore->ConfirmResult(true, kConfirmNftForge);
  };
  // An abandoned creation is told by ShowMessage and another refused request by ShowException;
  // both are gathered here, so a refusal shown twice in different ways is noticed too.
  const auto messages = [this] {
    std::vector<std::string> shown = FLog.Starting("UI.ShowMessage ");
    for (const std::string& e : FLog.Starting("UI.ShowException ")) shown.push_back(e);
    return shown;
  };
  // The blocks below share one list of sent requests that is not emptied: request 0 is the first
  // registration, 1 the creation, 2 the second registration and 3 the contract's owner. A request
  // added in one block shifts the numbers in those after it.
  StartAndSignIn();

  {
    // The ledger has no storage in this test, so the refusal comes from the chain itself.
    SCOPED_TRACE("the chain refuses the registration of the data file");
    forge(false);
    ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
    serve();
    EXPECT_EQ(Count("UI.WaitCancel"), 1u);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"UI.ShowMessage " + std::string(kAbandoned) + "no storage available"});
    EXPECT_FALSE(FCore->FNftCreation.Alive());
    refuse(digestOf(0), "no storage available");
    EXPECT_EQ(messages().size(), 1u) << "a refusal is shown once";
  }
  {
    SCOPED_TRACE("the creation itself is refused");
    FLog.Clear();
    forge(true);
    ASSERT_EQ(FDoubles.Net->Sent.size(), 2u);
    ASSERT_TRUE(FCore->FNftCreation.Forging());
    // The ledger has not run this request; the refusal is handed in directly and must also
    // withdraw the view's wait for the NFT.
    refuse(digestOf(1), "file already used");
    EXPECT_EQ(Count("UI.WaitCancel"), 1u);
    EXPECT_TRUE(FLog.Has("Nft.SetWaitCreated 0"));
    EXPECT_EQ(messages(),
              std::vector<std::string>{"UI.ShowMessage " + std::string(kAbandoned) + "file already used"});
    EXPECT_FALSE(FCore->FNftCreation.Alive());
  }
  {
    SCOPED_TRACE("another request of the user, while a creation waits for its upload");
    FLog.Clear();
    forge(false);
    FCore->AddContractOwner(Other, "Market", "system://market", "");
    ASSERT_EQ(FDoubles.Net->Sent.size(), 4u);
    refuse(digestOf(3), "forbidden sender");
    EXPECT_EQ(messages(), std::vector<std::string>{"UI.ShowException forbidden sender"});
    EXPECT_TRUE(FCore->FNftCreation.UploadPending()) << "not the creation's request";
    EXPECT_EQ(Count("UI.WaitCancel"), 0u);
  }
  {
    SCOPED_TRACE("nobody else's request, nor one of a session that ended");
    FLog.Clear();
    TRequestSign foreign = TRequestSign::FromBytes(FDoubles.Net->Sent.at(3));
    TRequest other = TRequest::FromBytes(foreign.Request);
    // A changed sender gives a different digest, one that matches no request this node sent.
    other.SenderID = static_cast<int32_t>(Other);
    refuse(TExecutedRequests::DigestOf(other.ToBytes()), "forbidden sender");
    FCore->Logout();
    SignIn();
    // Request 2 had not been refused before, so the silence comes from the ended session and not
    // from the rule that a refusal is shown once.
    refuse(digestOf(2), "no storage available");
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
  }
}

TEST_F(TAppCoreNft, OnlyAFailedUploadOfTheCreationsOwnFilesBeforeItIsSentAbandonsIt) {
  StartAndSignIn();
  Forge(LocalArgs());
  FCore->ConfirmResult(true, kConfirmNftForge);
  // No file of the creation has ID 80 yet, so this failure is not its own and the wait goes on.
  FCore->DoEndUploadFile(80, false, "another file's upload");
  EXPECT_TRUE(FCore->FNftCreation.UploadPending());
  // Now 80 is the data file's ID, and as it was the only upload awaited, the creation leaves. From
  // here on a failure under the same ID must not end it.
  FCore->DoUploadFileIdentity(TDataFileCategory::Parse(SentRequest(0).Params).Identity, 80);
  ASSERT_EQ(FDoubles.Net->Sent.size(), 2u) << "the creation is sent";
  // Its NFT comes whatever the upload does; the storage tries the upload again.
  FCore->DoEndUploadFile(80, false, "some blocks have fewer than two copies");
  EXPECT_EQ(Count("UI.WaitCancel"), 0u);
  EXPECT_EQ(FCore->FNftCreation.AwaitedDataFileID, 80);
}

TEST_F(TAppCoreNft, ItemCommandsSendTheirRequests) {
  const int64_t data = Ledger.AddFile(User, "art.png", 3000, {});
  const int64_t nft = Ledger.Forge(User, "Art", data, 0, 0);
  const int64_t available = Ledger.ForgeItem(nft, User);
  Ledger.ChangeCondition(available, TNftCondition::CONDITION_CODE_AVAILABLE, 0);
  const int64_t kept = Ledger.ForgeItem(nft, User);
  Ledger.AddContract(User, "system://marketplace/shop");
  StartAndSignIn();

  FCore->NftSetAvailable(available, false);
  EXPECT_EQ(TDataNftState::Parse(SentRequest(0).Params).State, 0);
  FCore->NftAddBid(available, 1, "nubx", 5, 0, "", "");
  EXPECT_EQ(TDataNftBid::Parse(SentRequest(1).Params).Currency, "nubx");
  // Refused commands send nothing, so the requests that pass keep consecutive numbers: the item
  // forged below is request 2 and the transfer request 3.
  EXPECT_EQ(MessageOf([&] { FCore->NftAddBid(available, 2, "USD", 5, 0, "", ""); }),
            "invalid value 'currency'");
  // The item kept is the last one forged, so the ID after it does not exist.
  EXPECT_EQ(MessageOf([&] { FCore->NftAddBid(kept + 1, 2, "QVX", 5, 0, "", ""); }), "nft not found");
  // The values may have 150 characters; 151 are refused before a request is made.
  EXPECT_EQ(MessageOf([&] { FCore->NftForgeItem(nft, 1, std::string(151, 'v')); }),
            "too long parameters values");
  FCore->NftForgeItem(nft, 1, std::string(150, 'v'));
  EXPECT_TRUE(FLog.Has("Nft.SetWaitCreatedItem " + std::to_string(nft)));

  FCore->NftTransfer(kept, OtherAddress);
  EXPECT_EQ(TDataNftTransfer::Parse(SentRequest(3).Params).ToAccountID, Other);
  // An ID past 32 bits must not wrap onto another account.
  EXPECT_EQ(MessageOf([&] { FCore->NftTransfer(kept, std::to_string((int64_t(1) << 32) + Other)); }),
            "wrong account");

  FCore->DoNftBurn(kept);
  EXPECT_TRUE(FLog.Has("UI.ShowNftBurnConfirmation " + std::to_string(kept) + " 96"));
  // Declining drops the pending burn, so the confirmation after it finds nothing to carry out, and
  // burning takes a new DoNftBurn.
  FCore->ConfirmResult(false, kConfirmNftBurn);
  FCore->ConfirmResult(true, kConfirmNftBurn);
  EXPECT_EQ(FDoubles.Net->Sent.size(), 4u) << "refused and forgotten";
  FCore->DoNftBurn(kept);
  FCore->ConfirmResult(true, kConfirmNftBurn);
  EXPECT_EQ(TDataNftBurn::Parse(SentRequest(4).Params).ItemID, kept);
}

TEST_F(TAppCoreNft, CommandsNeedASignIn) {
  // Starts without signing in. The commands must fail on the missing session before anything is
  // sent, whatever their arguments are.
  Start();
  const std::function<void()> commands[] = {
      [&] { Forge(LocalArgs()); },
      [&] { FCore->NftForgeItem(1, 1, ""); },
      [&] { FCore->NftSetAvailable(1, true); },
      [&] { FCore->NftApprove(1); },
      [&] { FCore->NftReject(1); },
      [&] { FCore->NftSale(1); },
      [&] { FCore->NftCancel(1); },
      [&] { FCore->DoNftBurn(1); },
      [&] { FCore->NftTransfer(1, "2"); },
      [&] { FCore->NftAddBid(1, 1, "QVX", 1, 0, "", ""); },
      [&] { FCore->NftBuy(1, 1, "", 2, "", 2, "QVX", 1); },
      [&] { FCore->NftAddPayment(1, 1, "", 2, "QVX", 1); },
  };
  for (const auto& command : commands) EXPECT_EQ(MessageOf(command), "must logged in");
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreNft, TheRecordsOfAnyNftOrItemAreAskedOfTheNftView) {
  Start();
  FLog.Clear();
  // Reads go through the interface the screens use and need no sign-in. Comparing the whole log
  // shows that each is passed on once, with its ID unchanged.
  IAppCore& core = *FCore;
  EXPECT_EQ(core.GetNftCreated(7).NftID, 7);
  EXPECT_EQ(core.GetNftItem(9).ItemID, 9);
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"Nft.GetNftCreated 7", "Nft.GetNftItem 9"}));
}

}  // namespace
