/*
 * Shows an account's cloud-exchange offers in three tabs, opened, closed and trading history, and
 * cancels opened ones singly or all at once. Requests go out through AppCore(); the offers handed
 * back are sorted, stored and turned into rows by UpdateActiveOffer, UpdateOtherOffer and
 * UpdateHistoryOffer. A row's Tag is its index in the stored list of its tab, so a list and its
 * rows have to be replaced together. setActiveOffer draws nothing: it keeps the unfiltered offers
 * that a later filter choice works from. Ids with a cancel under way wait in FKilling;
 * SetKillOffers folds their rows away, and the lists are requested again when the last fold ends.
 */
#include "Form.DEXOrders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "App.Intf.h"
#include "Frame.PageState.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ChildOfType.h"
#include "UI.DateTimeText.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.Path.h"
#include "UI.Resources.h"
#include "UI.RowList.h"
#include "UI.SendingButton.h"
#include "UI.StyleObjects.h"

namespace {

constexpr int kOpenedRowHeight = 84;
constexpr int kClosedRowHeight = 76;
constexpr qreal kOrderCaptionSize = kTypeCaption;
constexpr int kOnwardSide = 14;

// What a list shows while it has no rows: its line, first in its rows.
void AddEmptyState(TScrollBox* list, TUIText text) {
  auto* state = new TEmptyStateFrame("clock", UIText(text));
  static_cast<QVBoxLayout*>(list->widget()->layout())->insertWidget(0, state);
}
// Counts days from 30 December 1899, day zero of TDateTime, so 1 January 1900 gives 2. The result
// is a whole number, the midnight that begins the chosen day.
TDateTime DateOf(const TKitDate* edit) {
  return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(edit->Date()));
}

// Newest first by the date `field`; offers of one date keep their order.
TOffers NewestFirst(TOffers offers, TDateTime TOffer::*field) {
  // The list came by value, so the sort leaves the caller's offers in their own order.
  std::stable_sort(offers.begin(), offers.end(),
                   [field](const TOffer& a, const TOffer& b) { return a.*field > b.*field; });
  return offers;
}

QString Amount(long double value) { return QString::fromStdString(FormatAmount(value, 10)); }

// The filled share of an offer in whole percent; 0 for an offer of no amount.
// Amounts outside the offer (more left than offered, less than nothing, too
// large to divide) show none or all of it filled.
QString Progress(const TOffer& offer) {
  if (offer.StrtAmount == 0) return "0%";
  // CrrntAmount is what is left of StrtAmount: with 3 left of 8, 100 - 37.5 = 62.5 is cut to 62.
  // Cutting instead of rounding keeps an offer that is 99.9 percent filled at 99%.
  const long double filled = std::trunc(100 - offer.CrrntAmount * 100 / offer.StrtAmount);
  // NaN is caught before the clamp, which would let it through, and the clamp comes before the
  // cast, because converting NaN or a number outside int is undefined. With 10 left of 8 the share
  // is -25 and shows as 0%.
  const long double shown = std::isnan(filled) ? 0 : std::clamp<long double>(filled, 0, 100);
  return QString::number(static_cast<int>(shown)) + "%";
}

// The object name is the key by which the fill methods and StyleText find the label again, so a
// name must be unique within its row.
QLabel* StyleLabel(const char* name, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, {}, size, color);
  label->setObjectName(name);
  return label;
}

// Both captions as wide as the wider.
void EqualCaptionWidths(QWidget* item) {
  // Both fill methods call this after setting the two caption texts, so that the widths compared
  // belong to the final words.
  const qreal width =
      std::max(GetStyleObjectWidth(item, "TextAmount"), GetStyleObjectWidth(item, "TextPrice"));
  for (const char* name : {"TextAmount", "TextPrice"}) SetStyleObjectWidth(item, name, width);
}

