#include "Form.Wallets.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Frame.DrawerPanel.h"
#include "Lib.Format.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.Resources.h"
#include "UI.TapRouter.h"
#include "UI.WalletImages.h"

namespace {

long double SortValue(long double value) { return std::isnan(value) ? 0 : value; }

QLabel* AddLabel(QVBoxLayout* rows, const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  rows->addWidget(label);
  return label;
}

// A check box with its caption that toggles on a tap anywhere on it: a kit
// button announced as the check box it shows, checked as that box is. Its
// owner toggles the box (or holds the toggle back).
class TOptionRect final : public TKitButton {
 public:
  explicit TOptionRect(QCheckBox* box) {
    AccessibleRole = QAccessible::CheckBox;
    setCheckable(true);
    connect(box, &QCheckBox::toggled, this, &QAbstractButton::setChecked);
  }

 protected:
  void nextCheckState() override {}
};

}  // namespace

bool WalletBefore(const TWalletFrame& a, const TWalletFrame& b, bool ascending) {
  using TKey = std::tuple<long double, const std::string&, bool>;
  const auto key = [](const TWalletFrame& w) { return TKey(SortValue(w.FAmountUSD), w.FSymbol, w.FIsCloud); };
  return ascending ? key(a) < key(b) : key(b) < key(a);
}

