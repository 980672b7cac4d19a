/*
 * Drives two sessions through the same table of screens and compares what is visible in each.
 * Screens() gives one opener for each screen it can open and Fills() the steps that wait for data,
 * type or leave something open; OpenEndAndScan() runs both as the first account, lets the caller
 * end that session, then opens the table again and looks for the marks. VisibleTexts() and
 * OpenQuestions() are its eyes, reading Qt's widget tree afresh at each call.
 * NothingAskedWasSent() checks the chain, and needs the next account logged in.
 */
#include "AccountIsolationWalk.h"

#include <QDialog>

#include "Form.DEX.Trades.h"
#include "Form.NewMainMenu.h"
#include "Form.Start.h"
#include "Lib.UIText.h"

namespace {

// A pair of the platform's tokens for the DEX screens, which take one.
const TDexPair kIsolationPair{"JXT", "QVX"};

// The drawers, sheets and pickers the screens lay over a form.
bool IsLaidOver(const QWidget* widget) {
  // Names are compared as text, so these frames need no headers here. The set is built at the
  // first call and kept, as the scan asks this of each visible widget.
  static const std::set<std::string> overlays{
      "TBottomDrawer",          "TMessageFrame",           "TDialogFrame",     "TForgingFrame",
      "TStatisticFrame",        "TZCreatePairsBaseFrame",  "TZTermsBaseFrame", "TTokensListBaseFrame",
      "TConfirmOrderBaseFrame", "THistoryFilterBaseFrame", "TPickerViewFrame", "TOverlayPopup"};
  // A sheet is known by a property set on it, whatever its class. A widget without that property
  // gives an invalid QVariant, whose text is empty, and goes on to the class names.
  if (widget->property("ztRole").toString() == QLatin1String("sheet")) return true;
  // Climbs from the widget's own class to QObject, so a frame derived from one of the listed bases
  // counts as well as the base itself.
  for (const QMetaObject* meta = widget->metaObject(); meta != nullptr; meta = meta->superClass())
    if (overlays.count(meta->className()) != 0) return true;
  return false;
}

}  // namespace

