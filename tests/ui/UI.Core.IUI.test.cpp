// The UI core driven only through IUI, with the recording core and recording
// stand-ins for the screens.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "AppCoreDouble.h"
#include "Lib.UIText.h"
#include "LinkPoint.h"
#include "TempFolder.h"
#include "UI.BaseForm.h"
#include "UI.Clock.h"
#include "UI.Core.h"
#include "UI.FormHost.h"
#include "UI.MessageForm.h"
#include "UI.MessageForms.h"
#include "UI.PlatformServices.h"
#include "UI.Resources.h"
#include "UiStubScreens.h"
#include "UiTestSupport.h"
#include "WindowClick.h"
#include "WindowWait.h"

namespace {

using TCalls = std::vector<std::string>;

// A core that locks as the application core does: only when logged in, then
// it asks for the lock screen.
class TLockingCore : public TAppCoreDouble {
 public:
  // The tests flip this flag by hand too: they set it before calling DoLockScreen directly and
  // clear it before DoUnlockScreen, so that IsLocked already gives the new answer while the UI
  // core works.
  bool Locked = false;
  bool IsLocked() override {
    Record("IsLocked");
    return Locked;
  }
  // The request is recorded before the login check, so CallCount("LockScreen") also counts
  // requests that lock nothing. Locked is set before DoLockScreen runs: if the UI core asks
  // IsLocked during that call, it hears true.
  void LockScreen() override {
    Record("LockScreen");
    if (!LoggedIn) return;
    Locked = true;
    UI().DoLockScreen();
  }
  // Plain values that a test fills in before it opens the update screen. Their getters record
  // nothing, so reading them leaves the core's journal unchanged.
  std::string AppVersion;
  TDateTime AppDate = 0;
  std::string GetAppVersion() override { return AppVersion; }
  TDateTime GetAppDate() override { return AppDate; }
  // The login check comes first, so with LoggedIn false the base's list is never reached. The test
  // of an upload that ends with nobody logged in relies on this refusal.
  std::vector<Queries::TFileItem> GetStorageFiles() override {
    RequireLoggedIn();
    return TAppCoreDouble::GetStorageFiles();
  }
};

// Writes each notification as one line, "title: body", so a test can compare the whole sequence,
// for instance "Zentalor Node: first". CancelAll lands in the same list, which also shows when it
// came relative to the posts.
class TRecordingCenter final : public INotificationCenter {
 public:
  explicit TRecordingCenter(TCalls& posts) : Posts(posts) {}
  void Present(const std::string& title, const std::string& body) override {
    Posts.push_back(title + ": " + body);
  }
  void CancelAll() override { Posts.push_back("cancel all"); }
  // A reference to the fixture's list. The UI core owns this object, so the core has to be gone
  // before the list is; TearDown resets the core while the fixture's members still exist.
  TCalls& Posts;
};

// The message boxes and questions open now, inside the program's window.
std::vector<TKitDialog*> OpenMessageBoxes() {
  // The frame's input field separates the two kinds of dialog: without one it is a message or a
  // yes/no question and is listed here, with one it is a prompt and OpenQuery finds it. The tests
  // also rely on an answered box dropping out of this list while it still fades.
  std::vector<TKitDialog*> boxes;
  for (TKitDialog* dialog : OpenKitDialogs())
    if (dialog->isVisible() && dialog->Frame()->Field() == nullptr) boxes.push_back(dialog);
  return boxes;
}

// Returns the first visible dialog that has an input field, or null when no prompt is open, so
// callers assert on the result before they use it.
TKitDialog* OpenQuery() {
  for (TKitDialog* dialog : OpenKitDialogs())
    if (dialog->isVisible() && dialog->Frame()->Field() != nullptr) return dialog;
  return nullptr;
}

// A press and release at the middle of `button`.
void Tap(QWidget* button) {
  // A failed ASSERT in a helper returns from the helper only. The calling test carries on after a
  // Tap on a null button, with the failure recorded.
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

std::string BoxText(const TKitDialog* box) { return box->Frame()->MessageLabel()->text().toStdString(); }

// Naming the DeferredDelete type runs the pending deleteLater calls at once and leaves other
// posted events in the queue. Tests call it before they look for ".destroyed" entries or for
// widgets that should be gone.
void ProcessDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Common ground of the tests: a manual clock, a recording application core, a real TUICore, and
// stub screens and overlays that write to one journal. A test drives the UI core, then compares
// the journal, the active form and the back stack. The clock, the application core and the UI core
// are installed as globals, so TearDown has to take them out again for the next test.
class UIOperationsTest : public testing::Test {
 protected:
  // The order matters: the clock and the application core are in place before the UI core is
  // built, and the UI core is the global one before stub screens are registered and start forms
  // created. Clearing the core's journal last makes the call counts in the tests start at zero.
  void SetUp() override {
    SetUIClock(&Clock);
    SetAppCore(Core);
    UI = std::make_unique<TUICore>();
    SetUI(UI.get());
    UI->SetNotificationCenter(std::make_unique<TRecordingCenter>(Posts));
    RegisterStubScreens(Journal);
    RegisterStubFrames(Journal);
    Application().CreateStartForms();
    Core->Journal.clear();
  }
  // Deferred deletes run twice: first for screens the test released, then for whatever the UI
  // core's own destruction released. The globals are cleared afterwards, so they are still set
  // while those objects go away.
  void TearDown() override {
    SetFileDialogRunner(nullptr);
    // Released screens are freed from the loop: before the journal goes.
    ProcessDeferredDeletes();
    UI.reset();
    ProcessDeferredDeletes();
    SetUI(nullptr);
    ClearScreenRegistry();
    SetAppCore(nullptr);
    SetUIClock(nullptr);
  }

  // Null while the slot's screen has not been created, which some tests check for. A screen that
  // was closed but kept still comes back from here, hidden.
  TForm* Form(TScreenSlot slot) const { return UI->ScreenForm(slot); }
  TForm* Active() const { return Application().ActiveForm(); }
  // Builds the expected back stack from slots, oldest first, in the order of BackwardStack, whose
  // last element is the screen left most recently. A slot whose screen does not exist adds a null
  // entry.
  std::vector<TForm*> Stack(std::initializer_list<TScreenSlot> screens) const {
    std::vector<TForm*> forms;
    for (TScreenSlot slot : screens) forms.push_back(Form(slot));
    return forms;
  }

  // Time stands still until a test calls Advance. Animations then take their step in
  // ProcessAniTicks, so a fade needs both calls.
  TManualUIClock Clock;
  std::shared_ptr<TLockingCore> Core = std::make_shared<TLockingCore>();
  std::unique_ptr<TUICore> UI;
  // Shared by the stub screens and overlays, so the order of its entries is also the order in
  // which different screens were called.
  TStubJournal Journal;
  TCalls Posts;
};

// The stack.

TEST_F(UIOperationsTest, BackwardReturnsToTheScreenLeftAndKeepsTheOneClosed) {
  UI->ShowMenu();
  UI->ShowListWallet();
  UI->ShowNode();
  // Showing a screen pushes the one being left: the menu when the wallets open, the wallets when
  // the node opens. Backward then takes the wallets off the end, which leaves only the menu.
  EXPECT_EQ(UI->BackwardStack(), Stack({TScreenSlot::NewMainMenu, TScreenSlot::Wallets}));
  UI->Backward();
  EXPECT_EQ(Active(), Form(TScreenSlot::Wallets));
  EXPECT_EQ(UI->BackwardStack(), Stack({TScreenSlot::NewMainMenu}));
  // Closing by Backward hides the form and keeps the object, so the slot still has its form and
  // can show it again.
  ASSERT_NE(Form(TScreenSlot::NewNode), nullptr);
  EXPECT_FALSE(Form(TScreenSlot::NewNode)->isVisible());
  EXPECT_EQ(Application().MainForm(), Form(TScreenSlot::Wallets));
}

TEST_F(UIOperationsTest, TheStackSkipsTaggedScreensAndDiscardsCopiesOfTheCurrentOne) {
  // Steps runs on a newly built UI core, then a single Backward follows; After is the slot
  // expected to be active at that point.
  struct TCase {
    const char* Name;
    std::function<void(TUICore&)> Steps;
    TScreenSlot After;
  };
  const std::vector<TCase> cases = {
      {"a tagged screen is skipped",
       [](TUICore& ui) {
         // The import success screen lies between the menu and the node, yet one step back from
         // the node lands on the menu: the screen in the middle is passed over.
         ui.ShowMenu();
         ui.ShowImportKeySuccess();
         ui.ShowNode();
       },
       TScreenSlot::NewMainMenu},
      {"copies equal to the current screen go",
       [](TUICore& ui) {
         // The node screen is opened four times here, with the wallets and finally the menu in
         // between. Back from the last node must give the menu, not another node.
         ui.ShowMenu();
         ui.ShowNode();
         ui.ShowListWallet();
         ui.ShowNode();
         ui.ShowListWallet();
         ui.ShowNode();
         ui.ShowMenu();
         ui.ShowNode();
       },
       TScreenSlot::NewMainMenu},
      {"the savepoint is where cancel returns",
       [](TUICore& ui) {
         // Cancel goes from the products back to the menu, where the savepoint was set. Opening
         // the node from there records the menu, so the Backward that follows returns to it and
         // not to the wallets or products.
         ui.ShowMenu();
         ui.Savepoint();
         ui.ShowListWallet();
         ui.ShowNode();
         ui.ShowProducts();
         ui.Cancel();
         ui.ShowNode();
       },
       TScreenSlot::NewMainMenu},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Steps(*UI);
    UI->Backward();
    EXPECT_EQ(Active(), Form(c.After));
    ProcessDeferredDeletes();
    // Each case gets a UI core of its own so that no stack or savepoint carries over. The old core
    // is destroyed before the new one is built; without this reset the assignment would build the
    // second while the first still lived. The global pointer has to be set again for the new
    // object.
    UI.reset();
    UI = std::make_unique<TUICore>();
    SetUI(UI.get());
    Application().CreateStartForms();
  }
}

TEST_F(UIOperationsTest, CancelReturnsToTheSavepointAndCutsWhatCameAfter) {
  UI->ShowNode();
  UI->ShowMenu();
  UI->Savepoint();
  UI->ShowListWallet();
  UI->ShowProducts();
  UI->ShowNodeStatistics();
  UI->Cancel();
  EXPECT_EQ(Active(), Form(TScreenSlot::NewMainMenu));
  // Before Cancel the stack was node, menu, wallets, products. Cancel cuts what came after the
  // savepoint but leaves the menu's own entry, so the menu is both the active screen and the last
  // one on the stack.
  EXPECT_EQ(UI->BackwardStack(), Stack({TScreenSlot::NewNode, TScreenSlot::NewMainMenu}));
  // Without a savepoint nothing moves.
  UI->Cancel();
  EXPECT_EQ(Active(), Form(TScreenSlot::NewMainMenu));
}

TEST_F(UIOperationsTest, ShowsWithoutRecordingLeaveTheStackAlone) {
  UI->ShowMenu();
  UI->ShowListICOSafe(TDexPair{}, false);
  UI->ShowZTokenTokenView({});
  EXPECT_TRUE(UI->BackwardStack().empty());
  // With the flag, but not from a DEX screen: still not recorded.
  UI->ShowMenu();
  UI->ShowListICOSafe(TDexPair{"ZBTC", "JXT"}, true);
  // The single entry comes from ShowMenu, which left the token view. Opening the list from the
  // menu added nothing, although the flag was true.
  EXPECT_EQ(UI->BackwardStack(), Stack({TScreenSlot::ZTokenView}));
  // From a DEX screen with the flag: recorded, and the pair handed over.
  UI->ShowDEXStart("", false);
  Journal.Clear();
  UI->ShowListICOSafe(TDexPair{"ZBTC", "JXT"}, true);
  EXPECT_EQ(UI->BackwardStack().back(), Form(TScreenSlot::DEXMarket));
  // The journal writes a pair as "{}", so this comparison shows that the pair was handed over
  // once, not which symbols it held.
  EXPECT_EQ(Journal.Starting("ZTokensListForm.SetFavoritePair"),
            TCalls{"ZTokensListForm.SetFavoritePair {}"});
}

// Every push lands in the account state; each way a session ends empties it
// in the same step, before any screen of the next session is shown.
TEST_F(UIOperationsTest, TheAccountStateTakesThePushesAndEndsWithTheSession) {
  // Account and Network are the names expected after the session has ended. Log-out keeps both,
  // "alice" and "devnet"; the other two cases change one name and keep the other.
  const struct {
    const char* End;
    std::function<void(TUICore&)> Do;
    std::string Account, Network;
  } cases[] = {
      {"log-out", [](TUICore& ui) { ui.DoLogout(); }, "alice", "devnet"},
      {"another account", [](TUICore& ui) { ui.SetAccount("bob"); }, "bob", "devnet"},
      {"another network", [](TUICore& ui) { ui.SetNetwork("testnet", nullptr); }, "alice", "testnet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.End);
    // Each round first brings the core back to devnet and alice, because the round before may have
    // left another account or network. The balance, the transfer and the account text that follow
    // give the session something to lose.
    UI->SetNetwork("devnet", nullptr);
    UI->SetAccount("alice");
    UI->ShowAccount("alice 0x1", true);
    UI->SetWalletBalance("QVX", "addr", "2.5", 2.5L);
    Balances::TTransaction transfer;
    transfer.Index = 9;
    UI->DoUpdateLastTransactions({transfer});
    // Held by reference across the end of the session, so the checks after it read the same object
    // and see it emptied.
    const TAccountState& state = AccountState();
    ASSERT_NE(state.Balance("QVX"), nullptr);
    EXPECT_EQ(*state.Balance("QVX"), (TWalletBalance{"addr", "2.5", 2.5L}));
    EXPECT_EQ(state.Transactions().size(), 1u);
    EXPECT_EQ(state.AccountText(), "alice 0x1");
    c.Do(*UI);
    EXPECT_TRUE(state.Balances().empty());
    EXPECT_TRUE(state.Transactions().empty());
    EXPECT_EQ(state.AccountText(), "");
    EXPECT_EQ(state.AccountName(), c.Account);
    EXPECT_EQ(state.NetworkName(), c.Network);
  }
}

TEST_F(UIOperationsTest, LogoutLeavesTheStartScreenAndReleasesTheAccountScreensInOrder) {
  // Opened first and expected to survive the log-out: it is the one screen opened in this list
  // that has no entry among the destroyed ones below.
  UI->ShowNode();
  UI->ShowListWallet();
  UI->ShowWallet("QVX");
  UI->ShowCloudWallet("BTC");
  UI->ShowDEXStart("", true);
  UI->ShowMenu();
  UI->ShowGameCoin();
  UI->ShowGameDice();
  UI->ShowListICO();
  UI->ShowDEXExchanges();
  UI->ShowDEXMarketsShedule();
  UI->ShowDEXMarkets(1);
  UI->ShowNftList();
  UI->ShowContractList();
  UI->ShowContractCreate();
  // A storage ID of 7 and a pair ratio of 5 are set so that the zeros checked after the log-out
  // show that both were reset.
  Queries::TStorage storage;
  storage.StorageID = 7;
  UI->SetStorageScope(storage);
  UI->SetCloudPairsSummary({TPair{"BTC", "USDT", 5}});
  UI->SelectCloudPair("BTC", "USDT");
  Journal.Clear();
  UI->DoLogout();
  // The released forms are freed through the event loop, so their ".destroyed" entries reach the
  // journal only once this has run.
  ProcessDeferredDeletes();
  EXPECT_EQ(Active(), Form(TScreenSlot::Start));
  EXPECT_EQ(Application().MainForm(), Form(TScreenSlot::Start));
  for (TForm* form : Application().Forms()) {
    if (form != Form(TScreenSlot::Start)) {
      EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
    }
  }
  TCalls destroyed;
  for (const std::string& call : Journal.Calls) {
    if (call.ends_with(".destroyed")) destroyed.push_back(call);
  }
  // The expected order is the order in which the screens were opened above, without the node
  // screen. The comparison is exact: a screen released in addition, or in another place, fails it.
  EXPECT_EQ(destroyed,
            (TCalls{"WalletsForm.destroyed", "WalletForm.destroyed", "CoinWalletForm.destroyed",
                    "DEXMarketForm.destroyed", "NewMainMenuForm.destroyed", "GameCoinForm.destroyed",
                    "GameDiceForm.destroyed", "ZTokensListForm.destroyed", "DEXExchangesForm.destroyed",
                    "DEXMarketsShedule.destroyed", "DEXMarketsForm.destroyed", "NftListForm.destroyed",
                    "ContractListForm.destroyed", "ContractCreateForm.destroyed"}));
  EXPECT_NE(Form(TScreenSlot::NewNode), nullptr);
  EXPECT_EQ(UI->Storage().StorageID, 0);
  EXPECT_EQ(UI->CloudPair().Ratio, 0);
  // A released screen's updates are dropped until it is shown again.
  Journal.Clear();
  UI->SetUSDRate("JXT", 1);
  EXPECT_TRUE(Journal.Calls.empty());
  // Released with the account, the markets screen is built anew here and is given the pair summary
  // on the way. That is how a new screen catches up with state it missed.
  UI->ShowDEXMarkets(2);
  EXPECT_EQ(Journal.Starting("DEXMarketsForm.SetCloudPairSummary"),
            TCalls{"DEXMarketsForm.SetCloudPairSummary {}"});
}

TEST_F(UIOperationsTest, LeavingTheDEXDisconnectsOnlyBackAtItsStart) {
  UI->ShowMenu();
  UI->ShowDEXStart("", true);
  UI->ShowListICO();  // sets its own savepoint on the DEX screen
  UI->ShowDEXTrends(TDexPair{});
  // The trends are open over a savepoint set by the token list, so this is not the DEX start and
  // the connection stays. After Cancel has returned to the DEX screen and a savepoint is set
  // there, the same call disconnects once.
  UI->CheckDEXClosing();
  EXPECT_EQ(Core->CallCount("DEXDisconnect"), 0u);
  UI->Cancel();
  UI->Savepoint();
  Journal.Clear();
  UI->CheckDEXClosing();
  EXPECT_EQ(Core->CallCount("DEXDisconnect"), 1u);
  // Disconnecting also resets two screens, the DEX start and the token list, in that order. The
  // trends screen, though still alive, is told nothing.
  EXPECT_EQ(Journal.Calls,
            (TCalls{"DEXMarketForm.SetFirstConnection", "ZTokensListForm.SetFirstConnection"}));
}

// Forwarding and the cache.

// The screens hear of a balance from the account state, never from the core.
TEST_F(UIOperationsTest, ABalanceGoesToTheAccountStateAndToNoScreen) {
  // These screens are opened so that a balance sent to one of them would leave an entry. The
  // journal has to stay empty while the account state holds the new value.
  UI->ShowCloudExchange("BTC");
  UI->ShowStakingList();
  UI->ShowVoteA();
  UI->ShowMenu();
  UI->ShowListWallet();
  UI->ShowForging();
  Journal.Clear();
  UI->SetWalletBalance("JXT", "addr", "1.5", 1.5L);
  EXPECT_TRUE(Journal.Calls.empty());
  ASSERT_NE(AccountState().Balance("JXT"), nullptr);
  EXPECT_EQ(*AccountState().Balance("JXT"), (TWalletBalance{"addr", "1.5", 1.5L}));
}

// The journal's calls without their arguments.
TCalls CallNames(const TCalls& calls) {
  TCalls names;
  for (const std::string& call : calls) names.push_back(call.substr(0, call.find(' ')));
  return names;
}

TEST_F(UIOperationsTest, AnOverlayFreedWithTheFormItLayOnIsMadeAgain) {
  UI->ShowForging();
  // The frame is known by its interface, so a dynamic_cast is needed to get at the widget behind
  // it and give it another parent.
  auto* frame = dynamic_cast<QWidget*>(UI->Frame<IForgingFrame>());
  ASSERT_NE(frame, nullptr);
  auto* form = new TForm;
  // A Qt parent deletes its children, so deleting this form frees the overlay without the UI
  // core's doing. The next report must reach nothing, and the next ShowForging must build a new
  // frame instead of using the old pointer.
  frame->setParent(form);
  delete form;
  Journal.Clear();
  UI->SetCloudRatio(1, 2, 3);
  EXPECT_TRUE(Journal.Calls.empty());
  UI->ShowForging();
  ASSERT_NE(UI->Frame<IForgingFrame>(), nullptr);
  EXPECT_EQ(CallNames(Journal.Calls), (TCalls{"ForgingFrame.created", "ForgingFrame.ShowForging"}));
}

// A report reaches screens that exist, whether shown or hidden, so every target is created first.
// Each call's journal is then compared with an exact list, order included. A new target for a
// report needs its screen opened above and its entry added in the right place.
TEST_F(UIOperationsTest, EveryForwardingListReachesItsScreensInOrder) {
  // Every screen and overlay a report goes to, made through the core.
  UI->ShowStart();
  UI->ShowBlockchainStatus();
  UI->ShowUpdate();
  UI->ShowRegistration();
  UI->ShowEnterPassword();
  UI->ShowImportPrivateKey();
  UI->ShowSelectAccount();
  UI->ShowMenu();
  UI->ShowListWallet();
  UI->ShowWallet("JXT");
  UI->ShowCloudWallet("BTC");
  UI->ShowWalletsWidget();
  UI->ShowWalletsWithDrawList();
  UI->ShowGameCoin();
  UI->ShowGameDice();
  UI->ShowForging();
  UI->ShowNftList();
  UI->ShowNftForgeSingle();
  UI->ShowNftItem({});
  UI->ShowNftCreated({});
  UI->ShowVoteA();
  UI->ShowStakingList();
  UI->ShowStakingCreate();
  UI->ShowStakingStatistic(1);
  UI->ShowDEXTrades({}, true);
  UI->ShowDEXTrends({});
  UI->ShowDEXFilteredHistory({}, {});
  UI->ShowDEXTradeInfo({}, {});
  UI->ShowDEXStart("", false);
  UI->ShowListICO();
  UI->ShowZTokenEditTokens({});
  UI->ShowZTokenTokenView({});
  UI->ShowZTokenTokens({});
  UI->ShowZTokenCongratulations();
  UI->ShowZTokenCreateCongrat({});
  UI->ShowCreateICO();
  UI->ShowCloudExchange("BTC");
  UI->ShowDEXMarkets(1);
  UI->ShowDEXWallet();
  UI->ShowDEXExchanges();
  UI->ShowDEXMarketsShedule();
  UI->ShowDEXOrders();
  UI->ShowStorage();
  UI->ShowStorageSettings();
  UI->ShowStorageChange();
  UI->ShowAddStorageFile("a.txt");
  UI->ShowStorageFile({});
  UI->ShowNode();
  UI->ShowNodeStatistics();
  UI->ShowZTransactions();
  UI->ShowContractList();
  UI->ShowContractCreate();
  // An empty Expected is a check as well: balances, staking balances and the account's
  // transactions go to no screen at all.
  struct TCase {
    const char* Report;
    std::function<void(TUICore&)> Call;
    TCalls Expected;
  };
  const std::vector<TCase> cases = {
      {"SetWalletBalance", [](TUICore& ui) { ui.SetWalletBalance("JXT", "a", "1", 1); }, {}},
      {"DoEndDownloadSymbolImage",
       [](TUICore& ui) { ui.DoEndDownloadSymbolImage("JXT", ""); },
       {"WalletsForm.UpdateSymbolImage", "WalletForm.UpdateSymbolImage",
        "ZTokensTokenCreateCongratForm.UpdateSymbolImage", "ZTokensTokenCreateForm.UpdateSymbolImage",
        "ZTokenViewForm.UpdateSymbolImage", "NftListForm.UpdateSymbolImage",
        "NftCreateForm.UpdateSymbolImage", "NftItemForm.UpdateSymbolImage",
        "NftCreatedForm.UpdateSymbolImage"}},
      {"SetCloudBalance",
       [](TUICore& ui) { ui.SetCloudBalance("BTC", "a", 1); },
       {"CoinWalletForm.SetCloudBalance", "DEXMarketsForm.SetCloudBalance", "DEXWalletForm.SetCloudBalance",
        "ForgingFrame.SetCloudBalance", "WalletsForm.SetCloudBalance", "CloudExchangeForm.SetCloudBalance"}},
      {"SetStorageScope",
       [](TUICore& ui) { ui.SetStorageScope({}); },
       {"NewMainMenuForm.SetStorageScope", "StorageSettings.SetStorageScope",
        "StorageExplorerForm.SetStorageScope", "StorageChangeForm.SetStorageScope"}},
      {"SetDEXPairs",
       [](TUICore& ui) { ui.SetDEXPairs({}, {}, {}); },
       {"DEXTradesForm.SetPairs", "DEXTrendsForm.SetPairs", "DEXHistoryForm.SetPairs",
        "DEXMarketForm.SetPairs", "ZTokensListForm.PairsStatus", "ZEditTokensForm.PairsStatus",
        "ZTokenViewForm.PairsStatus", "ZTokensForm.SetCounters"}},
      {"WaitCancel",
       [](TUICore& ui) { ui.WaitCancel(); },
       {"AccountRegistrationForm.ShowWait", "AccountAuthorizationForm.ShowWait",
        "ImportPrivateKeyForm.ShowWait", "CoinWalletForm.ShowWait", "StorageUploadForm.ShowWait",
        "StorageFileForm.ShowWait", "FormZTransactions.ShowWait", "NewMainMenuForm.ShowWait",
        "ForgingFrame.ShowWait", "ZTokensTokenCreateForm.ShowWait", "CloudExchangeForm.ShowWait",
        "NftCreateForm.ShowWait"}},
      {"DoBeginDownloadFile",
       [](TUICore& ui) { ui.DoBeginDownloadFile(1); },
       {"StorageFileForm.BeginDownload", "NftCreateForm.BeginDownload", "NftListForm.BeginDownload",
        "NftItemForm.BeginDownload", "NftCreatedForm.BeginDownload"}},
      {"SetDEXReady",
       [](TUICore& ui) { ui.SetDEXReady(""); },
       {"ZTokenViewForm.SetDEXNotConfigured", "ZTokensListForm.SetDEXNotConfigured",
        "DEXMarketForm.SetStatusOnline", "DEXTrendsForm.SetStatusOnline", "DEXTradesForm.SetStatusOnline",
        "DEXHistoryForm.SetStatusOnline", "DEXTradeInfoForm.SetStatusOnline",
        "ZTokensListForm.SetStatusOnline", "ZTokensForm.SetStatusOnline", "ZEditTokensForm.SetStatusOnline",
        "ZCongratulationsForm.SetStatusOnline"}},
      {"SetAvailableUpdate",
       [](TUICore& ui) { ui.SetAvailableUpdate("2", "", 0); },
       {"NodeUpdateForm.SetAvailableUpdate", "BlockchainStatus.SetAvailableUpdate",
        "StartForm.SetAvailableUpdate"}},
      {"SetCloudNotifyEvent",
       [](TUICore& ui) { ui.SetCloudNotifyEvent("BTC", "USDT", 1); },
       {"DEXExchangesForm.SetCloudNotifyEvent", "DEXMarketsShedule.SetCloudNotifyEvent",
        "DEXOrdersForm.SetCloudNotifyEvent"}},
      {"SetStakingBalance", [](TUICore& ui) { ui.SetStakingBalance("JXT", 1); }, {}},
      {"DoUpdateStakings",
       [](TUICore& ui) { ui.DoUpdateStakings({}); },
       {"StakingListForm.DoUpdateStakings", "NewMainMenuForm.DoUpdateStakings",
        "StatisticFrame.DoUpdateStakings"}},
      {"SetZTokenEditTokens",
       [](TUICore& ui) { ui.SetZTokenEditTokens({}); },
       {"ZTokensListForm.SetTokensStatus", "ZEditTokensForm.SetTokensStatus", "ZTokensForm.SetTokensStatus",
        "ZTokenViewForm.SetTokensStatus"}},
      {"SetUSDRate",
       [](TUICore& ui) { ui.SetUSDRate("JXT", 1); },
       {"NewMainMenuForm.SetUSDRate", "WalletsForm.SetUSDRate", "WalletForm.SetUSDRate"}},
      {"DoAddUploadFile",
       [](TUICore& ui) { ui.DoAddUploadFile("id"); },
       {"StorageUploadForm.DoAddUploadFile", "ZTokensTokenCreateForm.DoAddUploadFile"}},
      {"DoUploadFileIdentity",
       [](TUICore& ui) { ui.DoUploadFileIdentity("id", 1); },
       {"StorageUploadForm.SetFileIdentity", "ZTokensTokenCreateForm.SetFileIdentity"}},
      {"DoEndUploadFile",
       [](TUICore& ui) { ui.DoEndUploadFile(1, true, ""); },
       {"StorageUploadForm.EndUpload", "ZTokensTokenCreateForm.EndUpload", "StorageExplorerForm.SetFiles"}},
      {"SetDEXOrderBook",
       [](TUICore& ui) { ui.SetDEXOrderBook("A/B", {}); },
       {"DEXTradesForm.OrderBookFilling", "DEXTrendsForm.OrderBookFilling"}},
      {"ShowPaymentWait",
       [](TUICore& ui) { ui.ShowPaymentWait({}); },
       {"FormZTransactions.ShowPaymentWait", "NewMainMenuForm.ShowPaymentWait"}},
      {"DoChangeHiddenWallets",
       [](TUICore& ui) { ui.DoChangeHiddenWallets("JXT"); },
       {"WalletsForm.ChangeHiddenWallets", "NewMainMenuForm.ChangeHiddenWallets"}},
      {"SetCloudDynamicCommission",
       [](TUICore& ui) { ui.SetCloudDynamicCommission(1, 2, 3); },
       {"CoinWalletForm.SetCloudCommission", "CloudExchangeForm.SetCloudCommission"}},
      {"SetDEXCandleUpdate",
       [](TUICore& ui) { ui.SetDEXCandleUpdate({}); },
       {"DEXTrendsForm.CandleUpdate", "DEXTradesForm.CandleUpdate"}},
      {"SetDEXPairConfig",
       [](TUICore& ui) { ui.SetDEXPairConfig({}); },
       {"DEXTradesForm.SetPairConfig", "DEXTrendsForm.SetPairConfig"}},
      {"SetFirstConnection",
       [](TUICore& ui) { ui.SetFirstConnection(); },
       {"DEXMarketForm.SetFirstConnection", "ZTokensListForm.SetFirstConnection"}},
      {"DoContractsChange",
       [](TUICore& ui) { ui.DoContractsChange(); },
       {"ContractListForm.UpdateContracts", "ContractCreateForm.UpdateContracts"}},
      {"DoUpdateLastTransactions", [](TUICore& ui) { ui.DoUpdateLastTransactions({}); }, {}},
      {"SetTxs", [](TUICore& ui) { ui.SetTxs("BTC", {}); }, {"CoinWalletForm.DoUpdateLastTransactions"}},
      {"SetTxsFailed",
       [](TUICore& ui) { ui.SetTxsFailed("BTC", "500"); },
       {"CoinWalletForm.ShowTransactionsFailed"}},
      {"UpdateNftCreated",
       [](TUICore& ui) { ui.UpdateNftCreated({}); },
       {"NftCreatedForm.Update", "NftListForm.CreatedItemUpdate"}},
      {"SetDEXActiveOrders",
       [](TUICore& ui) { ui.SetDEXActiveOrders("A/B", {}); },
       {"DEXHistoryForm.SetDEXActiveOrders", "DEXTradesForm.SetDEXActiveOrders"}},
      {"SetDEXHistoryOrders",
       [](TUICore& ui) { ui.SetDEXHistoryOrders("A/B", {}); },
       {"DEXHistoryForm.SetDEXTradingHistory", "DEXTradesForm.SetDEXTradingHistory"}},
      {"SetAccount",
       [](TUICore& ui) { ui.SetAccount("alice"); },
       {"AccountsForm.SetAccount", "AccountAuthorizationForm.SetAccount"}},
      {"DoSetAccountAddress",
       [](TUICore& ui) { ui.DoSetAccountAddress("Z1"); },
       {"NftListForm.SetAccountAddress", "NftCreateForm.SetAccountAddress"}},
      {"SetUptime",
       [](TUICore& ui) { ui.SetUptime(std::chrono::seconds(5), true); },
       {"NewNodeForm.SetUptime", "NewNodeStatisticsForm.SetUptime"}},
      {"SetCloudActiveOffers",
       [](TUICore& ui) { ui.SetCloudActiveOffers({}); },
       {"DEXOrdersForm.setActiveOffer", "DEXOrdersForm.UpdateActiveOffer"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Report);
    // Cleared per report, so the calls made while the screens were being opened, or by the
    // previous report, do not count.
    Journal.Clear();
    c.Call(*UI);
    EXPECT_EQ(CallNames(Journal.Calls), c.Expected);
  }
}

TEST_F(UIOperationsTest, AFailedUploadReachesTheUploadScreensWithItsReason) {
  // Both upload targets must exist before the report, because a report to a screen not yet created
  // is dropped. The reason text is expected to arrive word for word, along with the file number 7
  // and the false.
  UI->ShowCreateICO();
  UI->ShowAddStorageFile("a.txt");
  Journal.Clear();
  UI->DoEndUploadFile(7, false, "storage 3, block 1: not stored");
  EXPECT_EQ(Journal.Starting("StorageUploadForm.EndUpload"),
            std::vector<std::string>{"StorageUploadForm.EndUpload 7 false storage 3, block 1: not stored"});
  EXPECT_EQ(
      Journal.Starting("ZTokensTokenCreateForm.EndUpload"),
      std::vector<std::string>{"ZTokensTokenCreateForm.EndUpload 7 false storage 3, block 1: not stored"});
}

// An upload that ends after its account logged out, with the storage
// explorer still open: the core refuses the explorer's list, and the refusal
// is logged, never thrown back into the storage service's queue.
TEST_F(UIOperationsTest, AnUploadEndingWithNobodyLoggedInRaisesNothingIntoTheService) {
  // With the explorer open, a finished upload would also refresh its file list, as the forwarding
  // table shows with StorageExplorerForm.SetFiles. Here the core refuses that list, so the third
  // entry is absent while the two upload screens still get their report.
  UI->ShowStorage();
  UI->ShowCreateICO();
  UI->ShowAddStorageFile("a.txt");
  Core->LoggedIn = false;
  Journal.Clear();
  EXPECT_NO_THROW(UI->DoEndUploadFile(7, true, ""));
  EXPECT_EQ(CallNames(Journal.Calls),
            (TCalls{"StorageUploadForm.EndUpload", "ZTokensTokenCreateForm.EndUpload"}));
  Core->LoggedIn = true;
}

TEST_F(UIOperationsTest, ScreensNotBuiltYetSayItOnceInAToastAndGetNothing) {
  // A null factory replaces the stub, so this slot has no screen to build. Showing it must leave
  // the slot empty and the menu active.
  RegisterScreen(TScreenSlot::Wallets, nullptr);
  UI->ShowMenu();
  // Three screens asked for at once (the token screens after a success).
  UI->ShowListWallet();
  UI->ShowAccount("me", true);
  UI->ShowListWallet();
  UI->ShowUnderConstruction();
  EXPECT_EQ(Form(TScreenSlot::Wallets), nullptr);
  // Runs the pending events before looking for boxes, so one opened from the event loop would be
  // found too.
  QCoreApplication::processEvents();
  EXPECT_TRUE(OpenMessageBoxes().empty()) << "no modal box";
  ASSERT_NE(ToastForm(), nullptr);
  EXPECT_TRUE(ToastForm()->isVisible());
  EXPECT_EQ(ToastForm()->Text().toStdString(), GetUIText(TUIText::UnderConstruction));
  EXPECT_EQ(Active(), Form(TScreenSlot::NewMainMenu));
}

// An error raised while no screen is shown is kept and shown on the next.
TEST_F(UIOperationsTest, AnErrorWithoutAScreenIsShownOnTheNextOne) {
  // The precondition of the test: no screen is active yet. Both errors are kept and come out
  // together in one box on the menu, in the order raised and with an empty line between them.
  ASSERT_EQ(Active(), nullptr);
  UI->ShowException("refused early");
  UI->ShowException("and again");
  UI->ShowMenu();
  QCoreApplication::processEvents();
  ASSERT_NE(UI->DialogFrame(), nullptr);
  EXPECT_EQ(UI->DialogFrame()->parentWidget(), Form(TScreenSlot::NewMainMenu));
  EXPECT_TRUE(UI->DialogFrame()->isVisible());
  EXPECT_EQ(UI->MessageFrame()->MessageLabel()->text(), "refused early\n\nand again");
}

TEST_F(UIOperationsTest, CachedReportsReachScreensOpenedLater) {
  UI->SetAccounts({{0, "a@x.io", false}, {0, "b@x.io", true}});
  UI->SetAccount("b@x.io");
  // 3,723,000 ms are 3,723 s: one hour (3,600), two minutes (120) and three seconds, which the
  // node screen receives as "0d 1h 2m 3s".
  UI->SetUptime(std::chrono::milliseconds(3723000), true);
  UI->SetBindAddress("10.0.0.2", "1.2.3.4");
  UI->SetNetwork("testnet", nullptr);
  UI->NftOwnedUpdate(TNftItems(2));
  UI->DoSetAccountAddress("ADDR");
  EXPECT_TRUE(Journal.Calls.empty());
  UI->ShowSelectAccount();
  UI->ShowNode();
  UI->ShowNftList();
  // The list fixes when the stored values arrive as well as which. The node screen gets its values
  // after the screen it replaces has closed, while the NFT list gets its own right after creation,
  // before the node screen closes. Lists never reported arrive as empty ones, "[0]".
  EXPECT_EQ(Journal.Calls,
            (TCalls{"AccountsForm.created", "AccountsForm.SetAccounts [2]", "AccountsForm.SetAccount b@x.io",
                    "NewNodeForm.created", "AccountsForm.closed", "NewNodeForm.SetNetwork testnet",
                    "NewNodeForm.SetUptime 0d 1h 2m 3s true", "NewNodeForm.SetBindAddress 10.0.0.2 1.2.3.4",
                    "NftListForm.created", "NftListForm.NftOwnedUpdate [2]",
                    "NftListForm.NftCreatedUpdate [0]", "NftListForm.NftMarketUpdate [0]",
                    "NftListForm.NftUpdated", "NftListForm.SetAccountAddress ADDR", "NewNodeForm.closed"}));
  // Only at creation: showing the list again sends nothing.
  Journal.Clear();
  UI->ShowMenu();
  UI->ShowNftList();
  EXPECT_TRUE(Journal.Starting("NftListForm.Nft").empty());
  // While disconnected the uptime is shown as dashes, whatever duration came with the report; the
  // 5,000 ms given here appear nowhere.
  UI->SetUptime(std::chrono::milliseconds(5000), false);
  EXPECT_EQ(UI->UptimeString(), "- : - : - : -");
  EXPECT_FALSE(UI->Connected());
}

// A list screen opened after a log-out, another account's log-in or a switch
// shows none of the lists reported before.
TEST_F(UIOperationsTest, NftListsOfThePreviousAccountOrNetworkReachNoLaterScreen) {
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"another account", [&] { UI->SetAccount("b@x.io"); }},
      {"log-out", [&] { UI->SetAccount(""); }},
      {"switch", [&] { UI->SetNetwork("mainnet", nullptr); }},
  };
  UI->SetNetwork("testnet", nullptr);
  for (const auto& [change, run] : changes) {
    SCOPED_TRACE(change);
    UI->SetAccount("a@x.io");
    // Three lists of different lengths, 2, 1 and 3, so each has something to lose. All three must
    // arrive as "[0]" on the screen opened after the change.
    UI->NftOwnedUpdate(TNftItems(2));
    UI->NftCreatedUpdate(TNftsCreated(1));
    UI->NftMarketUpdate(TNftsMarket(3));
    run();
    Journal.Clear();
    UI->ShowNftList();
    EXPECT_EQ(Journal.Starting("NftListForm.Nft"),
              (TCalls{"NftListForm.NftOwnedUpdate [0]", "NftListForm.NftCreatedUpdate [0]",
                      "NftListForm.NftMarketUpdate [0]", "NftListForm.NftUpdated"}));
    // The lists are sent only when the screen is created. Without this log-out the next round
    // would find the old screen, and nothing would be sent to check.
    UI->DoLogout();  // the list screen goes with the account
  }
}

TEST_F(UIOperationsTest, LogosAreAskedForOncePerTickerUntilTheTokensOrTheNetworkChange) {
  const std::vector<std::string> tickers = {"JXT", "ZBTC", "ZETH", "ZLTC", "QVX"};
  // Fifty rounds of five tickers make 250 balance pushes but only five logo requests. After the
  // token change JXT is asked for again, making six. After the network change the first of two
  // pushes asks once more, making seven.
  for (int push = 0; push < 50; ++push) {
    for (const std::string& ticker : tickers) UI->SetWalletBalance(ticker, "addr", "1", 1);
  }
  EXPECT_EQ(Core->CallCount("LoadSymbolImage"), 5u);
  UI->DoTokensChange();
  UI->SetWalletBalance("JXT", "addr", "1", 1);
  EXPECT_EQ(Core->CallCount("LoadSymbolImage"), 6u);
  UI->SetNetwork("devnet", nullptr);
  UI->SetWalletBalance("JXT", "addr", "1", 1);
  UI->SetWalletBalance("JXT", "addr", "1", 1);
  EXPECT_EQ(Core->CallCount("LoadSymbolImage"), 7u);
}

TEST_F(UIOperationsTest, TheCloudOrderBookIsSortedGroupedAndPriced) {
  UI->ShowDEXMarketsShedule();
  UI->ShowDEXMarkets(1);
  // Each offer has the amount 1, so the amount of a grouped level equals the number of offers
  // merged into it.
  auto offer = [](int32_t direction, long double ratio) {
    TOffer o;
    o.Direction = direction;
    o.Ratio = ratio;
    o.CrrntAmount = 1;
    return o;
  };
  // Direction 1 is a buy and 2 a sell; the offers with 3 and 0 are left out. Buys run from the
  // highest ratio down and sells from the lowest up, and equal ratios merge: the two buys at 7
  // become one level with the amount 2, followed by 5, and the sells are 8, then 9.
  const TCloudGlass glass = BuildCloudGlass(
      {offer(1, 5), offer(2, 9), offer(1, 7), offer(3, 1), offer(1, 7), offer(2, 8), offer(0, 4)});
  ASSERT_EQ(glass.Buys.size(), 2u);
  EXPECT_EQ(glass.Buys[0].Ratio, 7);
  EXPECT_EQ(glass.Buys[0].CrrntAmount, 2);
  EXPECT_EQ(glass.Buys[1].Ratio, 5);
  ASSERT_EQ(glass.Sells.size(), 2u);
  EXPECT_EQ(glass.Sells[0].Ratio, 8);
  EXPECT_EQ(glass.Sells[1].Ratio, 9);
  Journal.Clear();
  UI->SetCloudOffers({offer(1, 5), offer(2, 9), offer(1, 7), offer(1, 7), offer(2, 8)});
  // The bid is the first buy level and the ask the first sell level, so the two prices depend on
  // the sort order of the glass.
  EXPECT_EQ(UI->CloudBidPrice(), 7);
  EXPECT_EQ(UI->CloudAskPrice(), 8);
  EXPECT_EQ(Journal.Calls,
            (TCalls{"DEXMarketsShedule.FillTheGlass [2] [2]", "DEXMarketsForm.SetCloudPrices 7 8"}));
  // With buys only there is no sell level to take a price from. The ask falls back to 0 and does
  // not keep the earlier 8.
  UI->SetCloudOffers({offer(1, 5)});
  EXPECT_EQ(UI->CloudAskPrice(), 0);
}

TEST_F(UIOperationsTest, TheCloudPairIsFoundBySymbolsComparedApart) {
  // Joined into one string both pairs read "ABC", so a comparison of the joined symbols would take
  // the first for the second.
  TPair joined{"AB", "C", 3};
  TPair exact{"A", "BC", 4};
  UI->SetCloudPairsSummary({joined});
  UI->SelectCloudPair("A", "BC");
  // A pair that the summary lacks is still selected, with its symbols and a ratio of 0. A later
  // summary that contains it fills the ratio in without a new selection, as the 4 below shows.
  EXPECT_EQ(UI->CloudPair().Ratio, 0);
  EXPECT_EQ(UI->CloudPair().Symbol2, "BC");
  UI->SetCloudPairsSummary({joined, exact});
  EXPECT_EQ(UI->CloudPair().Ratio, 4);
}

TEST_F(UIOperationsTest, TheDEXStateReachesEveryDEXScreenTheOverlayOnlyAnActiveOne) {
  // With the trades screen hidden behind the menu, the status still reaches it but no overlay
  // appears. Once the trends are the active screen, the overlay is created over them before the
  // statuses go out.
  UI->ShowDEXTrades(TDexPair{}, true);
  UI->ShowMenu();
  Journal.Clear();
  UI->SetDEXReady("link down");
  EXPECT_EQ(Journal.Calls, TCalls{"DEXTradesForm.SetStatusOffline"});
  UI->ShowDEXTrends(TDexPair{});
  Journal.Clear();
  UI->SetDEXReady("link down");
  EXPECT_EQ(Journal.Calls,
            (TCalls{"ConnectionWaitingFrame.created", "ConnectionWaitingFrame.ConnectWaiting DEXTrendsForm",
                    "DEXTrendsForm.SetStatusOffline", "DEXTradesForm.SetStatusOffline"}));
  Journal.Clear();
  // An empty text means that the DEX is ready. The overlay is told first, then the screens get
  // their online status.
  UI->SetDEXReady("");
  EXPECT_EQ(Journal.Calls, (TCalls{"ConnectionWaitingFrame.Ready", "DEXTrendsForm.SetStatusOnline",
                                   "DEXTradesForm.SetStatusOnline"}));
}

TEST_F(UIOperationsTest, TheTokenListNeedsNoDEXAndANetworkWithoutOneSaysSoOnTheDEXScreens) {
  // The account's tokens: no overlay whatever the DEX's state.
  UI->ShowListICO();
  Journal.Clear();
  UI->SetDEXReady("Error");
  // Reported while the token list is active, so no overlay shows yet. The state is remembered all
  // the same: the first "Error" on the trends screen below is shown as not configured.
  UI->SetDEXReady(kDexNotConfigured);
  for (const std::string& call : Journal.Calls)
    EXPECT_EQ(call.find("ConnectionWaitingFrame"), std::string::npos) << call;
  // A DEX screen on a network without a DEX host: the screens' own "Error"
  // says so too; once a DEX answers, the old waiting comes back.
  const struct {
    const char* Error;
    const char* Overlay;
  } steps[] = {{"Error", "NotConfigured"}, {"", "Ready"}, {"Error", "ConnectWaiting"}};
  UI->ShowDEXTrends(TDexPair{});
  // The steps build on each other and on the state left above. "Error" first gives NotConfigured;
  // the empty text gives Ready and ends that state; the same "Error" then gives ConnectWaiting.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Error);
    Journal.Clear();
    UI->SetDEXReady(step.Error);
    ASSERT_FALSE(Journal.Calls.empty());
    // Other calls, such as the screens' own status, are journalled too, so the loop looks for the
    // overlay's entry anywhere in the list.
    bool shown = false;
    for (const std::string& call : Journal.Calls)
      shown = shown || call.starts_with(std::string("ConnectionWaitingFrame.") + step.Overlay);
    EXPECT_TRUE(shown) << Journal.Calls.front();
  }
}

// Tables without widgets.

TEST(UICoreTables, NetworkBanners) {
  // Colours are written as alpha, red, green, blue. The names match by exact case: "Mainnet" is
  // not "mainnet" and gets what an unknown network gets, "Zentalor." followed by the name, in
  // white on green.
  struct TCase {
    std::string Name, Text;
    uint32_t Fill, TextColor;
  };
  for (const TCase& c : std::vector<TCase>{{"mainnet", "Zentalor.Main.Net", 0xFF1167E7, 0xFFFFFFFF},
                                           {"testnet", "Zentalor.Stage.Net", 0xFFFFD700, 0xFF000000},
                                           {"devnet", "Zentalor.Dev.Net", 0xFF008000, 0xFFFFFFFF},
                                           {"Mainnet", "Zentalor.Mainnet", 0xFF008000, 0xFFFFFFFF},
                                           {"lab7", "Zentalor.lab7", 0xFF008000, 0xFFFFFFFF}}) {
    const TNetworkBanner banner = NetworkBanner(c.Name);
    EXPECT_EQ(banner.Text, c.Text) << c.Name;
    EXPECT_EQ(banner.FillColor, c.Fill) << c.Name;
    EXPECT_EQ(banner.TextColor, c.TextColor) << c.Name;
  }
}

TEST(UICoreTables, ProgressTexts) {
  // 5,242,880 bytes are 5 MB of 1,048,576 bytes each, half of the 10 MB total. This text has no
  // blank after "from", while the download text below has one.
  EXPECT_EQ(ProcessText(5242880, 10485760), "Process 50%\n5MB from10MB");
  EXPECT_EQ(ReceivedFileText(5242880, 10485760), "Download blockchain 50%\n5MB from 10MB");
  // 12 MB and 5 bytes out of 34 MB are about 35.3 percent, shown as 36: the percentage is rounded
  // up. The size is not, since the 5 extra bytes leave it at 12MB.
  EXPECT_EQ(ReceivedFileText(12 * 1048576 + 5, 34 * 1048576), "Download blockchain 36%\n12MB from 34MB");
  // One of three is 33.3 percent, again rounded up, to 34.
  EXPECT_EQ(ReceivedBlocksText(1, 3), "Received blocks 34%\n1 from 3");
  // A total of 0 gives 0 percent and does not lead to a division by zero.
  EXPECT_EQ(ProcessText(5, 0), "Process 0%\n0MB from0MB");
}

TEST(UICoreTables, AdministrationCodeHash) {
  // The value for "abc" is the one the administration test configures. The last text is two bytes
  // of UTF-8 but a single character, and its hash is that character's code, 0x416: the hash works
  // on characters, not bytes. An empty text hashes to 0.
  for (const auto& [text, hash] : std::vector<std::pair<std::string, uint32_t>>{
           {"abc", 100387}, {"", 0}, {"a", 97}, {"\xD0\x96", 0x416}}) {
    EXPECT_EQ(AdminCodeHash(text), hash) << text;
  }
}

// Messages.

TEST_F(UIOperationsTest, InTheBackgroundADialogAnswersNoAtOnceAndItsTextWaitsForTheReturn) {
  UI->ShowMenu();
  // From here on nobody can see a dialog, so a question is answered false at once and its text
  // goes out as a notification. Only the latest text is kept for the return, which is why one box
  // with "second" appears later. The message with links is neither posted nor kept.
  Application().ApplicationEventMessage.Send(TApplicationEvent::EnteredBackground);
  std::vector<bool> answers;
  UI->ShowMessageOKCancel(
      "first", [&](bool ok) { answers.push_back(ok); }, false);
  UI->ShowMessageOKCancel(
      "second", [&](bool ok) { answers.push_back(ok); }, false);
  UI->ShowMessageWithLinks("dropped", nullptr);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_TRUE(OpenMessageBoxes().empty());
  EXPECT_EQ(Posts, (TCalls{"Zentalor Node: first", "Zentalor Node: second"}));
  Application().ApplicationEventMessage.Send(TApplicationEvent::BecameActive);
  auto boxes = OpenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(BoxText(boxes[0]), "second");
  // The question was already answered, so its text comes back as plain information with nothing to
  // cancel. A procedure called again here would be a second answer.
  EXPECT_EQ(boxes[0]->Frame()->CaptionLabel()->text(), "Information");
  EXPECT_EQ(boxes[0]->Frame()->CancelButton(), nullptr);
  EXPECT_EQ(Posts.back(), "cancel all");
  EXPECT_TRUE(UI->NotificationMessage().empty());
  Tap(boxes[0]->Frame()->OkButton());
}

TEST_F(UIOperationsTest, DialogsAnswerThroughTheirProceduresInsideTheWindow) {
  UI->ShowMenu();
  std::vector<bool> answers;
  // The last argument is the immediate OK: the procedure gets true within the call and no box
  // opens.
  UI->ShowMessageOKCancel(
      "now", [&](bool ok) { answers.push_back(ok); }, true);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(OpenMessageBoxes().empty());
  UI->ShowMessageOKCancel(
      "pay?", [&](bool ok) { answers.push_back(ok); }, false);
  auto boxes = OpenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // A part of the screen's own window, not a window of its own.
  EXPECT_EQ(FormOf(boxes[0]), Active());
  EXPECT_EQ(boxes[0]->Frame()->CaptionLabel()->text(), "Confirmation");
  Tap(boxes[0]->Frame()->CancelButton());
  UI->ShowMessageOKCancel(
      "pay!", [&](bool ok) { answers.push_back(ok); }, false);
  // Kept because the box leaves the list of open boxes as soon as it is answered, while the test
  // still has to tap its button once more.
  TKitDialog* paid = OpenMessageBoxes().at(0);
  Tap(paid->Frame()->OkButton());
  // A second tap during the fade-out is no second answer.
  EXPECT_TRUE(OpenMessageBoxes().empty());
  Tap(paid->Frame()->OkButton());
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
  // The veil around the box answers Cancel.
  UI->ShowMessageOKCancel(
      "veil", [&](bool ok) { answers.push_back(ok); }, false);
  TKitDialog* veiled = OpenMessageBoxes().at(0);
  // The dialog covers the whole screen and its frame is the box in the middle, so a point two
  // pixels from the corner lies on the veil.
  QTest::mouseClick(veiled, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
  // ImmediatelyOK without a procedure still asks.
  UI->ShowMessageOKCancel("ask", nullptr, true);
  // Without a procedure there is nobody to take an immediate OK, so the box opens after all.
  ASSERT_EQ(OpenMessageBoxes().size(), 1u);
  Tap(OpenMessageBoxes()[0]->Frame()->OkButton());
  int closed = 0;
  UI->ShowMessagePanic("broken", [&] { ++closed; });
  EXPECT_EQ(OpenMessageBoxes().at(0)->Frame()->ImageStyle(), "error");
  Tap(OpenMessageBoxes()[0]->Frame()->OkButton());
  EXPECT_EQ(closed, 1);
  // Answered dialogs fade out and free themselves.
  Clock.Advance(0.5);
  ProcessAniTicks();
  ProcessDeferredDeletes();
  // Looks through all widgets below the screen, so an answered dialog that was merely hidden, not
  // freed, would be found.
  for (QWidget* child : Active()->findChildren<QWidget*>())
    EXPECT_EQ(dynamic_cast<TKitDialog*>(child), nullptr);
}

TEST_F(UIOperationsTest, TheBackKeyOverAQuestionAnswersCancelAndKeepsTheScreen) {
  UI->ShowMenu();
  UI->ShowListWallet();
  TForm* wallets = Active();
  std::vector<bool> answers;
  UI->ShowMessageOKCancel(
      "pay?", [&](bool ok) { answers.push_back(ok); }, false);
  ASSERT_EQ(OpenMessageBoxes().size(), 1u);
  // The key goes to the question itself. It must end there: if it also reached the screen, the
  // wallets would step back to the menu.
  QTest::keyClick(OpenMessageBoxes()[0], Qt::Key_Back);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Active(), wallets);
  EXPECT_TRUE(OpenMessageBoxes().empty());
}

// A field on `form`, shown, with the focus.
QLineEdit* AddFocusedField(TForm* form) {
  form->show();
  auto* field = new QLineEdit(form);
  field->show();
  field->setFocus();
  return field;
}

// The keyboard answers every message and question: Return their OK (the
// default), Escape their Cancel or close; the focus goes back to the field
// that had it, so that typing goes on there (as after "Wrong password").
TEST_F(UIOperationsTest, MessagesAndQuestionsAnswerReturnAndEscapeAndGiveTheFocusBack) {
  UI->ShowMenu();
  TForm* form = Active();
  QLineEdit* field = AddFocusedField(form);
  ASSERT_EQ(form->focusWidget(), field);
  std::vector<bool> answers;
  const auto ask = [&] {
    UI->ShowMessageOKCancel(
        "pay?", [&](bool ok) { answers.push_back(ok); }, false);
  };
  // Error boxes have no procedure, so they add nothing to the answers; the two questions add true
  // for Return and false for Escape.
  const struct {
    std::function<void()> Open;
    Qt::Key Key;
  } cases[] = {
      {[&] { UI->ShowException(GetUIText(TUIText::WrongPassword)); }, Qt::Key_Return},
      {[&] { UI->ShowException(GetUIText(TUIText::WrongPassword)); }, Qt::Key_Escape},
      {ask, Qt::Key_Return},
      {ask, Qt::Key_Escape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    c.Open();
    ASSERT_NE(form->focusWidget(), field) << "the overlay takes the keys";
    // A failed ASSERT inside the helper would return from the helper only; the wrapper ends this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(form, c.Key));
    Clock.Advance(0.5);
    ProcessAniTicks();
    EXPECT_TRUE(OpenMessageBoxes().empty());
    // The error overlay is reused between messages, so closed means taken off its form. It is null
    // if no error was ever shown.
    EXPECT_TRUE(UI->DialogFrame() == nullptr || UI->DialogFrame()->parentWidget() == nullptr);
    EXPECT_EQ(form->focusWidget(), field);
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  ASSERT_NO_FATAL_FAILURE(TypeThroughWindow(form, "ok"));
  EXPECT_EQ(field->text(), "ok");
}

// Tab goes round the question's own controls in reading order (Cancel, then
// OK), never to the screen under it; the focused button answers by Space or
// Return as by a click, each read by assistive tools as a button named by
// its caption; the focus goes back to the screen's field afterwards.
TEST_F(UIOperationsTest, TabStaysInsideAQuestionAndTheFocusedButtonAnswersByKey) {
  UI->ShowMenu();
  TForm* form = Active();
  QLineEdit* field = AddFocusedField(form);
  std::vector<bool> answers;
  // Gives the box only if exactly one is open, so a question left over from an earlier round shows
  // up as null and fails the caller's assertion.
  const auto ask = [&] {
    UI->ShowMessageOKCancel(
        "pay?", [&](bool ok) { answers.push_back(ok); }, false);
    const std::vector<TKitDialog*> boxes = OpenMessageBoxes();
    return boxes.size() == 1 ? boxes[0] : nullptr;
  };
  TKitDialog* box = ask();
  ASSERT_NE(box, nullptr);
  const struct {
    QWidget* Button;
    const char* Name;
  } buttons[] = {{box->Frame()->CancelButton(), "Cancel"}, {box->Frame()->OkButton(), "OK"}};
  for (const auto& b : buttons) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(b.Button);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Button);
    EXPECT_EQ(access->text(QAccessible::Name).toStdString(), b.Name);
  }
  std::vector<QWidget*> reached;
  // Four Tabs over two buttons go round twice: Cancel, OK, Cancel, OK. The way back from OK must
  // then end on Cancel.
  for (int i = 0; i < 4; ++i) {
    ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(form, Qt::Key_Tab));
    reached.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(reached, (std::vector<QWidget*>{buttons[0].Button, buttons[1].Button, buttons[0].Button,
                                            buttons[1].Button}));
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(form, Qt::Key_Backtab));
  EXPECT_EQ(QApplication::focusWidget(), buttons[0].Button);
  // Closed from code before the table starts. This counts as an answer too, so the list is cleared
  // before the cases are run.
  box->Reject();
  Clock.Advance(0.5);
  ProcessAniTicks();

