// Every built screen at the default window size, 346 x 614, in English and in
// Russian, with data and empty, judged as a person sees it (FitChecks: cut
// texts and figures, the primary action out of view, overlaps, placeholders,
// English under Russian, empty lists without an empty-state, a sheet's close
// button over its title) and as a keyboard or screen-reader user meets it
// (AccessWalk). The states that fail a fit check today are listed in
// ScreensFit.Known.inc, those that fail the walk in AccessWalk.Known.inc,
// exactly. The pictures are kept in the build folder
// (artifacts/fit).
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "AccessWalk.h"
#include "Chat.Client.h"
#include "Chat.Core.h"
#include "Chat.Form.h"
#include "Crypto.Base64.h"
#include "Crypto.Encrypt.h"
#include "Crypto.RSA.h"
#include "FitChecks.h"
#include "Form.AccountAddress.h"
#include "Form.Accounts.h"
#include "Form.CoinWallet.h"
#include "Form.ContractAnyCreate.h"
#include "Form.ContractCreate.h"
#include "Form.ContractList.h"
#include "Form.DEX.History.h"
#include "Form.DEX.MarketsShedule.h"
#include "Form.DEX.TradeInfo.h"
#include "Form.DEX.Trades.h"
#include "Form.DEX.Trends.h"
#include "Form.DEXExchanges.h"
#include "Form.DEXMarkets.h"
#include "Form.DEXOrders.h"
#include "Form.DEXWallet.h"
#include "Form.ExportPrivateKey.h"
#include "Form.ImportAccQR.h"
#include "Form.ImportQVX3.h"
#include "Form.Install.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.NftCreate.h"
#include "Form.NftCreated.h"
#include "Form.NftItem.h"
#include "Form.NftList.h"
#include "Form.PaymentPaid.h"
#include "Form.StakingCreate.h"
#include "Form.StakingList.h"
#include "Form.StorageExplorer.h"
#include "Form.StorageUpload.h"
#include "Form.Transaction.h"
#include "Form.VoteA.h"
#include "Form.Wallet.h"
#include "Form.Wallets.h"
#include "Form.WalletsWidget.h"
#include "Form.WelcomeNew.h"
#include "Form.ZToken.Congratulations.h"
#include "Form.ZToken.EditTokens.h"
#include "Form.ZToken.TokenCreate.h"
#include "Form.ZToken.TokenView.h"
#include "Form.ZToken.Tokens.h"
#include "Form.ZToken.TokensList.h"
#include "Form.dApps.Coin.h"
#include "Frame.DEX.AlertMessage.h"
#include "Frame.Forging.h"
#include "Frame.NftCommissions.h"
#include "Frame.NftCreateCongratulation.h"
#include "Frame.NftMarketApproved.h"
#include "Frame.NftMarketConfirm.h"
#include "Frame.Slider.h"
#include "Frame.ZToken.CreatePairsBase.h"
#include "Frame.ZToken.TermsBase.h"
#include "Lib.UIText.h"
#include "Loopback.h"
#include "ScenePicture.h"
#include "TempFolder.h"
#include "UI.BuiltScreens.h"
#include "UI.DateTimeText.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.MessageForms.h"
#include "UI.Path.h"
#include "UI.Resources.h"
#include "UI.Screens.h"
#include "WalletTestSupport.h"