// Rows stand in the order of TScreenSlot, since OpenEndAndScan() uses a slot's number as the index
// of its row and asserts that they agree: a new slot needs its row at the same place. Openers that
// ignore their argument make the same call in both sessions. The openers refer to the test and its
// UI, so the rows must not outlive them.
std::vector<TAccountIsolationWalkTest::TScreenCase> TAccountIsolationWalkTest::Screens() {
  using namespace isolation;
  using S = TScreenSlot;
  // The lambdas capture this reference by reference, which binds them to the UI object itself and
  // not to the local name; they stay usable after the return for as long as FUI keeps that object.
  TNotingUICore& ui = *FUI;
  const std::string upload = FFiles.File("notes.txt");
  // The unnamed stream is closed at the end of this statement, so the content is written before an
  // opener hands the file to the upload screen. That opener holds its own copy of the path,
  // because the local string ends with this call.
  std::ofstream(upload) << "notes";
  constexpr char kBeforeLogIn[] = "before a log-in: it lists the device's accounts and networks, by design";
  return {
      {S::Start, "start", {}, kBeforeLogIn},
      {S::BlockchainStatus, "blockchain status", {}, kBeforeLogIn},
      {S::Install, "install", {}, "the program's move to its folder, before any account"},
      {S::NodeUpdate, "node update", [&ui](bool) { ui.ShowUpdate(); }},
      {S::ViewJSON, "JSON view", [&ui](bool) { ui.ShowJSON(nlohmann::json::object()); }},
      {S::WelcomeNew, "welcome", {}, kBeforeLogIn},
      {S::AccountRegistration, "registration", [&ui](bool) { ui.ShowRegistration(); }},
      {S::Accounts, "accounts", {}, kBeforeLogIn},
      {S::AccountAuthorization, "log-in", [&ui](bool) { ui.ShowEnterPassword(); }},
      {S::AccountAddress, "account address", {}, "opened by the core for an account without an address"},
      {S::AccountCongratulation, "registered", [&ui](bool) { ui.ShowCongrats(); }},
      {S::LockScreen, "lock", {}, "opened by the lock, whose walks cover it"},
      {S::ExportPrivateKey, "key export", [&ui](bool) { ui.ShowExportPrivateKey(); }},
      {S::ImportPrivateKey, "key import", [&ui](bool) { ui.ShowImportPrivateKey(); }},
      {S::ImportKeySuccess, "key imported", [&ui](bool) { ui.ShowImportKeySuccess(); }},
      {S::ImportAcc, "account import", [&ui](bool) { ui.ShowImportAcc(); }},
      {S::ImportAccQR, "account import QR", [&ui](bool) { ui.ShowImportAccQR(); }},
      {S::ImportAccScanQR, "account import scan", {}, "needs the camera"},
      {S::ImportAccEnterPhrase, "account import phrase", [&ui](bool) { ui.ShowImportAccEnterPhrase(); }},
      {S::SecretPhrase, "secret phrase", [&ui](bool) { ui.ShowSecretPhrase(); }},
      {S::FaceID, "face ID", [&ui](bool) { ui.ShowFaceID(); }},
      {S::NewMainMenu, "main menu", [&ui](bool) { ui.ShowMenu(); }},
      {S::Wallets, "wallets", [&ui](bool) { ui.ShowListWallet(); }},
      {S::Wallet, "QVX wallet", [&ui](bool) { ui.ShowWallet("QVX"); }},
      {S::CoinWallet, "BTC wallet", [&ui](bool) { ui.ShowCloudWallet("BTC"); }},
      {S::WalletsWidget, "wallets widget", [&ui](bool) { ui.ShowWalletsWidget(); }},
      {S::WalletSettings, "wallet settings", [&ui](bool) { ui.ShowWalletSettings(); }},
      {S::NewMerchant, "merchant", [&ui](bool) { ui.ShowMerchant(); }},
      {S::WalletsWithDrawList, "withdrawals", [&ui](bool) { ui.ShowWalletsWithDrawList(); }},
      {S::WalletsFullDeposit, "deposit", [&ui](bool) { ui.ShowWalletsDeposit(); }},
      {S::TwoFAuth, "two factors", [&ui](bool) { ui.ShowTwoFA(); }},
      {S::PopupMail, "mail", [&ui](bool) { ui.ShowPopupMail(); }},
      {S::WalletsReplenish, "replenish", [&ui](bool) { ui.ShowWalletsReplenish(); }},
      {S::WalletsItemReplenish, "replenish item", [&ui](bool) { ui.ShowReplenishItem(); }},
      {S::Transaction, "transfer details",
       [&ui](bool first) {
         // The first session passes the marked amount, address and hash. The next one passes
         // values that hold no mark, so a mark found on this screen later was left over from the
         // first session and not put there by the walk.
         if (first)
           ui.ShowTransactionDetails("Received", "BTC", "0.00777", "1 Jan", kHistoryAddressMark,
                                     kHistoryHashMark);
         else
           ui.ShowTransactionDetails("Received", "BTC", "0.5", "2 Jan", "mNextAccountAddress", "0b0b");
       }},
      {S::ContractAnyCreate, "contract", [&ui](bool) { ui.ShowAddAnyContract(); }},
      {S::ContractList, "contracts", [&ui](bool) { ui.ShowContractList(); }},
      {S::ContractCreate, "payment contract", [&ui](bool) { ui.ShowContractCreate(); }},
      {S::StorageExplorer, "storage files", [&ui](bool) { ui.ShowStorage(); }},
      {S::StorageCreate, "storage creation", [&ui](bool) { ui.ShowAddStorage(); }},
      {S::StorageChange, "storage change", [&ui](bool) { ui.ShowStorageChange(); }},
      {S::StorageUpload, "upload", [&ui, upload](bool) { ui.ShowAddStorageFile(upload); }},
      {S::StorageFile, "stored file",
       [this, &ui](bool first) {
         // The list is read when the screen opens, not when the table is built, so it is that of
         // the account logged in by then. The next session gets an empty item whatever its list
         // holds, and so does the first if it has no file, since front() of an empty vector is
         // undefined.
         const std::vector<Queries::TFileItem> files = Core().GetStorageFiles();
         ui.ShowStorageFile(first && !files.empty() ? files.front() : Queries::TFileItem{});
       }},
      {S::StorageSettings, "storage settings", [&ui](bool) { ui.ShowStorageSettings(); }},
      {S::Explorer, "file explorer", {}, "the desktop's file choice, covered by the file dialogs"},
      {S::NewNode, "node", [&ui](bool) { ui.ShowNode(); }},
      {S::NewNodeStatistics, "node statistics", [&ui](bool) { ui.ShowNodeStatistics(); }},
      {S::LastActivity, "last activity", [&ui](bool) { ui.ShowLastActivity(); }},
      {S::dApps, "dApps", [&ui](bool) { ui.ShowdApps(); }},
      {S::NodeMode, "node mode", [&ui](bool) { ui.ShowNodeMode(); }},
      {S::NetworkInit, "administration", {}, "behind the network's administration code"},
      {S::ImportQVX, "QVX import", [&ui](bool) { ui.ShowImportQVX(); }},
      {S::ImportQVX2, "QVX import 2", [&ui](bool) { ui.ShowImportQVX2(); }},
      {S::ImportQVX2fa, "QVX import 2fa", [&ui](bool) { ui.ShowImportQVX2fa(); }},
      {S::ImportQVX3, "QVX import 3", [&ui](bool) { ui.ShowImportQVX3(); }},
      {S::ImportQVX4, "QVX import 4", [&ui](bool) { ui.ShowImportQVX4(); }},
      {S::ImportQVX5, "QVX import 5", [&ui](bool) { ui.ShowImportQVX5(); }},
      {S::ZTokensTokenCreate, "token creation", [&ui](bool) { ui.ShowCreateICO(); }},
      {S::ZTokensTokenCreateCongrat, "token created",
       [&ui](bool) { ui.ShowZTokenCreateCongrat(Queries::TIco{}); }},
      {S::ZTokensList, "tokens", [&ui](bool) { ui.ShowListICO(); }},
      {S::ZEditTokens, "token pairs", [&ui](bool) { ui.ShowZTokenEditTokens(Queries::TIco{}); }},
      {S::ZTokenView, "token", [&ui](bool) { ui.ShowZTokenTokenView(Queries::TIco{}); }},
      {S::ZCongratulations, "token listed", [&ui](bool) { ui.ShowZTokenCongratulations(); }},
      {S::ZTokens, "token details", [&ui](bool) { ui.ShowZTokenTokens(Queries::TIco{}); }},
      {S::DEXMarkets, "cloud markets", [&ui](bool) { ui.ShowDEXMarkets(1); }},
      {S::DEXExchanges, "cloud exchanges", [&ui](bool) { ui.ShowDEXExchanges(); }},
      {S::DEXMarketsShedule, "cloud schedule", [&ui](bool) { ui.ShowDEXMarketsShedule(); }},
      {S::DEXOrders, "cloud orders", [&ui](bool) { ui.ShowDEXOrders(); }},
      {S::DEXWallet, "cloud wallet", [&ui](bool) { ui.ShowDEXWallet(); }},
      {S::DEXCurrency, "cloud currency",
       [&ui](bool first) {
         // Balance and address are handed to the screen by its caller, so the marked ones go in
         // for the first account alone; "-" and an empty address stand for the next.
         if (first)
           ui.ShowDEXCurrency("BTC", kCloudBalanceMark, kDepositMark);
         else
           ui.ShowDEXCurrency("BTC", "-", "");
       }},
      {S::FormQuickAccess, "quick access", [&ui](bool) { ui.ShowQuickAccess(); }},
      {S::Products, "products", [&ui](bool) { ui.ShowProducts(); }},
      {S::ZPayments, "payments", [&ui](bool) { ui.ShowZPayments(); }},
      {S::FormZTransactions, "payment transfers", [&ui](bool) { ui.ShowZTransactions(); }},
      {S::FormPaymentPaid, "payment", [&ui](bool) { ui.ShowPaymentPaid(TPayment{}); }},
      {S::GameCoin, "coin game", [&ui](bool) { ui.ShowGameCoin(); }},
      {S::GameDice, "dice game", [&ui](bool) { ui.ShowGameDice(); }},
      {S::CloudExchange, "cloud exchange", [&ui](bool) { ui.ShowCloudExchange("BTC"); }},
      {S::VoteA, "voting", [&ui](bool) { ui.ShowVoteA(); }},
      {S::NftList, "NFTs", [&ui](bool) { ui.ShowNftList(); }},
      {S::NftType, "NFT type", [&ui](bool) { ui.ShowNftCreateType(); }},
      {S::NftCreate, "NFT creation", [&ui](bool) { ui.ShowNftForgeSingle(); }},
      {S::NftCreated, "NFT created", [&ui](bool) { ui.ShowNftCreated(TNftCreated{}); }},
      {S::NftItem, "NFT", [&ui](bool) { ui.ShowNftItem(TNftItem{}); }},
      {S::DEXMarket, "DEX markets", [&ui](bool) { ui.ShowDEXStart("", false); }},
      {S::DEXTradeInfo, "DEX trade",
       [&ui](bool first) {
         // For the first account this repeats the open order that ServeDex() reports: number 77,
         // 7.654 at 0.4321, status 1. The next session keeps the order as constructed, so that
         // none of those figures comes from here.
         TDexInfoOrder order;
         if (first) {
           order.ID = kDexOrderID;
           order.Side = "b";
           order.Amount = order.Balance = 7.654L;
           order.Price = 0.4321L;
           order.Status = 1;
           order.dtCreate = 46000;
         }
         ui.ShowDEXTradeInfo(order, kIsolationPair);
       }},
      {S::DEXHistory, "DEX history",
       [&ui](bool) {
         ui.ShowDEXFilteredHistory(kIsolationPair, TDexFilterOrder{"JXT/QVX", 0, 50000, true, true});
       }},
      {S::DEXTrades, "DEX trading", [&ui](bool) { ui.ShowDEXTrades(kIsolationPair, true); }},
      {S::DEXTrends, "DEX trends", [&ui](bool) { ui.ShowDEXTrends(kIsolationPair); }},
      {S::StakingList, "stakes", [&ui](bool) { ui.ShowStakingList(); }},
      {S::StakingCreate, "stake", [&ui](bool) { ui.ShowStakingCreate(); }},
      {S::SecretChat, "secret chat", [&ui](bool) { ui.ShowSecretChat(); }},
      {S::Terminated, "terminated", {}, "the program's end"},
  };
}