  // Button is also the way to the button: Cancel is reached with one Tab and OK with two, hence
  // the loop that runs Button + 1 times.
  const struct {
    int Button;  // 0 Cancel, 1 OK
    Qt::Key Key;
    bool Answer;
  } cases[] = {
      {0, Qt::Key_Space, false},
      {0, Qt::Key_Return, false},
      {1, Qt::Key_Space, true},
      {1, Qt::Key_Return, true},
  };
  answers.clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Button << " " << c.Key);
    TKitDialog* open = ask();
    ASSERT_NE(open, nullptr);
    for (int i = 0; i <= c.Button; ++i) ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(form, Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(form, c.Key));
    // Reading back() of an empty vector is undefined, so a key that brought no answer has to stop
    // the test here.
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), c.Answer);
    Clock.Advance(0.5);
    ProcessAniTicks();
    EXPECT_TRUE(OpenMessageBoxes().empty());
    EXPECT_EQ(form->focusWidget(), field);
  }
  // One answer per case: no key press answered twice.
  EXPECT_EQ(answers.size(), std::size(cases));
}

// "Share" of an exported key: no share sheet here, and the screen says so
// in words rather than "not implemented".
TEST_F(UIOperationsTest, SharingSaysItIsNotAvailableHere) {
  UI->ShowMenu();
  // Sharing is not available on this platform, and it must neither throw nor stay silent: a box
  // with the matching text opens.
  EXPECT_NO_THROW(UI->ShowShareText("key text"));
  const auto boxes = OpenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->Frame()->MessageLabel()->text().toStdString(), GetUIText(TUIText::ShareNotAvailable));
}

