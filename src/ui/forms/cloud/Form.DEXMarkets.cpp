/*
 * Takes a buy or a sell order for one pair of the cloud exchange. SetCloudPairSummary sets the
 * pair, which the captions, the balances and the order itself rely on, and until it names both
 * coins the order buttons stay disabled. Prices and balances arrive through their own setters and
 * wait in fields for the Ask, Bid and Max taps. On each tab the price, amount and total fields are
 * tied together by text-change handlers, and PlaceOffer reads price and amount, hands the offer to
 * the core and leaves the screen.
 */
#include "Form.DEXMarkets.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "Forms.Palette.h"
#include "Lib.Format.h"
#include "Lib.FormatString.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.CloudPairFigures.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.MakeFigure.h"
#include "UI.SendingButton.h"

namespace {

constexpr int kEditFontSize = kTypeButton;
constexpr int kBalanceDecimals = 10;
// Where a focused field comes to rest above the keyboard.
constexpr int kFocusScrollOffset = 250 - 35;

// The coins whose balance is asked of the cloud; RequestBalances reads any other coin's from the
// core directly.
bool IsCloudCoin(const std::string& symbol) { return symbol == "BTC" || symbol == "LTC" || symbol == "ETH"; }

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// Prices go through this too: the pair's ratio and the Ask and Bid taps.
QString Balance(long double amount) { return QString::fromStdString(FormatAmount(amount, kBalanceDecimals)); }

// The local date-time as days since 30 December 1899.
TDateTime LocalNow() {
  const QDateTime now = QDateTime::currentDateTime();
  // Whole days plus the fraction of the day gone by: 1 January 1900 at 18:00 gives 2 + 64800000 /
  // 86400000 = 2.75.
  return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(now.date())) +
         now.time().msecsSinceStartOfDay() / 86400000.0;
}

TClickLabel* MakeTapLabel(const QString& text) {
  auto* label = new TClickLabel(text);
  SetWidgetFontSize(label->Caption, kTypeBody);
  SetLabelColor(label->Caption, kAccent);
  SetTextWeightMedium(label->Caption);
  return label;
}

// A caption over its edit, with an optional tappable label at the edit's end.
void AddField(QVBoxLayout* rows, QLabel*& caption, QLineEdit* edit, TClickLabel* tap) {
  caption = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  // Ties the caption to its edit, so that the edit can be identified by it, for instance by a
  // screen reader.
  caption->setBuddy(edit);
  rows->addWidget(caption);
  // Without a tappable label the edit takes the full width.
  if (tap == nullptr) {
    rows->addWidget(edit);
    return;
  }
  auto* line = new QHBoxLayout;
  line->setSpacing(10);
  line->addWidget(edit, 1);
  line->addWidget(tap);
  rows->addLayout(line);
}

// Two balances, each caption over its figure, in the two halves of the width.
void AddBalances(QVBoxLayout* rows, QLabel*& caption1, QLabel*& figure1, QLabel*& caption2,
                 QLabel*& figure2) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  // Equal stretch keeps the two halves the same width whatever the length of the figures.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  caption1 = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  caption2 = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  figure1 = MakeFigure(nullptr, {}, kTypeSmall, kHeadline);
  figure2 = MakeFigure(nullptr, {}, kTypeSmall, kHeadline);
  grid->addWidget(caption1, 0, 0);
  grid->addWidget(figure1, 1, 0);
  grid->addWidget(caption2, 0, 1);
  grid->addWidget(figure2, 1, 1);
  rows->addLayout(grid);
}

QWidget* MakeTab(QVBoxLayout*& rows) {
  auto* tab = new QWidget;
  rows = new QVBoxLayout(tab);
  rows->setContentsMargins(kScreenMargin, 12, kScreenMargin, 12);
  rows->setSpacing(8);
  return tab;
}

}  // namespace

