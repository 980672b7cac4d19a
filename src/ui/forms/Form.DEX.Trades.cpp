/*
 * Shows the trading page for one token pair: header, order entry, order book and the lists of open
 * and past orders. The constructor builds the widgets and follows balances, SetPair chooses the
 * pair and asks the core for its data, and FormShow clears the page and asks again when it is
 * shown. FDexPair is the shared centre: PairText turns it into the key that goes out with requests
 * and that incoming configurations and candles are checked against. SetPairs, SetPairConfig,
 * CandleUpdate and SetWallet take data in and refresh the parts that depend on it. Going offline
 * sets a flag, which makes the next online status connect and request the pair anew.
 */
#include "Form.DEX.Trades.h"

#include <QHBoxLayout>
#include <QStringList>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.PairSlash.h"

namespace {

// SetPair falls back to this pair when it is given one without a base symbol.
constexpr const char* kTradesDefaultBase = "ZBTC";
constexpr const char* kTradesDefaultCounter = "NUBX";
// FormResize takes this from the form's width, and what is left becomes the width of the order
// entry.
constexpr int kTradesBookWidth = 195;
constexpr int kTradesSide = 10;
constexpr int kTradesTabHeight = 32;
constexpr int kTradesIconSide = 32;
constexpr int kTradesBookHeight = 292;
constexpr int kTradesCandles = 30;

// The precisions that a pair has until its own configuration comes; its fees
// are unknown till then, so it takes no order.
TDexPairConfig TradesUnconfigured() {
  TDexPairConfig config;
  // One assignment sets all four values to 0.1; the remaining fields keep the defaults of
  // TDexPairConfig.
  config.MinBase = config.MinCounter = config.StepBase = config.StepCounter = 0.1L;
  return config;
}

// A caller that must recolour the icon later passes path and gets the drawn shape back, as the
// star does; the others leave it null.
TClickRectangle* TradesIconButton(const char* icon, uint32_t color, TPath** path = nullptr) {
  return MakeIconButton(icon, color, kTradesIconSide, 6, path);
}

// A tab of the lists: its caption in a clickable place.
TClickRectangle* TradesListTab(QLabel* label) {
  auto* tab = new TClickRectangle;
  tab->FillColor = kLightChip;
  tab->XRadius = tab->YRadius = kButtonRadius;
  tab->setFixedHeight(kTradesTabHeight);
  auto* inside = new QHBoxLayout(tab);
  inside->setContentsMargins(10, 0, 10, 0);
  // The caption lies over the tab and would take the clicks itself; transparent to the mouse, it
  // lets them through to the tab, which carries OnClick.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setAlignment(Qt::AlignCenter);
  inside->addWidget(label);
  return tab;
}

// An empty list: a picture over its text.
QWidget* TradesEmptyList(QLabel*& label, TUIText text) {
  auto* layout = new QWidget;
  auto* column = new QVBoxLayout(layout);
  column->setContentsMargins(0, 16, 0, 16);
  column->setSpacing(8);
  auto* picture = new TPath;
  picture->Data = KitIcon("clock");
  picture->FillColor = kInactiveText;
  picture->setFixedSize(40, 40);
  column->addWidget(picture, 0, Qt::AlignHCenter);
  // The label goes out through the reference, so the form's own member points at it while the
  // layout places it.
  label = MakeLabel(nullptr, UIText(text), kTypeSmall, kDexSecondary);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  column->addWidget(label);
  return layout;
}

// A container whose rows are stacked from its top.
QWidget* TradesItemsContainer(QVBoxLayout*& rows) {
  auto* container = new QWidget;
  rows = new QVBoxLayout(container);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  // Without this a few rows would be spread over the whole height instead of staying together at
  // the top.
  rows->setAlignment(Qt::AlignTop);
  return container;
}

}  // namespace