namespace {

constexpr QSize kWindow(346, 614);
// The day the states' orders, trades and payments are dated: a recent one,
// past the twelfth, so that a month written before the day shows.
constexpr TDateTime kDataDay = 46380;  // 24/12/2026

// The main action of each state that has one, by the numbers of its
// caption's texts (a caption may go on with a symbol: "Buy ZBTC").
struct TPrimaryAction {
  const char* State;
  std::vector<int32_t> Captions;
};
const std::vector<TPrimaryAction> kPrimaryActions = {
#include "ScreensFit.Primary.inc"
};

// The states that fail a check today, each with the rule it fails; "" for
// both languages. A state that passes a rule listed here fails the test too,
// so the table only shrinks as the screens are mended.
template <typename TRule>
struct TKnownFault {
  const char* State;
  const char* Language;
  TRule Rule;
};
const std::vector<TKnownFault<TFitRule>> kKnownFaults = {
#include "ScreensFit.Known.inc"
};
// The same for the accessibility walk.
const std::vector<TKnownFault<TAccessRule>> kKnownAccessFaults = {
#include "AccessWalk.Known.inc"
};

// Fails the state on each rule of `faults` its table does not list for it,
// and on each listed rule it no longer breaks; `known` (when given) writes
// the table's line for a new fault.
template <typename TRule, typename TFault>
void ExpectKnownFaults(const std::string& name, const std::vector<TFault>& faults,
                       const std::vector<TKnownFault<TRule>>& table, const char* (*ruleName)(TRule),
                       std::string (*known)(TRule) = nullptr) {
  const std::string language = GetUILanguageCode();
  std::map<TRule, std::vector<const TFault*>> failed;
  for (const TFault& fault : faults) failed[fault.Rule].push_back(&fault);
  std::set<TRule> listed;
  for (const TKnownFault<TRule>& entry : table)
    if (name == entry.State && (*entry.Language == '\0' || language == entry.Language))
      listed.insert(entry.Rule);
  for (const auto& [rule, list] : failed) {
    if (listed.count(rule) != 0) continue;
    std::ostringstream message;
    message << name << " (" << language << ") fails \"" << ruleName(rule) << "\":";
    for (const TFault* fault : list) message << "\n  " << fault->Widget << " " << fault->Detail;
    if (known != nullptr)
      message << "\n  known: {\"" << name << "\", \"" << language << "\", " << known(rule) << "},";
    ADD_FAILURE() << message.str();
  }
  for (TRule rule : listed)
    EXPECT_NE(failed.count(rule), 0u) << name << " (" << language << ") passes \"" << ruleName(rule)
                                      << "\" now: take it out of the known faults";
}

// Words of the data the states are filled with: under Russian they are the
// user's, not English copy left in.
const char* const kFixtureTexts[] = {
    "WWWWWWWW",
    "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    "A sunrise over the harbour with a rather long name",
    "The first light over the water, taken from the old pier before the boats went out.",
    "Color: red, Size: L",
    "Colour of the sky, Size, Weather",
    "A rather long name of a collection of pictures",
    "Colour: a very long colour name, Size: an even longer size description",
    "A marketplace with a long name",
    "A vendor with a rather long name that wraps",
    "Zentalor marketplace",
    "TRANSFER ERROR",
    "local",
};

// The rule's name in code, for a line of the known faults.
std::string RuleIdentifier(TFitRule rule) {
  static const char* const names[] = {
      "WindowSize",    "TextCut",        "Outside",     "IconMissing", "ScrollWidth",    "FigureCut",
      "PrimaryHidden", "Overlap",        "Covered",     "Placeholder", "LatinInRussian", "ForeignDate",
      "EmptyList",     "CloseOverTitle", "FigureFloor", "TitleWrap",   "DesktopWidget",  "StillLoading",
      "SizeUnit",      "ActionCut",      "DrawnOver",   "TableAstray", "PromptCut"};
  static_assert(std::size(names) == kFitRuleCount);
  return names[static_cast<int>(rule)];
}

TFitContext ContextOf(const std::string& state) {
  TFitContext context;
  context.Window = kWindow;
  context.Russian = GetUILanguage() == kUILanguageRussian;
  // A state named for what it shows ("TWalletForm-send") was given its data.
  context.DataCame = state.find('-') != std::string::npos;
  for (const TPrimaryAction& action : kPrimaryActions)
    if (state == action.State)
      for (int32_t number : action.Captions)
        context.PrimaryCaptions << QString::fromStdString(GetUIText(number));
  for (TUIText caption :
       {TUIText::Total, TUIText::Fee, TUIText::TotalInPrefix, TUIText::TotalCaps, TUIText::ZentalorFee,
        TUIText::FileSizeFee, TUIText::TotalCost, TUIText::TradesTotal, TUIText::Commission})
    context.TotalCaptions << QString::fromStdString(GetUIText(caption));
  for (const char* text : kFixtureTexts) AddDataWords(context.DataWords, QString::fromUtf8(text));
  for (int32_t number = 1; number < kUITextCount; ++number) {
    const QString text = QString::fromStdString(GetUIText(number)).trimmed();
    if (!text.isEmpty()) context.OwnTexts.insert(text);
  }
  return context;
}

// The wallet screens' core that also exports a key as the real one does.
class TExportingCore : public TWalletCore {
 public:
  std::vector<Queries::TContract> Contracts;
  std::vector<Queries::TContract> GetOwnedContracts() override { return Contracts; }
  // As the real core's, so that the staking screens show their amounts with it.
  std::string GetStakingSymbol() override { return "QVX"; }
  std::string ExportPrivateKey(const std::string& pin) override {
    return EncodeBase64(EncryptBytes(NewRSAKey(), pin), true);
  }
  // The wrapped coins the swap drawer offers, with a holding of each.
  std::vector<std::string> WrappedCoins = {"ZBTC", "ZLTC", "ZETH"};
  std::vector<std::string> GetWrappedCoinSymbols() override { return WrappedCoins; }
  // Moves as the real core does, from the install screen's worker: each step
  // reported, then the copy's path in the folder, or the refusal.
  std::vector<int32_t> MoveSteps = {581, 584, 585};
  std::string MoveRefusal;  // empty: the move succeeds
  void MoveApp(const std::string& toPath, std::string& movedApp) override {
    for (int32_t step : MoveSteps) UI().DoInstallAction(GetUIText(step), 0);
    Require(MoveRefusal.empty(), MoveRefusal);
    movedApp = toPath + "/zlnode";
  }
  long double GetBalance(const std::string& symbol, bool available) override {
    for (const std::string& wrapped : WrappedCoins)
      if (symbol == wrapped) return 12345.6789L;
    return TWalletCore::GetBalance(symbol, available);
  }
};

class ScreensFit : public WalletScreensTest, public testing::WithParamInterface<int32_t> {
 protected:
  ScreensFit() { Core = std::make_shared<TExportingCore>(); }
  void SetUp() override {
    SetUILanguage(GetParam());
    WalletScreensTest::SetUp();
    RegisterBuiltScreens();
    UI->SetNetwork("local", nlohmann::json());
  }
  void TearDown() override {
    WalletScreensTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  // Lays the form out at the default size, lets its animations end, keeps
  // its picture and checks it.
  void Check(TForm* form, const std::string& name) {
    form->resize(kWindow);
    QCoreApplication::processEvents();
    Advance(1);
    MovePointerAway(form);
    QCoreApplication::processEvents();
    ExpectNoHover(form, name);
    Judge(form, name, ContextOf(name), form->grab());
  }
  // The pointer leaves the window as the system reports it: the test's own
  // clicks leave no control hovered.
  static void MovePointerAway(const QWidget* form) {
    QWindow* window = form->window()->windowHandle();
    QEvent leave(QEvent::Leave);
    if (window != nullptr) QCoreApplication::sendEvent(window, &leave);
  }
  // No control is drawn under the pointer: the picture is the screen as a
  // user sees it before moving the mouse over it.
  static void ExpectNoHover(const QWidget* form, const std::string& name) {
    for (const QWidget* control : form->findChildren<QWidget*>())
      EXPECT_FALSE(control->isVisible() && control->underMouse())
          << name << " (" << GetUILanguageCode() << ") shows " << control->metaObject()->className() << " \""
          << control->objectName().toStdString() << "\" under the pointer";
  }
  // The toast over `host` once faded in: it lies inside the host's window and
  // fits its own pill; the picture shows it over the host.
  void CheckToast(TForm* host, const std::string& name) {
    TToastForm* toast = ToastForm();
    ASSERT_NE(toast, nullptr);
    QCoreApplication::processEvents();
    Advance(TToastForm::kFadeSeconds);
    MovePointerAway(host);
    QCoreApplication::processEvents();
    ExpectNoHover(host, name);
    const QRect place(toast->pos() - host->mapToGlobal(QPoint(0, 0)), toast->size());
    EXPECT_TRUE(host->rect().contains(place))
        << name << " (" << GetUILanguageCode() << ") lies outside its window";
    QPixmap picture = host->grab();
    QPainter(&picture).drawPixmap(place.topLeft(), toast->grab());
    TFitContext context = ContextOf(name);
    context.Window = toast->size();
    Judge(toast, name, context, picture);
  }
  // Keeps the picture and checks `widget` as shown under `context`.
  void Judge(QWidget* widget, const std::string& name, const TFitContext& context, const QPixmap& picture) {
    const std::string folder = std::string(ZT_ARTIFACTS) + "/fit";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + GetUILanguageCode() + "-" + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
    ExpectKnownFaults(
        name, FitFaults(widget, context), kKnownFaults, FitRuleName,
        +[](TFitRule rule) { return "TFitRule::" + RuleIdentifier(rule); });
    ExpectReachedByKeyboard(widget, name, context);
  }
  // Every control of the state is announced, named, reached by Tab in
  // reading order and activated by the keys; every field is named.
  static void ExpectReachedByKeyboard(QWidget* widget, const std::string& name, const TFitContext& context) {
    ExpectKnownFaults(name, AccessFaults(widget, context), kKnownAccessFaults, AccessRuleName);
  }
};

TEST_P(ScreensFit, EveryBuiltScreenFitsTheWindow) {
  int checked = 0;
  for (int s = 0; s < kScreenSlotCount; ++s) {
    const auto slot = static_cast<TScreenSlot>(s);
    if (!ScreenFactory(slot)) continue;
    if (slot == TScreenSlot::Wallet) {
      UI->TUICore::ShowWallet("QVX");
    } else if (slot == TScreenSlot::CoinWallet) {
      UI->TUICore::ShowCloudWallet("USDT");
    } else {
      ASSERT_TRUE(UI->RequireScreen(slot, 0, false));
      UI->ActivateScreen(slot, false);
    }
    TForm* form = UI->ScreenForm(slot);
    ASSERT_NE(form, nullptr) << s;
    form->show();
    Check(form, FitClassName(form));
    ++checked;
  }
  EXPECT_GE(checked, 14);
}

TEST_P(ScreensFit, TheAdministrationButtonsWithTheirStatusesFitTheWindow) {
  ASSERT_TRUE(UI->RequireScreen(TScreenSlot::NetworkInit, 0, false));
  UI->ActivateScreen(TScreenSlot::NetworkInit, false);
  auto* form = dynamic_cast<TNetworkInitForm*>(UI->ScreenForm(TScreenSlot::NetworkInit));
  ASSERT_NE(form, nullptr);
  form->show();
  form->Button(4)->Click();
  Core->OpenReports.back()("duplicate contract \"system://payments\"");
  form->Button(9)->Click();
  Core->OpenReports.back()("");
  form->Button(8)->Click();
  Check(form, "TNetworkInitForm-sending");
}

// The other sending buttons with the line under them: a long refusal, the
// end and "Sending…".
TEST_P(ScreensFit, TheSendingButtonsWithTheirStatusesFitTheWindow) {
  const std::string refusal =
      "forbidden sender: the Contract contract takes this request only from account 1";
  UI->TUICore::ShowAddAnyContract();
  auto* any = dynamic_cast<TContractAnyCreateForm*>(UI->ScreenForm(TScreenSlot::ContractAnyCreate));
  ASSERT_NE(any, nullptr);
  any->Edit1->setText("2");
  any->EnterRectangle->Click();
  Core->EndReports(refusal);
  Check(any, "TContractAnyCreateForm-refused");

  UI->TUICore::ShowContractCreate();
  auto* contract = dynamic_cast<TContractCreateForm*>(UI->ScreenForm(TScreenSlot::ContractCreate));
  ASSERT_NE(contract, nullptr);
  contract->CreateButton->Click();
  Check(contract, "TContractCreateForm-sending");

  UI->TUICore::ShowVoteA();
  auto* vote = dynamic_cast<TVoteAForm*>(UI->ScreenForm(TScreenSlot::VoteA));
  ASSERT_NE(vote, nullptr);
  UI->SetWalletBalance("ZVT01", "address", "5", 5);
  vote->SupportButton->Click();
  vote->CreateAccRectangle->Click();
  Core->EndReports(refusal);
  Check(vote, "TVoteAForm-refused");

  // The administrator creates tokens without a fee.
  static_cast<TExportingCore&>(*Core).CreationFee.Amount = 0;
  UI->TUICore::ShowCreateICO();
  auto* token = dynamic_cast<TZTokensTokenCreateForm*>(UI->ScreenForm(TScreenSlot::ZTokensTokenCreate));
  ASSERT_NE(token, nullptr);
  token->CryptoNameEdit->setText("Wwwwwwwwwwwwwwwwwwww");
  token->ShortNameEdit->setText("WWWWWWWW");
  token->TotalSupplyEdit->setText("1000000");
  token->TokenPriceEdit->setText("1");
  token->SaveRectangle->Click();
  Check(token, "TZTokensTokenCreateForm-sending");

  TPayment payment;
  payment.ID = 7;
  payment.CanPay = true;
  payment.PaymentContractName = "Zentalor marketplace";
  payment.CurrencySymbol = "NUBX";
  UI->TUICore::ShowPaymentPaid(payment);
  auto* receipt = dynamic_cast<TFormPaymentPaid*>(UI->ScreenForm(TScreenSlot::FormPaymentPaid));
  ASSERT_NE(receipt, nullptr);
  receipt->rctnglBackPay->Click();
  Core->EndReports();
  Check(receipt, "TFormPaymentPaid-done");
}

TEST_P(ScreensFit, TheWalletWithTheSendDrawerOpenFitsTheWindow) {
  UI->TUICore::ShowWallet("QVX");
  auto* form = dynamic_cast<TWalletForm*>(UI->ScreenForm(TScreenSlot::Wallet));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  QCoreApplication::processEvents();
  QTest::mouseClick(form->TransferLayout, Qt::LeftButton, {}, form->TransferLayout->rect().center());
  Check(form, "TWalletForm-send");
  // Both fields say why they cannot be sent.
  UI->SetWalletBalance("QVX", "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE", "10", 10);
  QTest::keyClicks(form->Transfer->EnterAddressEdit, "99");
  QTest::keyClicks(form->Transfer->AmountEdit, "1.123456789");
  ClickThroughWindow(form->Transfer->TransferRectangle);
  ASSERT_TRUE(form->Transfer->AddressErrorLabel->isVisible());
  ASSERT_TRUE(form->Transfer->AmountErrorLabel->isVisible());
  Check(form, "TWalletForm-send-refused");
  // The question names the account and its whole address.
  static_cast<TWalletCore*>(Core.get())->Receivers["99"] = {99, "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE"};
  form->Transfer->AmountEdit->clear();
  QTest::keyClicks(form->Transfer->AmountEdit, "1.5");
  ClickThroughWindow(form->Transfer->TransferRectangle);
  ASSERT_NE(form->FConfirmTransferFrame, nullptr);
  ASSERT_TRUE(form->FConfirmTransferFrame->isVisible());
  Check(form, "TWalletForm-question");
}

TEST_P(ScreensFit, TheExportWithTheKeyShownFitsTheWindow) {
  UI->TUICore::ShowExportPrivateKey();
  auto* form = dynamic_cast<TExportPrivateKeyForm*>(UI->ScreenForm(TScreenSlot::ExportPrivateKey));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  QCoreApplication::processEvents();
  form->edtPin->setFocus();
  QTest::keyClicks(form->edtPin, "1234");
  ClickThroughWindow(form->rctnglBackExport);
  ASSERT_FALSE(form->MemoKey->toPlainText().isEmpty());
  Check(form, "TExportPrivateKeyForm-key");
}

TEST_P(ScreensFit, TheImportByPhraseTabWithItsWordsFitsTheWindow) {
  ASSERT_TRUE(UI->RequireScreen(TScreenSlot::ImportAccQR, 0, false));
  UI->ActivateScreen(TScreenSlot::ImportAccQR, false);
  auto* form = dynamic_cast<TImportAccQRForm*>(UI->ScreenForm(TScreenSlot::ImportAccQR));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  QCoreApplication::processEvents();
  ClickThroughWindow(form->EnterPhraseTab);
  ClickThroughWindow(form->PhraseEdit->viewport());
  QTest::keyClicks(form->PhraseEdit,
                   "one two three four five six seven eight nine ten eleven twelve thirteen "
                   "fourteen fifteen");
  ASSERT_TRUE(form->ImportButton->isEnabled());
  Check(form, "TImportAccQRForm-phrase");
}

TEST_P(ScreensFit, TheInstallProgressAndResultPagesFitTheWindow) {
  ASSERT_TRUE(UI->RequireScreen(TScreenSlot::Install, 0, false));
  UI->ActivateScreen(TScreenSlot::Install, false);
  auto* form = dynamic_cast<TInstallForm*>(UI->ScreenForm(TScreenSlot::Install));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  QCoreApplication::processEvents();
  auto* core = static_cast<TExportingCore*>(Core.get());
  const std::string folder = "/home/somebody/.local/opt/a-rather-long-folder-name/zlnode";
  form->InfoLabel2->setText(QString::fromStdString(folder));
  // A move refused after its steps: the red line and Back, no "Done".
  core->MoveRefusal = GetUIText(TUIText::CannotCreateFolder) + " \"" + folder + "\"";
  ClickThroughWindow(form->InstallRectangle);
  QTRY_VERIFY_WITH_TIMEOUT(form->Rectangle4->isVisible(), 30000);
  ASSERT_EQ(form->TabControl->currentIndex(), 1);
  Check(form, "TInstallForm-1");
  // Then the move done: the result names the folder the copy is in.
  core->MoveRefusal.clear();
  ClickThroughWindow(form->Rectangle4);
  ClickThroughWindow(form->InstallRectangle);
  QTRY_COMPARE_WITH_TIMEOUT(form->TabControl->currentIndex(), 2, 30000);
  ASSERT_EQ(form->MovedFolderLabel->text().toStdString(), folder);
  Check(form, "TInstallForm-2");
}

// The welcome pages' last one, with its three agreements to tick.
TEST_P(ScreensFit, TheWelcomesConfirmPageFitsTheWindow) {
  ASSERT_TRUE(UI->RequireScreen(TScreenSlot::WelcomeNew, 0, false));
  UI->ActivateScreen(TScreenSlot::WelcomeNew, false);
  auto* form = dynamic_cast<TWelcomeNew*>(UI->ScreenForm(TScreenSlot::WelcomeNew));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  QCoreApplication::processEvents();
  while (form->ActiveTab() != TWelcomeNew::kLastPage) {
    const int page = form->ActiveTab();
    ClickThroughWindow(form->NextButtons[static_cast<size_t>(page)]);
    Advance(1);
    QCoreApplication::processEvents();
    ASSERT_NE(form->ActiveTab(), page);
  }
  Check(form, "TWelcomeNew-confirm");
}

TEST_P(ScreensFit, TheStatusOfADamagedChainFitsTheWindow) {
  const std::pair<TChainWayOut, const char*> ways[] = {
      {TChainWayOut::Rebuild, "rebuild"}, {TChainWayOut::Download, "download"}, {TChainWayOut::None, "none"}};
  for (const auto& [wayOut, name] : ways) {
    UI->ShowBlockchainStatus();
    UI->ShowChainDamaged("nft-items-conditions", wayOut);
    TForm* form = UI->ScreenForm(TScreenSlot::BlockchainStatus);
    ASSERT_NE(form, nullptr);
    form->show();
    Check(form, std::string("TBlockchainStatus-damaged-") + name);
  }
}

TEST_P(ScreensFit, TheTransactionWithItsLongestTextsFitsTheWindow) {
  UI->TUICore::ShowTransactionDetails("Out", "QVX", "123456789.12345678 QVX",
                                      DateTimeToStr(kDataDay + 86399.0 / 86400),
                                      "AbCdEfGhIjKlMnOpQrStUvWxYz123456", std::string(64, 'f'));
  TForm* form = UI->ScreenForm(TScreenSlot::Transaction);
  ASSERT_NE(form, nullptr);
  form->show();
  Check(form, "TTransactionForm-filled");
}

// The balances at their widest: long amounts, no rate (its text three times).
TEST_P(ScreensFit, TheImportBalancesWithoutARateFitTheWindow) {
  ASSERT_TRUE(UI->RequireScreen(TScreenSlot::ImportQVX3, 0, false));
  UI->ActivateScreen(TScreenSlot::ImportQVX3, false);
  auto* form = dynamic_cast<TImportQVX3Form*>(UI->ScreenForm(TScreenSlot::ImportQVX3));
  ASSERT_NE(form, nullptr);
  form->SetBalances({123456789.12345678L, 98765432.87654321L, 222222222});
  form->show();
  Check(form, "TImportQVX3Form-balances");
}

// The payment screens with requests of every kind, the receipt of a failed
// transfer (its picture is kept as the receipt's artifact) and the wallets
// widget with rows, in edit mode.
TEST_P(ScreensFit, ThePaymentScreensAndTheWidgetWithRowsFitTheWindow) {
  TPayments payments;
  for (auto status :
       {TPaymentStatus::UNPAID, TPaymentStatus::PAID, TPaymentStatus::ERROR, TPaymentStatus::DECLAIN}) {
    TPayment payment;
    payment.ID = (int64_t{1} << 31) + static_cast<int>(status);
    payment.Status = status;
    payment.StatusText = "TRANSFER ERROR";
    payment.CanPay = status == TPaymentStatus::UNPAID || status == TPaymentStatus::ERROR;
    payment.PaymentContractName = "Zentalor marketplace";
    payment.Detail = "#4294967295";
    payment.Invoice = 2147483647;
    payment.Amount = 12345.6789L;
    payment.CurrencySymbol = "NUBX";
    payment.PaymentDate = payment.ChangeDate = kDataDay + 0.75;
    payments.push_back(payment);
  }
  UI->TUICore::ShowZTransactions();
  UI->DoContractPayments(payments);
  TForm* list = UI->ScreenForm(TScreenSlot::FormZTransactions);
  ASSERT_NE(list, nullptr);
  Check(list, "TFormZTransactions-requests");
  UI->TUICore::ShowPaymentPaid(payments[2]);
  TForm* receipt = UI->ScreenForm(TScreenSlot::FormPaymentPaid);
  ASSERT_NE(receipt, nullptr);
  Check(receipt, "TFormPaymentPaid-receipt");
  UI->TUICore::ShowWalletsWidget();
  for (const char* ticker : {"QVX", "JXT", "NUBX"}) UI->SetWalletBalance(ticker, "address", "1", 1);
  auto* widget = dynamic_cast<TWalletsWidgetForm*>(UI->ScreenForm(TScreenSlot::WalletsWidget));
  ASSERT_NE(widget, nullptr);
  widget->Label9Click();
  Check(widget, "TWalletsWidgetForm-edit");
}

// The coin wallet of `symbol` with the exchange's fees, an ETH balance for
// the fee and the coin's balance at `address`.
TCoinWalletForm* ShowCoinWallet(TWalletUICore& ui, const char* symbol, const char* address,
                                long double amount) {
  ui.TUICore::ShowCloudWallet(symbol);
  auto* form = dynamic_cast<TCoinWalletForm*>(ui.ScreenForm(TScreenSlot::CoinWallet));
  if (form == nullptr) return nullptr;
  form->resize(kWindow);
  form->show();
  ui.SetCloudDynamicCommission(0.0001L, 0.002L, 0.003L);
  ui.SetCloudBalance("ETH", "0xE7", 5.25L);
  ui.SetCloudBalance(symbol, address, amount);
  QCoreApplication::processEvents();
  return form;
}

TEST_P(ScreensFit, TheCoinWalletWithEachDrawerOpenFitsTheWindow) {
  // USDT: the fee part in ETH with its balance; BTC: the deposit QR code.
  const char* const symbols[] = {"USDT", "BTC"};
  for (const char* symbol : symbols) {
    TCoinWalletForm* form = ShowCoinWallet(*UI, symbol, "1BoatSLRHtKNngkdXEeobR76b53LETtpyT", 1.5L);
    ASSERT_NE(form, nullptr);
    const bool send = std::string(symbol) == "USDT";
    ClickThroughWindow(send ? form->TransferLayout : form->DepositLayout);
    Check(form, std::string("TCoinWalletForm-") + (send ? "send" : "deposit"));
    form->CloseMultiView();
  }
}

// The log-in with a long account name on its card, and the address
// generator with the address of an account.
TEST_P(ScreensFit, TheLogInAndTheAddressCardsWithTheirAccountFitTheWindow) {
  UI->SetAccount("a.rather.long.account.name.2026@example.com");
  UI->TUICore::ShowEnterPassword();
  TForm* login = UI->ScreenForm(TScreenSlot::AccountAuthorization);
  ASSERT_NE(login, nullptr);
  login->show();
  Check(login, "TAccountAuthorizationForm-account");
  ASSERT_TRUE(UI->RequireScreen(TScreenSlot::AccountAddress, 0, false));
  UI->ActivateScreen(TScreenSlot::AccountAddress, false);
  auto* address = dynamic_cast<TAccountAddressForm*>(UI->ScreenForm(TScreenSlot::AccountAddress));
  ASSERT_NE(address, nullptr);
  address->SetAccountID(4711);
  address->show();
  Check(address, "TAccountAddressForm-address");
}

// The history that could not be loaded, under the balance that could.
TEST_P(ScreensFit, TheCoinWalletWithAFailedHistoryFitsTheWindow) {
  UI->TUICore::ShowCloudWallet("BTC");
  auto* form = dynamic_cast<TCoinWalletForm*>(UI->ScreenForm(TScreenSlot::CoinWallet));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  UI->SetCloudBalance("BTC", "1BoatSLRHtKNngkdXEeobR76b53LETtpyT", 1.5L);
  UI->SetTxsFailed("BTC", "503 Service Unavailable");
  ASSERT_TRUE(form->LastTransaction->EmptyState->isVisibleTo(form));
  Check(form, "TCoinWalletForm-historyFailed");
}

TEST_P(ScreensFit, TheChainStatusOfANodeThatCannotExecuteFitsTheWindow) {
  ASSERT_TRUE(UI->RequireScreen(TScreenSlot::BlockchainStatus, 0, false));
  UI->ActivateScreen(TScreenSlot::BlockchainStatus, false);
  TForm* form = UI->ScreenForm(TScreenSlot::BlockchainStatus);
  ASSERT_NE(form, nullptr);
  form->show();
  for (const TUIText text : {TUIText::NodeRecordUnreadable, TUIText::NodeRecordBehind}) {
    UI->ShowExecutionFault(GetUIText(text));
    Check(form, "TBlockchainStatus-executionFault");
  }
}

// The wallets list with balances, and in edit mode with its visibility ticks.
TEST_P(ScreensFit, TheWalletsListWithBalancesAndInEditModeFitsTheWindow) {
  UI->TUICore::ShowListWallet();
  auto* form = dynamic_cast<TWalletsForm*>(UI->ScreenForm(TScreenSlot::Wallets));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  UI->SetWalletBalance("QVX", "address", "123456789.12345678", 123456789.12345678L);
  UI->SetWalletBalance("NUBX", "address", "98765.4321", 98765.4321L);
  QCoreApplication::processEvents();
  Check(form, "TWalletsForm-balances");
  ClickThroughWindow(form->NavigationBar->NavigationBar->ActionButton);
  Advance(0.3);
  ASSERT_TRUE(form->NavigationBar->InEditMode());
  Check(form, "TWalletsForm-edit");
}

// The swap drawer as the bottom bar opens it over the wallets, with the
// exchange's answers about BTC.
TForgingFrame* OpenSwapDrawer(TWalletUICore& ui) {
  ui.TUICore::ShowListWallet();
  TForm* form = ui.ScreenForm(TScreenSlot::Wallets);
  if (form == nullptr) return nullptr;
  form->resize(kWindow);
  form->show();
  QCoreApplication::processEvents();
  ui.TUICore::ShowForging();
  ui.SetCloudRatio(60000, 300, 3000);
  ui.SetCloudStaticCommission(0.001L, 0.01L, 0.002L);
  ui.SetCloudBalance("BTC", "", 0.25L);
  return dynamic_cast<TForgingFrame*>(ui.Frame<IForgingFrame>());
}

TEST_P(ScreensFit, TheSwapDrawerOverTheWalletsFitsTheWindow) {
  TForgingFrame* drawer = OpenSwapDrawer(*UI);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->Forging->cbbFrom->count(), 3);
  EXPECT_EQ(drawer->Forging->cbbFrom->currentText(), "ZBTC");
  EXPECT_EQ(drawer->Forging->lblCurrentBalanceB->text(), "12345.6789");
  Check(UI->ScreenForm(TScreenSlot::Wallets), "TForgingFrame");
}

// On a chain that has no wrapped coins yet the token side says so.
TEST_P(ScreensFit, TheSwapDrawerWithoutWrappedCoinsSaysSo) {
  static_cast<TExportingCore*>(Core.get())->WrappedCoins.clear();
  TForgingFrame* drawer = OpenSwapDrawer(*UI);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->Forging->lblBalanceB->text().toStdString(), GetUIText(TUIText::NotOnThisNetwork));
  Check(UI->ScreenForm(TScreenSlot::Wallets), "TForgingFrame-noTokens");
}

