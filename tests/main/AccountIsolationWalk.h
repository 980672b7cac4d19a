#pragma once
// Two accounts' sessions on one node, through every screen the program
// builds: the real core on the one-machine network in this process, whose
// node is the network's storage, a scripted cloud exchange and a recording
// wallet client. Account 2 (the account whose session ends) gets its QVX, a
// stake, a stored file, a payment contract, a BTC balance and a BTC history;
// it opens every screen of the table, types into those that keep what is
// typed and leaves their questions open. After its session has ended and
// another account has logged in, every screen is opened again and scanned:
// no text of the first account's on a visible widget, no question or drawer
// open, and nothing on chain that the first account asked for.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <fstream>
#include <functional>
#include <set>

#include "Cloud.Core.h"
#include "CloudScript.h"
#include "Form.CoinWallet.h"
#include "Form.ContractCreate.h"
#include "Form.ImportPrivateKey.h"
#include "Form.NftCreate.h"
#include "Form.StakingCreate.h"
#include "Form.StorageUpload.h"
#include "Form.Wallet.h"
#include "Form.ZToken.TokenCreate.h"
#include "Queries.Core.h"
#include "StorageNodeWalk.h"
#include "TempFolder.h"
#include "UI.Screens.h"

// The first account's texts; none of them may reach the next session.
namespace isolation {
inline constexpr char kTitleMark[] = "MarkOfAliceTitle";
inline constexpr char kRoyaltyMark[] = "37";
inline constexpr char kKeyMark[] = "MarkOfAliceKeyText";
inline constexpr char kPinMark[] = "86420";
inline constexpr char kDescriptionMark[] = "MarkOfAliceAbout";
inline constexpr char kFileNameMark[] = "MarkOfAliceFileName";
inline constexpr char kQuestionMark[] = "MarkOfAliceQuestion";
inline constexpr char kStoredMark[] = "MarkOfAliceStored.txt";
inline constexpr char kVendorMark[] = "MarkOfAliceShop";
inline constexpr char kContractMark[] = "alice_isolation_pay";
inline constexpr char kAskedVendorMark[] = "MarkOfAliceAskedShop";
inline constexpr char kAskedContractMark[] = "alice_asked_pay";
inline constexpr char kTokenNameMark[] = "MarkOfAliceToken";
inline constexpr char kTokenSymbolMark[] = "ALIZQ";
inline constexpr char kStakeMark[] = "61.7";
// A BTC deposit address and balance the cloud exchange holds for the first
// account only, and a BTC transfer of its history.
inline constexpr char kDepositMark[] = "mzAL1CEdep0sitXq9v7RkJ2sLwYp4tUbN3";
inline constexpr char kCloudBalanceMark[] = "0.04321";
inline constexpr char kHistoryHashMark[] = "a11ce0f1a2b3c4d5e6f708192a3b4c5d";
inline constexpr char kHistoryAddressMark[] = "mAL1CEpeerAddr9v7RkJ2sLwYp4tUbN3";
inline constexpr char kHistoryAmountMark[] = "0.00777";
inline constexpr char kCloudOrderMark[] = "8.765";
// What the first account types into the transfer and stake drawers it leaves open.
inline constexpr char kTypedAddressMark[] = "mAL1CEtypedOutAddr7RkJ2sLwYp4tUbN3";
inline constexpr char kTypedAmountMark[] = "0.00313";
inline constexpr char kTypedStakeMark[] = "19.35";
inline constexpr char kCloudConnection[] = "C9";
inline constexpr char kCloudToken[] = "TK9";
// The first account: account 2 of the node (account 1 is the platform's issuer
// and pays no fees; the fee questions are asked of the others).
inline constexpr char kFirst[] = "bob@example.com";
inline constexpr char kNext[] = "carol@example.com";
}  // namespace isolation