TWalletsForm::TWalletsForm() {
  QVBoxLayout* main = MakeFormPage(this);
  NavigationBar = new TEditNavigationBarFrame(this);
  NavigationBar->setFixedHeight(TEditNavigationBarFrame::kHeight);
  NavigationBar->Caption->setText(UIText(TUIText::Wallet));
  main->addWidget(NavigationBar);

  // The cards span the full width; the rows above them keep 20 from the sides.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 20);
  column->setSpacing(0);
  auto* rows = new QVBoxLayout;
  rows->setContentsMargins(20, 0, 20, 0);
  rows->setSpacing(4);
  column->addLayout(rows);
  VertScrollBox = MakeSheetScrollBox(content);
  main->addWidget(VertScrollBox, 1);
  ControlledScrollBox = VertScrollBox;

  auto* fullBalance = new QHBoxLayout;
  FullAccountBalanceLabel = MakeLabel(nullptr, UIText(TUIText::FullAccountBalance), kTypeBody, kSecondary);
  IDLabel = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  // Shown once the account is named.
  IDLabel->hide();
  fullBalance->addWidget(FullAccountBalanceLabel);
  fullBalance->addWidget(IDLabel, 1);
  rows->addLayout(fullBalance);
  // Dashes until the wallets' balances came.
  BalanceValueLabel = AddLabel(rows, kNoValue, kTypeDisplay, kAccent);
  BalanceValueDollarsLabel = AddLabel(rows, kNoValue, kTypeButton, kHeadlineDark);
  MyWalletsLabel = AddLabel(rows, UIText(TUIText::MenuWallets), kTypeHeadline, kHeadlineDark);

  OptionLayout = new QWidget;
  OptionLayout->setFixedHeight(19);
  auto* options = new QHBoxLayout(OptionLayout);
  options->setContentsMargins(0, 0, 0, 0);
  const auto option = [&](QCheckBox*& box, QLabel*& caption, const QString& text, uint32_t color,
                          const char* style) {
    box = new QCheckBox;
    auto* rect = new TOptionRect(box);
    auto* line = new QHBoxLayout(rect);
    line->setContentsMargins(0, 0, 0, 0);
    ApplyAppStyle(box, style);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption = MakeLabel(nullptr, text, kTypeSmall, color);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(box);
    line->addWidget(caption);
    return rect;
  };
  auto* balanceRect =
      option(cbSortBalance, txtBalance, UIText(TUIText::Balance), kSecondary, "CheckBoxStyle.Favorites.Sort");
  balanceRect->OnClick = [this] { OnSortBalanceClick(); };
  RectBalance = balanceRect;
  auto* favorRect = option(cbShowFavorites, txtShowFavor, UIText(TUIText::ShowFavorites), kAccent,
                           "CheckBoxStyle.Favorites.Show");
  favorRect->OnClick = [this] { OnFavoritesClick(); };
  RectShowFavor = favorRect;
  cbShowFavorites->setChecked(true);
  QObject::connect(cbShowFavorites, &QCheckBox::toggled, cbShowFavorites,
                   [this](bool ticked) { SetLabelColor(txtShowFavor, ticked ? kAccent : kInactive); });
  options->addWidget(RectBalance);
  options->addStretch();
  options->addWidget(RectShowFavor);
  rows->addWidget(OptionLayout);

  Content = new TStackViewFrame;
  column->addSpacing(10);
  column->addWidget(Content);
  column->addStretch();
  new TTapRouter(VertScrollBox, {[this](QWidget* c, QPointF p) { Content->ControlMouseDown(c, p); },
                                 [this](QWidget* c, QPointF p) { Content->ControlMouseUp(c, p); },
                                 [this] {
                                   Content->Leave();
                                   Content->UpdateVisibleItems();
                                 }});

  NavigationFrame = new TNavigationFrame;
  NavigationFrame->setFixedHeight(TNavigationFrame::kHeight);
  main->addWidget(NavigationFrame);
  FDetached = new QWidget(this);
  FDetached->hide();
  SetDisableDisappearRecursive(VertScrollBox);
  SetTextWeightMediumAll(
      {BalanceValueLabel, BalanceValueDollarsLabel, MyWalletsLabel, NavigationBar->Caption});
  NavigationFrame->SetActiveTab(1);
  NavigationBar->SetDelegate(this);

  // The Telegram card: inactive, always on top, never updated or hidden.
  TWalletFrame* imitation = MakeCard(true);
  imitation->FIsImitation = true;
  imitation->DoAnimationCheck(0);
  imitation->SetCurrencyName("Telegram");
  imitation->SetAmount("TON", "0", 0, 0);
  UpdateWalletImage(imitation);
  Attach(imitation);
  FWallets = {imitation};
  // The total of no cards yet, not a caption with nothing under it.
  if (HasAppCore()) UpdateTotalBalance();
  const auto showAccount = [this] {
    ShowAccount(AccountState().AccountText(), AccountState().AccountActive());
  };
  showAccount();
  FAccount = AccountState().Subscribe(TAccountState::PartBit(TAccountPart::Account),
                                      [showAccount](TAccountPart, const std::string&) { showAccount(); });
  FBalances = AccountState().FollowBalances(
      [this](const std::string& symbol, const TWalletBalance& balance) {
        SetWallet(symbol, balance.Address, balance.AmountS, balance.Amount);
      },
      [this] { DropWallets(); });
}

TWalletFrame* TWalletsForm::MakeCard(bool isCloud) {
  auto* card = new TWalletFrame(FDetached);
  card->FIsCloud = isCloud;
  card->OnClick = [this, card] { GuardedCall([this, card] { CardClick(card); }); };
  card->OnMouseDown = [this, card](QPointF point) { Ani.Start(card->RectMain, point); };
  card->OnMouseUp = [this] { Ani.Leave(true); };
  return card;
}

void TWalletsForm::CardClick(TWalletFrame* card) {
  if (card->FIsImitation) {
    // Also in edit mode.
    if (card->FIsCloud) UI().ShowCloudWalletImmitation(card->FSymbol, card->FCurrencyName);
    return;
  }
  if (InEditMode()) {
    FChanged = true;
    card->SetChecked(!card->Checked());
    return;
  }
  if (card->FIsCloud) {
    UI().ShowCloudWallet(card->FSymbol);
  } else {
    UI().ShowWallet(card->FSymbol);
  }
}