// The markets list with the widest figures of a summary, and the orders
// screen with an order in each of its lists, every tab opened.
TEST_P(ScreensFit, TheCloudMarketsAndOrdersWithTheirRowsFitTheWindow) {
  UI->TUICore::ShowDEXExchanges();
  TPairs pairs;
  for (const char* quote : {"BTC", "LTC", "ETH"}) {
    for (const char* base : {"JXT", "LTC", "ETH", "BTC"}) {
      TPair pair;
      pair.Symbol1 = base;
      pair.Symbol2 = quote;
      pair.Ratio = 12345.1234567891L;
      pair.Volume = 123456789.1234567891L;
      pair.Percent = 1234.56L;
      pairs.push_back(pair);
    }
  }
  UI->SetCloudPairsSummary(pairs);
  auto* markets = dynamic_cast<TDEXExchangesForm*>(UI->ScreenForm(TScreenSlot::DEXExchanges));
  ASSERT_NE(markets, nullptr);
  for (int tab : {1, 2, 0}) {
    markets->TabControl->setCurrentIndex(tab);
    Check(markets, "TDEXExchangesForm-summary-" + std::to_string(tab));
  }
  UI->TUICore::ShowDEXOrders();
  TOffer offer;
  offer.Status = 1;
  offer.ID = 2147483647;
  offer.Direction = 2;
  offer.Symbol1 = "JXT";
  offer.Symbol2 = "BTC";
  offer.Ratio = 12345.1234567891L;
  offer.StrtAmount = 123456789.123456789L;
  offer.CrrntAmount = 1234567.123456789L;
  offer.StartDate = offer.LastDate = kDataDay + 0.999;
  UI->SetCloudActiveOffers({offer, offer});
  UI->SetCloudClosedOffers({offer});
  UI->SetCloudHistoryOffers({offer});
  auto* orders = dynamic_cast<TDEXOrdersForm*>(UI->ScreenForm(TScreenSlot::DEXOrders));
  ASSERT_NE(orders, nullptr);
  for (int tab : {1, 2, 0}) {
    orders->TabControl->setCurrentIndex(tab);
    Check(orders, "TDEXOrdersForm-orders-" + std::to_string(tab));
  }
}