void AmountColor(QWidget* item, const char* name, const TOffer& offer) {
  // An offer of another status, or of a direction other than 1 or 2, keeps the colour its label
  // was made with.
  if (offer.Status != 1) return;
  if (offer.Direction == 1) SetStyleTextColor(item, name, kAccent);
  if (offer.Direction == 2) SetStyleTextColor(item, name, kCloudSellAmount);
}

// The lines both row kinds share: the pair and the date, then the amount's
// caption; the amount and the price lines are the caller's.
QGridLayout* MakeOrderGrid(QWidget* row, const char* quoteName, const char* dateName) {
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(kScreenMargin, 8, kScreenMargin, 8);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  auto* name = new QHBoxLayout;
  name->setSpacing(0);
  name->addWidget(StyleLabel("text", kTypeBody, kHeadline));
  name->addWidget(StyleLabel(quoteName, kTypeSmall, kSecondary), 1);
  // The date ends the name's line: it leaves the columns below to the figures.
  name->addWidget(StyleLabel(dateName, kOrderCaptionSize, kSecondary), 0, Qt::AlignRight);
  // The first line spans all three columns, so a long pair name or date does not widen the caption
  // column below it.
  grid->addLayout(name, 0, 0, 1, 3);
  grid->addWidget(StyleLabel("TextAmount", kOrderCaptionSize, kSecondary), 1, 0);
  // The middle column takes the spare width, which keeps the captions at the left edge and the
  // third column at the right.
  grid->setColumnStretch(1, 1);
  return grid;
}

}  // namespace

TDEXOrderItem::TDEXOrderItem(QWidget* parent) : TFadeWidget(parent) {
  // Qt paints the palette's Window colour of a child widget only with this flag on; without it the
  // white set below would not show.
  setAutoFillBackground(true);
  QPalette fill = palette();
  fill.setColor(QPalette::Window, ArgbColor(kWhite));
  setPalette(fill);
}

// Gives an empty string when the row has no label of that name. Opened and closed rows differ
// here: "TextDate" is found only in the former, "TextDateClosed" only in the latter.
QString TDEXOrderItem::StyleText(const char* name) const {
  const auto* label = findChild<QLabel*>(name);
  return label == nullptr ? QString() : label->text();
}

