#pragma once
// Two accounts' sessions on one node, through every screen the program
// builds: the real core on the one-machine network in this process, whose
// node is the network's storage, a scripted cloud exchange, a scripted DEX and
// a recording wallet client. Account 2 (the account whose session ends) gets
// its QVX, a stake, a stored file, a payment contract, an NFT, a payment
// request from a marketplace, a BTC balance and a BTC history, a cloud order,
// and DEX orders, history and a trade;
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
#include <mutex>
#include <set>
#include <string_view>

#include "Blockchain.Core.h"
#include "Cloud.Core.h"
#include "CloudScript.h"
#include "DEX.Client.h"
#include "DEX.Server.Types.h"
#include "DexScriptedServer.h"
#include "Form.CoinWallet.h"
#include "Form.ContractCreate.h"
#include "Form.ImportPrivateKey.h"
#include "Form.StakingCreate.h"
#include "Form.StorageUpload.h"
#include "Form.Wallet.h"
#include "Form.ZToken.TokenCreate.h"
#include "Lib.UIText.h"
#include "NftWalk.h"
#include "Queries.Core.h"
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
// The first account's NFT, and the marketplace whose payment request it got.
inline constexpr char kNftMark[] = "MarkOfAliceNft";
inline constexpr char kMarketMark[] = "MarkOfAliceMarket";
inline constexpr char kMarketURI[] = "system://marketplace/isolation-market";
inline constexpr int32_t kInvoice = 5813;
// A BTC deposit address and balance the cloud exchange holds for the first
// account only, and a BTC transfer of its history.
inline constexpr char kDepositMark[] = "mzAL1CEdep0sitXq9v7RkJ2sLwYp4tUbN3";
inline constexpr char kCloudBalanceMark[] = "0.04321";
inline constexpr char kHistoryHashMark[] = "a11ce0f1a2b3c4d5e6f708192a3b4c5d";
inline constexpr char kHistoryAddressMark[] = "mAL1CEpeerAddr9v7RkJ2sLwYp4tUbN3";
inline constexpr char kHistoryAmountMark[] = "0.00777";
// The amount still open of the first account's cloud order (what the
// orders list shows of it).
inline constexpr char kCloudOrderMark[] = "8.765";
// The first account's DEX orders: one open, one in its history, and a trade
// of the open one; what it types into the trading screen's entry.
inline constexpr char kDexOrderAmountMark[] = "7.654";
inline constexpr char kDexOrderPriceMark[] = "0.4321";
inline constexpr char kDexHistoryAmountMark[] = "3.219";
inline constexpr char kDexTradeAmountMark[] = "1.357";
inline constexpr char kDexTypedAmountMark[] = "2468";
inline constexpr char kDexTypedPriceMark[] = "0.0987";
inline constexpr int32_t kDexOrderID = 77;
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

// Whether `text` holds `mark`. A mark that starts or ends with a digit counts
// only as a whole figure (trailing zeros of a fraction allowed), so that the
// stake's "61.7" is not seen in a free disk space of "35661.7 Mb".
inline bool HoldsMark(std::string_view text, std::string_view mark) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const bool fraction = mark.find('.') != std::string_view::npos;
  for (size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
    if (digit(mark.front()) && at > 0 && digit(text[at - 1])) continue;
    size_t end = at + mark.size();
    if (digit(mark.back())) {
      while (fraction && end < text.size() && text[end] == '0') ++end;
      if (end < text.size() && digit(text[end])) continue;
    }
    return true;
  }
  return false;
}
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
      if (alive.expired() || generation != FGeneration || !HasAppCore() || !HasUI()) return;
      UI().SetTxs(symbol, transactions);
    });
  }
  void Cancel() override { ++FGeneration; }

 private:
  uint64_t FGeneration = 0;
  std::shared_ptr<int> FLife = std::make_shared<int>(0);
  std::weak_ptr<int> FAlive = FLife;
};