// The DEX history with rows at their widest figures, and its filter drawer.
TEST_P(ScreensFit, TheDEXHistoryWithRowsAndItsFilterFitTheWindow) {
  TDexFilterOrder filter;
  filter.FromDate = filter.ToDate = kDataDay;
  filter.CheckBuy = filter.CheckSell = true;
  UI->TUICore::ShowDEXFilteredHistory({"ABC", "NUBX"}, filter);
  auto* form = dynamic_cast<TDEXHistoryForm*>(UI->ScreenForm(TScreenSlot::DEXHistory));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  TDexInfoOrders orders;
  for (int32_t status : {0, 1, 2, 3, 10}) {
    TDexInfoOrder order;
    order.ID = status;
    order.Side = status % 2 == 0 ? "b" : "s";
    order.Pair = "ZBTC/TRON_USDT";
    order.Amount = 123456.1234567891L;
    order.Balance = 0.0000000001L;
    order.Price = 98765.9876543219L;
    order.PriceAvg = 98765.9876543211L;
    order.Status = status;
    order.dtCreate = kDataDay + 0.99;
    order.dtClose = status >= 2 ? kDataDay + 0.995 : 0;
    orders.push_back(order);
  }
  form->SetPairs({{"ZBTC", "TRON_USDT"}, {"QVX", "NUBX"}});
  UI->SetDEXActiveOrders("", orders);
  ASSERT_EQ(form->Rows().size(), orders.size());
  Check(form, "TDEXHistoryForm-rows");
  QTest::mouseClick(form->HistoryFilterButton, Qt::LeftButton, {},
                    form->HistoryFilterButton->rect().center());
  ASSERT_TRUE(form->FHistoryFilterBaseFrame != nullptr && form->FHistoryFilterBaseFrame->Shown());
  Check(form, "TDEXHistoryForm-filter");
}

// The DEX trading screen with its widest figures: the entry filled, a full
// book, opened orders and history, both modes, and the confirmation drawer.
TEST_P(ScreensFit, TheDEXTradingScreenFilledAndItsDrawerFitTheWindow) {
  TDexPair pair;
  pair.SymbolBase = "ZBTC";
  pair.SymbolCounter = "TRON_USDT";
  pair.Percent = -12.34L;
  pair.Volume = 123456789.1234567891L;
  pair.Ratio = 98765.4321L;
  UI->TUICore::ShowDEXTrades(pair, true);
  auto* form = dynamic_cast<TDEXTradesForm*>(UI->ScreenForm(TScreenSlot::DEXTrades));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  QCoreApplication::processEvents();
  TDexPairConfig config;
  config.Pair = "ZBTC/TRON_USDT";
  config.MinBase = config.MinCounter = 0.0001L;
  config.FeeBuy = config.FeeSell = 0.001L;
  form->SetPairConfig(config);
  TDexOrderBook book;
  for (int i = 0; i < 9; ++i) {
    book.Sell.push_back({123456.1234L + i, 98765.4321L + i});
    book.Buy.push_back({123456.1234L - i, 98764.4321L - i});
  }
  form->OrderBookFilling("ZBTC/TRON_USDT", book);
  TDexInfoOrders orders;
  for (int32_t status : {0, 1, 2, 3}) {
    TDexInfoOrder order;
    order.ID = status;
    order.Side = status % 2 == 0 ? "b" : "s";
    order.Amount = 123456.1234567891L;
    order.Balance = 0.0000000001L;
    order.Price = 98765.9876543219L;
    order.Status = status;
    order.dtCreate = kDataDay + 0.99;
    order.dtClose = status >= 2 ? kDataDay + 0.995 : 0;
    orders.push_back(order);
  }
  form->SetDEXActiveOrders("ZBTC/TRON_USDT", orders);
  form->SetDEXTradingHistory("ZBTC/TRON_USDT", orders);
  form->PriceEdit->setText("98765.4321");
  form->AmountEdit->setText("1234.5678");
  Check(form, "TDEXTradesForm-buy");
  form->SellUpLabelClick();
  form->HistoryLabelClick();
  Check(form, "TDEXTradesForm-sell-history");
  // The drawer with the widest figures the entry takes, over the mode it confirms.
  form->BuyUpLabelClick();
  TDexOrder order;
  order.Side = true;
  order.Pair = "ZBTC/TRON_USDT";
  order.Price = 98765.4321L;
  order.Amount = 1234.5678L;
  form->FConfirmOrderBaseFrame = new TConfirmOrderBaseFrame(form);
  form->FConfirmOrderBaseFrame->ConfirmOrder(form, order, DexOrderPayment(order, config));
  Check(form, "TDEXTradesForm-confirm");
  EXPECT_TRUE(form->FConfirmOrderBaseFrame->Shown());
}

// The DEX pair screen with 31 candles, a full book, trades and the overview at
// their widest figures, on every tab and in both chart modes.
TEST_P(ScreensFit, TheDEXPairScreenFilledFitsTheWindow) {
  UI->TUICore::ShowDEXTrends(
      {"ZBTC", "TRON_USDT", 123456789.12L, -12.34L, 98765.9876543219L, 98765.9876543219L, 98765.9876543219L});
  auto* form = dynamic_cast<TDEXTrendsForm*>(UI->ScreenForm(TScreenSlot::DEXTrends));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  form->activateWindow();
  QCoreApplication::processEvents();
  TDexCandles candles;
  for (int i = 0; i < 31; ++i) {
    TDexCandle candle;
    candle.DateTime = kDataDay + 0.5 - i / 24.0;
    // The price falls to the newest candle, most candles falling with it.
    candle.Close = 98765.5 + 2 * i;
    candle.Open = candle.Close + (i % 3 == 0 ? -1.5 : 1.5);
    candle.Min = 98760 + i;
    candle.Max = 98770 + 2 * i;
    candle.Volume = 1000 + 37 * i;
    candles.push_back(candle);
  }
  UI->SetDEXCandles("ZBTC/TRON_USDT", 0, 0, 30, candles);
  TDexPairConfig config;
  config.Pair = "ZBTC/TRON_USDT";
  config.MinCounter = 0.0001L;
  config.MinBase = 0.0001L;
  config.Rate = 123456;
  config.Emission = 123456789012.1234567891L;
  config.Volume = 123456789012.1234567891L;
  config.DateCreate = 45000.5;
  UI->SetDEXPairConfig(config);
  TDexOrderBook book;
  for (int i = 0; i < 10; ++i) {
    book.Buy.push_back({123456.1234 + i, 98765.9876 - i});
    book.Sell.push_back({123456.1234 + i, 98766.9876 + i});
  }
  UI->SetDEXOrderBook("ZBTC/TRON_USDT", book);
  TDexTrade trade;
  trade.Side = "s";
  trade.Price = 98765.9876543219L;
  trade.Amount = 123456.1234567891L;
  trade.dtCreate = kDataDay + 0.99;
  UI->SetDEXHistoryTrades("ZBTC/TRON_USDT", {trade, trade, trade});
  ASSERT_EQ(form->CandleSeries->PointCount(), 31);
  Check(form, "TDEXTrendsForm-orders");
  form->DepthLabelClick();
  Check(form, "TDEXTrendsForm-depth");
  form->TradesButtonLayoutClick();
  Check(form, "TDEXTrendsForm-trades");
  form->PriceLabelClick();
  form->OverviewButtonLayoutClick();
  Check(form, "TDEXTrendsForm-overview");
}