TDEXMarketsForm::TDEXMarketsForm() {
  QVBoxLayout* column = MakeFormPage(this);
  // Until the chart hands a pair over, the bar's pair reads as a missing figure.
  NavigationBar = AddCaptionBar(column, kNoValue);

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both, {0, 0, 0, 0});
  rows->setSpacing(0);

  // The pair's figures.
  auto* info = new QWidget;
  auto* infoRows = new QVBoxLayout(info);
  infoRows->setContentsMargins(kScreenMargin, 8, kScreenMargin, 8);
  infoRows->setSpacing(6);
  auto* priceLine = new QHBoxLayout;
  priceLine->setSpacing(8);
  RIseText = MakeFigure(nullptr, {}, kTypeHeadline, kHeadline);
  SetTextWeightMedium(RIseText);
  ArrowPath = new TPath;
  ArrowPath->Data = CloudRiseArrow();
  ArrowPath->setFixedSize(12, 12);
  // Hidden until a pair's change is there to point it up or down.
  ArrowPath->hide();
  PercentLabel = MakeFigure(nullptr, {}, kTypeBody, kSecondary);
  priceLine->addWidget(RIseText, 1);
  priceLine->addWidget(ArrowPath);
  priceLine->addWidget(PercentLabel);
  infoRows->addLayout(priceLine);
  infoRows->addLayout(
      MakeCloudPairFigures({HighLabel, LowLabel, VolLabel, HighNumberLabel, LowNumberLabel, VolNumberLabel},
                           kSecondary, kHeadline));
  rows->addWidget(info);

  // The tabs' captions.
  auto* tabs = new QHBoxLayout;
  tabs->setContentsMargins(kScreenMargin, 8, kScreenMargin, 0);
  tabs->setSpacing(24);
  BuyTabLabel = MakeTapLabel(UIText(TUIText::SideBuy));
  SellTabLabel = MakeTapLabel(UIText(TUIText::SideSell));
  for (TClickLabel* label : {BuyTabLabel, SellTabLabel}) {
    SetWidgetFontSize(label->Caption, kTypeButton);
    // A tab, checked while its page shows; a tap on it keeps it so.
    label->AccessibleRole = QAccessible::PageTab;
    label->setCheckable(true);
    label->setAutoExclusive(true);
    tabs->addWidget(label);
  }
  tabs->addStretch();
  rows->addLayout(tabs);
  // The tap just switches the page; the stack's currentChanged signal then has TabChanged recolour
  // the captions.
  BuyTabLabel->OnClick = [this] { SetTabIndex(0); };
  SellTabLabel->OnClick = [this] { SetTabIndex(1); };

  TabControl = new QStackedWidget;
  QVBoxLayout* buy = nullptr;
  TabItem1 = MakeTab(buy);
  edtPrice = MakeDecimalEdit("UEditStyle", kEditFontSize);
  edtAmount = MakeDecimalEdit("UEditStyle", kEditFontSize);
  edtTotal = MakeDecimalEdit("UEditStyle", kEditFontSize);
  AskLabel = MakeTapLabel(UIText(TUIText::Ask));
  BuyMaxLabel = MakeTapLabel(UIText(TUIText::ButtonMax));
  AddField(buy, BuyPriceLabel, edtPrice, AskLabel);
  AddField(buy, BuyAmountLabel, edtAmount, nullptr);
  AddField(buy, BuyTotalLabel, edtTotal, BuyMaxLabel);
  AddBalances(buy, Label27, Label29, Label26, Label28);
  rctnglBackSell = new TClickRectangle;
  lblSell = SetUpTextButton(rctnglBackSell, {}, kAccent, kWhite);
  buy->addSpacing(8);
  buy->addWidget(rctnglBackSell);
  buy->addStretch();

  QVBoxLayout* sell = nullptr;
  TabItem2 = MakeTab(sell);
  Edit4 = MakeDecimalEdit("UEditStyle", kEditFontSize);
  Edit5 = MakeDecimalEdit("UEditStyle", kEditFontSize);
  Edit6 = MakeDecimalEdit("UEditStyle", kEditFontSize);
  BidLabel = MakeTapLabel(UIText(TUIText::Bid));
  SellMaxLabel = MakeTapLabel(UIText(TUIText::ButtonMax));
  // The tappable labels stand in one column on both tabs, so that the fields
  // beside them end together whichever label they have.
  int tapWidth = 0;
  // All four labels exist by now, so the widest size hint among them sets the width for both tabs.
  for (TClickLabel* tap : {AskLabel, BuyMaxLabel, BidLabel, SellMaxLabel})
    tapWidth = std::max(tapWidth, tap->sizeHint().width());
  for (TClickLabel* tap : {AskLabel, BuyMaxLabel, BidLabel, SellMaxLabel}) {
    tap->setFixedWidth(tapWidth);
    tap->Caption->setAlignment(Qt::AlignCenter);
  }
  AddField(sell, SellPriceLabel, Edit4, BidLabel);
  AddField(sell, SellAmountLabel, Edit5, SellMaxLabel);
  AddField(sell, SellTotalLabel, Edit6, nullptr);
  AddBalances(sell, lblBalanceE, lblBalanceNumberE, lblBalanceB, lblBalanceNumberB);
  Rectangle16 = new TClickRectangle;
  Label14 = SetUpTextButton(Rectangle16, {}, kSellAction, kWhite);
  sell->addSpacing(8);
  sell->addWidget(Rectangle16);
  sell->addStretch();
  TabControl->addWidget(TabItem1);
  TabControl->addWidget(TabItem2);
  rows->addWidget(TabControl);
  // Connected after the pages are in, so adding them does not trigger it; the constructor calls
  // TabChanged itself at its end.
  QObject::connect(TabControl, &QStackedWidget::currentChanged, this, [this] { TabChanged(); });

  for (QLabel* caption : {BuyPriceLabel, SellPriceLabel}) caption->setText(UIText(TUIText::Price));
  for (QLabel* caption : {BuyAmountLabel, SellAmountLabel}) caption->setText(UIText(TUIText::Amount));
  for (QLabel* caption : {BuyTotalLabel, SellTotalLabel}) caption->setText(UIText(TUIText::Total));
  // "Balance" until the pair names whose balance each is.
  for (QLabel* caption : {Label27, Label26, lblBalanceE, lblBalanceB})
    caption->setText(UIText(TUIText::Balance));
  lblSell->setText(UIText(TUIText::ButtonBuy));
  Label14->setText(UIText(TUIText::ButtonSell));

  // Reads the price at the time of the tap. Setting the text fires textChanged, so the total
  // follows by itself.
  AskLabel->OnClick = [this] { edtPrice->setText(Balance(CloudAskPrice)); };
  BidLabel->OnClick = [this] { Edit4->setText(Balance(CloudBidPrice)); };
  // Puts the whole balance of the second coin into the total, from which RecomputeAmount works out
  // the amount. With no price entered yet, the amount stays as it was.
  BuyMaxLabel->OnClick = [this] {
    GuardedCall([this] {
      edtTotal->setText(QString::fromStdString(AppCore().FormatAmount(Pair.Symbol2, Symbol2Balance, false)));
    });
  };
  // Puts the whole balance of the first coin into the amount; the total follows through
  // RecomputeTotal.
  SellMaxLabel->OnClick = [this] {
    GuardedCall([this] {
      Edit5->setText(QString::fromStdString(AppCore().FormatAmount(Pair.Symbol1, Symbol1Balance, false)));
    });
  };
  WireTab(Fields(1));
  WireTab(Fields(2));
  // A tap is one request: the button's own guard keeps a refusal on screen.
  rctnglBackSell->OnClick = [this] { GuardedCall([this] { PlaceOffer(1); }); };
  Rectangle16->OnClick = [this] { GuardedCall([this] { PlaceOffer(2); }); };

  BottomLayout = new TKeyboardSpacer(1);
  // Scrolling to the focused field waits for the spacer's full height, as before that the page may
  // be too short to scroll far enough.
  BottomLayout->Animation.OnFinish = [this] { KeyboardAnimationFinished(); };
  rows->addWidget(BottomLayout);
  rows->addStretch();
  // The spacer grows to the keyboard's height and shrinks back to 1 when the keyboard goes.
  OnVirtualKeyboard(this, [this](bool shown, int height) { BottomLayout->AnimateTo(shown ? height : 1); });

  // Every show starts at the top with no field focused and asks for the balances again, which
  // PlaceOffer and the back key have blanked.
  OnShow = [this] {
    ClearFormFocus(this);
    ScrollBoxScrollTo(VertScrollBox, 0, 0, true);
    TabChanged();
    GuardedCall([this] { RequestBalances(); });
  };
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
  // Before a pair there is nothing to show or to place an order on.
  RIseText->setText(kNoValue);
  EmptyBalances();
  for (TClickRectangle* place : {rctnglBackSell, Rectangle16}) place->setEnabled(false);
  TabChanged();
}