// The order matters: the build steps create the labels, lists and buttons that the calls after
// them colour, clear or fill, and ShowPairOrChoice needs the scroll box, the action bar and the
// empty state to exist. Balances are followed after the build, because the callback ends in
// UpdateAvailable, which writes to labels.
TDEXTradesForm::TDEXTradesForm() {
  QVBoxLayout* rows = nullptr;
  VertScrollBox = MakeVertScrollBox(rows, 0, 0, 0, 10);
  VertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setSpacing(8);
  ControlledScrollBox = VertScrollBox;
  BuildHeader(rows);
  auto* columns = new QHBoxLayout;
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  BuildEntry(columns);
  BuildBook(columns);
  rows->addLayout(columns);
  BuildLists(rows);
  rows->addStretch();
  // The scroll box and the empty state both have stretch 1, but ShowPairOrChoice shows one of them
  // at a time, so the visible one gets the whole room.
  Column->addWidget(VertScrollBox, 1);
  NoPairState = new TEmptyStateFrame("trends", UIText(TUIText::ChoosePairToTrade));
  Column->addWidget(NoPairState, 1);
  BuildActionBar();
  AddNavigationFooter(1);

  SetTextWeightMediumAll(
      {FirstTokenLabel, SecongTokenLabel, ChangePercentLabel, OpenedOrdersLabel, HistoryLabel});
  ShowModeLooks(true);
  FDexFilterOrder.ToDate = DEXNow();
  FDexFilterOrder.CheckBuy = FDexFilterOrder.CheckSell = true;
  // A starting limit that holds until SetPairs replaces the whole of FConfig.
  FConfig.MaxOrders = 10;
  FDexPairConfig = TradesUnconfigured();
  ClearOrderInput();
  UpdateOrderButtons();
  FBalances = AccountState().FollowBalances([this](const std::string& symbol, const TWalletBalance& balance) {
    SetWallet(symbol, balance.Amount);
  });
  ShowPairOrChoice();
  OnShow = [this] { FormShow(); };
}

TDEXTradesForm::~TDEXTradesForm() {
  // The lists outlive the orders they show while the page is taken down.
  for (TRecyclerViewFrame* list : {OrdersBottomItemsLayout, HistoryBottomItemsLayout})
    list->FOnAppearEvent = list->FOnDisappearEvent = nullptr;
}

// A pair counts as chosen when both of its symbols are set; with one missing, the page shows the
// request to choose a pair and hides the action bar too. Call it after each change of FDexPair
// that can cross this line.
void TDEXTradesForm::ShowPairOrChoice() {
  const bool chosen = !FDexPair.SymbolBase.empty() && !FDexPair.SymbolCounter.empty();
  VertScrollBox->setVisible(chosen);
  ActionBar->setVisible(chosen);
  NoPairState->setVisible(!chosen);
}

void TDEXTradesForm::BuildHeader(QVBoxLayout* rows) {
  auto* header = new QVBoxLayout;
  header->setContentsMargins(kTradesSide, 8, kTradesSide, 0);
  header->setSpacing(2);
  auto* pair = new QHBoxLayout;
  pair->setSpacing(2);
  FirstTokenLabel = MakeLabel(nullptr, {}, kTypeButton, kDexHeadline);
  SlashLabel = new TPairSlash(kTypeButton, kInactiveText);
  SecongTokenLabel = MakeLabel(nullptr, {}, kTypeButton, kDexHeadline);
  ChangePercentLabel = MakeLabel(nullptr, {}, kTypeSmall, kDexBuy);
  pair->addWidget(FirstTokenLabel);
  pair->addWidget(SlashLabel);
  pair->addWidget(SecongTokenLabel);
  pair->addSpacing(8);
  pair->addWidget(ChangePercentLabel);
  pair->addStretch();
  // StarIcon is filled here and SetStar recolours it, so the header must be built before the first
  // SetStar.
  StarToolButton = TradesIconButton("star", kInactiveText, &StarIcon);
  StarToolButton->OnClick = [this] { GuardedCall([this] { StarToolButtonClick(); }); };
  pair->addWidget(StarToolButton);
  header->addLayout(pair);
  auto* volume = new QHBoxLayout;
  VolumeLabel = MakeLabel(nullptr, {}, kTypeBody, kDexSecondary);
  volume->addWidget(VolumeLabel, 1);
  TrendsFormButton = TradesIconButton("trends", kAccent);
  TrendsFormButton->OnClick = [this] { GuardedCall([this] { TrendsFormButtonClick(); }); };
  volume->addWidget(TrendsFormButton);
  header->addLayout(volume);
  rows->addLayout(header);
}