// An order's details at their widest figures, first without trades, then
// with some.
TEST_P(ScreensFit, TheDEXOrderDetailsFilledFitTheWindow) {
  TDexInfoOrder order;
  order.ID = 7;
  order.Side = "s";
  order.Pair = "ZBTC/TRON_USDT";
  order.Amount = 123456.1234567891L;
  order.Price = 98765.9876543219L;
  order.Fee = 0.001L;
  order.Status = 1;
  order.dtCreate = kDataDay + 0.99;
  UI->TUICore::ShowDEXTradeInfo(order, {"ZBTC", "TRON_USDT"});
  auto* form = dynamic_cast<TDEXTradeInfoForm*>(UI->ScreenForm(TScreenSlot::DEXTradeInfo));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  Check(form, "TDEXTradeInfoForm-order");
  TDexTrade trade;
  trade.OrderID = 7;
  trade.Side = "s";
  trade.Price = 98765.9876543219L;
  trade.Amount = 123456.1234567891L;
  trade.dtCreate = kDataDay + 0.99;
  form->SetDEXOrderTrades(7, {trade, trade, trade});
  QCoreApplication::processEvents();
  ASSERT_EQ(form->TradeRows().size(), 3u);
  Check(form, "TDEXTradeInfoForm-trades");
}

// The placement screen with a pair's widest figures and balances on both tabs,
// and the exchange wallet with every balance answered.
TEST_P(ScreensFit, TheOrderPlacementAndTheExchangeWalletFilledFitTheWindow) {
  TPair pair;
  pair.Symbol1 = "JXT";
  pair.Symbol2 = "BTC";
  pair.Ratio = 0.0000012345L;
  pair.Volume = 123456789.123456789L;
  pair.High = 0.0000012999L;
  pair.Low = 0.0000011111L;
  pair.Percent = -12.34L;
  UI->TUICore::SetCloudPairsSummary({pair});
  UI->TUICore::SelectCloudPair("JXT", "BTC");
  for (int32_t direction : {1, 2}) {
    UI->TUICore::ShowDEXMarkets(direction);
    auto* placement = dynamic_cast<TDEXMarketsForm*>(UI->ScreenForm(TScreenSlot::DEXMarkets));
    ASSERT_NE(placement, nullptr);
    placement->SetCloudBalance(98765.4321098765L, "BTC");
    placement->SetCloudBalance(123456789.12345678L, "JXT");
    Check(placement, "TDEXMarketsForm-" + std::to_string(direction));
  }
  UI->TUICore::ShowDEXWallet();
  for (const char* symbol : {"BTC", "LTC", "ETH"}) UI->SetCloudBalance(symbol, "address", 98765.4321098765L);
  TForm* wallet = UI->ScreenForm(TScreenSlot::DEXWallet);
  ASSERT_NE(wallet, nullptr);
  Check(wallet, "TDEXWalletForm-balances");
  UI->TUICore::ShowDEXCurrency("BTC", "98765.4321098765", "address");
  TForm* currency = UI->ScreenForm(TScreenSlot::DEXCurrency);
  ASSERT_NE(currency, nullptr);
  Check(currency, "TDEXCurrency-coin");
}

// The pair chart with the widest figures, a chart of candles, twelve levels
// on each side of the book and ten trades, each tab opened, and its
// interval picker.
TEST_P(ScreensFit, ThePairChartFilledFitsTheWindow) {
  TPair pair;
  pair.Symbol1 = "JXT";
  pair.Symbol2 = "BTC";
  pair.Ratio = 12345.1234567891L;
  pair.Volume = 123456789.1234567891L;
  pair.High = 12999.1234567891L;
  pair.Low = 11111.1234567891L;
  pair.Percent = 1234.56L;
  UI->TUICore::SetCloudPairsSummary({pair});
  UI->TUICore::ShowDEXMarketsShedule();
  UI->TUICore::SelectCloudPair("JXT", "BTC");
  auto* form = dynamic_cast<TDEXMarketsShedule*>(UI->ScreenForm(TScreenSlot::DEXMarketsShedule));
  ASSERT_NE(form, nullptr);
  // The core reflects the pair's notify events; this one does not.
  UI->TUICore::SetCloudNotifyEvent("JXT", "BTC", 2);
  TDataCandles candles;
  for (int i = 0; i < 30; ++i) {
    TDataCandle candle;
    candle.Time = form->CandlesTransform.FirstTime + (i + 31) * 60;
    candle.Min = candle.Open = 12000.123456789L + i;
    candle.Max = candle.Close = 12003.123456789L + i;
    candle.Volume = 1000 + i;
    candles.push_back(candle);
  }
  UI->SetCloudCandles("JXT", "BTC", 1, candles);
  TOffers offers;
  for (int i = 0; i < 24; ++i) {
    TOffer offer;
    offer.Direction = i < 12 ? 1 : 2;
    offer.Symbol1 = "JXT";
    offer.Symbol2 = "BTC";
    offer.Ratio = 12345.1234567891L + i;
    offer.CrrntAmount = offer.StrtAmount = 123456.1234567891L;
    offers.push_back(offer);
  }
  UI->SetCloudOffers(offers);
  TDataTrades trades;
  for (int i = 0; i < 10; ++i)
    trades.push_back({12345.1234567891L, 123456.1234567891L, kDataDay + 0.999 - i, 1 + i % 2});
  UI->SetCloudTradingHistory("JXT", "BTC", trades);
  for (int tab : {1, 0}) {
    form->TabControl->setCurrentIndex(tab);
    Check(form, "TDEXMarketsShedule-" + std::to_string(tab));
  }
  ClickThroughWindow(form->Line1);
  ASSERT_TRUE(form->DEXTiming->isVisible());
  Check(form, "TDEXMarketsShedule-intervals");
}

// The storage screens with a storage at its widest sizes and files with long
// names: the settings, the explorer (every tab, and its upload menu), the
// file screen with a copy and the upload screen with its overlay.
TEST_P(ScreensFit, TheStorageScreensWithAStorageAndFilesFitTheWindow) {
  Queries::TStorage storage;
  storage.StorageID = 1;
  storage.SizeKb = 987654321;
  storage.UsedKb = 123456789;
  storage.EngagedKb = 234567890;
  UI->TUICore::SetStorageScope(storage);
  UI->TUICore::ShowStorageSettings();
  Check(UI->ScreenForm(TScreenSlot::StorageSettings), "TStorageSettings-storage");
  UI->TUICore::ShowStorageChange();
  Check(UI->ScreenForm(TScreenSlot::StorageChange), "TStorageChangeForm-storage");
  UI->TUICore::ShowStorage();
  auto* explorer = dynamic_cast<TStorageExplorerForm*>(UI->ScreenForm(TScreenSlot::StorageExplorer));
  ASSERT_NE(explorer, nullptr);
  std::vector<Queries::TFileItem> files;
  for (int32_t i = 1; i <= 12; ++i) {
    Queries::TFileItem file;
    file.FileID = i;
    file.FileName = "a-rather-long-name-of-a-stored-file-number-" + std::to_string(i) + ".docx";
    // Twelve files that together take what the storage says it uses.
    file.FileSize = storage.UsedKb / 12 << 10;
    file.CreationTime = kDataDay - 12 + 0.999 + i;
    files.push_back(file);
  }
  explorer->SetFiles(files);
  for (int tab : {1, 2, 0}) {
    explorer->TabControl->setCurrentIndex(tab);
    Check(explorer, "TStorageExplorerForm-files-" + std::to_string(tab));
  }
  explorer->Image6Click();
  Check(explorer, "TStorageExplorerForm-upload");
  explorer->CloseMultiView();
  Queries::TFileItem file = files[0];
  file.LocalFilePath = "/tmp/copy";
  UI->TUICore::ShowStorageFile(file);
  Check(UI->ScreenForm(TScreenSlot::StorageFile), "TStorageFileForm-copy");
  const TTempFolder folder("zt_fit_upload");
  const std::string local = folder / files[0].FileName;
  std::ofstream(local) << "text";
  UI->TUICore::ShowAddStorageFile(local);
  auto* upload = dynamic_cast<TStorageUploadForm*>(UI->ScreenForm(TScreenSlot::StorageUpload));
  ASSERT_NE(upload, nullptr);
  Check(upload, "TStorageUploadForm-file");
}

// The listing and pair-editing screens of a token with the longest symbols
// and more pairs than the window holds, and the question before a removal.
TEST_P(ScreensFit, TheTokenPairScreensWithRowsFitTheWindow) {
  Queries::TIco ico;
  ico.ID = 2147483647;
  ico.Symbol = "WWWWWWWW";
  ico.ShortName = "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww";
  const std::vector<std::string> counters{"WWWWWWWW", "TRON_USDT", "NUBX", "QVX",
                                          "USDT",     "BTC",       "ETH",  "LTC"};
  TDexCounters offered;
  TDexTokens states;
  // Every other pair listed: boxes on the listing screen, rows on pair editing.
  for (size_t i = 0; i < counters.size(); ++i) {
    offered.push_back({counters[i], 0});
    states.push_back({ico.Symbol, counters[i], i % 2 == 0 ? 4 : 1, 0});
  }
  UI->TUICore::ShowZTokenTokens(ico);
  auto* listing = dynamic_cast<TZTokensForm*>(UI->ScreenForm(TScreenSlot::ZTokens));
  ASSERT_NE(listing, nullptr);
  listing->SetCounters(offered, {});
  listing->SetTokensStatus(states);
  Check(listing, "TZTokensForm-pairs");

  UI->TUICore::ShowZTokenEditTokens(ico);
  auto* editing = dynamic_cast<TZEditTokensForm*>(UI->ScreenForm(TScreenSlot::ZEditTokens));
  ASSERT_NE(editing, nullptr);
  editing->SetTokensStatus(states);
  Check(editing, "TZEditTokensForm-pairs");
  editing->Rows()[0]->MyTokenFrameRectangleClick();
  editing->RemoveClick();
  Check(editing, "TZEditTokensForm-confirm");
}

