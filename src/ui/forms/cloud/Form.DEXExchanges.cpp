/*
 * Shows the exchange's pairs as sortable, searchable rows in three tabs. The rows are created once
 * in the constructor and live as long as the form; sorting reorders the pointers in a tab's pairs
 * array, and ShowRows then rebuilds the tab's layout from that array. A header tap runs through
 * HeaderClick, ActiveArrow and SortAndShow to ShowRows, while a search change goes straight to
 * ShowRows and so keeps the last order. The core's summary writes new figures into the rows in
 * place, and the order is worked out again when a tab is opened or a header tapped.
 */
#include "Form.DEXExchanges.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <tuple>

#include "App.Intf.h"
#include "Lib.Exceptions.h"
#include "Lib.Format.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.Resources.h"
#include "UI.RowList.h"

namespace {

// Used both for the mark's size and for the room FitHeaderCaptions reserves beside a caption, so
// the two stay in step.
constexpr int kSortArrowSide = 8;
// The tabs by index, and the order in which creation, the search and the
// summary go through them.
const char* const kQuoteSymbols[3] = {"BTC", "LTC", "ETH"};
// These must match the order of the addTab calls: QTabWidget's current index is used directly as
// an index into Headers, ArrStateTab and kQuoteSymbols.
constexpr int kTabBTC = 0, kTabLTC = 1, kTabETH = 2;
constexpr int kTabWalk[3] = {kTabBTC, kTabETH, kTabLTC};
// The least room between the captions of two columns of a header.
constexpr int kHeaderGap = 8;

// The width of `text` broken at its best blank into two lines; its own
// width when it has no blank.
int TwoLineWidth(const QFontMetrics& metrics, const QString& text) {
  // Starting from the one-line width means that a break can only narrow the result. With words 20
  // and 26 pixels wide, the break between them gives 26, the wider of the two lines.
  int best = metrics.horizontalAdvance(text);
  // indexOf returns -1 after the last blank, which ends the loop; a blank at position 0 ends it
  // too, as no text stands before it.
  for (qsizetype at = text.indexOf(' '); at > 0; at = text.indexOf(' ', at + 1))
    best = std::min(best, std::max(metrics.horizontalAdvance(text.left(at)),
                                   metrics.horizontalAdvance(text.mid(at + 1))));
  return best;
}

// The header's captions in the largest size, down to the type floor, at
// which each column's captions and marks leave half the gap on every side
// that meets another column, and on both sides of a centred caption: the
// longest captions (Russian) then read apart. At each size the centred
// captions first try one line, then two, which the header's height holds.
void FitHeaderCaptions(TDEXExchangesForm::THeader& header) {
  // Tests one font size without touching the labels: it measures with a copy of each font and adds
  // up the needs per column. Captions 0 and 1 (name and volume) share column 0, caption 2 goes to
  // column 1 and caption 3 to column 2.
  const auto fits = [&header](int size, bool twoLines) {
    std::array<int, 3> needed{};
    for (size_t c = 0; c < header.Texts.size(); ++c) {
      QFont font = header.Texts[c]->font();
      SetFontSize(font, size);
      const QFontMetrics metrics(font);
      const QString& text = header.Texts[c]->text();
      // Just the two centred captions may break; name and volume stand side by side in one column
      // and are measured on one line.
      const int width = twoLines && c >= 2 ? TwoLineWidth(metrics, text) : metrics.horizontalAdvance(text);
      // The text, the layout's one pixel and the marks beside it.
      needed[c < 2 ? 0 : c - 1] += width + 1 + kSortArrowSide;
    }
    for (size_t column = 0; column < needed.size(); ++column) {
      const QMargins margins = header.Columns[column]->layout()->contentsMargins();
      // The first column meets a neighbour on its right side alone, so it needs 4 pixels where the
      // others need 8. A 60-pixel caption in the middle column, which has no margins, thus asks
      // for 60 + 1 + 8 + 8 = 77 pixels.
      const int inner = column == 0 ? kHeaderGap / 2 : kHeaderGap;
      if (needed[column] + margins.left() + margins.right() + inner > header.Columns[column]->width())
        return false;
    }
    return true;
  };
  int size = kTypeCaption;
  bool twoLines = false;
  // The first size that fits wins, one line before two. If none above the floor fits, the loop
  // ends with size at kTypeFloor and twoLines false, and that is applied without a further test.
  for (; size > kTypeFloor; --size) {
    if (fits(size, false)) break;
    if (fits(size, true)) {
      twoLines = true;
      break;
    }
  }
  // The new size must be on the labels before the loop below, which measures with their own font
  // metrics.
  for (QLabel* text : header.Texts) SetWidgetFontSize(text, size);
  for (size_t c = 2; c < header.Texts.size(); ++c) {
    QLabel* text = header.Texts[c];
    // Set before heightForWidth is asked, since a label without word wrap has no height that
    // depends on its width.
    text->setWordWrap(twoLines);
    if (twoLines) {
      // One pixel over the longer line, so that the label breaks where the
      // fit was measured.
      const int width = TwoLineWidth(text->fontMetrics(), text->text()) + 1;
      text->setFixedSize(width, text->heightForWidth(width));
    } else {
      // Lifts the fixed size an earlier two-line fit may have left; otherwise a header that grew
      // wider would keep its captions at the old narrow width.
      text->setMinimumSize(0, 0);
      text->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
  }
}

// Turns a failed parse into an empty result, so that the comparison can rank such keys instead of
// throwing in the middle of a sort.
std::optional<long double> NumberOf(const std::string& text) {
  try {
    return ParseFloat(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string MarketSortKey(const TMarketRow& row, TTypeSort column) {
  switch (column) {
    case TTypeSort::FName: return row.Symbol1;
    case TTypeSort::FAmount: return row.Volume;
    case TTypeSort::FLastPrice: return row.LastPrice;
    case TTypeSort::FCh24h: break;
  }
  // Must come before the sign test: "- -" begins with a minus too and would be cut down to a
  // single blank.
  if (row.Change == kMarketNoFigure) return row.Change;
  // Drops the sign and the last character, the percent sign: "+1.25%" has 6 characters, so
  // substr(1, 4) leaves "1.25". A lone sign gives an empty key.
  if (!row.Change.empty() && (row.Change[0] == '+' || row.Change[0] == '-'))
    return row.Change.size() < 2 ? std::string() : row.Change.substr(1, row.Change.size() - 2);
  // A change without a leading sign, the empty one included, sorts as zero.
  return "0";
}

// Compares by the column's key first and falls through to the pair's symbols when the keys are
// equal. By change, descending, "-3.00%" comes before "+1.25%", because the keys are 3.00 and
// 1.25.
bool MarketRowLess(const TMarketRow& a, const TMarketRow& b, TTypeSort column, TStateSort direction) {
  const bool descending = direction == TStateSort::Down;
  const std::string keyA = MarketSortKey(a, column);
  const std::string keyB = MarketSortKey(b, column);
  if (column == TTypeSort::FName) {
    if (keyA != keyB) return descending ? keyB < keyA : keyA < keyB;
  } else {
    // Both keys are parsed up front, because as text "10" would sort before "9".
    const std::optional<long double> numberA = NumberOf(keyA);
    const std::optional<long double> numberB = NumberOf(keyB);
    // A key that is no number sorts after every number, whichever the direction.
    if (numberA.has_value() != numberB.has_value()) return numberA.has_value();
    if (numberA.has_value() && *numberA != *numberB)
      return descending ? *numberB < *numberA : *numberA < *numberB;
  }
  // The tie-break ignores the direction, so rows with equal figures keep the same order among
  // themselves when the column is reversed.
  return std::tie(a.Symbol1, a.Symbol2) < std::tie(b.Symbol1, b.Symbol2);
}

TSortArrow::TSortArrow(QWidget* parent) : QWidget(parent) {
  setFixedSize(kSortArrowSide, kSortArrowSide);
  // A tap on the mark has to reach the header button underneath, which does the sorting.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSortArrow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Qt applies the last transform to the points first: the icon's 24 x 24 grid is moved so that
  // its middle (12, 12) is the origin, scaled by 8 / 24, turned if needed and put in the widget's
  // middle. Rotating about that middle keeps the chevron in place when it turns.
  painter.translate(width() / 2.0, height() / 2.0);
  if (Rotated) painter.rotate(180);
  painter.scale(width() / 24.0, height() / 24.0);
  painter.translate(-12, -12);
  painter.fillPath(KitIcon("dropdown"), ArgbColor(Color));
}

// The order matters here: the tabs and their scroll boxes come first, then the sort state and Ani,
// then the rows, and last the signals and the first sort, which rely on all of these.
TDEXExchangesForm::TDEXExchangesForm() {
  QVBoxLayout* column = MakeFormPage(this, kBackground);

  NavigationBar = AddMenuBar(column, "DEX");
  NavigationBar->BackButton->OnClick = [this] {
    ClearFormFocus(this);
    UI().Cancel();
  };
  ConnectedFrame = new TArcFrame(NavigationBar);
  ConnectedFrame->CircleFillColor = 0;
  ConnectedFrame->StrokeColor = kAccent;
  ConnectedFrame->StrokeThickness = 2;
  // Beside the caption, which is centred.
  ConnectedFrame->setGeometry(kWidth / 2 + 30, 20, 20, 20);

  SearchEdit = MakeSearchEdit();
  SearchEdit->setClearButtonEnabled(true);
  auto* search = new QHBoxLayout;
  search->setContentsMargins(kScreenMargin, 4, kScreenMargin, 8);
  search->addWidget(SearchEdit);
  column->addLayout(search);
  // Filters again on every edit of the text, without sorting.
  QObject::connect(SearchEdit, &QLineEdit::textChanged, this,
                   [this] { GuardedCall([this] { ShowAllTabs(); }); });

  TabControl = new QTabWidget;
  TabControl->setDocumentMode(true);
  TabControl->tabBar()->setExpanding(true);
  // The style sheet is optional: with no resources form or no such entry, the tabs keep Qt's
  // default look.
  if (ResourcesForm != nullptr) {
    const auto style = ResourcesForm->AppStyle.find("TabControlstyleMainMenu");
    if (style != ResourcesForm->AppStyle.end()) TabControl->setStyleSheet(style->second);
  }
  TabControl->addTab(MakeTab(kTabBTC, BTCVertScrollBox), kQuoteSymbols[kTabBTC]);
  TabControl->addTab(MakeTab(kTabLTC, LTCVertScrollBox), kQuoteSymbols[kTabLTC]);
  TabControl->addTab(MakeTab(kTabETH, ETHVertScrollBox), kQuoteSymbols[kTabETH]);
  column->addWidget(TabControl, 1);

  PagesLayout = new TCloudBottomBar(TCloudBottomBar::Market);
  PagesLayout->Items[TCloudBottomBar::Orders]->OnClick = [] { UI().ShowDEXOrders(); };
  PagesLayout->Items[TCloudBottomBar::Wallet]->OnClick = [] { UI().ShowListWallet(); };
  column->addWidget(PagesLayout);

  ResetHeaderColors(kTabBTC);
  // Every column starts as Down and the sort column is the name, so the BTC tab first reads LTC,
  // JXT, ETH. The first tap on a header flips its column to Up.
  ArrStateTab = {};
  // Needed before the first SortAndShow, because ShowRows calls Cancel on it without testing the
  // pointer.
  Ani = std::make_unique<TTouchAnimation>();
  const struct {
    int Tab;
    const char* Symbols[3];
  } pairs[] = {
      {kTabBTC, {"JXT", "LTC", "ETH"}}, {kTabETH, {"JXT", "LTC", "BTC"}}, {kTabLTC, {"JXT", "ETH", "BTC"}}};
  // Each tab pairs its own quote coin with three others, which makes the nine rows.
  for (const auto& tab : pairs)
    for (const char* symbol : tab.Symbols) AddNewPair(symbol, kQuoteSymbols[tab.Tab], tab.Tab);
  // Scrolling a list releases the press effect on the row under the finger.
  for (int tab = 0; tab < 3; ++tab) {
    QObject::connect(ScrollBox(tab)->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { Ani->Leave(true); });
  }
  TabControl->setCurrentIndex(kTabBTC);
  // Connected once the tabs and rows stand, as QTabWidget reports a change already when its first
  // page is added. The LTC and ETH tabs get their first sort here, when they are opened.
  QObject::connect(TabControl, &QTabWidget::currentChanged, this,
                   [this](int index) { GuardedCall([this, index] { SortAndShow(index); }); });
  SetCloudConnected(false);
  SortAndShow(kTabBTC);
  ControlledScrollBox = BTCVertScrollBox;
  // Asks for new figures on each show; they come back through SetPairsSummary.
  OnShow = [] { AppCore().CloudRequestPairsSummary(); };
}

TDEXExchangesForm::~TDEXExchangesForm() {
  // The press effect may sit on a row that goes with the form.
  Ani->Cancel();
}

// Builds one page, a header over a scrolling row list, and stores the list in `box`. AddNewPair
// finds it through ScrollBox, so the page has to exist before its rows.
QWidget* TDEXExchangesForm::MakeTab(int tabIndex, TScrollBox*& box) {
  auto* page = new QWidget;
  auto* rows = new QVBoxLayout(page);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  THeader& header = Headers[static_cast<size_t>(tabIndex)];
  header.Rectangle = new TRectangle;
  header.Rectangle->FillColor = kBackground;
  header.Rectangle->setFixedHeight(kHeaderHeight);
  // The header has no layout of its own: its columns are placed in eventFilter when it is resized.
  header.Rectangle->installEventFilter(this);
  // In the order of TTypeSort, since the index is cast to that type in the click handler.
  const QString texts[4] = {UIText(TUIText::Name), " / " + UIText(TUIText::AmountShort),
                            UIText(TUIText::LastPrice), UIText(TUIText::ChangeIn24Short)};
  for (QWidget*& headerColumn : header.Columns) {
    headerColumn = new QWidget(header.Rectangle);
    auto* line = new QHBoxLayout(headerColumn);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
  }
  for (int c = 0; c < 4; ++c) {
    auto* button = new TClickRectangle;
    button->FillColor = 0;
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(1);
    header.Texts[c] = MakeLabel(nullptr, texts[c], kTypeCaption, kInactive);
    // A centred caption broken into two lines keeps them centred.
    if (c >= 2) header.Texts[c]->setAlignment(Qt::AlignCenter);
    line->addWidget(header.Texts[c], 1);
    // Name and volume have a single mark that turns with the direction; last price and change have
    // two fixed marks, of which SortAndShow lights one. The second pointer stays null for the
    // single ones, and code that walks the marks must test it.
    header.Arrows[c] = {new TSortArrow,
                        c >= static_cast<int>(TTypeSort::FLastPrice) ? new TSortArrow : nullptr};
    if (header.Arrows[c][1] == nullptr) {
      line->addWidget(header.Arrows[c][0]);
    } else {
      // The upper mark points up, the lower one down.
      header.Arrows[c][0]->Rotated = true;
      // Together in the middle of a caption of one line or two.
      auto* marks = new QVBoxLayout;
      marks->setSpacing(0);
      marks->addStretch();
      marks->addWidget(header.Arrows[c][0]);
      marks->addWidget(header.Arrows[c][1]);
      marks->addStretch();
      line->addLayout(marks);
    }
    button->OnClick = [this, c] { HeaderClick(static_cast<TTypeSort>(c)); };
    header.Buttons[c] = button;
    QWidget* holder = header.Columns[static_cast<size_t>(c < 2 ? 0 : c - 1)];
    auto* line0 = static_cast<QHBoxLayout*>(holder->layout());
    // The name's captions start where the rows' names do; the price's and
    // the change's stand over the middle of their figures.
    if (c < 2)
      line0->addWidget(button, c == 0 ? 0 : 1, Qt::AlignLeft);
    else
      line0->addWidget(button, 1, Qt::AlignCenter);
  }
  // The same side margin as the rows use, so that the captions line up with the figures under
  // them.
  header.Columns[0]->layout()->setContentsMargins(TMarketItemFrame::kSide, 0, 0, 0);
  header.Columns[2]->layout()->setContentsMargins(0, 0, TMarketItemFrame::kSide, 0);
  rows->addWidget(header.Rectangle);
  box = MakeRowList();
  // The rows' white runs on under the last one, down to the bottom bar.
  for (QWidget* ground : {box->viewport(), box->widget()}) {
    QPalette white = ground->palette();
    white.setColor(QPalette::Window, ArgbColor(kWhite));
    ground->setPalette(white);
    // Without this Qt would not paint the palette's window colour on these widgets.
    ground->setAutoFillBackground(true);
  }
  rows->addWidget(box, 1);
  return page;
}

// Creates a row hidden and outside the layout, though already a child of the list's content, which
// owns it. ShowRows puts it in place later.
void TDEXExchangesForm::AddNewPair(const std::string& symbol1, const std::string& symbol2, int tabIndex) {
  TScrollBox* box = ScrollBox(tabIndex);
  auto* row = new TMarketItemFrame(box->widget());
  // The count includes the row just created, and it grows with every row, so the names within one
  // box differ.
  row->setObjectName(box->objectName() + "Item" + QString::number(box->widget()->children().size()));
  row->CreateAndFill(symbol1, "/" + symbol2, {});
  row->OnClick = [this, row] { GuardedCall([this, row] { ItemClick(row); }); };
  row->OnMouseDown = [this, row](QPointF point) { Ani->Start(row, point); };
  row->OnMouseUp = [this] { Ani->Leave(true); };
  row->hide();
  PairsArray(tabIndex).push_back(row);
}

// Any index other than LTC's or ETH's gives the BTC list, so callers check the range first where
// the index comes from the tab control.
TDEXExchangesForm::TFramePairs& TDEXExchangesForm::PairsArray(int tabIndex) {
  return tabIndex == kTabLTC ? PairsArrayLTC : tabIndex == kTabETH ? PairsArrayETH : PairsArrayBTC;
}

TScrollBox* TDEXExchangesForm::ScrollBox(int tabIndex) const {
  return tabIndex == kTabLTC ? LTCVertScrollBox : tabIndex == kTabETH ? ETHVertScrollBox : BTCVertScrollBox;
}

// Falls back to the base form's box while no tab is current (index -1).
TScrollBox* TDEXExchangesForm::GetControlledScrollBox() {
  const int index = TabControl->currentIndex();
  return index >= 0 && index < 3 ? ScrollBox(index) : TBaseForm::GetControlledScrollBox();
}

// Reads the layout, not the pairs array, so filtered rows are left out. The stretch has no widget
// and fails the cast.
std::vector<TMarketItemFrame*> TDEXExchangesForm::ShownRows(int tabIndex) const {
  auto* rows = static_cast<QVBoxLayout*>(ScrollBox(tabIndex)->widget()->layout());
  std::vector<TMarketItemFrame*> shown;
  for (int i = 0; i < rows->count(); ++i)
    if (auto* row = dynamic_cast<TMarketItemFrame*>(rows->itemAt(i)->widget())) shown.push_back(row);
  return shown;
}

void TDEXExchangesForm::HeaderClick(TTypeSort column) {
  const int tab = TabControl->currentIndex();
  if (tab < 0 || tab >= 3) return;
  // Dims every caption first: SortAndShow lights the chosen column but does not dim the one
  // before.
  ResetHeaderColors(tab);
  ActiveArrow(tab, static_cast<int>(column));
  SortAndShow(tab);
}

void TDEXExchangesForm::ActiveArrow(int tabIndex, int column) {
  if (column < 0) return;
  TStateTab& state = ArrStateTab[static_cast<size_t>(tabIndex)];
  for (TArrowStatus& status : state.ArrArrowStatus) status.Active = false;
  TArrowStatus& chosen = state.ArrArrowStatus[static_cast<size_t>(column)];
  chosen.Active = true;
  // Each column remembers its own direction and flips on every tap, even when another column was
  // active in between. Volume tapped for the first time goes from Down to Up; tapped again after a
  // sort by name, it goes back to Down.
  chosen.StateSort = chosen.StateSort == TStateSort::Down ? TStateSort::Up : TStateSort::Down;
  state.ArrNum = column;
}

void TDEXExchangesForm::ResetHeaderColors(int tabIndex) {
  THeader& header = Headers[static_cast<size_t>(tabIndex)];
  for (int c = 0; c < 4; ++c) {
    SetLabelColor(header.Texts[c], kInactive);
    for (TSortArrow* arrow : header.Arrows[c]) {
      if (arrow == nullptr) continue;
      arrow->Color = kInactive;
      arrow->update();
    }
  }
}

void TDEXExchangesForm::SortAndShow(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= 3) return;
  const TStateTab& state = ArrStateTab[static_cast<size_t>(tabIndex)];
  const auto column = static_cast<TTypeSort>(state.ArrNum);
  const TStateSort direction = state.ArrArrowStatus[static_cast<size_t>(state.ArrNum)].StateSort;
  TFramePairs& pairs = PairsArray(tabIndex);
  // Takes each row's figures once, so the comparisons work on fixed values and do not go back to
  // the widgets.
  std::vector<std::pair<TMarketRow, TMarketItemFrame*>> keyed;
  for (TMarketItemFrame* row : pairs) keyed.emplace_back(row->Row(), row);
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    return MarketRowLess(a.first, b.first, column, direction);
  });
  // Writes the order back to the pairs array, where a later search change picks it up.
  for (size_t i = 0; i < keyed.size(); ++i) pairs[i] = keyed[i].second;

  THeader& header = Headers[static_cast<size_t>(tabIndex)];
  const auto c = static_cast<size_t>(state.ArrNum);
  SetLabelColor(header.Texts[c], kSecondaryDark);
  TSortArrow* active = header.Arrows[c][0];
  if (header.Arrows[c][1] == nullptr) {
    active->Rotated = direction == TStateSort::Up;
  } else if (direction == TStateSort::Up) {
    active = header.Arrows[c][1];
  }
  active->Color = kSecondaryDark;
  active->update();
  ShowRows(tabIndex);
}

void TDEXExchangesForm::ShowRows(int tabIndex) {
  // The press effect may sit on a row that is about to be hidden, so it ends first.
  Ani->Cancel();
  QWidget* content = ScrollBox(tabIndex)->widget();
  auto* rows = static_cast<QVBoxLayout*>(content->layout());
  // Holds back painting while the list is taken apart and refilled, so no half-built state shows.
  content->setUpdatesEnabled(false);
  const std::string search = SearchEdit->text().toStdString();
  // Every row leaves the layout before any returns; rows left in would keep their old places among
  // the new ones. Removing a row that was filtered out before does nothing.
  for (TMarketItemFrame* row : PairsArray(tabIndex)) {
    rows->removeWidget(row);
    row->hide();
  }
  // With the stretch alone left, the layout's count is 1, so the first match goes in at 0, the
  // next at 1, and the array's order is kept.
  for (TMarketItemFrame* row : PairsArray(tabIndex)) {
    if (!row->Contains(search)) continue;
    // Before the stretch that keeps the rows at the top.
    rows->insertWidget(rows->count() - 1, row);
    row->show();
  }
  content->setUpdatesEnabled(true);
}

void TDEXExchangesForm::ShowAllTabs() {
  // The hidden tabs are filtered too, so a switch of tab shows the same search.
  for (int tab : kTabWalk) ShowRows(tab);
}

bool TDEXExchangesForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    for (THeader& header : Headers) {
      if (watched != header.Rectangle) continue;
      // The rows' own shares, so that header and rows split the width alike.
      const auto& shares = TMarketItemFrame::kColumnShares;
      ArrangeColumns({header.Columns[0], header.Columns[1], header.Columns[2]},
                     {shares[0], shares[1], shares[2]}, header.Rectangle);
      for (QWidget* headerColumn : header.Columns)
        headerColumn->setGeometry(headerColumn->x(), 0, headerColumn->width(), header.Rectangle->height());
      // Comes after the columns have their new widths, which it measures against.
      FitHeaderCaptions(header);
    }
  }
  // The resize still goes on to the header itself; it is watched here, not consumed.
  return TBaseForm::eventFilter(watched, event);
}