// Any direction other than 1 gives the sell tab's fields.
TDEXMarketsForm::TTabFields TDEXMarketsForm::Fields(int32_t direction) const {
  return direction == 1 ? TTabFields{edtPrice, edtAmount, edtTotal} : TTabFields{Edit4, Edit5, Edit6};
}

// An edit of price or amount recomputes the total, and an edit of the total recomputes the amount;
// the price is never computed. The handlers capture `tab` by value, because the argument is a
// temporary that is gone once the constructor moves on.
void TDEXMarketsForm::WireTab(const TTabFields& tab) {
  for (QLineEdit* edit : {tab.Price, tab.Amount})
    QObject::connect(edit, &QLineEdit::textChanged, this,
                     [this, tab] { GuardedCall([&] { RecomputeTotal(tab); }); });
  QObject::connect(tab.Total, &QLineEdit::textChanged, this,
                   [this, tab] { GuardedCall([&] { RecomputeAmount(tab); }); });
}

void TDEXMarketsForm::SetCloudPairSummary(const TPair& pair) {
  // Runs for a different pair alone: a fresh summary of the same pair must not wipe what the user
  // has typed.
  if (pair.Symbol1 != Pair.Symbol1 || pair.Symbol2 != Pair.Symbol2) {
    for (QLineEdit* edit : {edtPrice, edtAmount, edtTotal, Edit4, Edit5, Edit6}) {
      // Without the blocker, clearing the price would run RecomputeTotal, which would write a
      // total back, formatted for the pair before.
      const QSignalBlocker quiet(edit);
      edit->clear();
    }
    // The balances of the pair before are not this pair's: none until asked.
    Symbol1Balance = Symbol2Balance = 0;
    EmptyBalances();
  }
  // Assigned after the comparison above, which needs the old pair.
  Pair = pair;
  for (TClickRectangle* place : {rctnglBackSell, Rectangle16})
    place->setEnabled(!pair.Symbol1.empty() && !pair.Symbol2.empty());
  const QString symbol1 = QString::fromStdString(pair.Symbol1);
  const QString symbol2 = QString::fromStdString(pair.Symbol2);
  // The bar names the pair, once there is one: a lone "/" is no name.
  NavigationBar->SetCaption(symbol1.isEmpty() || symbol2.isEmpty() ? kNoValue : symbol1 + "/" + symbol2);
  ShowCloudPairFigures({HighLabel, LowLabel, VolLabel, HighNumberLabel, LowNumberLabel, VolNumberLabel},
                       pair);
  RIseText->setText(Balance(pair.Ratio));
  // On both tabs one balance belongs to the first coin (lblBalanceE, Label27) and one to the
  // second (lblBalanceB, Label26); ShowBalance fills the figures under them by the same split.
  for (QLabel* caption : {lblBalanceE, Label27})
    caption->setText(QString::fromStdString(FormatString(GetUIText(TUIText::BalanceOf), {pair.Symbol1})));
  for (QLabel* caption : {lblBalanceB, Label26})
    caption->setText(QString::fromStdString(FormatString(GetUIText(TUIText::BalanceOf), {pair.Symbol2})));
  lblSell->setText(UIText(TUIText::ButtonBuy) + " " + symbol1);
  Label14->setText(UIText(TUIText::ButtonSell) + " " + symbol1);
  for (QLabel* caption : {BuyAmountLabel, SellAmountLabel})
    caption->setText(UIText(TUIText::Amount) + " " + symbol1);
  for (QLabel* caption : {BuyTotalLabel, SellTotalLabel})
    caption->setText(UIText(TUIText::Amount) + " " + symbol2);
  ShowCloudPairChange(ArrowPath, PercentLabel, pair.Percent, kPriceRise, kPriceFall);
}