TEST_F(UIOperationsTest, AQuestionFollowsTheScreenShownUnderIt) {
  UI->ShowMenu();
  std::vector<bool> answers;
  UI->ShowMessageOKCancel(
      "pay?", [&](bool ok) { answers.push_back(ok); }, false);
  // Changing the screen must neither answer the question nor lose it. The dialog moves over to the
  // wallets and its procedure still works from there.
  UI->ShowListWallet();
  auto boxes = OpenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(FormOf(boxes[0]), Form(TScreenSlot::Wallets));
  Tap(boxes[0]->Frame()->OkButton());
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(UIOperationsTest, AnExceptionEndsTheWaitsThenShowsTheErrorBox) {
  UI->ShowRegistration();
  UI->ShowCloudWallet("BTC");
  Journal.Clear();
  UI->ShowException("refused");
  // Both screens with a wait are told to end it, including the registration, which is hidden by
  // now. The box itself appears over the active one, the coin wallet.
  EXPECT_EQ(Journal.Calls,
            (TCalls{"AccountRegistrationForm.ShowWait false", "CoinWalletForm.ShowWait false"}));
  TMessageFrame* frame = UI->MessageFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->ImageStyle(), "error");
  EXPECT_EQ(frame->CaptionLabel()->text(), "Error");
  EXPECT_EQ(frame->MessageLabel()->text(), "refused");
  EXPECT_EQ(UI->DialogFrame()->parentWidget(), Form(TScreenSlot::CoinWallet));
  EXPECT_TRUE(UI->DialogFrame()->isVisible());
  // OK fades the overlay out and takes it off the form.
  frame->OkButtonClick();
  Clock.Advance(0.2);
  ProcessAniTicks();
  // The overlay object stays alive without a parent after its fade-out, and the next error
  // attaches the same overlay to whatever screen is active then.
  EXPECT_EQ(UI->DialogFrame()->parentWidget(), nullptr);
  // Shown again on the next error, on whatever screen is active.
  UI->ShowMenu();
  UI->ShowException("again");
  EXPECT_EQ(UI->DialogFrame()->parentWidget(), Form(TScreenSlot::NewMainMenu));
}