TDEXOrdersForm::TDEXOrdersForm() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);

  NavigationBar = AddMenuBar(column, "DEX");
  NavigationBar->BackButton->hide();

  lblOrders = MakeLabel(nullptr, UIText(TUIText::Orders), kTypeHeadline, kHeadline);
  lblOrders->setContentsMargins(kScreenMargin, 0, kScreenMargin, 6);
  column->addWidget(lblOrders);

  TabControl = new QTabWidget;
  TabControl->setDocumentMode(true);
  TabControl->tabBar()->setExpanding(true);
  ApplyAppStyle(TabControl, "TabControlstyleMainMenu");
  // The three captions share the width; none scrolls out of sight.
  TabControl->tabBar()->setUsesScrollButtons(false);
  TabControl->tabBar()->setElideMode(Qt::ElideRight);
  SetWidgetFontSize(TabControl->tabBar(), kOrderCaptionSize);

  TabItem1 = new QWidget;
  auto* opened = new QVBoxLayout(TabItem1);
  opened->setContentsMargins(0, 0, 0, 0);
  opened->setSpacing(0);
  Layout1 = new QWidget;
  auto* filterLine = new QHBoxLayout(Layout1);
  filterLine->setContentsMargins(kScreenMargin, 6, kScreenMargin, 6);
  Line4 = new TClickRectangle;
  Line4->FillColor = 0;
  auto* caption = new QHBoxLayout(Line4);
  caption->setContentsMargins(0, 4, 0, 4);
  caption->setSpacing(3);
  OrdersTypeText = MakeLabel(nullptr, UIText(TUIText::AllOrders), kBodyTextSize, kHeadline);
  caption->addWidget(OrdersTypeText);
  auto* mark = new QLabel;
  mark->setPixmap(KitQIcon("dropdown", 8, kSecondary).pixmap(8, 8));
  caption->addWidget(mark);
  // DEXPopUp and DEXOrdersType are made at the end of the constructor; this works because the
  // lambda reads them at the click, not here.
  Line4->OnClick = [this] { DEXPopUp->Popup(DEXOrdersType, Layout1, TTargetPosition::Leading); };
  filterLine->addWidget(Line4);
  filterLine->addStretch();
  rctnglBackCancel = new TClickRectangle;
  rctnglBackCancel->FillColor = 0;
  auto* cancelLine = new QHBoxLayout(rctnglBackCancel);
  cancelLine->setContentsMargins(7, 4, 7, 4);
  cancelLine->addWidget(MakeLabel(nullptr, UIText(TUIText::CancelAllOrders), kBodyTextSize, kCloudSell));
  rctnglBackCancel->OnClick = [this] { GuardedCall([this] { CancelAll(); }); };
  filterLine->addWidget(rctnglBackCancel);
  // Stays hidden until UpdateActiveOffer has at least one offer to show.
  rctnglBackCancel->hide();
  opened->addWidget(Layout1);
  OpenedOrdersListBox = MakeRowList(1);
  AddEmptyState(OpenedOrdersListBox, TUIText::NoOpenedOrders);
  opened->addWidget(OpenedOrdersListBox, 1);
  TabControl->addTab(TabItem1, UIText(TUIText::OpenOrders));

  TabItem2 = new QWidget;
  auto* closed = new QVBoxLayout(TabItem2);
  closed->setContentsMargins(0, 0, 0, 0);
  // Fills the two date members through its reference parameters, so it has to run before OnChange
  // is set on them further down.
  ClosedDatePanel = MakeDatePanel(ClosedDateFromEdit, ClosedDateToEdit);
  closed->addWidget(ClosedDatePanel);
  ClosedOrdersListBox = MakeRowList(1);
  AddEmptyState(ClosedOrdersListBox, TUIText::NoClosedOrders);
  closed->addWidget(ClosedOrdersListBox, 1);
  TabControl->addTab(TabItem2, UIText(TUIText::Closed));

  TabItem3 = new QWidget;
  auto* history = new QVBoxLayout(TabItem3);
  history->setContentsMargins(0, 0, 0, 0);
  HistoryDatePanel = MakeDatePanel(HistoryDateFromEdit, HistoryDateToEdit);
  history->addWidget(HistoryDatePanel);
  TrHistoryOrdersListBox = MakeRowList(1);
  AddEmptyState(TrHistoryOrdersListBox, TUIText::HistoryIsEmpty);
  history->addWidget(TrHistoryOrdersListBox, 1);
  TabControl->addTab(TabItem3, UIText(TUIText::TradingHistory));
  column->addWidget(TabControl, 1);
  // Connected after the tabs are added, so the change of current tab that the first addTab causes
  // is not heard; the direct RecolourTabs call below does the first colouring.
  QObject::connect(TabControl, &QTabWidget::currentChanged, this, [this] { RecolourTabs(); });
  // Changing either end of a range asks for that tab's list anew; the other tabs keep their rows.
  for (TKitDate* edit : {ClosedDateFromEdit, ClosedDateToEdit})
    edit->OnChange = [this] { GuardedCall([this] { RequestClosed(); }); };
  for (TKitDate* edit : {HistoryDateFromEdit, HistoryDateToEdit})
    edit->OnChange = [this] { GuardedCall([this] { RequestHistory(); }); };

  PagesLayout = new TCloudBottomBar(TCloudBottomBar::Orders);
  // The Orders item gets no handler here, as this screen is the one it stands for.
  PagesLayout->Items[TCloudBottomBar::Market]->OnClick = [] { UI().ShowDEXExchanges(); };
  PagesLayout->Items[TCloudBottomBar::Wallet]->OnClick = [] { UI().ShowListWallet(); };
  column->addWidget(PagesLayout);
  SetTextWeightMediumAll({lblOrders});

  DEXPopUp = new TPopupFrame(this);
  DEXPopUp->hide();
  DEXOrdersType = new TDEXOrdersTypeFrame;
  DEXOrdersType->setParent(DEXPopUp);
  DEXOrdersType->OnChoice = [this](int32_t tag) { GuardedCall([this, tag] { ChooseFilter(tag); }); };
  ControlledScrollBox = OpenedOrdersListBox;
  RecolourTabs();
  OnShow = [this] { GuardedCall([this] { FormShow(); }); };
}