// Any index other than 1 opens the buy tab.
void TDEXMarketsForm::SetTabIndex(int32_t index) { TabControl->setCurrentIndex(index == 1 ? 1 : 0); }

// Brings captions and checked states in line with the shown page. It changes no page itself, so it
// can be called at any time.
void TDEXMarketsForm::TabChanged() {
  const bool buy = TabControl->currentIndex() == 0;
  SetLabelColor(BuyTabLabel->Caption, buy ? kBuyTabActive : kSecondary);
  SetLabelColor(SellTabLabel->Caption, buy ? kSecondary : kSellTabActive);
  BuyTabLabel->setChecked(buy);
  SellTabLabel->setChecked(!buy);
}

void TDEXMarketsForm::SetCloudBalance(long double amount, const std::string& symbol) {
  // A balance may come in after the pair has changed; one for a coin outside the current pair is
  // dropped.
  if (symbol == Pair.Symbol1 || symbol == Pair.Symbol2) ShowBalance(symbol, amount);
}

void TDEXMarketsForm::SetCloudPrices(long double bidPrice, long double askPrice) {
  // Stored for the next Ask or Bid tap; the price already in a field is left alone.
  CloudBidPrice = bidPrice;
  CloudAskPrice = askPrice;
}

// Keeps the number for the Max taps and shows it on both tabs, so they agree whichever one is
// open.
void TDEXMarketsForm::ShowBalance(const std::string& symbol, long double amount) {
  if (symbol == Pair.Symbol1) {
    Symbol1Balance = amount;
    lblBalanceNumberE->setText(Balance(amount));
    Label29->setText(Balance(amount));
  } else if (symbol == Pair.Symbol2) {
    Symbol2Balance = amount;
    lblBalanceNumberB->setText(Balance(amount));
    Label28->setText(Balance(amount));
  }
}