bool TWalletsForm::Attached(const TWalletFrame* card) const { return card->parentWidget() == Content; }

void TWalletsForm::Attach(TWalletFrame* card) {
  // Appended: the attached cards follow in the order they are attached.
  card->setParent(Content);
  card->show();
}

void TWalletsForm::Detach(TWalletFrame* card) { card->setParent(FDetached); }

void TWalletsForm::SetNetwork(const std::string& network) {
  if (network == FNetwork) return;
  FNetwork = network;
  for (const char* symbol : kCloudSymbols) SetCloudBalance({}, 0, symbol);
  AppCore().CloudRequestBalances();
  AppCore().UpdateWallets();
}

void TWalletsForm::ShowAccount(const std::string& accountText, bool) {
  IDLabel->setText(QString::fromStdString("(" + accountText + ")"));
  IDLabel->setVisible(!accountText.empty());
}

void TWalletsForm::SetWallet(const std::string& symbol, const std::string&, const std::string& amountS,
                             long double amount) {
  AddOrUpdateWallet(symbol, amountS, false, amount);
  DoUpdateBalance();
}

void TWalletsForm::DropWallets() {
  // The cloud coins' cards are the exchange's, not the account's.
  std::erase_if(FWallets, [](TWalletFrame* card) {
    if (card->FIsCloud) return false;
    card->deleteLater();
    card->hide();
    return true;
  });
  DoUpdateBalance();
}

void TWalletsForm::SetCloudBalance(const std::string&, long double amount, const std::string& symbol) {
  AddOrUpdateWallet(symbol, AppCore().FormatAmount(symbol, amount, false), true, amount);
  DoUpdateBalance();
}

TWalletFrame* TWalletsForm::FindWallet(const std::string& symbol, bool isCloud) const {
  for (TWalletFrame* card : FWallets) {
    if (card->FIsCloud == isCloud && card->FSymbol == symbol) return card;
  }
  return nullptr;
}

void TWalletsForm::AddOrUpdateWallet(const std::string& symbol, const std::string& amountText, bool isCloud,
                                     long double amount) {
  if (TWalletFrame* card = FindWallet(symbol, isCloud)) {
    if (!card->FIsImitation)
      card->SetAmount(symbol, amountText, amount, amount * AppCore().GetRate(symbol, "USD"));
    return;
  }
  TWalletFrame* card = MakeCard(isCloud);
  card->DoAnimationCheck(InEditMode() ? 1 : 0);
  card->SetCurrencyName(isCloud ? AppCore().GetCloudTokenName(symbol) : AppCore().GetTokenName(symbol));
  card->SetAmount(symbol, amountText, amount, amount * AppCore().GetRate(symbol, "USD"));
  UpdateWalletImage(card);
  if (InEditMode() || !IsHiddenWallet(symbol)) Attach(card);
  FWallets.push_back(card);
}

void TWalletsForm::DoUpdateBalance() { SortWallets(cbSortBalance->isChecked()); }

void TWalletsForm::SortWallets(bool ascending) {
  std::stable_sort(
      FWallets.begin(), FWallets.end(),
      [ascending](const TWalletFrame* a, const TWalletFrame* b) { return WalletBefore(*a, *b, ascending); });
  UpdateWalletsVisibility();
}

void TWalletsForm::UpdateWalletsVisibility() {
  for (TWalletFrame* card : FWallets) {
    if (!card->FIsImitation) Detach(card);
  }
  for (TWalletFrame* card : FWallets) {
    if (card->FIsImitation) continue;
    card->SetChecked(!IsHiddenWallet(card->FSymbol));
    if (InEditMode() || !cbShowFavorites->isChecked() || card->Checked()) Attach(card);
  }
  UpdateTotalBalance();
}

bool TWalletsForm::IsHiddenWallet(const std::string& symbol) const {
  return std::any_of(FHiddenSymbols.begin(), FHiddenSymbols.end(),
                     [&](const std::string& hidden) { return SameTextAscii(symbol, hidden); });
}