class TAccountIsolationWalkTest : public TNftWalkTest {
 protected:
  // The walk's network and DEX stand-in on 127.0.29.`host`, the peer storage on .`peerHost`.
  TAccountIsolationWalkTest(int host, int peerHost)
      : TNftWalkTest(host, peerHost, "isolation"), FDex(Loopback(29, host)) {}
  void SetUp() override {
    TStorageNodeWalkTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    QObject::connect(&FDexTimer, &QTimer::timeout, [this] { ServeDex(); });
    FDexTimer.start(10);
  }
  void TearDown() override {
    FDexTimer.stop();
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
    factories.DEXClient = [this](TDEXClientAppReports reports) {
      // Both networks' DEX is the walk's; a dropped link is tried again soon.
      const TDexClientSettings settings{
          {{"local", FDex.Address()}, {"second", FDex.Address()}}, FDex.Port(), 200};
      return std::make_unique<TDEXClient>(std::move(reports), ScreensDEXReports, settings);
    };
    return factories;
  }
  // The DEX's side: the account logged in on the connection has the first
  // account's orders when it is the first account.
  void ServeDex() {
    if (FDex.Accepted() != FDexConnection) {
      FDexConnection = FDex.Accepted();
      FDexServed = 0;
    }
    const std::vector<std::string> lines = FDex.Lines();
    for (; FDexServed < lines.size(); ++FDexServed) {
      const TDEXRequest request = DexFromJSON<TDEXRequest>(lines[FDexServed]);
      const std::string& m = request.Method;
      const auto send = [&](const std::string& data) {
        FDex.Send(DexToJSON(TDEXResponse{m, "", data}) + "\r");
      };
      if (m == "u.l") {
        FDexAccount = Core().GetAccountID();
        send("55");
      }
      if (m == "t.p") {
        TDexServerPairs pairs;
        pairs.Pairs.push_back({"JXT", "QVX", 10, 1.5L, 0.4L, 0.5L, 0.45L});
        pairs.Counters = {{"QVX", 1}};
        pairs.Config.MaxOrders = 10;
        send(DexToJSON(pairs));
      }
      if (m == "t.p.c") {
        TDexServerPairConfig config;
        config.Pair = "JXT/QVX";
        config.MinBase = config.MinCounter = config.StepBase = config.StepCounter = 0.0001L;
        config.MinOrder = 0.0001L;
        config.FeeBuy = config.FeeSell = 0.001L;
        send(DexToJSON(config));
      }
      if (m == "t.o.m") send(FDexAccount == 2 ? "1" : "0");
      if (m == "t.o.a" || m == "t.o.h") {
        TDexServerInfoOrders answer{DexFromJSON<TDexServerFilterOrder>(request.Data), {}};
        if (FDexAccount == 2) {
          TDexServerInfoOrder order;
          order.ID = m == "t.o.a" ? isolation::kDexOrderID : isolation::kDexOrderID + 1;
          order.Side = "b";
          order.Pair = "JXT/QVX";
          order.Amount = order.Balance = m == "t.o.a" ? 7.654L : 3.219L;
          order.Price = 0.4321L;
          order.Status = m == "t.o.a" ? 1 : 2;
          order.dtCreate = 46000;
          answer.InfoOrders.push_back(order);
        }
        send(DexToJSON(answer));
      }
      if (m == "t.o.t") {
        TDexServerTrades trades{"JXT/QVX", DexFromJSON<TDexServerOrderID>(request.Data).OrderID, {}};
        if (FDexAccount == 2) trades.Trades.push_back({1, trades.OrderID, "b", 1.357L, 0.4321L, 46000});
        send(DexToJSON(trades));
      }
    }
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
    // The first account's open order: 10 JXT for BTC, 8.765 of it still open.
    if (word == "GetActiveOffers")
      return FCloudAccount == 2 ? head + " <1 101 7 1 4 1 0.5 10 " + isolation::kCloudOrderMark +
                                      " 1700000000 1700000000 1701728000>"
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
    std::vector<std::string> marks = {kTitleMark,
                                      kKeyMark,
                                      kPinMark,
                                      kDescriptionMark,
                                      kFileNameMark,
                                      kQuestionMark,
                                      kStoredMark,
                                      kVendorMark,
                                      kContractMark,
                                      kAskedVendorMark,
                                      kAskedContractMark,
                                      kTokenNameMark,
                                      kTokenSymbolMark,
                                      kNftMark,
                                      kMarketMark,
                                      kDepositMark,
                                      kCloudBalanceMark,
                                      kHistoryHashMark,
                                      kHistoryAddressMark,
                                      kStakeMark,
                                      kHistoryAmountMark,
                                      kTypedAddressMark,
                                      kTypedAmountMark,
                                      kTypedStakeMark,
                                      kCloudOrderMark,
                                      kDexOrderAmountMark,
                                      kDexOrderPriceMark,
                                      kDexHistoryAmountMark,
                                      kDexTradeAmountMark,
                                      kDexTypedAmountMark,
                                      kDexTypedPriceMark};
    for (const std::string* mark : {&FFirstAddress, &FFirstDexBalance})
      if (!mark->empty()) marks.push_back(*mark);
    return marks;
  }