TEST_F(UIOperationsTest, ALongPathHasAllItsLinesInTheMessageBox) {
  UI->ShowMenu();
  const std::string path =
      "/home/a-user-with-a-long-name/.local/share/org.zentalor.wallet/networks/"
      "a-network-with-a-long-name/data";
  UI->ShowException("data directory is locked \n\n" + path);
  TMessageFrame* frame = UI->MessageFrame();
  ASSERT_NE(frame, nullptr);
  const QLabel* label = frame->MessageLabel();
  // At a width of 0 the height comparison below would say nothing about wrapped lines.
  ASSERT_GT(label->width(), 0);
  // The label has the height of all its lines at its width: none is cut off.
  EXPECT_GE(label->height(), label->heightForWidth(label->width()));
  EXPECT_EQ(label->text().toStdString(), "data directory is locked \n\n" + path);
}

TEST_F(UIOperationsTest, TheMessageBoxShowsTheErrorPictureOrTheProductLogo) {
  UI->ShowMenu();
  UI->ShowException("refused");
  TMessageFrame* frame = UI->MessageFrame();
  ASSERT_NE(frame, nullptr);
  struct TCase {
    // The picture name asked for. An empty one stands for the product logo, while a name that no
    // resource has leaves the picture empty without falling back to the logo.
    std::string Image;
    std::string Shown;  // empty: no picture
  };
  for (const TCase& c :
       {TCase{"error", "error"}, TCase{"", "logo_zentalor2"}, TCase{"no_such_picture", ""}}) {
    SCOPED_TRACE(c.Image);
    frame->SetContent(c.Image, "Information", "text");
    const QPixmap shown = frame->Picture()->pixmap();
    if (c.Shown.empty()) {
      EXPECT_TRUE(shown.isNull());
      continue;
    }
    const QImage* picture = ResourcesForm->GetBitmap(c.Shown);
    ASSERT_NE(picture, nullptr);
    // A pixmap keeps premultiplied pixels; going back to straight alpha would
    // round the semi-transparent edges, so both are compared premultiplied.
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              picture->convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
}

TEST_F(UIOperationsTest, TheUpdateScreenGetsTheRunningVersionAndTheViewerItsValueUnshown) {
  // Set before the screen is opened, because ShowUpdate passes the running version and date on to
  // it.
  Core->AppVersion = "1.4.2";
  Core->AppDate = 46000.5;
  UI->ShowMenu();
  Journal.Clear();
  UI->ShowUpdate();
  EXPECT_EQ(Active(), Form(TScreenSlot::NodeUpdate));
  EXPECT_EQ(Journal.Starting("NodeUpdateForm.SetVersionInfo"),
            TCalls{"NodeUpdateForm.SetVersionInfo 1.4.2 46000.5"});
  // The viewer is made once and takes each value; the core never shows it.
  UI->ShowJSON(nlohmann::json{{"txid", "ab"}});
  UI->ShowJSON(nlohmann::json{{"transactions", 2}});
  EXPECT_EQ(Journal.Count("ViewJSONForm.created"), 1u);
  EXPECT_EQ(
      Journal.Starting("ViewJSONForm.ShowJSON"),
      (TCalls{R"(ViewJSONForm.ShowJSON {"txid":"ab"})", R"(ViewJSONForm.ShowJSON {"transactions":2})"}));
  EXPECT_FALSE(Form(TScreenSlot::ViewJSON)->isVisible());
  EXPECT_EQ(Active(), Form(TScreenSlot::NodeUpdate));
}

TEST_F(UIOperationsTest, CopyPutsTheTextOnTheClipboardWithAToast) {
  UI->ShowMenu();
  UI->Copy("ZX81");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "ZX81");
  ASSERT_NE(ToastForm(), nullptr);
  EXPECT_EQ(ToastForm()->Text().toStdString(), GetUIText(TUIText::Copied));
}