TDEXOrdersForm::~TDEXOrdersForm() {
  // The animations' OnFinish callbacks hold a bare pointer to this form, so running ones are
  // stopped while its members still exist.
  for (auto& collapse : FCollapses) collapse->StopAtCurrent();
}

// Builds one line with two dates and an arrow between them, and hands the new edits back through
// `from` and `to`. The caller stores the returned panel in the member that eventFilter compares
// with.
QWidget* TDEXOrdersForm::MakeDatePanel(TKitDate*& from, TKitDate*& to) {
  auto* panel = new QWidget;
  panel->setFixedHeight(48);
  auto* line = new QHBoxLayout(panel);
  line->setContentsMargins(kScreenMargin, 6, kScreenMargin, 6);
  // The loop goes over the addresses of the references, so the new edits land in the caller's
  // members and not in copies.
  for (TKitDate** edit : {&from, &to}) *edit = new TKitDate;
  for (TKitDate* edit : {from, to}) edit->setAccessibleName(UIText(TUIText::Dates));
  line->addWidget(from);
  line->addStretch();
  // From the first date on to the second.
  auto* onward = new TPath;
  onward->Data = KitIcon("forward");
  onward->FillColor = kSecondary;
  onward->setFixedSize(kOnwardSide, kOnwardSide);
  line->addWidget(onward);
  line->addStretch();
  line->addWidget(to);
  // Resizes of the panel then reach eventFilter, which sets the widths of the two dates.
  panel->installEventFilter(this);
  return panel;
}

bool TDEXOrdersForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    const auto widthOf = [](const QWidget* panel) {
      // Each date gets half of what remains after 84 pixels are set aside: a panel 375 wide gives
      // 291 / 2 = 145.5, rounded to 146.
      return static_cast<int>(std::lround((panel->width() - 84) / 2.0));
    };
    if (watched == ClosedDatePanel)
      for (TKitDate* edit : {ClosedDateFromEdit, ClosedDateToEdit})
        edit->setFixedWidth(widthOf(ClosedDatePanel));
    if (watched == HistoryDatePanel)
      for (TKitDate* edit : {HistoryDateFromEdit, HistoryDateToEdit})
        edit->setFixedWidth(widthOf(HistoryDatePanel));
  }
  // The event is passed on even after the widths are set, so the panel still handles its own
  // resize.
  return TBaseForm::eventFilter(watched, event);
}

TScrollBox* TDEXOrdersForm::GetControlledScrollBox() {
  switch (TabControl->currentIndex()) {
    case 0: return OpenedOrdersListBox;
    case 1: return ClosedOrdersListBox;
    case 2: return TrHistoryOrdersListBox;
    // currentIndex() is -1 when there is no current tab; the base class then decides.
    default: return TBaseForm::GetControlledScrollBox();
  }
}

void TDEXOrdersForm::RecolourTabs() {
  // Colours are set tab by tab, so this has to run after each change of the current tab.
  QTabBar* bar = TabControl->tabBar();
  for (int i = 0; i < bar->count(); ++i)
    bar->setTabTextColor(i, ArgbColor(i == TabControl->currentIndex() ? kAccent : kSecondary));
}

// Starts every showing from the same state: no filter, empty lists, first tab. Clearing comes
// before the requests, so rows of an earlier showing are not seen while the answers are awaited.
void TDEXOrdersForm::FormShow() {
  FFilter = 0;
  DEXOrdersType->Select(0);
  OrdersTypeText->setText(DEXOrdersType->ChoiceText(0));
  OffersActive.clear();
  OffersClosed.clear();
  OffersHistory.clear();
  idArray.clear();
  for (TScrollBox* list : {OpenedOrdersListBox, ClosedOrdersListBox, TrHistoryOrdersListBox}) ClearList(list);
  TabControl->setCurrentIndex(0);
  TabControl->tabBar()->setFocus();
  UpdateOffers();
}