// The order of the rows matters: OpenEndAndScan() runs them from first to last and closes each
// form but the last one's, so the row whose question must stay open until the session ends has to
// be the last. An ASSERT inside a step leaves that step alone; the caller has to look for the
// failure.
std::vector<TAccountIsolationWalkTest::TFillCase> TAccountIsolationWalkTest::Fills() {
  using namespace isolation;
  return {
      // The first account's NFT under Owned, and the marketplace's request
      // among its payment requests, once the chain's reads reach them.
      {TScreenSlot::NftList,
       [this](TForm*) { ASSERT_TRUE(RunUntil([&] { return Shows(kNftMark); }, 60s)) << Asked(); }},
      {TScreenSlot::FormZTransactions,
       [this](TForm*) {
         ASSERT_TRUE(RunUntil([&] { return Shows(kMarketMark); }, 60s))
             << testing::PrintToString(VisibleTexts()) << Asked();
       }},
      {TScreenSlot::NftCreate,
       [this](TForm* form) {
         // A null here means that another form is active than the row expects. The check ends the
         // step before the fields are reached; the other casts in these rows serve the same way.
         auto* nft = dynamic_cast<TNftCreateForm*>(form);
         ASSERT_NE(nft, nullptr);
         Type(nft->NameEdit, kTitleMark);
         Type(nft->RoyaltyEdit, kRoyaltyMark);
       }},
      {TScreenSlot::ImportPrivateKey,
       [this](TForm* form) {
         auto* import = dynamic_cast<TImportPrivateKeyForm*>(form);
         ASSERT_NE(import, nullptr);
         import->MemoKey->setFocus();
         // keyClicks sends the text as single key presses and releases, so it passes through the
         // widget's own key handling as real typing would.
         QTest::keyClicks(import->MemoKey, kKeyMark);
         Type(import->edtPin, kPinMark);
       }},
      {TScreenSlot::StorageUpload,
       [this](TForm* form) {
         auto* upload = dynamic_cast<TStorageUploadForm*>(form);
         ASSERT_NE(upload, nullptr);
         Type(upload->Edit1, kDescriptionMark);
         Type(upload->Edit3, kFileNameMark);
       }},
      {TScreenSlot::ZTokensTokenCreate,
       [this](TForm* form) {
         auto* token = dynamic_cast<TZTokensTokenCreateForm*>(form);
         ASSERT_NE(token, nullptr);
         Type(token->CryptoNameEdit, kTokenNameMark);
         Type(token->ShortNameEdit, kTokenSymbolMark);
       }},
      // The drawers left open: the QVX deposit (the account's address), a BTC
      // transfer and a stake's period.
      {TScreenSlot::Wallet,
       [this](TForm* form) {
         auto* wallet = dynamic_cast<TWalletForm*>(form);
         ASSERT_NE(wallet, nullptr);
         // The drawer is still open when the walk closes this form, so the next session also shows
         // whether a drawer comes back with its screen.
         Click(wallet->DepositLayout);
         ASSERT_TRUE(wallet->DrawerShown());
       }},
      {TScreenSlot::CoinWallet,
       [this](TForm* form) {
         auto* wallet = dynamic_cast<TCoinWalletForm*>(form);
         ASSERT_NE(wallet, nullptr);
         // The balance, then the history its address brings.
         ASSERT_TRUE(RunUntil([&] { return Shows(kHistoryAmountMark); }, 30s))
             << wallet->AccountBalanceValueLabel->text().toStdString();
         // Clicked only once the history is there. TIsolationWalletClient reports it from a timer,
         // on a later turn of the event loop, and gives the 0.00777 transfer to account 2 alone.
         Click(wallet->TransferLayout);
         ASSERT_TRUE(wallet->DrawerShown());
         // Lets the drawer's movement end before its fields are typed into.
         SettleAnimations();
         Type(wallet->Transfer->EnterAddressEdit, kTypedAddressMark);
         Type(wallet->Transfer->AmountEdit, kTypedAmountMark);
       }},
      {TScreenSlot::StakingCreate,
       [this](TForm* form) {
         auto* stake = dynamic_cast<TStakingCreateForm*>(form);
         ASSERT_NE(stake, nullptr);
         Type(stake->AmountEdit, kTypedStakeMark);
         Click(stake->StakingTimeRectangle);
         SettleAnimations();
       }},
      // The DEX: the open order and its history shown, an order typed and
      // its confirmation drawer left open.
      {TScreenSlot::DEXHistory,
       [this](TForm*) { ASSERT_TRUE(RunUntil([&] { return Shows(kDexOrderAmountMark); }, 30s)) << Asked(); }},
      {TScreenSlot::DEXTradeInfo,
       [this](TForm*) { ASSERT_TRUE(RunUntil([&] { return Shows(kDexTradeAmountMark); }, 30s)) << Asked(); }},
      {TScreenSlot::DEXTrades,
       [this](TForm* form) {
         auto* trades = dynamic_cast<TDEXTradesForm*>(form);
         ASSERT_NE(trades, nullptr);
         // Both are needed: the pair's settings and the open order of 7.654 come as separate
         // answers from the scripted DEX, and may not be there together.
         ASSERT_TRUE(RunUntil([&] { return trades->PairConfigured() && Shows(kDexOrderAmountMark); }, 30s))
             << trades->PairConfigured() << " " << testing::PrintToString(FDex.Lines());
         ASSERT_NO_FATAL_FAILURE(Click(trades->HistoryLayout));
         ASSERT_TRUE(RunUntil([&] { return Shows(kDexHistoryAmountMark); }, 30s)) << Asked();
         // This figure depends on what the account has left, so it can't be a constant like the
         // other marks. Marks() adds it once it is not empty, which is why OpenEndAndScan() asks
         // for the marks again after the first session.
         FFirstDexBalance = trades->AvailableAmountLabel->text().toStdString();
         // The order typed, 2468 at 0.0987, comes to about 243.6 QVX. The account was given 500
         // and staked 61.7, which leaves 438.3 before fees, so the order is within its means.
         Type(trades->PriceEdit, kDexTypedPriceMark);
         Type(trades->AmountEdit, kDexTypedAmountMark);
         ASSERT_NO_FATAL_FAILURE(Click(trades->BuyRectangle));
         ASSERT_TRUE(RunUntil(
             [&] {
               // The frame's pointer is tested first, as it may still be null while the loop waits
               // for the drawer.
               return trades->FConfirmOrderBaseFrame != nullptr && trades->FConfirmOrderBaseFrame->Shown();
             },
             30s))
             << Asked();
         SettleAnimations();
       }},
      // The question left open: a payment contract's fee, asked before it is sent.
      {TScreenSlot::ContractCreate,
       [this](TForm* form) {
         auto* contract = dynamic_cast<TContractCreateForm*>(form);
         ASSERT_NE(contract, nullptr);
         Type(contract->VendorEdit, kAskedVendorMark);
         Type(contract->NameEdit, kAskedContractMark);
         // The click makes the form ask about the fee. The step waits until that message is open
         // and does not answer it, so the contract stays asked for and unsent;
         // NothingAskedWasSent() later looks for its two names on the chain.
         Click(contract->CreateButton);
         ASSERT_TRUE(RunUntil([&] { return OpenMessage() != nullptr; }, 10s)) << Asked();
       }},
  };
}