void TDEXTradesForm::BuildBook(QHBoxLayout* columns) {
  // The book takes what the entry leaves, the room of a scroll bar included.
  OrderBookLayout = new QWidget;
  auto* column = new QVBoxLayout(OrderBookLayout);
  column->setContentsMargins(0, 0, kTradesSide, 0);
  column->setSpacing(4);
  // Each caption over its token.
  auto* heads = new QHBoxLayout;
  // The right margin comes from the constant of the book's rows, which keeps the captions in step
  // with them if that room changes.
  heads->setContentsMargins(4, 0, TDEXOrderBookItem::kEndRoom, 0);
  // Writes the new labels into the form's members through the references; SetBaseSymbol and
  // SetCounterSymbol later put the token under each caption.
  const auto head = [heads](QLabel*& caption, TUIText text, QLabel*& token, Qt::Alignment side) {
    auto* pair = new QVBoxLayout;
    pair->setSpacing(0);
    caption = MakeLabel(nullptr, UIText(text), kTypeFloor, kInactiveText);
    token = MakeLabel(nullptr, {}, kTypeFloor, kInactiveText);
    caption->setAlignment(side);
    token->setAlignment(side);
    pair->addWidget(caption);
    pair->addWidget(token);
    heads->addLayout(pair, 1);
  };
  head(ExchangePriceLabel, TUIText::Price, ExchangePriceTokenLabel, Qt::AlignLeft);
  head(ExchangeAmountLabel, TUIText::Volume, ExchangeAmountTokenLabel, Qt::AlignRight);
  column->addLayout(heads);
  OrderBookVertScrollBox = new TScrollBox;
  OrderBookVertScrollBox->setFrameShape(QFrame::NoFrame);
  OrderBookVertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  OrderBookVertScrollBox->setFixedHeight(kTradesBookHeight);
  OrderBookVertScrollBox->setWidget(TradesItemsContainer(FBookRows));
  TokenPriceLayout = new QWidget;
  TokenPriceLayout->setFixedHeight(TDEXOrderBookPrice::kHeight);
  auto* price = new QVBoxLayout(TokenPriceLayout);
  price->setContentsMargins(0, 0, 0, 0);
  // MidleFrame exists from here on, even while its container is hidden, so ShowLastPrice and
  // CandleUpdate can set a price at any time after the build.
  MidleFrame = new TDEXOrderBookPrice;
  price->addWidget(MidleFrame);
  TokenPriceLayout->hide();
  column->addWidget(OrderBookVertScrollBox);
  column->addStretch();
  columns->addWidget(OrderBookLayout, 1);
}

void TDEXTradesForm::BuildLists(QVBoxLayout* rows) {
  auto* tabs = new QHBoxLayout;
  tabs->setContentsMargins(kTradesSide, 4, kTradesSide, 0);
  tabs->setSpacing(8);
  OpenedOrdersLabel = MakeLabel(nullptr, UIText(TUIText::OpenOrders), kTypeSmall, kDexHeadline);
  HistoryLabel = MakeLabel(nullptr, UIText(TUIText::History), kTypeSmall, kInactiveText);
  OpenedOrdersLayout = TradesListTab(OpenedOrdersLabel);
  HistoryLayout = TradesListTab(HistoryLabel);
  OpenedOrdersLayout->OnClick = [this] { GuardedCall([this] { OpenedOrdersLabelClick(); }); };
  HistoryLayout->OnClick = [this] { GuardedCall([this] { HistoryLabelClick(); }); };
  tabs->addWidget(OpenedOrdersLayout);
  tabs->addWidget(HistoryLayout);
  tabs->addStretch();
  HistoryFormButton = TradesIconButton("clock", kAccent);
  HistoryFormButton->OnClick = [this] { GuardedCall([this] { HistoryFormButtonClick(); }); };
  tabs->addWidget(HistoryFormButton);
  rows->addLayout(tabs);

  // Builds one list page: the empty picture and the recycled list share a column, and the list
  // starts hidden with no height, so the empty state is what shows at first. The references hand
  // the widgets to the form's members.
  const auto list = [](QWidget*& bottom, QWidget*& empty, QLabel*& emptyLabel, TUIText text,
                       TRecyclerViewFrame*& items) {
    bottom = new QWidget;
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(kTradesSide, 0, kTradesSide, 0);
    column->setSpacing(0);
    empty = TradesEmptyList(emptyLabel, text);
    items = new TRecyclerViewFrame;
    items->setFixedHeight(0);
    items->hide();
    column->addWidget(empty);
    column->addWidget(items);
    column->addStretch();
  };
  list(OrdersBottomLayout, NoOrdersLayout, NoOrdersLabel, TUIText::NoOpenedOrders, OrdersBottomItemsLayout);
  list(HistoryBottomLayout, NoHistoryLayout, NoHistoryLabel, TUIText::HistoryIsEmpty,
       HistoryBottomItemsLayout);
  // The flag tells the two lists apart: false for open orders, true for the history. Both item
  // views must have been created by the calls above.
  BuildRecycledList(OrdersBottomItemsLayout, false);
  BuildRecycledList(HistoryBottomItemsLayout, true);
  // Open orders come first, in line with the caption colours set above: headline for that tab,
  // inactive for the history.
  HistoryBottomLayout->hide();
  rows->addWidget(OrdersBottomLayout);
  rows->addWidget(HistoryBottomLayout);
}