// Asks for all three lists. The closed and history tabs are emptied at once by their requests,
// while the opened rows stay in place until UpdateActiveOffer replaces them.
void TDEXOrdersForm::UpdateOffers() {
  AppCore().CloudRequestActiveOffers();
  RequestClosed();
  RequestHistory();
}

void TDEXOrdersForm::RequestClosed() {
  // The stored offers and the rows go together, since a row's Tag points into the stored list.
  OffersClosed.clear();
  ClearList(ClosedOrdersListBox);
  // DateOf gives the midnight that begins a day, so one day is added to take in the whole of the
  // last one: with 5 March as the second date, the range runs to the start of 6 March.
  AppCore().CloudRequestClosedOffers(DateOf(ClosedDateFromEdit), DateOf(ClosedDateToEdit) + 1);
}

void TDEXOrdersForm::RequestHistory() {
  OffersHistory.clear();
  ClearList(TrHistoryOrdersListBox);
  // Extends the range by a day for the same reason as RequestClosed, but reads the history tab's
  // own dates.
  AppCore().CloudRequestHistoryOffers(DateOf(HistoryDateFromEdit), DateOf(HistoryDateToEdit) + 1);
}

// Returns the rows in layout order, as a separate vector, so a caller may take rows out of the
// layout while walking it. The cast skips the empty state and items that hold no widget.
std::vector<TDEXOrderItem*> TDEXOrdersForm::Rows(const TScrollBox* list) {
  std::vector<TDEXOrderItem*> rows;
  const auto* layout = list->widget()->layout();
  for (int i = 0; i < layout->count(); ++i)
    if (auto* row = dynamic_cast<TDEXOrderItem*>(layout->itemAt(i)->widget())) rows.push_back(row);
  return rows;
}

void TDEXOrdersForm::ClearList(TScrollBox* list) {
  for (TDEXOrderItem* row : Rows(list)) {
    // Leaving the layout makes Rows stop returning the row at once, although its deletion comes
    // later. It is still a child of the list until then, so it also has to be hidden.
    list->widget()->layout()->removeWidget(row);
    row->hide();
    // A row may be in its own click (a cancel's call can come back here).
    row->deleteLater();
  }
  ShowEmptyState(list);
}

TDEXOrderItem* TDEXOrdersForm::AddRow(TScrollBox* list, int32_t tag, int height) {
  QWidget* content = list->widget();
  auto* row = new TDEXOrderItem(content);
  row->Tag = tag;
  row->setFixedHeight(height);
  auto* rows = static_cast<QVBoxLayout*>(content->layout());
  // Inserts ahead of the layout's last item, which therefore stays below the rows; rows appear in
  // the order they are added.
  rows->insertWidget(rows->count() - 1, row);
  return row;
}

void TDEXOrdersForm::setActiveOffer(const TOffers& offers) {
  // Keeps buys and sells alike, so that ChooseFilter can go from one side to the other without a
  // new request.
  OffersAcitveFilter = offers;
  // A new list answers every cancel asked so far.
  FKilling.clear();
}