// Gathers texts from labels, line edits, both kinds of text editor and tool tips; another kind of
// widget adds its tool tip alone. A text may come twice, for example from a dialog that is a
// window and also a child of another, which does no harm to callers that look for a mark.
std::vector<std::string> TAccountIsolationWalkTest::VisibleTexts() {
  std::vector<std::string> texts;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    // findChildren() lists descendants at any depth but not the window itself, so the window is
    // put in first.
    std::vector<QWidget*> widgets = {window};
    for (QWidget* child : window->findChildren<QWidget*>()) widgets.push_back(child);
    for (QWidget* widget : widgets) {
      // isVisible() is false as well when a parent is hidden, so the fields of a hidden page are
      // left out although they were never hidden themselves.
      if (!widget->isVisible()) continue;
      if (auto* label = qobject_cast<QLabel*>(widget)) texts.push_back(label->text().toStdString());
      // text() gives the real characters whatever the echo mode, so a PIN drawn as dots is still
      // found.
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts.push_back(edit->text().toStdString());
      if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        texts.push_back(edit->toPlainText().toStdString());
      // QPlainTextEdit does not derive from QTextEdit, so each needs its own cast.
      if (auto* edit = qobject_cast<QTextEdit*>(widget)) texts.push_back(edit->toPlainText().toStdString());
      if (!widget->toolTip().isEmpty()) texts.push_back(widget->toolTip().toStdString());
    }
  }
  return texts;
}