TEST_F(UIOperationsTest, TheToastFadesInStaysFourSecondsAndFadesOut) {
  UI->ShowMenu();
  UI->ShowToastMessage("Saved");
  TToastForm* toast = ToastForm();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->isVisible());
  // The toast is visible but still fully transparent until the first tick after the clock has
  // moved.
  EXPECT_EQ(toast->Opacity(), 0);
  Clock.Advance(0.5);
  ProcessAniTicks();
  EXPECT_DOUBLE_EQ(toast->Opacity(), 1);
  // A second toast during the first takes its place and starts over.
  Clock.Advance(3);
  ProcessAniTicks();
  UI->ShowToastMessage("Sent");
  EXPECT_EQ(toast->Text(), "Sent");
  // 3.9 s after the second toast and 7.4 s after the first, the pill is still opaque, which shows
  // that the stay began again with "Sent". Another 0.6 s passes the four seconds, and the 0.5 s
  // after that completes the fade-out.
  Clock.Advance(3.9);
  ProcessAniTicks();
  EXPECT_DOUBLE_EQ(toast->Opacity(), 1);
  Clock.Advance(0.6);
  ProcessAniTicks();
  Clock.Advance(0.5);
  ProcessAniTicks();
  EXPECT_FALSE(toast->isVisible());
  // Centred 20 pixels above the bottom of the active screen.
  UI->ShowToastMessage("Again");
  // Inside the program's window, over the screen.
  QWidget* window = Form(TScreenSlot::NewMainMenu)->window();
  EXPECT_EQ(toast->window(), window);
  const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
  const QRect pill(toast->mapToGlobal(QPoint(0, 0)), toast->size());
  // QRect::bottom() is the last row inside the rectangle, one less than top plus height; adding 1
  // on both sides compares the true edges.
  EXPECT_EQ(pill.bottom() + 1, area.bottom() + 1 - 20);
  // Centring in whole pixels can be off by one when the widths differ by an odd number.
  EXPECT_LE(std::abs(pill.center().x() - area.center().x()), 1);
  // A radius of half the height makes the two ends full half circles.
  EXPECT_EQ(toast->Pill()->XRadius, toast->height() / 2);
}