// Joins the symbols as in "ZBTC/NUBX", the form used for requests and for comparing incoming data.
// Favourites use an underscore instead, because there the slash separates the pairs.
std::string TDEXTradesForm::PairText() const { return FDexPair.SymbolBase + "/" + FDexPair.SymbolCounter; }

// Removes what belongs to the account: the open confirmation, the order in preparation, the entry,
// both lists and the balances. The chosen pair stays, so the page still has its subject
// afterwards.
void TDEXTradesForm::ForgetAccount() {
  if (FConfirmOrderBaseFrame != nullptr) FConfirmOrderBaseFrame->CloseForLock();
  // The order being placed goes with its entry.
  DropOrderCount();
  FNewOrder = TDexOrder();
  ClearOrderInput();
  SetProgress(0);
  ClearHistoryList();
  ClearOpenedOrdersList();
  FDexAmount = FDEXBaseAmount = 0;
  AvailableAmountLabel->clear();
}

// A confirmation must not outlast the page it was opened from, so it is closed before the base
// class handles the hiding.
void TDEXTradesForm::hideEvent(QHideEvent* event) {
  if (FConfirmOrderBaseFrame != nullptr) FConfirmOrderBaseFrame->CloseForLock();
  TDEXBaseForm::hideEvent(event);
}

// Runs through OnShow. It first clears the book, the lists and the progress, so nothing from the
// last visit remains even if it returns early because the readiness check fails or no pair is
// chosen.
void TDEXTradesForm::FormShow() {
  FTimeForCentre = -1;
  // Zero stands for no candle yet, which makes ShowLastPrice fall back to the ratio of the pair
  // itself.
  FDexCandleUpdate.Ratio = 0;
  FlagDisconnect = false;
  DropOrderCount();
  ClearOrderBook();
  ClearHistoryList();
  ClearOpenedOrdersList();
  SetProgress(0);
  SetStar(false);
  if (!ShowDEXReadiness()) return;
  IAppCore& core = AppCore();
  // Asked for even without a chosen pair; the subscription and the orders below need one.
  core.DEXRequestPairs();
  if (FDexPair.SymbolBase.empty() || FDexPair.SymbolCounter.empty()) {
    FFlagFindPair = false;
    return;
  }
  core.UpdateStaking();
  core.DEXSubscribe(PairText());
  RequestOrders();
}

// Makes the pair current and refreshes all that shows it; orderType true opens the buy side, false
// the sell side. The comparison comes first because FDexPair is overwritten below: choosing the
// same pair again keeps the typed order and the known configuration.
void TDEXTradesForm::SetPair(const TDexPair& pair, bool orderType) {
  if (pair.SymbolBase != FDexPair.SymbolBase || pair.SymbolCounter != FDexPair.SymbolCounter) {
    ClearOrderInput();
    // Another pair's fees and precisions price none of this pair's orders.
    FDexPairConfig = TradesUnconfigured();
    DropOrderCount();
  }
  IAppCore& core = AppCore();
  if (!pair.SymbolBase.empty()) {
    FDexPair = pair;
  } else {
    FDexPair = TDexPair{};
    FDexPair.SymbolBase = kTradesDefaultBase;
    FDexPair.SymbolCounter = kTradesDefaultCounter;
    // The default pair has symbols but no ratio, volume or percent, so the list is requested and
    // SetPairs fills them in if it contains the pair.
    core.DEXRequestPairs();
  }
  // Must precede RequestPair, which ends in RequestOrders and sends this filter.
  FDexFilterOrder.Pair = PairText();
  ShowPairOrChoice();
  NavigationFooter->SetPair(FDexPair);
  SetBaseSymbol(FDexPair.SymbolBase);
  SetCounterSymbol(FDexPair.SymbolCounter);
  // UpdateAvailable and the commission texts work with these two copies of the symbols, so they
  // are set before the mode is switched.
  FDexSymbol = FDexPair.SymbolCounter;
  FDexBaseSymbol = FDexPair.SymbolBase;
  SetChangePercent(FDexPair.Percent);
  SetVolume(FDexPair.Volume);
  if (orderType) {
    BuyUpLabelClick();
  } else {
    SellUpLabelClick();
  }
  ShowLastPrice();
  RequestPair();
  // The list is split into whole entries: "ZBTC_NUBX/AAA_NUBX" gives two, and the key "ZBTC_NUBX"
  // matches the first regardless of case. Searching the raw text instead could match a part of a
  // longer name.
  QStringList favourites = QString::fromStdString(core.GetFavoriteDEXPairs()).split('/');
  const QString key = QString::fromStdString(FDexPair.SymbolBase + "_" + FDexPair.SymbolCounter);
  SetStar(favourites.contains(key, Qt::CaseInsensitive));
}