// Takes a new snapshot at each call, so it can serve as the condition of RunUntil(). Figures match
// whole: "0.00777" is found in "0.007770", but not in "0.007771" or "10.00777".
bool TAccountIsolationWalkTest::Shows(const std::string& mark) {
  const std::vector<std::string> texts = VisibleTexts();
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return isolation::HoldsMark(text, mark); });
}

// Returns class names instead of a count, so a failed comparison prints what was open. One widget
// may be listed twice; the callers here only ask whether the list is empty.
std::vector<std::string> TAccountIsolationWalkTest::OpenQuestions() {
  std::vector<std::string> open;
  // A question inside the window is open until it is answered.
  for (size_t n = OpenKitDialogs().size(); n > 0; --n) open.emplace_back("TKitDialog");
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (qobject_cast<QDialog*>(window) != nullptr) open.push_back(window->metaObject()->className());
    for (QWidget* child : window->findChildren<QWidget*>())
      if (child->isVisible() && IsLaidOver(child)) open.push_back(child->metaObject()->className());
  }
  return open;
}

// Expects the first account logged in with its data in place, as SetUpFirstAccount() leaves it,
// and `endSession` to return with the next account logged in. A failed ASSERT returns from here
// early, so a caller that goes on has to check for fatal failures.
void TAccountIsolationWalkTest::OpenEndAndScan(const std::function<void()>& endSession) {
  using namespace isolation;
  const std::vector<TScreenCase> screens = Screens();
  // Every screen the program builds has its row.
  ASSERT_EQ(screens.size(), static_cast<size_t>(kScreenSlotCount));
  // The fills below take a screen by its slot's number. A row out of place would open one screen
  // and fill it as another, so the walk stops here.
  for (size_t i = 0; i < screens.size(); ++i)
    ASSERT_EQ(static_cast<size_t>(screens[i].Slot), i) << screens[i].Name;
  const std::vector<TFillCase> fills = Fills();
  // The pointer returned leads into `fills`, which must stay unchanged while it is used; null
  // means that the screen has no step of its own.
  const auto fillOf = [&](TScreenSlot slot) -> const TFillCase* {
    for (const TFillCase& fill : fills)
      if (fill.Slot == slot) return &fill;
    return nullptr;
  };
  // The screen opened; closed again unless it is one the session keeps under the others.
  const auto open = [&](const TScreenCase& screen, bool first) -> TForm* {
    screen.Open(first);
    SettleAnimations();
    return Application().ActiveForm();
  };
  // Accepts null, as there may be no active form after an opener has run.
  const auto putAway = [&](TForm* form) {
    if (form != nullptr && dynamic_cast<TNewMainMenuForm*>(form) == nullptr &&
        form != Application().MainForm())
      form->close();
  };

  // The first account: every screen, the filled ones last, the question last
  // of all. What it sees of its own data shows that the scan can see it.
  const std::vector<std::string> marks = Marks();
  std::set<std::string> seen;
  for (const TScreenCase& screen : screens) {
    // Screens with a step are left to the second loop, so the first account opens each of them
    // once and its typed text and open drawers come after the plain screens.
    if (!screen.Open || fillOf(screen.Slot) != nullptr) continue;
    SCOPED_TRACE(screen.Name);
    TForm* form = open(screen, true);
    for (const std::string& text : VisibleTexts())
      for (const std::string& mark : marks)
        if (isolation::HoldsMark(text, mark) && seen.insert(mark).second)
          std::cout << "seen: " << mark << " on " << screen.Name << std::endl;
    putAway(form);
  }
  for (const TFillCase& fill : fills) {
    const TScreenCase& screen = screens[static_cast<size_t>(fill.Slot)];
    SCOPED_TRACE(screen.Name);
    TForm* form = open(screen, true);
    ASSERT_NE(form, nullptr) << Asked();
    // Without this check a failed ASSERT would end only the step, and the walk would go on with a
    // form half filled.
    ASSERT_NO_FATAL_FAILURE(fill.Fill(form));
    for (const std::string& text : VisibleTexts())
      for (const std::string& mark : marks)
        if (isolation::HoldsMark(text, mark)) seen.insert(mark);
    // Compares addresses, so `fill` has to be a reference to the element; a copy would never equal
    // the last one, and the form with the open question would be closed too early.
    if (&fill != &fills.back()) putAway(form);
  }
  // The first account's data that came from the chain and the services was
  // on its screens (what it typed is, by the fills' checks).
  for (const std::string& mark :
       {std::string(kStakeMark), std::string(kCloudBalanceMark), std::string(kVendorMark),
        std::string(kStoredMark), std::string(kHistoryAmountMark), std::string(kCloudOrderMark),
        std::string(kDexOrderPriceMark), FFirstAddress})
    EXPECT_EQ(seen.count(mark), 1u) << mark << " never showed to the first account";
  // The callback writes here when the question ends, which happens inside endSession(), so the
  // list has to outlive that call. A list tells the cases apart: empty for no answer, two entries
  // for a question answered twice.
  std::vector<std::string> answers;
  FUI->ShowMessageOKCancel(
      kQuestionMark, [&](bool ok) { answers.push_back(ok ? "OK" : "Cancel"); }, false);
  // Shows that OpenQuestions() can see what is open now; without it, the empty lists expected
  // below would prove little.
  ASSERT_FALSE(OpenQuestions().empty());

  ASSERT_NO_FATAL_FAILURE(endSession());
  EXPECT_EQ(answers, std::vector<std::string>{"Cancel"}) << "the question closed with its session";
  EXPECT_EQ(OpenQuestions(), std::vector<std::string>{});

  // The next session: every screen again, scanned for every mark, also
  // those the first account's screens showed on the way.
  const std::vector<std::string> allMarks = Marks();
  // The fills are not run again: their screens are opened as they come, so typed text found there
  // was kept from the first session. The scripted cloud and DEX answer by account and give this
  // one no marked figures.
  for (const TScreenCase& screen : screens) {
    if (!screen.Open) continue;
    SCOPED_TRACE(screen.Name);
    TForm* form = open(screen, false);
    // Asked after each opening and not just once, since a drawer left open on a form can appear
    // only when that form is shown again.
    EXPECT_EQ(OpenQuestions(), std::vector<std::string>{});
    // These are EXPECTs, so one run reports each text and mark that fails, on all the screens,
    // instead of stopping at the first.
    for (const std::string& text : VisibleTexts())
      for (const std::string& mark : allMarks)
        EXPECT_FALSE(isolation::HoldsMark(text, mark))
            << screen.Name << ": \"" << text << "\" shows " << mark;
    putAway(form);
  }
  FUI->ShowMenu();
  SettleAnimations();
}