TEST_F(UIOperationsTest, ThePasswordPromptIsMaskedAndCancelCallsNothing) {
  UI->ShowMenu();
  std::vector<std::string> entered;
  UI->ShowQueryPassword("Unlock", [&](const std::string& text) { entered.push_back(text); });
  TKitDialog* query = OpenQuery();
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(FormOf(query), Active());
  EXPECT_EQ(query->Frame()->CaptionLabel()->text(), "Unlock");
  EXPECT_EQ(query->Frame()->Field()->echoMode(), QLineEdit::Password);
  // Text typed before Cancel must neither reach the procedure nor come back: the second prompt
  // starts empty, and "s3cret" ends up as the single entry.
  QTest::keyClicks(query->Frame()->Field(), "typed");
  Tap(query->Frame()->CancelButton());
  UI->ShowQueryPassword("Unlock", [&](const std::string& text) { entered.push_back(text); });
  query = OpenQuery();
  ASSERT_NE(query, nullptr);
  EXPECT_TRUE(query->Frame()->Field()->text().isEmpty());
  QTest::keyClicks(query->Frame()->Field(), "s3cret");
  QTest::keyClick(query->Frame()->Field(), Qt::Key_Return);
  EXPECT_EQ(entered, TCalls{"s3cret"});
  // The secret does not stay in the freed field.
  EXPECT_TRUE(query->Frame()->Field() == nullptr || query->Frame()->Field()->text().isEmpty());
}

// What a password's answer starts at once (a download from warm caches) shows
// its message on the screen: the question lies inside the window, so the
// program never turns inactive and the message never becomes a notification.
TEST_F(UIOperationsTest, AMessageRightAfterAnAnsweredPasswordIsShownOnTheScreen) {
  UI->ShowMenu();
  // The test claims that the program stays active during the prompt, so the window has to be
  // active before the prompt opens.
  ASSERT_TRUE(WaitForWindowActive(Active()));
  UI->ShowQueryPassword("File", [](const std::string&) {
    // The zero timer runs from the event loop, after the prompt's answer has returned. The leading
    // "::" is needed because inside the fixture the plain name UI is the member, not the global
    // function.
    QTimer::singleShot(0, [] { ::UI().ShowMessage("Downloaded successfully"); });
  });
  TKitDialog* query = OpenQuery();
  ASSERT_NE(query, nullptr);
  EXPECT_TRUE(UI->AppActive());
  QTest::keyClicks(query->Frame()->Field(), "secret");
  QTest::keyClick(query->Frame()->Field(), Qt::Key_Return);
  // Waits for either outcome, so a message that wrongly became a notification ends the wait at
  // once and is reported by the next check.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !OpenKitDialogs().empty() || !Posts.empty(); }));
  EXPECT_EQ(Posts, TCalls{});
  ASSERT_EQ(OpenKitDialogs().size(), 1u);
  EXPECT_EQ(BoxText(OpenKitDialogs().back()), "Downloaded successfully");
  EXPECT_TRUE(UI->AppActive());
}

TEST_F(UIOperationsTest, TheAdministrationEntryOpensOnlyForTheConfiguredCode) {
  struct TCase {
    const char* Name;
    nlohmann::json Config;
    std::string Code;
    bool Opens;
  };
  // The empty code hashes to 0, which makes it the probe for missing or unusable values. A missing
  // value must not count as 0. 4294967296 is 2 to the power of 32, one past the 32-bit range: cut
  // to 32 bits it would be 0 and match. A number given as text is not accepted either.
  const std::vector<TCase> cases = {
      {"matching code", {{"admin", {{"code_check", 100387}}}}, "abc", true},
      {"wrong code", {{"admin", {{"code_check", 100387}}}}, "abd", false},
      {"no value configured", nlohmann::json::object(), "", false},
      {"a value out of range", {{"admin", {{"code_check", 4294967296ULL}}}}, "", false},
      {"a text is no value", {{"admin", {{"code_check", "100387"}}}}, "abc", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    UI->SetNetwork("devnet", c.Config);
    UI->ShowMenu();
    UI->ShowNetworkInit();
    TKitDialog* query = OpenQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->Frame()->CaptionLabel()->text(), "Network init");
    EXPECT_EQ(query->Frame()->MessageLabel()->text(), "Administration code");
    // An error overlay left by the case before is hidden first, so that one seen after OK belongs
    // to this code.
    if (UI->DialogFrame() != nullptr) UI->DialogFrame()->hide();
    QTest::keyClicks(query->Frame()->Field(), QString::fromStdString(c.Code));
    Tap(query->Frame()->OkButton());
    // The network screen does not exist before the first match, and two nulls compare equal, hence
    // the second condition.
    EXPECT_EQ(Active() == Form(TScreenSlot::NetworkInit) && Active() != nullptr, c.Opens);
    // A refused code says so.
    const bool said = UI->DialogFrame() != nullptr && UI->DialogFrame()->isVisible() &&
                      UI->MessageFrame()->MessageLabel()->text() == "wrong code";
    EXPECT_EQ(said, !c.Opens);
  }
  EXPECT_EQ(Journal.Count("NetworkInitForm.created"), 1u);
  // A cancelled prompt says nothing.
  UI->DialogFrame()->hide();
  UI->ShowNetworkInit();
  // Cancelling is not a wrong code: no "wrong code" message may appear over the screen.
  OpenQuery()->Reject();
  EXPECT_FALSE(UI->DialogFrame()->isVisible());
}

// The lock.

TEST_F(UIOperationsTest, FiveMinutesAwayLockTheScreenAboutATenthOfASecondAfterTheReturn) {
  UI->ShowMenu();
  // The first activation after the start arms the timer once; nobody is
  // logged in yet, so it passes.
  Core->LoggedIn = false;
  Application().ApplicationEventMessage.Send(TApplicationEvent::BecameActive);
  // The timer turns itself off after one tick, so waiting for it to be off also waits for its work
  // to be done.
  ASSERT_TRUE(WaitForWindowEvent([&] { return !UI->LockTimerEnabled(); }));
  Core->LoggedIn = true;
  // Drops whatever that first tick recorded, so the lock requests counted below come from the two
  // absences alone.
  Core->Journal.clear();
  struct TCase {
    double Away;
    bool Locks;
  };
  // Just under and just over the limit of 300 seconds. With 299 the timer is not even started;
  // with 301 it runs, and the lock is requested by its tick, not at the moment of return.
  for (const TCase& c : {TCase{299, false}, TCase{301, true}}) {
    SCOPED_TRACE(c.Away);
    Application().ApplicationEventMessage.Send(TApplicationEvent::EnteredBackground);
    Clock.Advance(c.Away);
    Application().ApplicationEventMessage.Send(TApplicationEvent::BecameActive);
    EXPECT_EQ(UI->LockTimerEnabled(), c.Locks);
    EXPECT_EQ(Core->CallCount("LockScreen"), 0u);
    // The timer ends with its one tick.
    ASSERT_TRUE(WaitForWindowEvent([&] { return !UI->LockTimerEnabled(); }));
    EXPECT_EQ(Core->CallCount("LockScreen"), c.Locks ? 1u : 0u);
  }
  EXPECT_EQ(Active(), Form(TScreenSlot::LockScreen));
  // The core shows a screen while locked: it waits behind the lock.
  Journal.Clear();
  // While locked the screen is created but stays hidden, and the lock screen remains the active
  // one.
  UI->ShowImportKeySuccess();
  EXPECT_EQ(Active(), Form(TScreenSlot::LockScreen));
  EXPECT_FALSE(Form(TScreenSlot::ImportKeySuccess)->isVisible());
  // Unlocking opens it; back from it is the locked screen.
  Core->Locked = false;
  UI->DoUnlockScreen();
  EXPECT_EQ(Active(), Form(TScreenSlot::ImportKeySuccess));
  UI->Backward();
  EXPECT_EQ(Active(), Form(TScreenSlot::NewMainMenu));
}

// A window first activated after the log-in (a display without a window
// manager activates it only when a dialog hands the focus back) has not been
// away: it is not locked, however long the program has run.
TEST_F(UIOperationsTest, AFirstActivationAfterTheLogInDoesNotLock) {
  UI->ShowMenu();
  Core->LoggedIn = true;
  Clock.Advance(301);
  Application().ApplicationEventMessage.Send(TApplicationEvent::BecameActive);
  EXPECT_FALSE(UI->LockTimerEnabled());
  // Longer than the tenth of a second the lock timer takes, so a lock that had been set off would
  // have happened by now.
  QTest::qWait(150);
  EXPECT_EQ(Core->CallCount("LockScreen"), 0u);
  EXPECT_EQ(Active(), Form(TScreenSlot::NewMainMenu));
}

TEST_F(UIOperationsTest, MessagesStillShowAndLogOutStillLeavesTheLock) {
  UI->ShowMenu();
  Core->Locked = true;
  // Called directly, without going through the core's LockScreen, so the flag has to be set by
  // hand first.
  UI->DoLockScreen();
  UI->ShowToastMessage("hello");
  EXPECT_TRUE(ToastForm()->isVisible());
  UI->ShowException("boom");
  EXPECT_EQ(UI->DialogFrame()->parentWidget(), Form(TScreenSlot::LockScreen));
  UI->DoLogout();
  // Reached although the core still reports itself locked: a log-out gets past the lock.
  EXPECT_EQ(Active(), Form(TScreenSlot::Start));
}

TEST_F(UIOperationsTest, AfterTheInstallerNoAbsenceLocks) {
  UI->ShowInstall();
  Application().ApplicationEventMessage.Send(TApplicationEvent::EnteredBackground);
  // An hour, twelve times the limit that locks an ordinary session.
  Clock.Advance(3600);
  Application().ApplicationEventMessage.Send(TApplicationEvent::BecameActive);
  EXPECT_FALSE(UI->LockTimerEnabled());
}

TEST_F(UIOperationsTest, AFileChosenWhileLockedIsDropped) {
  // Stands in for the system's file dialog and gives the same path at once. TearDown removes it,
  // so it does not stay behind for the next test.
  SetFileDialogRunner([](TFileDialogKind, const std::string&, const std::string&, const std::string&) {
    return std::optional<std::string>("/tmp/key.txt");
  });
  UI->ShowStorage();
  UI->ShowImportPrivateKey();
  UI->ShowNftForgeSingle();
  struct TCase {
    bool Locked;
    TCalls Expected;
  };
  // The same choice is made twice. Locked, nothing may arrive; unlocked, each of the three screens
  // that can take a file gets the path and the tag 4, although only one of them is active.
  for (const TCase& c : {TCase{true, {}}, TCase{false,
                                                {"NftCreateForm.DoSelectFile /tmp/key.txt 4",
                                                 "StorageExplorerForm.DoSelectFile /tmp/key.txt 4",
                                                 "ImportPrivateKeyForm.DoSelectFile /tmp/key.txt 4"}}}) {
    Core->Locked = c.Locked;
    Journal.Clear();
    UI->ShowOpenFile("text/plain", 4);
    // Runs the event loop before the journal is compared, so a result delivered through a posted
    // event counts too.
    QCoreApplication::processEvents();
    EXPECT_EQ(Journal.Calls, c.Expected);
  }
}

// What the core paints, as the display has it: offscreen in every run, and
// once more on a real X server (Xvfb) through the display fixture.
// Nobody is logged in, so that the window system's activations while the
// test waits never lock the screen.
class CorePaintedOnDisplay : public UIOperationsTest {
 protected:
  void SetUp() override {
    UIOperationsTest::SetUp();
    Core->LoggedIn = false;
  }
};

// The first pixel of the band's top 30 rows in `color`, if any.
std::optional<QPoint> FindInBand(const QImage& shot, QRgb color) {
  for (int y = 0; y < 30 && y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if ((shot.pixel(x, y) | 0xFF000000) == (color | 0xFF000000)) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

TEST_F(CorePaintedOnDisplay, TheBandShowsTheNetworkAndADotWhileDisconnected) {
  struct TCase {
    const char* Network;
    QRgb Fill;
    QRgb Text;
  };
  for (const TCase& c : {TCase{"mainnet", 0xFF1167E7, 0xFFFFFFFF}, TCase{"testnet", 0xFFFFD700, 0xFF000000},
                         TCase{"Mainnet", 0xFF008000, 0xFFFFFFFF}}) {
    SCOPED_TRACE(c.Network);
    // The round before ended connected, so each one starts by disconnecting; the dot exists only
    // in that state.
    UI->ShowConnected(false, {});
    UI->SetNetwork(c.Network, nullptr);
    UI->ShowMenu();
    TForm* form = Form(TScreenSlot::NewMainMenu);
    ASSERT_TRUE(WaitForWindowShown(form));
    // The form's content starts below the band, whose height of 30 is reserved as its top margin.
    EXPECT_EQ(form->contentsMargins().top(), 30);
    // The dot: 4 x 4, its left edge 15 left of the band's right edge, its top
    // 2 above the band's middle (15).
    const int left = form->width() - 15;
    // The dot covers rows 13 to 16 and the four columns from `left`. The sample lies one pixel
    // inside, clear of the edge. Below, column left - 1 and rows 12 and 17 are the nearest pixels
    // outside and must have the band's colour.
    const QPoint dot(left + 1, 13 + 1);
    EXPECT_EQ(WaitForDisplayPixel(*form, QPoint(2, 2), c.Fill), c.Fill | 0xFF000000);
    EXPECT_EQ(WaitForDisplayPixel(*form, dot, 0xFFFF0000), 0xFFFF0000u);
    // The frame may reach the display in parts: each point is waited for.
    EXPECT_EQ(WaitForDisplayPixel(*form, QPoint(left - 1, 15), c.Fill),
              c.Fill | 0xFF000000);  // left of the dot
    EXPECT_EQ(WaitForDisplayPixel(*form, QPoint(left + 2, 12), c.Fill), c.Fill | 0xFF000000);  // above it
    EXPECT_EQ(WaitForDisplayPixel(*form, QPoint(left + 2, 17), c.Fill), c.Fill | 0xFF000000);  // below it
    // Looks for a single pixel in the text colour anywhere in the band, since the exact place of
    // the letters depends on the font.
    EXPECT_TRUE(FindInBand(DisplayShot(*form), c.Text).has_value());
    // Connected: the active screen is painted again without it.
    UI->ShowConnected(true, "10.0.0.1:5555");
    EXPECT_EQ(WaitForDisplayPixel(*form, dot, c.Fill), c.Fill | 0xFF000000);
    EXPECT_FALSE(FindInBand(DisplayShot(*form), 0xFFFF0000).has_value());
  }
}

TEST_F(UIOperationsTest, EveryScreenHasTheScreensSizeWhateverItsContentAsks) {
  // The first screen comes up at its own size, a later one's content is
  // wider than the window: both get the screens' size and keep it.
  UI->ShowMenu();
  const QSize steady(TBaseForm::kWidth, TBaseForm::kHeight);
  EXPECT_EQ(Active()->size(), steady);
  UI->ShowListWallet();
  TForm* wallets = Active();
  ASSERT_NE(wallets, nullptr);
  // A widget holds one layout at a time, so the stub's own has to go before the new one can be
  // installed.
  delete wallets->layout();
  auto* column = new QVBoxLayout(wallets);
  auto* wide = new QWidget;
  // The minimum size would push the form beyond the window if the layout had its way. The screen
  // is left and shown again so that its size is set with this content in place.
  wide->setMinimumSize(440, 700);
  column->addWidget(wide);
  UI->ShowMenu();
  UI->ShowListWallet();
  QCoreApplication::processEvents();
  EXPECT_EQ(Active(), wallets);
  EXPECT_EQ(wallets->size(), steady);
}

// An X property of `window` as xprop prints it; empty off X (offscreen).
std::string XProperty(QWidget& window, const char* property) {
  if (QGuiApplication::platformName() != "xcb") return {};
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window.winId()), property});
  if (!xprop.waitForFinished(10000)) return {};
  return xprop.readAllStandardOutput().toStdString();
}