// Asks for everything the current pair needs: staking, configuration, subscription, candles and
// orders. SetPair uses it for a new pair and SetStatusOnline after a lost connection; both symbols
// must be set.
void TDEXTradesForm::RequestPair() {
  IAppCore& core = AppCore();
  const std::string pair = PairText();
  core.UpdateStaking();
  core.DEXRequestPairConfig(pair);
  core.DEXSubscribe(pair);
  core.DEXRequestCandles(pair, 0, 0, kTradesCandles);
  RequestOrders();
}

void TDEXTradesForm::RequestOrders() {
  // Up to now: a screen kept open for days still lists today's orders.
  FDexFilterOrder.ToDate = DEXNow();
  // One filter serves both requests, so the history and the open orders cover the same pair and
  // the same end time.
  AppCore().DEXRequestHistoryOrders(FDexFilterOrder);
  AppCore().DEXRequestActiveOrders(FDexFilterOrder);
}

// A candle ratio other than zero wins over the ratio from the pair list. With a candle ratio of 0
// and a pair ratio of 2.5, the price shown is 2.5.
void TDEXTradesForm::ShowLastPrice() {
  MidleFrame->SetPrice(FDexCandleUpdate.Ratio != 0 ? FDexCandleUpdate.Ratio : FDexPair.Ratio,
                       FDexPair.SymbolCounter);
}

// Takes the fresh figures for the current pair out of the list and asks for its configuration. If
// the pair is not listed, FDexPair keeps its old values and FFlagFindPair stays false; the new
// general configuration is stored either way.
void TDEXTradesForm::SetPairs(const TDexPairs& pairs, const TDexConfig& config) {
  FConfig = config;
  FFlagFindPair = false;
  for (const TDexPair& pair : pairs) {
    if (pair.SymbolBase != FDexPair.SymbolBase || pair.SymbolCounter != FDexPair.SymbolCounter) continue;
    FDexPair = pair;
    FDexFilterOrder.Pair = PairText();
    AppCore().DEXRequestPairConfig(PairText());
    ShowLastPrice();
    FFlagFindPair = true;
    UpdateAvailable();
    SetChangePercent(pair.Percent);
    SetVolume(pair.Volume);
  }
}

void TDEXTradesForm::SetPairConfig(const TDexPairConfig& config) {
  // An answer for a pair that has been left in the meantime would bring the wrong fees and
  // precisions, so it is dropped.
  if (config.Pair != PairText()) return;
  FDexPairConfig = config;
  UpdateOrderButtons();
  // The book may have come before the configuration, so the stored one is laid out again once the
  // configuration is known.
  OrderBookFilling(PairText(), FDexOrderBook);
}

// The amount passed in is not used: UpdateAvailable reads the balances from the core itself.
void TDEXTradesForm::SetWallet(const std::string& symbol, long double) {
  if (symbol == FDexSymbol) UpdateAvailable();
}

void TDEXTradesForm::CandleUpdate(const TDexCandleUpdate& update) {
  // Updates of a previous pair can still arrive after a switch and must not change the price
  // shown.
  if (update.Pair != PairText()) return;
  FDexCandleUpdate = update;
  MidleFrame->SetPrice(update.Ratio, FDexPair.SymbolCounter);
}