void TDEXExchangesForm::ItemClick(TMarketItemFrame* row) {
  const int tab = TabControl->currentIndex();
  // A tap on a list still in motion is ignored and opens no chart.
  if (tab >= 0 && tab < 3 && IsScrollMoving(ScrollBox(tab))) return;
  const std::string symbol1 = row->Symbol1();
  const std::string symbol2 = row->Symbol2();
  UI().ShowDEXMarketsShedule();
  UI().SelectCloudPair(symbol1, symbol2);
  UI().ShowDEXMarketsShedule();
}

// The arc shows and spins while there is no connection; on connecting it is hidden and its end
// angle goes back to 0.
void TDEXExchangesForm::SetCloudConnected(bool connected) {
  ConnectedFrame->setVisible(!connected);
  ConnectedFrame->SetSpinning(!connected);
  if (connected) ConnectedFrame->SetEndAngle(0);
}

void TDEXExchangesForm::SetCloudConnecting() {
  ConnectedFrame->show();
  ConnectedFrame->SetSpinning(true);
}

void TDEXExchangesForm::SetPairsSummary(const TPairs& pairs) {
  for (const TPair& pair : pairs) {
    for (int tab : kTabWalk) {
      const TFramePairs& rows = PairsArray(tab);
      // Both symbols must match exactly. A pair that no tab lists is passed over, and rows without
      // a pair in the summary keep the figures they had.
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const TMarketItemFrame* item) {
        return item->Symbol1() == pair.Symbol1 && item->Symbol2() == pair.Symbol2;
      });
      if (row != rows.end()) (*row)->SetSummary(pair);
    }
  }
}

void TDEXExchangesForm::SetCloudNotifyEvent(const std::string&, const std::string&, int32_t eventCode) {
  // Code 2 asks for the whole summary again, whichever pair the event names; other codes are
  // ignored here.
  if (eventCode == 2) AppCore().CloudRequestPairsSummary();
}

void RegisterDEXExchangesScreen() {
  RegisterScreen(TScreenSlot::DEXExchanges, [] { return new TDEXExchangesForm; });
}