// Rebuilds the opened tab from `offers` under the current filter. OffersActive, idArray and the
// rows all come from the same sorted list, so the row with Tag i stands for OffersActive[i].
void TDEXOrdersForm::UpdateActiveOffer(const TOffers& offers) {
  TOffers shown;
  // 1 buy, 2 sell, as the choices' captions say.
  std::ranges::copy_if(offers, std::back_inserter(shown),
                       [this](const TOffer& offer) { return FFilter == 0 || offer.Direction == FFilter; });
  OffersActive = NewestFirst(shown, &TOffer::StartDate);
  // Holds just the ids that pass the filter, so "Cancel all" under the buy filter leaves the sells
  // alone.
  idArray.clear();
  for (const TOffer& offer : OffersActive) idArray.push_back(offer.ID);
  QWidget* content = OpenedOrdersListBox->widget();
  // Painting is held back during the rebuild; otherwise the emptied list, with its empty state
  // showing, could flash between the old rows and the new.
  content->setUpdatesEnabled(false);
  ClearList(OpenedOrdersListBox);
  for (size_t i = 0; i < OffersActive.size(); ++i) {
    TDEXOrderItem* row = AddRow(OpenedOrdersListBox, static_cast<int32_t>(i), kOpenedRowHeight);
    FillOpenedRow(row, OffersActive[i]);
    row->show();
  }
  // ClearList has just shown the empty state because no rows were left; this hides it again if
  // rows were added.
  ShowEmptyState(OpenedOrdersListBox);
  // Nothing to cancel, no "Cancel all".
  rctnglBackCancel->setVisible(!OffersActive.empty());
  content->setUpdatesEnabled(true);
}

void TDEXOrdersForm::ShowEmptyState(TScrollBox* list) {
  if (auto* state = ChildOfType<TEmptyStateFrame>(list->widget())) state->setVisible(Rows(list).empty());
}

void TDEXOrdersForm::FillOpenedRow(TDEXOrderItem* row, const TOffer& offer) {
  QGridLayout* grid = MakeOrderGrid(row, "TextSecondCrypto", "TextDate");
  grid->addWidget(StyleLabel("TextAmountNumber", kBodyTextSize, kHeadline), 1, 1);
  auto* progress = new QHBoxLayout;
  progress->setSpacing(0);
  progress->addStretch();
  progress->addWidget(StyleLabel("TextProgress", kBodyTextSize, kHeadline));
  progress->addWidget(StyleLabel("TextProgress100", kOrderCaptionSize, kSecondary));
  grid->addLayout(progress, 1, 2);
  grid->addWidget(StyleLabel("TextPrice", kOrderCaptionSize, kSecondary), 2, 0);
  grid->addWidget(StyleLabel("TextPriceAmount", kBodyTextSize, kHeadline), 2, 1);
  auto* cancel = new TClickRectangle;
  cancel->setObjectName("RightSideLayout");
  cancel->FillColor = 0;
  auto* cancelLine = new QHBoxLayout(cancel);
  cancelLine->setContentsMargins(10, 0, 10, 0);
  cancelLine->addWidget(StyleLabel("CancelText", kBodyTextSize, kCloudSell));
  grid->addWidget(cancel, 2, 2, Qt::AlignRight);

  // An opened row shows the amount still left, while its progress label tells how much of the
  // offer is filled.
  SetStyleText(row, "TextAmountNumber", Amount(offer.CrrntAmount));
  AmountColor(row, "TextAmountNumber", offer);
  SetStyleText(row, "TextAmount", UIText(TUIText::Amount));
  SetStyleText(row, "TextPrice", UIText(TUIText::Price));
  EqualCaptionWidths(row);
  SetStyleText(row, "text", QString::fromStdString(offer.Symbol1));
  SetStyleText(row, "TextSecondCrypto", "/" + QString::fromStdString(offer.Symbol2));
  SetStyleText(row, "TextDate", QString::fromStdString(DateTimeToStr(offer.StartDate)));
  SetStyleText(row, "TextProgress", Progress(offer));
  SetStyleText(row, "TextProgress100", " " + UIText(TUIText::CompletedLower));
  SetStyleText(row, "TextPriceAmount", Amount(offer.Ratio));
  SetStyleText(row, "CancelText", UIText(TUIText::ButtonCancel));
  // The 20 pixels are the button's side margins, 10 on each side: a caption 45 wide makes a button
  // 65 wide.
  SetStyleObjectWidth(row, "RightSideLayout", GetStyleObjectWidth(row, "CancelText") + 20);
  // Holding the bare row pointer is sound because the button is a child of that row and goes when
  // the row goes.
  cancel->OnClick = [this, row] { GuardedCall([this, row] { CancelOffer(row); }); };
}