// A window manager runs on the display (the Xvfb fixture starts openbox).
bool WindowManaged() {
  if (QGuiApplication::platformName() != "xcb") return false;
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
  return xprop.waitForFinished(10000) && xprop.readAllStandardOutput().contains("window id");
}

TEST_F(CorePaintedOnDisplay, TenScreensOpenedAndClosedInTurnShowInOneWindowThatStaysWhereItStarted) {
  // Screens of other sizes than the first, one taller than any screen.
  const auto sized = [this](TScreenSlot slot, auto make, QSize size) {
    RegisterScreen(slot, [this, make, size] {
      TForm* form = make(Journal);
      form->resize(size);
      return form;
    });
  };
  sized(
      TScreenSlot::Products, [](TStubJournal& j) { return new TStubProducts(j); }, QSize(400, 500));
  sized(
      TScreenSlot::GameCoin, [](TStubJournal& j) { return new TStubGameCoinForm(j); }, QSize(344, 672));
  sized(
      TScreenSlot::GameDice, [](TStubJournal& j) { return new TStubGameDiceForm(j); }, QSize(346, 5000));
  const QSize steady(TBaseForm::kWidth, TBaseForm::kHeight);
  UI->ShowMenu();
  TForm* first = Active();
  ASSERT_TRUE(WaitForWindowShown(first));
  QWidget* window = first->window();
  ASSERT_NE(window, first) << "the screen is a window of its own";
  // The handle and the window id are kept to compare at each step: an equal QWidget alone would
  // not show whether the native window behind it was recreated.
  QWindow* native = window->windowHandle();
  const WId id = window->winId();
  // Under a window manager, once it has framed the window.
  if (WindowManaged()) {
    // The frame's geometry differs from the client area's once the decoration is on. Moving
    // earlier would measure the position without the frame.
    ASSERT_TRUE(WaitForWindowEvent([&] { return window->frameGeometry() != window->geometry(); }));
  }
  const QRect area = window->screen()->availableGeometry();
  const QPoint start = area.topLeft() + QPoint(40, 24);
  window->move(start);
  // On X a move is a request that the window manager answers later, so the new place is waited for
  // and not read at once.
  ASSERT_TRUE(WaitForWindowEvent([&] { return window->frameGeometry().topLeft() == start; }));
  const std::function<void(TUICore&)> opens[] = {
      [](TUICore& ui) { ui.ShowListWallet(); },   [](TUICore& ui) { ui.ShowProducts(); },
      [](TUICore& ui) { ui.ShowGameCoin(); },     [](TUICore& ui) { ui.ShowGameDice(); },
      [](TUICore& ui) { ui.ShowNode(); },         [](TUICore& ui) { ui.ShowNodeStatistics(); },
      [](TUICore& ui) { ui.ShowDEXExchanges(); }, [](TUICore& ui) { ui.ShowNftList(); },
      [](TUICore& ui) { ui.ShowListICO(); },      [](TUICore& ui) { ui.ShowDEXMarketsShedule(); }};
  std::vector<TForm*> shown{first};
  // The check after each change of screen: same window, same native handle, same place and size,
  // and one visible page. An ASSERT in here ends only the lambda, so the loops go on to the next
  // step.
  const auto same = [&](TForm* form, size_t step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(WaitForWindowShown(form));
    EXPECT_EQ(form->window(), window);
    EXPECT_EQ(window->windowHandle(), native);
    EXPECT_EQ(window->winId(), id);
    EXPECT_EQ(form->geometry(), QRect(QPoint(0, 0), steady));
    EXPECT_EQ(window->size(), steady);
    EXPECT_TRUE(WaitForWindowEvent([&] { return window->frameGeometry().topLeft() == start; }))
        << window->frameGeometry().x() << ", " << window->frameGeometry().y();
    const QList<QWidget*> visible = [&] {
      QList<QWidget*> pages;
      // Direct children only: the screens lie immediately below the window, and forms nested
      // deeper are not counted as pages.
      for (QWidget* page : window->findChildren<TForm*>(QString(), Qt::FindDirectChildrenOnly))
        if (page->isVisible()) pages.push_back(page);
      return pages;
    }();
    EXPECT_EQ(visible, QList<QWidget*>{form}) << "one screen shown at a time";
  };
  for (const auto& open : opens) {
    open(*UI);
    TForm* form = Active();
    // Makes sure that the call opened another screen; otherwise the checks would pass on the old
    // one.
    ASSERT_NE(form, shown.back());
    shown.push_back(form);
    same(form, shown.size() - 1);
  }
  // With 11 screens shown, i runs from 10 down to 1, and each Backward has to bring up the screen
  // before it, ending on the menu at index 0.
  for (size_t i = shown.size() - 1; i > 0; --i) {
    UI->Backward();
    ASSERT_EQ(Active(), shown[i - 1]) << i;
    same(Active(), i - 1);
  }
}

TEST_F(CorePaintedOnDisplay, TheWindowCanNeitherBeResizedNorMaximised) {
  const QSize steady(TBaseForm::kWidth, TBaseForm::kHeight);
  UI->ShowMenu();
  QWidget* window = Active()->window();
  ASSERT_TRUE(WaitForWindowShown(window));
  // An equal minimum and maximum size is what fixes the window's size, also in the hints that a
  // window manager reads.
  EXPECT_EQ(window->minimumSize(), steady);
  EXPECT_EQ(window->maximumSize(), steady);
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  if (WindowManaged()) {
    // The window manager offers neither: the size hints fix the size.
    std::string actions;
    // Waits until the close action is listed, a sign that the window manager has filled the
    // property in. An empty list would lack MAXIMIZE and RESIZE too and prove nothing.
    ASSERT_TRUE(WaitForWindowEvent([&] {
      actions = XProperty(*window, "_NET_WM_ALLOWED_ACTIONS");
      return actions.find("_NET_WM_ACTION_CLOSE") != std::string::npos;
    })) << actions;
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("RESIZE"), std::string::npos) << actions;
  }
  // Asked all the same (a desktop's key, a script): the window stays as it is.
  window->showMaximized();
  const QPoint to = window->frameGeometry().topLeft() + QPoint(7, 5);
  window->move(to);
  // Moves are handled in order after the request: this one marks its answer.
  EXPECT_TRUE(
      WaitForWindowEvent([&] { return window->frameGeometry().topLeft() == to && !window->isMaximized(); }));
  EXPECT_EQ(window->size(), steady);
  EXPECT_EQ(Active()->size(), steady);
  // Away from X the helper gives an empty text, so this check then holds by itself and the size
  // checks above carry the test.
  EXPECT_EQ(XProperty(*window, "_NET_WM_STATE").find("MAXIMIZED"), std::string::npos);
  // The next screen comes up at the same size.
  UI->ShowListWallet();
  ASSERT_TRUE(WaitForWindowShown(Active()));
  EXPECT_EQ(Active()->size(), steady);
  EXPECT_EQ(window->size(), steady);
}

// The window the first screen shows in, the core told beforehand to put it
// `offset` from the available area's top left.
QWidget* FirstWindowAt(TUICore& ui, QPoint offset) {
  const QPoint place = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + offset;
  // The place has to be set before the first screen is shown, because that is when the window
  // appears. Until then the core reports the place it was given.
  ui.SetWindowPlace(place);
  EXPECT_EQ(ui.WindowPlace(), place) << "before it shows";
  ui.ShowMenu();
  QWidget* window = Application().ActiveForm()->window();
  EXPECT_TRUE(WaitForWindowShown(window));
  return window;
}

TEST_F(UIOperationsTest, TheWindowGoesWhereItWasLeftAndReportsWhereItWent) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget* window = FirstWindowAt(*UI, QPoint(120, 80));
  EXPECT_EQ(window->frameGeometry().topLeft(), area.topLeft() + QPoint(120, 80));
  EXPECT_EQ(UI->WindowPlace(), window->frameGeometry().topLeft());
  // Moved by its user, it reports where it went, and the next screen shows there.
  const QPoint moved = area.topLeft() + QPoint(30, 20);
  window->move(moved);
  // The core has to notice the move by itself: nothing tells it the new place, yet WindowPlace
  // must give it once the window has arrived.
  ASSERT_TRUE(WaitForWindowEvent([&] { return window->frameGeometry().topLeft() == moved; }));
  UI->ShowListWallet();
  EXPECT_EQ(Active()->window(), window);
  EXPECT_EQ(window->frameGeometry().topLeft(), moved);
  EXPECT_EQ(UI->WindowPlace(), moved);
}

TEST_F(UIOperationsTest, AWindowLeftOffTheScreenComesBackInsideIt) {
  // A place from a larger desktop, or one that has lost a monitor.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Far out to the left and far below. The frame is brought back by the shortest way, so it
  // touches the left and the bottom edge of the available area, with the window manager's frame
  // included.
  QWidget* window = FirstWindowAt(*UI, QPoint(-5000, 9000));
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(area.contains(frame)) << frame.x() << ", " << frame.y();
  EXPECT_EQ(frame.left(), area.left());
  EXPECT_EQ(frame.bottom(), area.bottom());
}

TEST_F(CorePaintedOnDisplay, AMessageBoxLiesInsideItsWindow) {
  UI->ShowMenu();
  TForm* form = Active();
  ASSERT_TRUE(WaitForWindowShown(form));
  UI->ShowMessage("Saved");
  QCoreApplication::processEvents();
  auto boxes = OpenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(FormOf(boxes[0]), form);
  // The dialog covers the whole form as a veil; the box that the user sees is its Frame, and that
  // has to fit inside.
  EXPECT_EQ(boxes[0]->geometry(), form->rect());
  const QRect box = boxes[0]->Frame()->geometry();
  EXPECT_TRUE(form->rect().contains(box))
      << box.x() << ", " << box.y() << ", " << box.width() << " x " << box.height();
  Tap(boxes[0]->Frame()->OkButton());
}

TEST_F(CorePaintedOnDisplay, TheToastIsAGoldPill) {
  UI->ShowMenu();
  UI->ShowToastMessage("Copied");
  // Half a second completes the fade-in. Before that the pill would be mixed with the screen under
  // it and its colour would not match exactly.
  Clock.Advance(0.5);
  ProcessAniTicks();
  TToastForm* toast = ToastForm();
  ASSERT_NE(toast, nullptr);
  ASSERT_TRUE(WaitForWindowShown(toast));
  EXPECT_EQ(WaitForDisplayPixel(*toast, QPoint(toast->width() / 2, 1), 0xFFFFD700, ScreenShotOf),
            0xFFFFD700u);
  // Half the height in from the left is the centre of the left round end, which must be filled as
  // well.
  EXPECT_EQ(
      WaitForDisplayPixel(*toast, QPoint(toast->height() / 2, toast->height() / 2), 0xFFFFD700, ScreenShotOf),
      0xFFFFD700u);
  // Round ends: the corners are outside the pill.
  const QImage shot = ScreenShotOf(*toast);
  EXPECT_NE(shot.pixel(0, 0) | 0xFF000000, 0xFFFFD700u);
  EXPECT_NE(shot.pixel(toast->width() - 1, toast->height() - 1) | 0xFF000000, 0xFFFFD700u);
}

}  // namespace