  // From the first start: three accounts; account 1 puts the platform tokens
  // on the chain, mines NUBX, gives account 2 its NUBX and QVX and creates
  // the node's storage and a marketplace, whose payment request goes to
  // account 2; account 2 logs in, stakes, stores a file, adds a payment
  // contract and creates an NFT. Account 2's main menu.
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
    // The platform's payments contract keeps the requests a marketplace makes.
    Core().AddContract("Payments", kPaymentsContractURI, "");
    Core().AddContract(kMarketMark, kMarketURI, "");
    TQueriesContracts contracts(*Core().Blockchain());
    EXPECT_TRUE(RunUntil([&] { return contracts.GetContract(kMarketURI, false).ID != 0; }, 90s)) << Asked();
    if (HasFailure()) return nullptr;
    Core().NftAddPayment(kInvoice, 0, "", 2, "QVX", 4.25L);
    EXPECT_TRUE(RunUntil(
        [&] {
          int64_t stop = 0;
          try {
            return !contracts.GetContractResultOfAccount(2, 1, stop).empty();
          } catch (const ERequireException&) {
            return false;
          }
        },
        90s))
        << Asked();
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
    EXPECT_EQ(Answer().rfind(GetUIText(TUIText::YouWillBeCharged), 0), 0u);
    Core().DoAddPaymentContract(kVendorMark, kContractMark, "");
    EXPECT_EQ(Answer().rfind(GetUIText(TUIText::YouWillBeCharged), 0), 0u);
    EXPECT_TRUE(RunUntil(
        [&] {
          return Core().GetStorageFiles().size() == 1 && Core().GetOwnedContracts().size() == 1 &&
                 Core().GetBalance("QVX", false) - Core().GetBalance("QVX", true) >= 61;
        },
        90s))
        << Asked() << Log("upload");
    EXPECT_TRUE(RunUntil([&] { return !Core().AccountsCore()->GetAddressText().empty(); }, 30s)) << Asked();
    FFirstAddress = Core().AccountsCore()->GetAddressText();
    Forge(kNftMark, 1, Picture("isolation.png", Qt::green));
    if (HasFailure()) return nullptr;
    FFirstQVX = Core().GetBalance("QVX", false);
    FFirstStaked = FFirstQVX - Core().GetBalance("QVX", true);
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
  // True when a visible widget's text holds `mark`.
  static bool Shows(const std::string& mark);
  // The questions, drawers and pickers open on any shown window.
  static std::vector<std::string> OpenQuestions();

  // The first account opens every screen of the table, fills those of
  // Fills() and leaves their questions open; `endSession` ends its session
  // and brings the next one; every screen is then opened and scanned.
  void OpenEndAndScan(const std::function<void()>& endSession);
  // The names and addresses of every contract, the symbols of every token and
  // the names of every stored file of the open chain's first accounts.
  std::set<std::string> ChainTexts() {
    // A part-block import reads into the chains on its own thread under the
    // monitor: the walk waits for it rather than read beside it.
    const std::lock_guard hold(Core().Blockchain()->Monitor());
    std::set<std::string> texts;
    TQueriesCore queries(*Core().Blockchain());
    for (int32_t account = 1; account <= 4; ++account) {
      for (const Queries::TContract& contract : queries.Contracts().GetOwnedContracts(account)) {
        texts.insert(contract.Name);
        texts.insert(contract.URI);
      }
      for (const Queries::TIco& ico : queries.Tokens().GetOwnedIco(account))
        texts.insert({ico.Symbol, ico.Name});
      for (const Queries::TFileItem& file : queries.Storage().GetFiles(account)) texts.insert(file.FileName);
    }
    return texts;
  }
  // How many of `texts` hold `mark`.
  static size_t Holding(const std::set<std::string>& texts, const std::string& mark) {
    return std::count_if(texts.begin(), texts.end(),
                         [&](const std::string& text) { return isolation::HoldsMark(text, mark); });
  }
  // Nothing on chain carries what the first account asked for and left open.
  void NothingAskedWasSent();

  std::unique_ptr<TScriptedCloud> FCloud;
  TDexScriptedServer FDex;
  QTimer FDexTimer;
  int FDexConnection = 0;
  size_t FDexServed = 0;
  int64_t FDexAccount = 0;
  int64_t FCloudAccount = 0;
  std::string FFirstAddress;
  // The QVX the first account had free on the DEX trading screen.
  std::string FFirstDexBalance;
  // The first account's QVX and the part of it staked, once its set-up is on chain.
  long double FFirstQVX = 0;
  long double FFirstStaked = 0;
  TTempFolder FFiles{"zt_isolation"};
};