TEST_P(ScreensFit, TheTokenAndStakingScreensWithRowsAndDrawersFitTheWindow) {
  UI->TUICore::ShowListICO();
  auto* list = dynamic_cast<TZTokensListForm*>(UI->ScreenForm(TScreenSlot::ZTokensList));
  ASSERT_NE(list, nullptr);
  Queries::TIco ico;
  ico.ID = 2147483647;
  ico.Symbol = "WWWWWWWW";
  ico.ShortName = "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww";
  list->FIcos = {ico, ico, ico};
  list->ListingLabelClick();
  list->FIcos = {ico, ico, ico};
  TDexToken state;
  state.Token = ico.Symbol;
  state.Status = 5;
  list->SetTokensStatus({state});
  Check(list, "TZTokensListForm-listing");
  list->SetDEXNotConfigured(true);
  Check(list, "TZTokensListForm-listingWithoutDEX");
  list->SetDEXNotConfigured(false);
  list->SetTokensStatus({});
  list->ListTokenRectangleClick();
  Check(list, "TZTokensListForm-chooser");

  UI->TUICore::ShowZTokenTokenView(ico);
  auto* view = dynamic_cast<TZTokenViewForm*>(UI->ScreenForm(TScreenSlot::ZTokenView));
  ASSERT_NE(view, nullptr);
  Check(view, "TZTokenViewForm-unanswered");
  for (const int32_t status : {1, 100}) {
    state.Status = status;
    view->SetTokensStatus({state});
    TDexTokenInfo figures;
    figures.ROI = 123456.78;
    figures.MaxSupply = figures.TotalSupply = figures.CirculationSupply = 9999999999.0;
    view->SetListingInfo(ico.Symbol, figures);
    Check(view, status == 1 ? "TZTokenViewForm-listed" : "TZTokenViewForm-new");
  }
  UI->TUICore::ShowZTokenCongratulations();
  auto* result = dynamic_cast<TZCongratulationsForm*>(UI->ScreenForm(TScreenSlot::ZCongratulations));
  ASSERT_NE(result, nullptr);
  Check(result, "TZCongratulationsForm");

  UI->TUICore::ShowStakingList();
  auto* stakes = dynamic_cast<TStakingListForm*>(UI->ScreenForm(TScreenSlot::StakingList));
  ASSERT_NE(stakes, nullptr);
  // Three of 101 stakes, so that their numbers (99 to 101) take three digits.
  TStakings stakings(101);
  for (size_t i = 0; i < stakings.size(); ++i) {
    stakings[i].ID = (int64_t{1} << 40) + static_cast<int64_t>(i);
    stakings[i].Num = static_cast<int32_t>(i) + 1;
    stakings[i].Unstaked = i >= 3;
    stakings[i].Amount = 123456789.12345678L;
    stakings[i].Symbol = "QVX";
    stakings[i].StakeDate = kDataDay - 30;
    stakings[i].StakeDays = 365;
  }
  UI->SetWalletBalance("QVX", "address", "", 123456789.12345678L);
  UI->SetStakingBalance("QVX", 23456789.5L);
  UI->DoUpdateStakings(stakings);
  Check(stakes, "TStakingListForm-stakes");
  stakes->Rows()[0]->FrameClick();
  UI->TUICore::ShowStakingStatistic(static_cast<int32_t>(stakings[0].ID));
  Check(stakes, "TStakingListForm-statistic");
  // The figures of a stake that earned come, with its daily bars.
  stakings[0].ID = 7;
  UI->TUICore::ShowStakingStatistic(7);
  stakings[0].Profit = 123456.12345678L;
  stakings[0].APY = 0.1234L;
  stakings[0].Profits.assign(30, 0);
  for (size_t day = 0; day < stakings[0].Profits.size(); day += 3)
    stakings[0].Profits[day] = 1000 + 100 * day;
  UI->DoUpdateStakings(stakings);
  Check(stakes, "TStakingListForm-statistic-profit");

  UI->TUICore::ShowStakingCreate();
  auto* stake = dynamic_cast<TStakingCreateForm*>(UI->ScreenForm(TScreenSlot::StakingCreate));
  ASSERT_NE(stake, nullptr);
  stake->AmountEditButtonRectangleClick();
  stake->StakingTimeRectangleClick();
  Check(stake, "TStakingCreateForm-periods");

  UI->TUICore::ShowCreateICO();
  auto* create = dynamic_cast<TZTokensTokenCreateForm*>(UI->ScreenForm(TScreenSlot::ZTokensTokenCreate));
  ASSERT_NE(create, nullptr);
  UI->TUICore::ShowZTokenMessage(GetUIText(TUIText::ImageTooBig));
  Check(create, "TZTokensTokenCreateForm-message");
}

// The listing drawers over the token screen with the longest symbols: the
// pairs, the terms and the payment.
TEST_P(ScreensFit, TheListingDrawersOverTheTokenScreenFitTheWindow) {
  Queries::TIco ico;
  ico.ID = 2147483647;
  ico.Symbol = "WWWWWWWW";
  ico.ShortName = "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww";
  UI->TUICore::ShowZTokenTokenView(ico);
  auto* view = dynamic_cast<TZTokenViewForm*>(UI->ScreenForm(TScreenSlot::ZTokenView));
  ASSERT_NE(view, nullptr);
  TDexTokens pairs;
  for (const char* counter : {"WWWWWWWW", "TRON_USDT", "NUBX", "QVX"})
    pairs.push_back({ico.Symbol, counter, 0, 0});
  TDexConfig config;
  config.ListingPrice = 123456789.1234567891L;
  config.ListingCurrency = "WWWWWWWW";
  TZCreatePairsBaseFrame* drawer = nullptr;
  TZCreatePairsBaseFrame::Open(drawer, view, pairs, config);
  Check(view, "TZCreatePairsBaseFrame");
  drawer->CreatePairs->ContinueRectangle->OnClick();
  ASSERT_NE(drawer->FZTermsBaseFrame, nullptr);
  TZTermsAndRulesFrame& terms = *drawer->FZTermsBaseFrame->TermsAndRules;
  Check(view, "TZTermsBaseFrame-terms");
  for (QCheckBox* box :
       {terms.StepOneDeclareCheckBox, terms.StepOneAskCheckBox, terms.StepOneCheckThreeCheckBox})
    box->setChecked(true);
  terms.NextStepRectangleClick();
  Check(view, "TZTermsBaseFrame-payment");
  drawer->CloseFrame();
}

// The coin's win and loss over its screen, the voting screen's completion
// and the contract list with long rows.
TEST_P(ScreensFit, TheGameResultTheVoteCompletionAndTheContractRowsFitTheWindow) {
  UI->TUICore::ShowGameCoin();
  auto* coin = dynamic_cast<TGameCoinForm*>(UI->ScreenForm(TScreenSlot::GameCoin));
  ASSERT_NE(coin, nullptr);
  // As after a round: the side and the stake the bet was made with, the
  // result in the coin it was played in.
  coin->ChooseSide(TCoinSide::Head);
  coin->Stake.Edit->setText("10000.12345678");
  coin->WinOrLose->setWin(coin->FSymbol, 10000.12345678L, 9600.11851851L);
  coin->WinOrLose->ShowOver(coin);
  Check(coin, "TGameCoinForm-win");
  coin->WinOrLose->setLose(coin->FSymbol, 10000.12345678L);
  Check(coin, "TGameCoinForm-lose");
  coin->WinOrLose->Remove();
  UI->TUICore::ShowVoteA();
  UI->SetWalletBalance("ZVT01", "address", "5", 5);
  UI->SetWalletBalance("ZVT01", "address", "0", 0);
  auto* vote = dynamic_cast<TVoteAForm*>(UI->ScreenForm(TScreenSlot::VoteA));
  ASSERT_NE(vote, nullptr);
  ASSERT_NE(vote->FCompletedFrame, nullptr);
  Check(vote, "TVoteAForm-completed");
  UI->TUICore::ShowContractStart();
  auto* list = dynamic_cast<TContractListForm*>(UI->ScreenForm(TScreenSlot::ContractList));
  ASSERT_NE(list, nullptr);
  Queries::TContract contract;
  contract.Name = "A vendor with a rather long name that wraps";
  contract.URI = "system://payments/a_very_long_system_name_of_forty_chars";
  static_cast<TExportingCore&>(*Core).Contracts = {contract, contract, contract};
  list->UpdateContracts();
  Check(list, "TContractListForm-rows");
}

// The NFT details with long texts and every button, and each panel they
// bring up: send, delete, copies and the congratulation.
TEST_P(ScreensFit, TheNftDetailsAndTheirPanelsFitTheWindow) {
  TNftItem item;
  item.NftID = 3;
  item.ItemID = (int64_t{1} << 31) + 3;
  item.ItemNumber = 12345;
  item.TotalSupply = 99999;
  item.Name = "A sunrise over the harbour with a rather long name";
  item.Description = "The first light over the water, taken from the old pier before the boats went out.";
  item.Properties = "Color: red, Size: L";
  item.DataFileName = "a-very-long-data-file-name-of-the-picture.png";
  item.AuthorRoyalty = 12.75L;
  item.AuthorID = 1234567890123;
  item.MarketRef = "https://market.example/item/2147483651";
  item.CanSend = item.CanDelete = item.CanAvailable = item.CanGoToMarketplace = item.CanShare = item.CanOpen =
      true;
  // The NFT's picture is fetched: every screen of it shows the picture.
  ResourcesForm->CacheSymbolImage("$NFT_3", ScenePicture(QSize(300, 300), QColor(70, 130, 200)));
  UI->TUICore::ShowNftItem(item);
  auto* owned = dynamic_cast<TNftItemForm*>(UI->ScreenForm(TScreenSlot::NftItem));
  ASSERT_NE(owned, nullptr);
  Check(owned, "TNftItemForm-filled");
  UI->TUICore::ShowNftSend(item);
  Check(owned, "TNftItemForm-send");
  owned->FPickerView->Close();
  UI->TUICore::ShowNftBurnConfirmation("2147483651", 96);
  Check(owned, "TNftItemForm-delete");
  owned->FDialog->Hide();
  // The sale's change refused, said under its button.
  owned->Rectangle1->Click();
  Core->OpenReports.back()("condition forbidden");
  Check(owned, "TNftItemForm-sale-refused");
  TNftCreated nft;
  nft.NftID = 3;
  nft.CurrentNumber = 12345;
  nft.TotalSupply = 99999;
  nft.Name = item.Name;
  nft.Description = item.Description;
  nft.DataFileName = item.DataFileName;
  nft.AuthorRoyalty = 2.5L;
  nft.AuthorID = item.AuthorID;
  nft.PairsKeys = R"({"a":"Colour of the sky","b":"Size","c":"Weather"})";
  nft.CanCreateItem = nft.CanShare = nft.CanOpen = true;
  UI->TUICore::ShowNftCreated(nft);
  auto* created = dynamic_cast<TNftCreatedForm*>(UI->ScreenForm(TScreenSlot::NftCreated));
  ASSERT_NE(created, nullptr);
  Check(created, "TNftCreatedForm-filled");
  UI->TUICore::ShowNftForgeItem(nft);
  Check(created, "TNftCreatedForm-copies");
  created->FPickerView->Close();
  UI->TUICore::ShowNftForgedItems({item, item});
  Check(created, "TNftCreatedForm-congratulation");
}