namespace {

TEST_F(UIOperationsTest, TheChainStatusScreenGetsItsProgressAndTheImportButton) {
  // Reports of progress are not stored: the journal below holds entries only for the calls made
  // after the screen exists.
  UI->SetWaitingProcess(5242880, 10485760, "Unpacking");  // no screen yet: dropped
  UI->ShowBlockchainStatus();
  Journal.Clear();
  UI->SetWaitingProcess(5242880, 10485760, "Unpacking");
  UI->SetWaitingReceivedFile(5242880, 10485760, std::chrono::milliseconds(0));
  // False sends the button an empty caption and asks nothing of the core. True offers the import
  // from a file and also starts the core's download, once.
  UI->SetWaitingAvailableDownload(false);
  EXPECT_EQ(Core->CallCount("DoDownload"), 0u);
  UI->SetWaitingAvailableDownload(true);
  EXPECT_EQ(Core->CallCount("DoDownload"), 1u);
  EXPECT_EQ(
      Journal.Calls,
      (TCalls{"BlockchainStatus.ShowStatus Unpacking", "BlockchainStatus.ShowText Process 50%\n5MB from10MB",
              "BlockchainStatus.DoProcess 5242880 10485760", "BlockchainStatus.ShowStatus ",
              "BlockchainStatus.ShowText Download blockchain 50%\n5MB from 10MB",
              "BlockchainStatus.DoProcess 5242880 10485760", "BlockchainStatus.ShowButton ",
              "BlockchainStatus.ShowButton Import from file"}));
}

// The cases share one UI core and run in order. The first needs the list of transactions not to
// exist yet, and the second creates it, so they cannot be swapped.
TEST_F(UIOperationsTest, ShowsThatDependOnWhatExistsOrIsActive) {
  struct TCase {
    const char* Name;
    std::function<void(TUICore&)> Before;
    std::function<void(TUICore&)> Call;
    TScreenSlot Active;
  };
  const std::vector<TCase> cases = {
      {"payments start without the list", [](TUICore&) {}, [](TUICore& ui) { ui.ShowZPayments(); },
       TScreenSlot::ZPayments},
      {"the list once it exists",
       [](TUICore& ui) {
         ui.ShowZTransactions();
         ui.ShowMenu();
       },
       [](TUICore& ui) { ui.ShowZPayments(); }, TScreenSlot::FormZTransactions},
      {"the DEX start again does nothing", [](TUICore& ui) { ui.ShowDEXSafeStart(TDexPair{}); },
       [](TUICore& ui) {
         ui.ShowDEXSafeStart(TDexPair{"A", "B"});
       },
       TScreenSlot::DEXMarket},
      {"the trades again do nothing", [](TUICore& ui) { ui.ShowDEXTrades(TDexPair{}, true); },
       [](TUICore& ui) { ui.ShowDEXTrades(TDexPair{}, false); }, TScreenSlot::DEXTrades},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Before(*UI);
    Journal.Clear();
    c.Call(*UI);
    EXPECT_EQ(Active(), Form(c.Active));
    // Showing a DEX screen that is already active must not hand it a pair again, which would
    // replace the one in use. The journal is cleared after Before, so only the second call could
    // leave such an entry.
    EXPECT_TRUE(Journal.Starting("DEXMarketForm.SetFavoritePair").empty());
    EXPECT_TRUE(Journal.Starting("DEXTradesForm.SetPair").empty());
  }
}

TEST_F(UIOperationsTest, TheReceiptTakesOnlyItsOwnPayment) {
  TPayment shown;
  shown.ID = 12;
  shown.Waiting = true;
  UI->ShowPaymentPaid(shown);
  // The stub does not take the number over from the payment it is shown, so the test sets the one
  // that the UI core compares with. The cast relies on the stub being registered for this slot.
  static_cast<TStubFormPaymentPaid*>(Form(TScreenSlot::FormPaymentPaid))->ShownPaymentID = 12;
  TPayment other;
  other.ID = 13;
  other.Waiting = true;
  Journal.Clear();
  UI->ShowPaymentUpdate(other);
  UI->ShowPaymentWait(other);
  UI->DoContractPayments({other});
  EXPECT_TRUE(Journal.Calls.empty());
  UI->ShowPaymentUpdate(shown);
  UI->ShowPaymentWait(shown);
  // The list holds a foreign payment and the shown one twice. The foreign one is skipped, and the
  // double one updates the receipt only once.
  UI->DoContractPayments({other, shown, shown});
  EXPECT_EQ(Journal.Calls, (TCalls{"FormPaymentPaid.setInfo {}", "FormPaymentPaid.ShowPaymentWait",
                                   "FormPaymentPaid.setInfo {}"}));
}

TEST_F(UIOperationsTest, TheAccountListClosesTheRegistrationAndKeyScreens) {
  // All three screens are created first, so the checks below find forms that exist and are hidden.
  UI->ShowRegistration();
  UI->ShowCongrats();
  UI->ShowExportPrivateKey();
  UI->ShowSelectAccount();
  for (TScreenSlot slot : {TScreenSlot::AccountRegistration, TScreenSlot::AccountCongratulation,
                           TScreenSlot::ExportPrivateKey}) {
    EXPECT_FALSE(Form(slot)->isVisible());
  }
  EXPECT_EQ(Active(), Form(TScreenSlot::Accounts));
}

// The message with links is a box inside the program's window, not a window
// of its own: its links work through the window and it closes once, by OK,
// the veil, Escape or the back key; it follows a screen change, and the lock
// closes it.
TEST_F(UIOperationsTest, TheMessageWithLinksIsABoxInTheWindowWhoseLinksWork) {
  UI->ShowMenu();
  std::vector<std::string> clicked;
  const auto show = [&] {
    UI->ShowMessageWithLinks(R"(Read <a href="https://zentalor.example/help">the help</a> first)",
                             [&](const std::string& link) { clicked.push_back(link); });
    const std::vector<TKitDialog*> boxes = OpenMessageBoxes();
    return boxes.size() == 1 ? boxes[0] : nullptr;
  };
  TKitDialog* box = show();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(dynamic_cast<TMessageForm*>(box), nullptr);
  EXPECT_EQ(FormOf(box), Active());
  // Goes through every top-level widget of the program. Apart from the main window and the toast
  // none may be visible, so a message shown as a window of its own is caught here.
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_FALSE(widget->isVisible() && widget != Active()->window() && widget != ToastForm())
        << widget->metaObject()->className() << " is a window of its own";
  TLinkText* text = box->Frame()->LinkedText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->DisplayText(), "Read the help first");
  EXPECT_FALSE(box->Frame()->MessageLabel()->isVisible());
  EXPECT_EQ(box->Frame()->CaptionLabel()->text(), "Information");
  // Wrapped inside the box.
  EXPECT_GE(text->height(), text->heightForWidth(text->width()));
  // The place of the link depends on font and wrapping, so it is looked up; a negative x means
  // that none was found.
  const QPoint overLink = LinkPoint(text);
  ASSERT_GE(overLink.x(), 0);
  const int y = overLink.y();
  // The same line at its left edge, over the word "Read" and outside the link: a click there must
  // open nothing.
  ClickThroughWindow(text, QPoint(1, y));
  EXPECT_TRUE(clicked.empty());
  ClickThroughWindow(text, overLink);
  EXPECT_EQ(clicked, TCalls{"https://zentalor.example/help"});
  EXPECT_EQ(OpenMessageBoxes().size(), 1u) << "a link keeps the box open";
  // From the keyboard: Tab reaches the link first, Return opens it and the
  // box stays open; OK comes next.
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(box, Qt::Key_Tab));
  EXPECT_TRUE(text->hasFocus());
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(box, Qt::Key_Return));
  EXPECT_EQ(clicked, (TCalls{"https://zentalor.example/help", "https://zentalor.example/help"}));
  EXPECT_EQ(OpenMessageBoxes().size(), 1u);
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(box, Qt::Key_Tab));
  EXPECT_EQ(QApplication::focusWidget(), box->Frame()->OkButton());

  // The lock comes last because it leaves the lock screen up and the core locked. The OK case uses
  // the box opened above, and the others open one of their own.
  const struct {
    const char* Case;
    std::function<void(TKitDialog*)> Close;
  } closings[] = {
      {"OK", [](TKitDialog* open) { ClickThroughWindow(open->Frame()->OkButton()); }},
      {"the veil", [](TKitDialog* open) { ClickThroughWindow(open, QPoint(2, 2)); }},
      {"Escape", [](TKitDialog* open) { QTest::keyClick(open->window()->windowHandle(), Qt::Key_Escape); }},
      {"the back key",
       [](TKitDialog* open) { QTest::keyClick(open->window()->windowHandle(), Qt::Key_Back); }},
      {"the lock",
       [this](TKitDialog*) {
         Core->Locked = true;
         UI->DoLockScreen();
       }},
  };
  for (const auto& c : closings) {
    SCOPED_TRACE(c.Case);
    Core->Locked = false;
    UI->ShowMenu();
    // A QPointer turns null when the box is freed. Some ways of closing may free it at once and
    // others leave it fading, so the check after the closing accepts either.
    QPointer<TKitDialog> open =
        c.Case == std::string("OK") ? QPointer<TKitDialog>(box) : QPointer<TKitDialog>(show());
    ASSERT_FALSE(open.isNull());
    // It follows the screen shown under it.
    UI->ShowListWallet();
    ASSERT_EQ(FormOf(open), Form(TScreenSlot::Wallets));
    ASSERT_TRUE(open->isVisible());
    c.Close(open.data());
    EXPECT_TRUE(open.isNull() || open->Answered());
    EXPECT_TRUE(OpenMessageBoxes().empty());
    // One second on the manual clock and a short real wait let fades and timers finish, so that no
    // old box is left when the next case counts the open ones.
    Clock.Advance(1);
    QTest::qWait(150);
    ProcessDeferredDeletes();
  }
  EXPECT_EQ(clicked.size(), 2u) << "no closing opens the link";
}

TEST_F(UIOperationsTest, TheErrorBoxClosesFromTheVeilAndTheBackKeyNotFromInside) {
  UI->ShowMenu();
  struct TCase {
    const char* Name;
    std::function<void(TDialogFrame&)> Act;
    bool Closes;
  };
  // The click inside comes first and leaves the box open; the next case then raises its error on
  // an overlay that is still showing. The two that close start from the same full opacity.
  const std::vector<TCase> cases = {
      {"a click inside the box",
       [](TDialogFrame& frame) {
         QTest::mouseClick(&frame, Qt::LeftButton, {}, frame.DialogControl()->geometry().center());
       },
       false},
      {"a click on the veil",
       [](TDialogFrame& frame) { QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(2, 2)); }, true},
      {"the back key", [](TDialogFrame& frame) { QTest::keyClick(&frame, Qt::Key_Back); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    UI->ShowException("refused");
    Clock.Advance(0.2);
    ProcessAniTicks();
    TDialogFrame* frame = UI->DialogFrame();
    EXPECT_DOUBLE_EQ(frame->Opacity(), 1);
    c.Act(*frame);
    Clock.Advance(0.2);
    ProcessAniTicks();
    EXPECT_EQ(frame->parentWidget() == nullptr, c.Closes);
  }
}

}  // namespace

namespace {

// The logo cache alone: the artwork has a picture of that name too.
const QImage* CachedLogo(const std::string& symbol) {
  auto* object = dynamic_cast<TImageObject*>(ResourcesForm->CacheResources.Find("wallet_emblem_" + symbol));
  return object == nullptr ? nullptr : object->MultiResBitmap.Bitmap(1.0);
}

// Whether `symbol`'s cached logo is `side` pixels wide within 5 s of decoding.
bool LogoCachedAt(const std::string& symbol, int side) {
  return QTest::qWaitFor([&] { return CachedLogo(symbol) != nullptr && CachedLogo(symbol)->width() == side; },
                         5000);
}

// The pixels are not filled in: the tests tell the pictures apart by their side length alone.
void WriteLogo(const std::string& path, int side) {
  ASSERT_TRUE(QImage(side, side, QImage::Format_ARGB32).save(QString::fromStdString(path)));
}

TEST_F(UIOperationsTest, ALogoFileIsDecodedAgainOnlyWhenItChanged) {
  const TTempFolder folder("zt_ui_logo");
  const std::string path = folder / "jxt.png";
  WriteLogo(path, 8);
  UI->ShowListWallet();
  Journal.Clear();
  UI->DoEndDownloadSymbolImage("JXT", path);
  // Decoded off the main thread: the screens hear of it once it is cached.
  EXPECT_EQ(Journal.Count("WalletsForm.UpdateSymbolImage"), 0u);
  ASSERT_TRUE(LogoCachedAt("JXT", 8));
  const QImage* first = CachedLogo("JXT");
  const int64_t decodes = ResourcesForm->LogoDecodes();
  UI->DoEndDownloadSymbolImage("JXT", path);
  // The same pointer and an unchanged counter show that the file was not decoded a second time.
  // The screens are told nevertheless.
  EXPECT_EQ(CachedLogo("JXT"), first);
  EXPECT_EQ(ResourcesForm->LogoDecodes(), decodes);
  // A picture of another size at the same path is the change that has to be noticed.
  WriteLogo(path, 16);
  UI->DoEndDownloadSymbolImage("JXT", path);
  ASSERT_TRUE(LogoCachedAt("JXT", 16));
  // The screens hear of every answer.
  EXPECT_EQ(Journal.Count("WalletsForm.UpdateSymbolImage"), 3u);
  // A new network empties the cache and the next answer fills it again.
  UI->SetNetwork("devnet", nullptr);
  EXPECT_EQ(CachedLogo("JXT"), nullptr);
  UI->DoEndDownloadSymbolImage("JXT", path);
  EXPECT_TRUE(LogoCachedAt("JXT", 16));
  // A missing file takes the logo out at once.
  UI->DoEndDownloadSymbolImage("JXT", "");
  EXPECT_EQ(CachedLogo("JXT"), nullptr);
}

// A picture decoded for a file that changed since, or for a network left
// since, is dropped; a core that ends with decodes under way waits for them.
TEST_F(UIOperationsTest, ALogoDecodedTooLateIsDropped) {
  // The stale pictures are large, so that they arrive last.
  const TTempFolder folder("zt_ui_logo");
  const std::string stale = folder / "stale.png", current = folder / "current.png";
  WriteLogo(stale, 1500);
  WriteLogo(current, 16);
  // GOLD is overtaken by a change of network and SILVER by a newer file for the same symbol. In
  // both cases the small picture has to stay, even if the 1500-pixel one finishes after it.
  UI->DoEndDownloadSymbolImage("GOLD", stale);
  UI->SetNetwork("devnet", nullptr);
  UI->DoEndDownloadSymbolImage("GOLD", current);
  UI->DoEndDownloadSymbolImage("SILVER", stale);
  UI->DoEndDownloadSymbolImage("SILVER", current);
  ASSERT_TRUE(LogoCachedAt("GOLD", 16));
  ASSERT_TRUE(LogoCachedAt("SILVER", 16));
  // Expected to time out: for the full two seconds neither logo may change back to the large
  // picture.
  EXPECT_FALSE(QTest::qWaitFor(
      [&] { return CachedLogo("GOLD")->width() != 16 || CachedLogo("SILVER")->width() != 16; }, 2000));
  // The fixture's core ends with these under way.
  for (int i = 0; i < 20; ++i) UI->DoEndDownloadSymbolImage("T" + std::to_string(i), stale);
}

}  // namespace