// Reads both balances again and shows the one the order spends: the counter token when buying, the
// base token when selling.
void TDEXTradesForm::UpdateAvailable() {
  IAppCore& core = AppCore();
  FDEXBaseAmount = core.GetBalance(FDexBaseSymbol, true);
  for (const Queries::TIco& ico : core.GetOwnedIcos()) {
    if (ico.Symbol != FDexBaseSymbol) continue;
    // For a base token among the owned ones, the token amount is taken off the balance: 100 with a
    // token amount of 30 leaves 70. The break keeps a repeated symbol from being subtracted twice.
    FDEXBaseAmount -= core.GetTokenAmount(FDexBaseSymbol);
    break;
  }
  // The available amount, as for the base: locked funds cannot pay an order.
  FDexAmount = core.GetBalance(FDexSymbol, true);
  AvailableAmountLabel->setText(
      QString::fromStdString(BuyMode() ? core.FormatAmount(FDexSymbol, FDexAmount, true)
                                       : core.FormatAmount(FDexBaseSymbol, FDEXBaseAmount, true)));
  SetCounterSymbol(FDexSymbol);
}

void TDEXTradesForm::SetBaseSymbol(const std::string& base) {
  const QString symbol = QString::fromStdString(base);
  FirstTokenLabel->setText(symbol);
  // The actions say what they do ("Buy ZBTC"), the mode tabs what is chosen.
  BuyLabel->setText(UIText(TUIText::ButtonBuy) + " " + symbol);
  SellLabel->setText(UIText(TUIText::ButtonSell) + " " + symbol);
  const int width = LeftTradingLayout->width();
  // The prompt shrinks with the entry: at a width of 160 it names the token, at 130 it is the bare
  // word, at 110 or less it is empty. The width is the one at the moment of the call.
  SetEntryPrompt(AmountEdit, width > 150   ? UIText(TUIText::Volume) + " (" + symbol + ")"
                             : width > 110 ? UIText(TUIText::Volume)
                                           : QString());
  AmountLabel->setText(UIText(TUIText::Volume) + " (" + symbol + ")");
  ExchangeAmountTokenLabel->setText("(" + symbol + ")");
}

void TDEXTradesForm::SetCounterSymbol(const std::string& counter) {
  const QString symbol = QString::fromStdString(counter);
  SecongTokenLabel->setText(symbol);
  // Without a counter symbol the slash would stand alone in the header.
  SlashLabel->setVisible(!symbol.isEmpty());
  const int width = LeftTradingLayout->width();
  SetEntryPrompt(PriceEdit, width > 150   ? UIText(TUIText::Price) + " (" + symbol + ")"
                            : width > 110 ? UIText(TUIText::Price)
                                          : QString());
  // Unlike the price prompt this one has a single limit and is not emptied, so a narrow field
  // still says what it holds.
  SetEntryPrompt(TotalEdit, width > 100 ? UIText(TUIText::TradesTotal) + " (" + symbol + ")"
                                        : UIText(TUIText::TradesTotal));
  ExchangePriceTokenLabel->setText("(" + symbol + ")");
  PriceLabel->setText(UIText(TUIText::Price) + " (" + symbol + ")");
  TotalLabel->setText(UIText(TUIText::TradesTotal) + " (" + symbol + ")");
}

void TDEXTradesForm::SetChangePercent(long double percent) {
  ChangePercentLabel->setText(QString::fromStdString(FormatPercent(percent)));
  // No change counts as a rise: zero takes the buy colour.
  SetLabelColor(ChangePercentLabel, percent < 0 ? kDexSell : kDexBuy);
}

void TDEXTradesForm::SetVolume(long double volume) {
  VolumeLabel->setText(QString::fromStdString(FormatAmount(volume, 10)));
}

// The fee is a fraction, not a percentage. A total of 200 with a fee of 0.002 gives a commission
// of 0.4, shown with 0.2 percent; a buyer then pays 200.4 and a seller receives 199.6. Text that
// is no number counts as a total of 0.
void TDEXTradesForm::SetCommission(bool buy, long double fee) {
  IAppCore& core = AppCore();
  const long double total = ParseFloatDef(TotalEdit->text().toStdString(), 0);
  ComissionAmountLabel->setText(QString::fromStdString(core.FormatAmount(FDexSymbol, total * fee, true) +
                                                       " (" + FormatPercent(fee * 100) + ")"));
  FComission = total * fee;
  ComissionTotalLabel->setText(QString::fromStdString(
      core.FormatAmount(FDexSymbol, buy ? total + FComission : total - FComission, true)));
}