void TWalletsForm::UpdateTotalBalance() {
  if (InEditMode()) return;
  long double total = 0;
  for (const TWalletFrame* card : FWallets) {
    if (Attached(card) && !card->isHidden()) total += card->FAmount * AppCore().GetRate(card->FSymbol, "USD");
  }
  BalanceValueDollarsLabel->setText(QString::fromStdString(FormatDollars(total)));
  // Without a rate there is no bitcoin figure: the line is left out rather
  // than showing a made-up 0.
  const long double bitcoinRate = AppCore().GetRate("USD", "BTC");
  const bool rated = std::isfinite(bitcoinRate) && bitcoinRate > 0;
  BalanceValueLabel->setHidden(!rated);
  if (rated)
    BalanceValueLabel->setText(
        QString::fromStdString(AppCore().FormatCloudAmount("BTC", total * bitcoinRate, true)));
}

void TWalletsForm::ChangeHiddenWallets(const std::string& symbols) {
  // A comma between symbols; the empty text hides none.
  FHiddenSymbols.clear();
  if (!symbols.empty())
    for (const QString& symbol : QString::fromStdString(symbols).split(','))
      FHiddenSymbols.push_back(symbol.toStdString());
  UpdateWalletsVisibility();
}

void TWalletsForm::SetUSDRate(const std::string& symbol, long double rate) {
  for (TWalletFrame* card : FWallets) card->SetUSDRate(symbol, rate);
}

void TWalletsForm::UpdateSymbolImage(const std::string& symbol) {
  UpdateWalletImage(FindWallet(symbol, false));
}

void TWalletsForm::UpdateWalletImage(TWalletFrame* card) {
  if (card == nullptr) return;
  const TSymbolResource res = TSymbolResource::CreateBySymbol(card->FSymbol, card->FIsCloud);
  card->EmblemImage->StyleLookup = ResourceNameOrDefault(res.Icon, "wallets_emblem_JXT");
  card->EmblemImage->update();
}

void TWalletsForm::OnSortBalanceClick() {
  if (InEditMode()) return;
  cbSortBalance->toggle();
  SortWallets(cbSortBalance->isChecked());
}

void TWalletsForm::OnFavoritesClick() {
  if (InEditMode()) return;
  cbShowFavorites->toggle();
  UpdateWalletsVisibility();
}

void TWalletsForm::ChangeMode() {
  const bool edit = InEditMode();
  RectShowFavor->setAttribute(Qt::WA_TransparentForMouseEvents, edit);
  RectBalance->setAttribute(Qt::WA_TransparentForMouseEvents, edit);
  if (edit) UpdateWalletsVisibility();
}

void TWalletsForm::AnimationProcess(float normalizedTime) {
  const double opacity = 1 - 0.7 * normalizedTime;
  for (QWidget* control : {static_cast<QWidget*>(BalanceValueDollarsLabel),
                           static_cast<QWidget*>(BalanceValueLabel), OptionLayout}) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(control->graphicsEffect());
    if (effect == nullptr) {
      effect = new QGraphicsOpacityEffect(control);
      control->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
  }
  for (TWalletFrame* card : FWallets) card->DoAnimationCheck(normalizedTime);
}

void TWalletsForm::AnimationFinish() {
  if (FChanged) {
    QStringList hidden;
    for (const TWalletFrame* card : FWallets) {
      if (!card->FIsImitation && !card->Checked()) hidden << QString::fromStdString(card->FSymbol);
    }
    AppCore().SetHiddenWallets(hidden.join(',').toStdString());
    cbShowFavorites->setChecked(true);
    FChanged = false;
  }
  if (!InEditMode()) UpdateWalletsVisibility();
}

void RegisterWalletsScreen() {
  RegisterScreen(TScreenSlot::Wallets, [] { return new TWalletsForm; });
}