// The wallet client that answers the first account's history only, once the
// loop runs again (as the real one reports from its thread), unless Cancel
// came between.
class TIsolationWalletClient : public IWalletClient {
 public:
  void GetTransactions(const std::string&, const std::string& symbol) override {
    Balances::TTransactions transactions;
    if (HasAppCore() && AppCore().GetAccountID() == 2) {
      Balances::TTransaction tx;
      tx.Amount = 0.00777L;
      tx.Token = symbol;
      tx.Date = 46000;
      tx.Address = isolation::kHistoryAddressMark;
      tx.Hash = isolation::kHistoryHashMark;
      transactions.push_back(tx);
    }
    QTimer::singleShot(0, [generation = FGeneration, this, symbol, transactions, alive = FAlive] {
      if (alive.expired() || generation != FGeneration || !HasAppCore()) return;
      AppCore().SetTxs(symbol, transactions);
    });
  }
  void Cancel() override { ++FGeneration; }

 private:
  uint64_t FGeneration = 0;
  std::shared_ptr<int> FLife = std::make_shared<int>(0);
  std::weak_ptr<int> FAlive = FLife;
};

class TAccountIsolationWalkTest : public TStorageNodeWalkTest {
 protected:
  TAccountIsolationWalkTest() : TStorageNodeWalkTest(19, 119, "isolation") {}
  void TearDown() override {
    // The core's clients close first; the service goes while the UI loop it
    // reports on still exists.
    SetAppCore(nullptr);
    FCloud.reset();
    TStorageNodeWalkTest::TearDown();
  }
  TAppServiceFactories Factories() override {
    FCloud = std::make_unique<TScriptedCloud>(isolation::kCloudConnection,
                                              [this](const std::string& line) { return CloudAnswer(line); });
    SetLocalService("cloud", {{"host", "127.0.0.1"}, {"port", FCloud->Port()}});
    TAppServiceFactories factories = TStorageNodeWalkTest::Factories();
    factories.WalletClient = [] { return std::make_unique<TIsolationWalletClient>(); };
    return factories;
  }
  // The cloud exchange's side: the account that logged in on the connection
  // holds the marked BTC balance when it is the first account.
  std::optional<std::string> CloudAnswer(const std::string& line) {
    const std::vector<std::string> f = TScriptedCloud::Fields(line);
    const std::string& word = f[0];
    if (word == "CheckPW") {
      FCloudAccount = Core().GetAccountID();
      return std::string("_StartClient x ") + isolation::kCloudToken + " 1 " + std::to_string(FCloudAccount);
    }
    const std::string btc = FCloudAccount == 2
                                ? std::string(isolation::kDepositMark) + "=" + isolation::kCloudBalanceMark
                                : std::string("=0");
    const std::string head = "_" + word + " " + isolation::kCloudConnection + " " + isolation::kCloudToken;
    if (word == "SetNotifications") return head + " 1";
    if (word == "GetPairsSummary") return head + " <4 1 0.5 1000 z 1700000000 0.45 z 0.4 0.6>";
    // The first account's open order: 8.765 JXT for BTC.
    if (word == "GetActiveOffers")
      return FCloudAccount == 2 ? head + " <1 101 7 1 4 1 0.5 " + isolation::kCloudOrderMark +
                                      " 2.5 1700000000 1700000000 1701728000>"
                                : head;
    if (word == "GetClosedOffers" || word == "GetHistoryOffers") return head;
    if (word == "GetCrRatio") return "_GetCrRatio x 40000 100 2000 0.1";
    if (word == "GetCommission") return "ResponseCommission x 0.0001 0.001 0.002";
    if (word == "GetWalletsFullInfo") return "GetWalletsFullInfo x y " + btc + " =0 =0 =0 =0 =0 =0";
    if (word == "GetWaletFullInfo" && f.size() >= 5)
      return "GetWaletFullInfo x y " + (f[4] == "18332" ? btc : std::string("=0")) + " " + f[4];
    return std::nullopt;
  }

  // The marks of the first account's data that its session showed.
  std::vector<std::string> Marks() const {
    using namespace isolation;
    std::vector<std::string> marks = {
        kTitleMark,          kKeyMark,         kPinMark,           kDescriptionMark,
        kFileNameMark,       kQuestionMark,    kStoredMark,        kVendorMark,
        kContractMark,       kAskedVendorMark, kAskedContractMark, kTokenNameMark,
        kTokenSymbolMark,    kDepositMark,     kCloudBalanceMark,  kHistoryHashMark,
        kHistoryAddressMark, kStakeMark,       kHistoryAmountMark, kTypedAddressMark,
        kTypedAmountMark,    kTypedStakeMark,  kCloudOrderMark};
    if (!FFirstAddress.empty()) marks.push_back(FFirstAddress);
    return marks;
  }