void TDEXTradesForm::ShowEmptyCommission() {
  ComissionAmountLabel->setText(
      QString::fromStdString(AppCore().FormatAmount(FDexSymbol, 0, true) + " (0%)"));
  // The stored commission is reset with the label, so no value from an earlier entry stays behind.
  FComission = 0;
  ComissionTotalLabel->setText(QString::fromStdString("0 " + FDexSymbol));
}

void TDEXTradesForm::ShowCommission() { SetCommission(BuyMode(), Fee()); }

// Changes the look and the flag and leaves the stored favourites alone; StarToolButtonClick
// changes those as well.
void TDEXTradesForm::SetStar(bool active) {
  FStarActive = active;
  StarIcon->SetFillColor(active ? kDexConnecting : kInactiveText);
}

void TDEXTradesForm::StarToolButtonClick() {
  // The same underscore form that SetPair looks for among the favourites; the two must stay alike,
  // or a saved star would not be found again.
  const std::string key = FDexPair.SymbolBase + "_" + FDexPair.SymbolCounter;
  if (FStarActive) {
    SetStar(false);
    AppCore().RemoveFavoriteDEXPair(key);
  } else {
    SetStar(true);
    AppCore().AddFavoriteDEXPair(key);
  }
}

void TDEXTradesForm::SetStatusOnline() {
  DEXConnectionStatusFrame->SetStatus(true);
  DropOrderCount();
  // Repeated online reports stop here. Only the first one after an offline report connects and
  // requests the pair again, and the flag is cleared before that.
  if (!FlagDisconnect) return;
  FlagDisconnect = false;
  AppCore().DEXConnect();
  if (!FDexPair.SymbolBase.empty() && !FDexPair.SymbolCounter.empty()) RequestPair();
}

void TDEXTradesForm::SetStatusOffline() {
  DEXConnectionStatusFrame->SetStatus(false);
  DropOrderCount();
  // Remembered until SetStatusOnline, or until FormShow, which clears it and makes its own
  // requests.
  FlagDisconnect = true;
}

void TDEXTradesForm::OrdersAndTradesAlert() {
  // A page that is not in front skips the alert, since FormShow requests the orders when it is
  // shown again.
  if (Application().ActiveForm() != this || FDexPair.SymbolBase.empty() || FDexPair.SymbolCounter.empty())
    return;
  RequestOrders();
}

// Divides the width between entry and book. A form 400 wide gives an entry of 205, a progress bar
// of 185 and mode tabs of 92 each; the four segments are then 42 wide, as 15 is kept back for
// gaps, and the percent captions 46.
void TDEXTradesForm::FormResize() {
  if (LeftTradingLayout->width() <= 170) return;
  const int entry = width() - kTradesBookWidth;
  LeftTradingLayout->setFixedWidth(entry);
  ProgressLayout->setFixedWidth(entry - 2 * kTradesSide);
  BuyUpLayout->setFixedWidth(entry / 2 - kTradesSide);
  SellUpLayout->setFixedWidth(entry / 2 - kTradesSide);
  FitModeCaptions(entry / 2 - kTradesSide);
  // Reads the width that was fixed just above, so the progress bar must be sized first.
  const int segment = (ProgressLayout->width() - 15) / 4;
  const int percent = ProgressLayout->width() / 4;
  // One index runs through both arrays, so there must be at least as many percent captions as
  // segments.
  for (size_t i = 0; i < ProgressRectangles.size(); ++i) {
    ProgressRectangles[i]->setFixedWidth(segment);
    PercentsRectangles[i]->setFixedWidth(percent);
  }
}

void TDEXTradesForm::resizeEvent(QResizeEvent* event) {
  TDEXBaseForm::resizeEvent(event);
  FormResize();
}

void TDEXTradesForm::TrendsFormButtonClick() {
  if (!FDexPair.SymbolBase.empty() && !FDexPair.SymbolCounter.empty()) UI().ShowDEXTrends(FDexPair);
}

void TDEXTradesForm::HistoryFormButtonClick() {
  // Passes the current filter along, so the history opens with the same pair and end time as the
  // last request here.
  if (!FDexPair.SymbolBase.empty() && !FDexPair.SymbolCounter.empty())
    UI().ShowDEXFilteredHistory(FDexPair, FDexFilterOrder);
}

void RegisterDEXTradesScreen() {
  // Registers a factory, so the form is built when the slot calls for it and not at registration.
  RegisterScreen(TScreenSlot::DEXTrades, [] { return new TDEXTradesForm; });
}