// The NFT creation, single and multiple, with every section open, a picture
// and a file chosen and a co-author and a parameter row; then the
// not-enough-funds card over it.
TEST_P(ScreensFit, TheNftCreationWithItsSectionsOpenFitsTheWindow) {
  TTempFolder folder("zt_fit_nft");
  const QImage picture = ScenePicture(QSize(300, 200), QColor(Qt::darkCyan));
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.File("picture.png"))));
  std::ofstream(folder.File("a-document-with-a-rather-long-name-for-its-frame.pdf")) << "pdf";
  for (bool single : {true, false}) {
    single ? UI->TUICore::ShowNftForgeSingle() : UI->TUICore::ShowNftForgeMultiple();
    auto* form = dynamic_cast<TNftCreateForm*>(UI->ScreenForm(TScreenSlot::NftCreate));
    ASSERT_NE(form, nullptr);
    form->show();
    form->DoSelectFile(folder.File("picture.png"), TNftCreateForm::kDataKind);
    form->DoSelectFile(folder.File("a-document-with-a-rather-long-name-for-its-frame.pdf"),
                       TNftCreateForm::kPromoKind);
    for (TShapeSwitchFrame* toggle :
         {form->AddCoverSwitch, form->AddPromoSwitch, form->AddValuesSwitch, form->AddCoautorsSwitch})
      if (!toggle->IsChecked()) toggle->SetIsChecked(true);
    if (form->CoautorsList->Rows().empty()) form->CoautorsList->AddButtonClick();
    if (!single && form->ValuesList->Rows().empty()) form->ValuesList->AddButtonClick();
    Check(form, single ? "TNftCreateForm-single" : "TNftCreateForm-multiple");
  }
  auto* form = dynamic_cast<TNftCreateForm*>(UI->ScreenForm(TScreenSlot::NftCreate));
  form->ShowGetAssetConfirmation("NUBX", 12.5L, 97);
  Check(form, "TNftCreateForm-get-asset");
}

// The NFT creation's fee panel with long figures and address, and its
// congratulation, each over a form as the creation screen slides them in.
TEST_P(ScreensFit, TheNftFeePanelAndItsCongratulationOverAFormFitTheWindow) {
  TBaseForm form;
  form.resize(kWindow);
  form.show();
  auto* fees = new TNftCommissionsFrame(&form);
  fees->setGeometry(form.rect());
  fees->SetCommissions("NUBX", 10009, 200.00030517578125L);
  fees->SetBalance("NUBX", 1234567.12345678L);
  fees->SetAccountAddress("ZT7fJq2bX9mLk3VtWc8RyHs4NpDa6GeUo1iQzE5");
  fees->show();
  Check(&form, "TNftCommissionsFrame");
  fees->hide();
  auto* congratulation = new TNftCreateCongratulationFrame(&form);
  congratulation->setGeometry(form.rect());
  congratulation->show();
  Check(&form, "TNftCreateCongratulationFrame");
}

// The NFT list with long names on every tab, a collection's badge, the
// uploading badge and every market state of an auction offer.
TEST_P(ScreensFit, TheNftListWithTilesAndMarketStatesFitsTheWindow) {
  UI->TUICore::ShowNftList();
  auto* list = dynamic_cast<TNftListForm*>(UI->ScreenForm(TScreenSlot::NftList));
  ASSERT_NE(list, nullptr);
  UI->DoSetAccountAddress("ZT" + std::string(60, 'W'));
  TNftItem item;
  item.NftID = item.ItemID = (int64_t{1} << 40);
  item.Name = "A rather long name of a collection of pictures";
  item.Properties = "Colour: a very long colour name, Size: an even longer size description";
  item.ItemNumber = 999999;
  item.TotalSupply = 9999999;
  item.IsUploading = true;
  item.DataFileName = "a-picture-file-with-a-long-name-2026.png";
  // One NFT with its picture fetched beside one still without.
  TNftItem pictured = item;
  pictured.NftID = pictured.ItemID = 4;
  ResourcesForm->CacheSymbolImage("$NFT_4", ScenePicture(QSize(300, 300), QColor(200, 110, 60)));
  UI->NftOwnedUpdate({pictured, item});
  Check(list, "TNftListForm-owned");
  TNftCreated created;
  created.NftID = pictured.NftID;
  created.Name = item.Name;
  created.CurrentNumber = 999999;
  created.TotalSupply = 9999999;
  created.DataFileName = item.DataFileName;
  UI->NftCreatedUpdate({created});
  list->TabControl->setCurrentWidget(list->CreatedTab);
  Check(list, "TNftListForm-created");
  TNftMarket entry;
  entry.NftID = entry.ItemID = item.NftID;
  entry.Name = item.Name;
  entry.Properties = item.Properties;
  entry.TotalSupply = 2;
  entry.DealerName = "A marketplace with a long name";
  entry.Symbol = "WWWWWWWW";
  entry.MinPrice = 123456789.12345678L;
  entry.AuctionPeriod = "P30D";
  entry.IsRequest = entry.IsRejected = entry.IsApproved = entry.IsSold = entry.IsAvailabe = entry.IsOwned =
      true;
  UI->NftMarketUpdate({entry});
  list->TabControl->setCurrentWidget(list->MarketTab);
  Check(list, "TNftListForm-market");
  for (int step = 1; step <= 4; ++step) {
    list->MarketView->ScrollBox->verticalScrollBar()->setValue(
        list->MarketView->ScrollBox->verticalScrollBar()->maximum() * step / 4);
    Check(list, "TNftListForm-market-" + std::to_string(step));
  }
  // One state's change on its way, another's refused, each said under its buttons.
  list->MarketView->ScrollBox->verticalScrollBar()->setValue(0);
  TNftMarketConfirmFrame* confirm = nullptr;
  TNftMarketApprovedFrame* approved = nullptr;
  for (QWidget* child : list->findChildren<QWidget*>()) {
    if (confirm == nullptr) confirm = dynamic_cast<TNftMarketConfirmFrame*>(child);
    if (approved == nullptr) approved = dynamic_cast<TNftMarketApprovedFrame*>(child);
  }
  ASSERT_NE(confirm, nullptr);
  ASSERT_NE(approved, nullptr);
  confirm->RectButtonSendNft->Click();
  approved->RectButtonShare->Click();
  Core->OpenReports.back()("condition forbidden");
  Check(list, "TNftListForm-market-sending");
}

// The lists of the filled states above answered with nothing to list: each
// shows an empty-state (or is listed as not doing so yet).
// The secret chat: the start page without a relay (it says so and asks for
// nothing) and with one (the ID not known yet, as no relay answers there),
// and the chat page with a bubble of each kind.
TEST_P(ScreensFit, TheSecretChatPagesFitTheWindow) {
  TTempFolder logs("zt_fit_chat");
  for (const std::string& host : {std::string(), Loopback(41, 99)}) {
    TChatCore chat(ChatClientFactory(host), [&logs] { return logs.Path(); });
    UI->ShowSecretChat();
    auto* form = dynamic_cast<TSecretChatForm*>(UI->ScreenForm(TScreenSlot::SecretChat));
    ASSERT_NE(form, nullptr);
    if (host.empty()) {
      Check(form, "TSecretChatForm-norelay");
    } else {
      Check(form, "TSecretChatForm-start");
      // Nothing listens there: the refusal comes as the first error bubble.
      ASSERT_TRUE(ProcessEventsUntil([form] { return !form->Bubbles().empty(); }));
      form->PartnerIDEdit->setText("50211");
      form->StartChatButtonClick();
      form->CreateIncomingMessage(kFixtureTexts[3]);
      form->CreateOutcomingMessage(kFixtureTexts[6]);
      Check(form, "TSecretChatForm-messages");
    }
    // The next state's screen is made for its relay.
    delete form;
  }
}

TEST_P(ScreensFit, TheListsAnsweredWithNothingFitTheWindow) {
  UI->TUICore::ShowZTransactions();
  UI->DoContractPayments({});
  Check(UI->ScreenForm(TScreenSlot::FormZTransactions), "TFormZTransactions-empty");

  UI->TUICore::ShowDEXExchanges();
  UI->SetCloudPairsSummary({});
  auto* markets = dynamic_cast<TDEXExchangesForm*>(UI->ScreenForm(TScreenSlot::DEXExchanges));
  ASSERT_NE(markets, nullptr);
  for (int tab : {1, 2, 0}) {
    markets->TabControl->setCurrentIndex(tab);
    Check(markets, "TDEXExchangesForm-empty-" + std::to_string(tab));
  }
  UI->TUICore::ShowDEXOrders();
  UI->SetCloudActiveOffers({});
  UI->SetCloudClosedOffers({});
  UI->SetCloudHistoryOffers({});
  auto* orders = dynamic_cast<TDEXOrdersForm*>(UI->ScreenForm(TScreenSlot::DEXOrders));
  ASSERT_NE(orders, nullptr);
  for (int tab : {1, 2, 0}) {
    orders->TabControl->setCurrentIndex(tab);
    Check(orders, "TDEXOrdersForm-empty-" + std::to_string(tab));
  }

  TDexFilterOrder filter;
  filter.FromDate = filter.ToDate = kDataDay;
  filter.CheckBuy = filter.CheckSell = true;
  UI->TUICore::ShowDEXFilteredHistory({"ABC", "NUBX"}, filter);
  auto* history = dynamic_cast<TDEXHistoryForm*>(UI->ScreenForm(TScreenSlot::DEXHistory));
  ASSERT_NE(history, nullptr);
  UI->SetDEXActiveOrders("", {});
  Check(history, "TDEXHistoryForm-empty");

  Queries::TStorage storage;
  storage.StorageID = 1;
  storage.SizeKb = 1024;
  UI->TUICore::SetStorageScope(storage);
  UI->TUICore::ShowStorage();
  auto* explorer = dynamic_cast<TStorageExplorerForm*>(UI->ScreenForm(TScreenSlot::StorageExplorer));
  ASSERT_NE(explorer, nullptr);
  explorer->SetFiles({});
  for (int tab : {1, 2, 0}) {
    explorer->TabControl->setCurrentIndex(tab);
    Check(explorer, "TStorageExplorerForm-empty-" + std::to_string(tab));
  }

  UI->TUICore::ShowNftList();
  auto* nfts = dynamic_cast<TNftListForm*>(UI->ScreenForm(TScreenSlot::NftList));
  ASSERT_NE(nfts, nullptr);
  UI->NftOwnedUpdate({});
  Check(nfts, "TNftListForm-empty-owned");
  UI->NftCreatedUpdate({});
  nfts->TabControl->setCurrentWidget(nfts->CreatedTab);
  Check(nfts, "TNftListForm-empty-created");
  UI->NftMarketUpdate({});
  nfts->TabControl->setCurrentWidget(nfts->MarketTab);
  Check(nfts, "TNftListForm-empty-market");

  UI->TUICore::ShowStakingList();
  UI->DoUpdateStakings({});
  Check(UI->ScreenForm(TScreenSlot::StakingList), "TStakingListForm-empty");
}