  // From the first start: three accounts; account 1 puts the platform tokens
  // on the chain, mines NUBX, gives account 2 its NUBX and QVX and creates
  // the node's storage; account 2 logs in, stakes, stores a file and adds a
  // payment contract. Account 2's main menu.
  TNewMainMenuForm* SetUpFirstAccount() {
    using namespace isolation;
    TNewMainMenuForm* menu = FirstStart({"alice@example.com", kFirst, kNext});
    if (HasFatalFailure() || menu == nullptr) return nullptr;
    menu = CreatePlatformTokens(menu);
    if (HasFatalFailure() || menu == nullptr) return nullptr;
    MineNubx(1000, {{"2", 200}, {"3", 1}});
    if (HasFatalFailure()) return nullptr;
    Core().Transfer("QVX", "2", 500);
    Core().CreateStorage("node", 100 * 1024);
    TQueriesStorage storages(*Core().Blockchain());
    EXPECT_TRUE(RunUntil([&] { return storages.GetStorages().size() == 1; }, 90s)) << Asked();
    if (HasFailure()) return nullptr;
    menu = SwitchTo(kFirst);
    if (HasFatalFailure() || menu == nullptr) return nullptr;
    EXPECT_EQ(Core().GetAccountID(), 2);
    EXPECT_TRUE(RunUntil([&] { return Core().GetBalance("QVX", false) >= 500; }, 90s)) << Asked();
    if (HasFailure()) return nullptr;

    // A stake, a stored file (its fee asked and agreed to) and a payment contract.
    Core().StakeToken("QVX", 61.7L, 0, 30);
    const std::string stored = FFiles.File(kStoredMark);
    std::ofstream(stored) << "the first account's notes";
    std::string identity;
    Core().DoAddFile(stored, kStoredMark, kDescriptionMark, "", 0, identity);
    EXPECT_EQ(Answer().rfind(GetUIText(389), 0), 0u);
    Core().DoAddPaymentContract(kVendorMark, kContractMark, "");
    EXPECT_EQ(Answer().rfind(GetUIText(389), 0), 0u);
    EXPECT_TRUE(RunUntil(
        [&] {
          return Core().GetStorageFiles().size() == 1 && Core().GetOwnedContracts().size() == 1 &&
                 Core().GetBalance("QVX", false) - Core().GetBalance("QVX", true) >= 61;
        },
        90s))
        << Asked() << Log("upload");
    EXPECT_TRUE(RunUntil([&] { return !Core().AccountsCore()->GetAddressText().empty(); }, 30s)) << Asked();
    FFirstAddress = Core().AccountsCore()->GetAddressText();
    // The upload's report, where it came as a message.
    if (OpenMessage() != nullptr) Answer();
    FUI->ShowMenu();
    SettleAnimations();
    return HasFailure() ? nullptr : Active<TNewMainMenuForm>();
  }

  // One screen of the table: its slot, and how it is opened in a session
  // (`first` for the first account's, which passes its own data where the
  // screen takes some). A screen without an opener says why.
  struct TScreenCase {
    TScreenSlot Slot;
    const char* Name;
    std::function<void(bool first)> Open;
    const char* NotOpened = nullptr;
  };
  std::vector<TScreenCase> Screens();

  // What the first account types into the screen shown, and the question it
  // leaves open there; run once the screen of `slot` is shown.
  struct TFillCase {
    TScreenSlot Slot;
    std::function<void(TForm*)> Fill;
  };
  std::vector<TFillCase> Fills();

  // The texts of the visible widgets of every shown window.
  static std::vector<std::string> VisibleTexts();
  // The questions, drawers and pickers open on any shown window.
  static std::vector<std::string> OpenQuestions();

  // The first account opens every screen of the table, fills those of
  // Fills() and leaves their questions open; `endSession` ends its session
  // and brings the next one; every screen is then opened and scanned.
  void OpenEndAndScan(const std::function<void()>& endSession);
  // Nothing on chain carries what the first account asked for and left open.
  void NothingAskedWasSent();

  std::unique_ptr<TScriptedCloud> FCloud;
  int64_t FCloudAccount = 0;
  std::string FFirstAddress;
  TTempFolder FFiles{"zt_isolation"};
};