// Serves both the closed and the history tab; `history` changes only how the amount is written.
// The date shown is LastDate, the one these lists are sorted by, where an opened row shows
// StartDate.
void TDEXOrdersForm::FillClosedRow(TDEXOrderItem* row, const TOffer& offer, bool history) {
  QGridLayout* grid = MakeOrderGrid(row, "TextSecondCryptoClosed", "TextDateClosed");
  grid->addWidget(StyleLabel("TextAmountNumberClosed", kBodyTextSize, kHeadline), 1, 1, 1, 2);
  grid->addWidget(StyleLabel("TextPrice", kOrderCaptionSize, kSecondary), 2, 0);
  grid->addWidget(StyleLabel("TextPriceAmountClosed", kBodyTextSize, kHeadline), 2, 1, 1, 2);

  AmountColor(row, "TextAmountNumberClosed", offer);
  SetStyleText(row, "TextAmount", UIText(TUIText::Amount));
  SetStyleText(row, "TextPrice", UIText(TUIText::Price));
  EqualCaptionWidths(row);
  SetStyleText(row, "text", QString::fromStdString(offer.Symbol1));
  SetStyleText(row, "TextSecondCryptoClosed", "/" + QString::fromStdString(offer.Symbol2));
  SetStyleText(row, "TextDateClosed", QString::fromStdString(DateTimeToStr(offer.LastDate)));
  SetStyleText(row, "TextPriceAmountClosed", Amount(offer.Ratio));
  // A closed offer shows the filled part and the whole: with 3 left of 8, that is 5 and 8 with a
  // slash between. A history entry shows CrrntAmount as it stands.
  SetStyleText(row, "TextAmountNumberClosed",
               history ? Amount(offer.CrrntAmount)
                       : Amount(offer.StrtAmount - offer.CrrntAmount) + "/" + Amount(offer.StrtAmount));
}

// Expects `offers` to be the sorted list already stored for this tab, since the Tags given here
// are indexes into it.
void TDEXOrdersForm::ShowOtherList(TScrollBox* list, const TOffers& offers, bool history) {
  QWidget* content = list->widget();
  content->setUpdatesEnabled(false);
  ClearList(list);
  for (size_t i = 0; i < offers.size(); ++i) {
    TDEXOrderItem* row = AddRow(list, static_cast<int32_t>(i), kClosedRowHeight);
    FillClosedRow(row, offers[i], history);
    row->show();
  }
  ShowEmptyState(list);
  content->setUpdatesEnabled(true);
}

void TDEXOrdersForm::UpdateOtherOffer(const TOffers& offers) {
  OffersClosed = NewestFirst(offers, &TOffer::LastDate);
  ShowOtherList(ClosedOrdersListBox, OffersClosed, false);
}

void TDEXOrdersForm::UpdateHistoryOffer(const TOffers& offers) {
  OffersHistory = NewestFirst(offers, &TOffer::LastDate);
  ShowOtherList(TrHistoryOrdersListBox, OffersHistory, true);
}

void TDEXOrdersForm::ChooseFilter(int32_t tag) {
  DEXOrdersType->Select(tag);
  FFilter = tag;
  // Redraws from the offers kept by setActiveOffer, so a filter change needs no request to the
  // exchange.
  UpdateActiveOffer(OffersAcitveFilter);
  DEXPopUp->Hide();
  OrdersTypeText->setText(DEXOrdersType->ChoiceText(tag));
}

void TDEXOrdersForm::CancelOffer(const TDEXOrderItem* row) {
  // A row taken off the list lives on until its deferred deletion, and OffersActive may have
  // become shorter by then, so the index is checked before use.
  if (row->Tag < 0 || row->Tag >= std::ssize(OffersActive)) return;
  const int64_t id = OffersActive[static_cast<size_t>(row->Tag)].ID;
  // insert reports false for an id already being cancelled, so a second click on the same row
  // sends nothing.
  if (!FKilling.insert(id).second) return;
  Kill({id});
}