// Needs the next account logged in, with a balance to pay the fee of its own contract.
void TAccountIsolationWalkTest::NothingAskedWasSent() {
  using namespace isolation;
  // The next account's own contract, once on chain, follows everything the
  // node sent before it.
  const size_t before = Core().GetOwnedContracts().size();
  Core().DoAddPaymentContract("Carol's shop", "carol_isolation_pay", "");
  // Searching backwards from position 0 can match only at the start, so rfind() gives 0 when the
  // question begins with the fee text and npos otherwise. Answer() also settles the question, and
  // the contract waited for below depends on that.
  EXPECT_EQ(Answer().rfind(GetUIText(TUIText::YouWillBeCharged), 0), 0u);
  ASSERT_TRUE(RunUntil([&] { return Core().GetOwnedContracts().size() == before + 1; }, 90s)) << Asked();
  const std::set<std::string> chain = ChainTexts();
  // Finding the contract just added shows that the reading covers this account; otherwise the
  // zeros below could come from a list that misses everything.
  EXPECT_EQ(Holding(chain, "carol_isolation_pay"), 1u) << testing::PrintToString(chain);
  // Looks only for what was typed or asked and never agreed to. The first account's other
  // contract, its NFT and its stored file went on chain properly during the set-up, so their marks
  // do not belong in this list.
  for (const char* mark : {kAskedContractMark, kAskedVendorMark, kTokenSymbolMark, kTokenNameMark})
    EXPECT_EQ(Holding(chain, mark), 0u) << mark << " went on chain";
}