// The shell and message states with their data: the home screen with its
// balance cards and on a network without the platform's tokens, the accounts
// list, the node online, the welcome pages and the agreements, a coin wallet
// with a light header, the kit's messages, questions and toast over a screen,
// and the coin wallet's transfer question.

// The home screen as the core fills it after a log-in.
TNewMainMenuForm* ShowFilledMenu(TWalletUICore& ui, TWalletCore& core) {
  ui.TUICore::ShowMenu();
  auto* menu = dynamic_cast<TNewMainMenuForm*>(ui.ScreenForm(TScreenSlot::NewMainMenu));
  if (menu == nullptr) return nullptr;
  menu->resize(kWindow);
  menu->show();
  core.Rates[{"NUBX", "USD"}] = 0.25L;
  core.Rates[{"QVX", "USD"}] = 1234.5L;
  ui.SetWalletBalance("QVX", "address", "123456789.12345678", 123456789.12345678L);
  ui.SetWalletBalance("JXT", "address", "0.5", 0.5L);
  ui.SetWalletBalance("NUBX", "address", "98765.4321", 98765.4321L);
  ui.DoChangeHiddenWallets("");
  ui.ShowConnected(true, "127.0.0.1");
  Queries::TStorage storage;
  storage.StorageID = 1;
  storage.SizeKb = 987654321;
  storage.UsedKb = 123456789;
  ui.SetStorageScope(storage);
  ui.SetStakingBalance("QVX", 23456789.5L);
  Balances::TTransactions transactions;
  for (int i = 0; i < 3; ++i) {
    Balances::TTransaction transaction;
    transaction.Amount = i % 2 == 0 ? -123456.12345678L : 98765.4321L;
    transaction.Token = "QVX";
    transaction.Date = kDataDay + 0.999 - i;
    transaction.Address = "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE";
    transactions.push_back(transaction);
  }
  ui.DoUpdateLastTransactions(transactions);
  TPayments payments;
  for (auto status : {TPaymentStatus::UNPAID, TPaymentStatus::ERROR}) {
    TPayment payment;
    payment.ID = (int64_t{1} << 31) + static_cast<int>(status);
    payment.Status = status;
    payment.CanPay = true;
    payment.PaymentContractName = "Zentalor marketplace";
    payment.Detail = "#4294967295";
    payment.Amount = 12345.6789L;
    payment.CurrencySymbol = "NUBX";
    payment.PaymentDate = payment.ChangeDate = kDataDay + 0.75;
    payments.push_back(payment);
  }
  ui.DoContractPayments(payments);
  QCoreApplication::processEvents();
  return menu;
}

TEST_P(ScreensFit, TheHomeScreenWithBalancesFitsTheWindow) {
  TNewMainMenuForm* menu = ShowFilledMenu(*UI, *Core);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->WalletPages().size(), 3u);
  Check(menu, "TNewMainMenuForm-balances");
  // The payments tab lies below the fold: the picture shows it.
  menu->TabControl->setCurrentWidget(menu->TabItem4);
  menu->VertScrollBox->ensureWidgetVisible(menu->TabControl, 0, 0);
  QCoreApplication::processEvents();
  Check(menu, "TNewMainMenuForm-payments");
}

// A new network: the core answers the wallets with no balance at all.
TEST_P(ScreensFit, TheHomeScreenOnANetworkWithoutTokensSaysSo) {
  UI->TUICore::ShowMenu();
  auto* menu = dynamic_cast<TNewMainMenuForm*>(UI->ScreenForm(TScreenSlot::NewMainMenu));
  ASSERT_NE(menu, nullptr);
  menu->show();
  UI->DoUpdateLastTransactions({});
  UI->DoChangeHiddenWallets("");
  ASSERT_TRUE(menu->WalletPages().empty());
  Check(menu, "TNewMainMenuForm-noTokens");
}

TEST_P(ScreensFit, TheAccountsListWithAccountsFitsTheWindow) {
  UI->SetAccounts({{0, "ann@mail.io", false},
                   {0, "ivan.petrov@mail.ru", false},
                   {0, "a.rather.long.account.name.2026@example.com", false},
                   {0, "bob@example.com", true},
                   {0, "maria.k@mail.ru", false},
                   {0, "x", false}});
  UI->TUICore::ShowSelectAccount();
  auto* form = dynamic_cast<TAccountsForm*>(UI->ScreenForm(TScreenSlot::Accounts));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  ASSERT_EQ(form->Rows().size(), 6u);
  Check(form, "TAccountsForm-accounts");
  form->VertScrollBox->verticalScrollBar()->setValue(form->VertScrollBox->verticalScrollBar()->maximum());
  Check(form, "TAccountsForm-accounts-end");
  form->VertScrollBox->verticalScrollBar()->setValue(0);
  ClickThroughWindow(form->NavigationBar->NavigationBar->ActionButton);
  Advance(0.3);
  ASSERT_TRUE(form->NavigationBar->InEditMode());
  Check(form, "TAccountsForm-edit");
}

TEST_P(ScreensFit, TheNodeOnlineFitsTheWindow) {
  UI->SetUptime(std::chrono::hours(26) + std::chrono::minutes(7), true);
  UI->SetBindAddress("127.0.29.1", "127.0.29.1");
  UI->TUICore::ShowNode();
  TForm* form = UI->ScreenForm(TScreenSlot::NewNode);
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  Check(form, "TNewNodeForm-online");
  UI->SetBindAddress("127.0.29.1", "");
  Check(form, "TNewNodeForm-online-gray");
}

TEST_P(ScreensFit, TheWelcomePagesAndTheAgreementsFitTheWindow) {
  UI->TUICore::ShowWelcome();
  auto* form = dynamic_cast<TWelcomeNew*>(UI->ScreenForm(TScreenSlot::WelcomeNew));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  QCoreApplication::processEvents();
  for (int page = 1; page < TWelcomeNew::kPageCount; ++page) {
    ClickThroughWindow(form->NextButtons[page - 1]);
    ASSERT_EQ(form->ActiveTab(), page);
    Check(form, "TWelcomeNew-page" + std::to_string(page + 1));
  }
  for (QCheckBox* box : form->TermsAndRulesCheckBoxes) {
    form->ScrollContents[TWelcomeNew::kLastPage]->ensureWidgetVisible(box);
    ClickThroughWindow(box);
  }
  ASSERT_TRUE(form->NextButtons[TWelcomeNew::kLastPage]->isEnabled());
  Check(form, "TWelcomeNew-agreed");
}

TEST_P(ScreensFit, TheCoinWalletWithALightHeaderFitsTheWindow) {
  UI->TUICore::ShowCloudWalletImmitation("TON", "Telegram");
  auto* form = dynamic_cast<TCoinWalletForm*>(UI->ScreenForm(TScreenSlot::CoinWallet));
  ASSERT_NE(form, nullptr);
  form->resize(kWindow);
  form->show();
  Check(form, "TCoinWalletForm-TON");
}

// The kit's boxes over the filled home screen, one at a time.
TEST_P(ScreensFit, TheMessagesQuestionsAndToastOverAScreenFitTheWindow) {
  TNewMainMenuForm* menu = ShowFilledMenu(*UI, *Core);
  ASSERT_NE(menu, nullptr);
  const auto closeAll = [] {
    for (TKitDialog* dialog : OpenKitDialogs()) dialog->Reject();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  UI->TUICore::ShowMessage(GetUIText(TUIText::ConfirmAgreementContinue));
  ASSERT_EQ(OpenKitDialogs().size(), 1u);
  Check(menu, "TKitDialog-message");
  closeAll();
  UI->TUICore::ShowMessagePanic(GetUIText(TUIText::NodeRecordUnreadable), nullptr);
  Check(menu, "TKitDialog-error");
  closeAll();
  UI->TUICore::ShowMessageOKCancel(
      FormatUIText(TUIText::ConfirmTransferQuestion,
                   {"1234.56789012", "QVX", "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE"}),
      [](bool) {}, false);
  Check(menu, "TKitDialog-question");
  closeAll();
  UI->TUICore::ShowMessageWithLinks(GetUIText(TUIText::EmailAccessLimited), [](const std::string&) {});
  Check(menu, "TKitDialog-links");
  closeAll();
  UI->TUICore::ShowQueryPassword(GetUIText(TUIText::Password), [](const std::string&) {});
  Check(menu, "TKitDialog-password");
  closeAll();
  UI->TUICore::ShowException(GetUIText(TUIText::CannotCreateFolder));
  Check(menu, "TMessageFrame-error");
  UI->DialogFrame()->Hide();
  Advance(1);
  UI->TUICore::ShowDEXAlertMessage(GetUIText(TUIText::TooManyOrders) + "\r\r" +
                                   FormatUIText(TUIText::ActiveOrdersLimit, {"50"}));
  Check(menu, "TAlertMessageFrame");
  TAlertMessageFrame* alert = nullptr;
  for (QWidget* child : menu->findChildren<QWidget*>())
    if (alert == nullptr) alert = dynamic_cast<TAlertMessageFrame*>(child);
  ASSERT_NE(alert, nullptr);
  alert->Hide();
  Advance(1);
  UI->TUICore::ShowZTokenMessage(GetUIText(TUIText::ImageTooBig));
  Check(menu, "TZMessageFrame");
  UI->TUICore::ShowToastMessage(GetUIText(TUIText::Copied));
  ASSERT_NE(ToastForm(), nullptr);
  CheckToast(menu, "TToastForm-copied");
  UI->TUICore::ShowToastMessage(GetUIText(TUIText::UnderConstruction));
  CheckToast(menu, "TToastForm-long");
}

TEST_P(ScreensFit, TheCoinWalletTransferQuestionFitsTheWindow) {
  TCoinWalletForm* form =
      ShowCoinWallet(*UI, "USDT", "0x52908400098527886E0F7030069857D2E4169EE7", 12345.678901L);
  ASSERT_NE(form, nullptr);
  ClickThroughWindow(form->TransferLayout);
  QTest::keyClicks(form->Transfer->EnterAddressEdit, "0x52908400098527886E0F7030069857D2E4169EE7");
  QTest::keyClicks(form->Transfer->AmountEdit, "1234.567891");
  ClickThroughWindow(form->Transfer->TransferRectangle);
  ASSERT_NE(form->FConfirmTransferFrame, nullptr);
  ASSERT_TRUE(form->FConfirmTransferFrame->isVisible());
  Check(form, "TCoinWalletForm-question");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensFit, testing::Values(kUILanguageEnglish, kUILanguageRussian),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return info.param == kUILanguageEnglish ? std::string("English")
                                                                   : std::string("Russian");
                         });

}  // namespace