void TDEXOrdersForm::CancelAll() {
  std::vector<int64_t> ids;
  for (int64_t id : idArray)
    if (FKilling.insert(id).second) ids.push_back(id);
  if (ids.empty()) return;
  Kill(ids);
}

void TDEXOrdersForm::Kill(const std::vector<int64_t>& ids) {
  // The rows go when the exchange answers; until then toasts say the cancel
  // went and how it ended. A refused one may be asked again.
  SendAnnounced([&] { AppCore().CloudKillOffers(ids); },
                [form = QPointer(this), ids](const std::string& refusal) {
                  // The form may be gone when the answer comes, which the QPointer reveals. An
                  // empty refusal means the cancel was accepted: its ids stay in FKilling, so they
                  // cannot be sent again before setActiveOffer brings a new list.
                  if (form == nullptr || refusal.empty()) return;
                  for (int64_t id : ids) form->FKilling.erase(id);
                });
}

// Folds away the row of each cancelled offer. An id with no row, for example one hidden by the
// filter, starts no animation.
void TDEXOrdersForm::SetKillOffers(const std::vector<int64_t>& offers) {
  for (int64_t id : offers) {
    for (TDEXOrderItem* row : Rows(OpenedOrdersListBox)) {
      if (row->Tag < 0 || row->Tag >= std::ssize(OffersActive) ||
          OffersActive[static_cast<size_t>(row->Tag)].ID != id)
        continue;
      auto collapse = std::make_unique<TValueAnimation>();
      // FCollapses takes over the owner below, but the animation itself does not move, so this
      // pointer stays valid for the setter even when the vector grows.
      TValueAnimation* animation = collapse.get();
      QPointer<TDEXOrderItem> target(row);
      animation->Duration = kCollapseDuration;
      // Runs from the row's present height to zero, so the rows below move up smoothly; the
      // opacity falls with time, from 1 at the start to 0.75 after a quarter of it.
      animation->StartValue = row->height();
      animation->StopValue = 0;
      animation->Setter = [animation, target](double height) {
        if (target.isNull()) return;
        target->setFixedHeight(static_cast<int>(std::lround(height)));
        target->SetOpacity(1 - animation->NormalizedTime());
      };
      animation->OnFinish = [this, target] {
        // A list rebuilt in the meantime may have deleted the row, leaving the pointer null. The
        // end is counted all the same, or FCollapsing would never return to zero.
        if (!target.isNull()) {
          OpenedOrdersListBox->widget()->layout()->removeWidget(target);
          target->hide();
          target->deleteLater();
        }
        CollapseFinished();
      };
      // Counted before Start, so that a finish always finds its own animation in the count.
      ++FCollapsing;
      FCollapses.push_back(std::move(collapse));
      animation->Start();
    }
  }
  // With no fold running, the lists are requested right away; otherwise CollapseFinished does it,
  // as a refresh now would replace rows still in motion.
  if (FCollapsing == 0) UpdateOffers();
}

void TDEXOrdersForm::CollapseFinished() {
  // Only the last fold goes on: with three rows the count falls to 2, then 1, and the lists are
  // requested at 0.
  if (--FCollapsing > 0) return;
  // The animations end inside their own tick: they are freed later.
  QMetaObject::invokeMethod(
      this, [this] { FCollapses.clear(); }, Qt::QueuedConnection);
  GuardedCall([this] { UpdateOffers(); });
}

void TDEXOrdersForm::SetCreateOffer(int64_t) {}

void TDEXOrdersForm::SetCloudNotifyEvent(const std::string&, const std::string&, int32_t eventCode) {
  // Other event codes leave the lists as they are; the two strings are not used.
  if (eventCode == 3) UpdateOffers();
}

void RegisterDEXOrdersScreen() {
  // Registers a way to make the form, not a form: the constructor runs when the lambda is called.
  RegisterScreen(TScreenSlot::DEXOrders, [] { return new TDEXOrdersForm; });
}