void TDEXMarketsForm::RequestBalances() {
  for (const std::string& symbol : {Pair.Symbol1, Pair.Symbol2}) {
    if (symbol.empty()) continue;
    if (IsCloudCoin(symbol)) {
      // The figure comes later, through SetCloudBalance, while the other branch shows its figure
      // at once.
      AppCore().CloudRequestBalance(symbol);
    } else {
      ShowBalance(symbol, AppCore().GetBalance(symbol, false));
    }
  }
}

// Blanks the labels alone. Symbol1Balance and Symbol2Balance keep their values, which is why a
// change of pair sets them to zero separately.
void TDEXMarketsForm::EmptyBalances() {
  for (QLabel* figure : {Label29, Label28, lblBalanceNumberE, lblBalanceNumberB}) figure->setText(kNoValue);
}

// The computed field is written with its signals blocked, so that the two
// handlers never call each other.
void TDEXMarketsForm::RecomputeTotal(const TTabFields& tab) {
  // Text that is no number counts as 0, so a half-typed field gives a total of 0 instead of an
  // error. A price of 0.5 and an amount of 20 give 10.
  const long double total = ParseFloatDef(Text(tab.Price), 0) * ParseFloatDef(Text(tab.Amount), 0);
  const QSignalBlocker quiet(tab.Total);
  tab.Total->setText(QString::fromStdString(AppCore().FormatAmount(Pair.Symbol2, total, false)));
  tab.Total->end(false);
}

void TDEXMarketsForm::RecomputeAmount(const TTabFields& tab) {
  const long double price = ParseFloatDef(Text(tab.Price), 0);
  // Guards the division: while the price is empty, zero or negative, the amount stays as it is.
  if (price <= 0) return;
  // The reverse of RecomputeTotal: a total of 10 at a price of 0.5 gives an amount of 20.
  const long double amount = ParseFloatDef(Text(tab.Total), 0) / price;
  const QSignalBlocker quiet(tab.Amount);
  tab.Amount->setText(QString::fromStdString(AppCore().FormatAmount(Pair.Symbol1, amount, false)));
  tab.Amount->end(false);
}

void TDEXMarketsForm::PlaceOffer(int32_t direction) {
  ClearFormFocus(this);
  const TTabFields tab = Fields(direction);
  // A price, and then an amount, that is zero or unreadable stops the order and puts the cursor in
  // that field; nothing is sent.
  if (ParseFloatDef(Text(tab.Price), 0) == 0) return tab.Price->setFocus();
  if (ParseFloatDef(Text(tab.Amount), 0) == 0) return tab.Amount->setFocus();
  // The total is not sent: the order is made of amount and price, read from the fields as they
  // stand.
  const long double amount = ParseFloat(Text(tab.Amount)), price = ParseFloat(Text(tab.Price));
  // The screen goes back as the offer goes: toasts say how it went.
  SendAnnounced([&] {
    // LocalNow counts in days, so adding kOfferDays gives the moment that many days from now.
    AppCore().CloudCreateOffer(direction, Pair.Symbol1, Pair.Symbol2, amount, price, LocalNow() + kOfferDays);
  });
  // The figures may no longer hold once the offer is sent, so they are blanked until the next show
  // asks again.
  EmptyBalances();
  UI().Backward();
}

void TDEXMarketsForm::FormKeyUp(uint16_t& key) {
  // The key is left unchanged here, so its further handling goes on as usual.
  if (key == kHardwareBackKey) EmptyBalances();
}

void TDEXMarketsForm::KeyboardAnimationFinished() {
  QWidget* focus = focusWidget();
  // Without a field in focus there is nothing to bring into view.
  if (focus == nullptr || !focus->hasFocus()) return;
  // Measured within the scrolled content, not the visible part, so the result does not depend on
  // how far the page is scrolled. A field at 300 asks for 300 + 215 = 515.
  const int y = focus->mapTo(VertScrollBox->widget(), QPoint(0, 0)).y();
  ScrollBoxScrollTo(VertScrollBox, 0, y + kFocusScrollOffset, true);
}

void RegisterDEXMarketsScreen() {
  RegisterScreen(TScreenSlot::DEXMarkets, [] { return new TDEXMarketsForm; });
}
