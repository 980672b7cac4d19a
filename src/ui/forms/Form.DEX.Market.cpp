

/*
 * Shows the pairs delivered to SetPairs, running the same chain after each change: FilterPairs
 * selects by market token or favourites and by the search text, then ShowPairRows sorts, cuts and
 * replaces the row widgets. The search box and the sort controls, like SetCounter, update their
 * part of the state and go through FilterPairs, so none of them touches the rows directly. An
 * empty FCounter means the favourites, both for the filter and for the star chip. Rows and chips
 * are not kept in members: they are found again in the layout and among the slider's children.
 */
#include "Form.DEX.Market.h"
#include <QHBoxLayout>
#include <QStringList>
#include "App.Intf.h"
#include "Frame.PageState.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.PairSlash.h"

namespace {

constexpr const char* kNativeCoin = "QVX";
constexpr const char* kMainCounter = "NUBX";
constexpr int kMarketSide = 15;

QString SortArrow(int direction) { return direction == 1 ? QStringLiteral("∨") : QStringLiteral("∧"); }

// A header's clickable place: its labels in a row, passing presses on.
TClickRectangle* HeaderButton(std::initializer_list<QLabel*> labels) {
  auto* button = new TClickRectangle;
  button->FillColor = 0;
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (QLabel* label : labels) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
  }
  return button;
}

// An empty text matches all symbols. Otherwise only the start is compared, regardless of case:
// "qv" finds QVX, while "vx" does not.
bool BaseStartsWith(const std::string& base, const QString& text) {
  const QString symbol = QString::fromStdString(base);
  return text.isEmpty() ||
         (symbol.size() >= text.size() && symbol.left(text.size()).compare(text, Qt::CaseInsensitive) == 0);
}

}  // namespace

TDEXMarketForm::TDEXMarketForm() {
  TokenSlider = new TSliderFrame;
  TokenSlider->setFixedHeight(TDEXTokenItem::kHeight + TSliderFrame::kDotStripHeight);
  TokenSlider->SetTumbColors(kClearWhite, kClearWhite);
  TokenSlider->Content->setContentsMargins(0, 0, kMarketSide, 0);
  // Without chips until the pairs come: the row takes no room till then.
  TokenSlider->hide();
  auto* sliderRow = new QHBoxLayout;
  sliderRow->setContentsMargins(kMarketSide - 5, 10, kMarketSide, 10);
  sliderRow->addWidget(TokenSlider);
  Column->addLayout(sliderRow);

  SearchEdit = MakeSearchEdit();
  QObject::connect(SearchEdit, &QLineEdit::textChanged, this,
                   [this](const QString& text) { GuardedCall([&] { FilterPairs(text); }); });
  auto* searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(kMarketSide, 0, kMarketSide, 16);
  searchRow->addWidget(SearchEdit);
  Column->addLayout(searchRow);

  SearchResultHeaderPairLabel = MakeLabel(nullptr, UIText(TUIText::Pair), kTypeCaption, kAccent);
  auto* slash = new TPairSlash(kTypeCaption, kInactiveText);
  SearchResultHeaderVolumeLabel = MakeLabel(nullptr, UIText(TUIText::Volume), kTypeCaption, kInactiveText);
  SearchResultHeaderPairLayout = HeaderButton({SearchResultHeaderPairLabel});
  SearchResultHeaderVolumeLayout = HeaderButton({SearchResultHeaderVolumeLabel});
  PairVolumeSortButtonLabel = MakeLabel(nullptr, SortArrow(1), kTypeSmall, kAccent);
  PairVolumeSortButton = HeaderButton({PairVolumeSortButtonLabel});
  SearchResultHeaderPriceLabel = MakeLabel(nullptr, UIText(TUIText::Price), kTypeCaption, kInactiveText);
  SearchResultHeader24hLabel = MakeLabel(nullptr, UIText(TUIText::Changes24h), kTypeCaption, kInactiveText);
  SearchResultHeader24hLayout = HeaderButton({SearchResultHeader24hLabel});
  DaySortButtonLabel = MakeLabel(nullptr, SortArrow(1), kTypeSmall, kAccent);
  DaySortButton = HeaderButton({DaySortButtonLabel});
  auto* header = new QHBoxLayout;
  header->setContentsMargins(kMarketSide, 0, kMarketSide, 10);
  header->setSpacing(4);
  header->addWidget(SearchResultHeaderPairLayout);
  header->addWidget(slash);
  header->addWidget(SearchResultHeaderVolumeLayout);
  header->addWidget(PairVolumeSortButton);
  header->addStretch();
  header->addWidget(SearchResultHeaderPriceLabel);
  header->addSpacing(6);
  header->addWidget(SearchResultHeader24hLayout);
  header->addWidget(DaySortButton);
  Column->addLayout(header);
  SearchResultHeaderPairLayout->OnClick = [this] {
    GuardedCall([this] { SearchResultHeaderPairLabelClick(); });
  };
  SearchResultHeaderVolumeLayout->OnClick = [this] {
    GuardedCall([this] { SearchResultHeaderVolumeLabelClick(); });
  };
  SearchResultHeader24hLayout->OnClick = [this] {
    GuardedCall([this] { SearchResultHeader24hLabelClick(); });
  };
  PairVolumeSortButton->OnClick = [this] { GuardedCall([this] { PairVolumeSortButtonClick(); }); };
  DaySortButton->OnClick = [this] { GuardedCall([this] { DaySortButtonClick(); }); };

  VertScrollBox = MakeVertScrollBox(FRows, kMarketSide, 0, kMarketSide, 0);
  VertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  VertScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FRows->setSpacing(0);
  // Until the pairs are answered the list says it is asking; answered with
  // none, that there are none yet.
  PairsLoading = new TLoadingStateFrame;
  NoPairsState = new TEmptyStateFrame("dex", UIText(TUIText::NoDataYet));
  NoPairsState->hide();
  // Pair rows are inserted from index 0 on, so these two frames and the stretch stay behind them.
  // ShowPairRows relies on this when it uses its own row count as a layout position.
  FRows->addWidget(PairsLoading);
  FRows->addWidget(NoPairsState);
  FRows->addStretch();
  ControlledScrollBox = VertScrollBox;
  Column->addWidget(VertScrollBox, 1);

  AddNavigationFooter(0);
  NavigationFooter->SetPair(FDexPair);

  OnShow = [this] { FormShow(); };
  // The pairs are requested at construction already, before the form is shown.
  AppCore().DEXRequestPairs();
}

// The online look comes first in each case, because SetStatusOnline also requests the pairs or
// starts connecting. If the client is not ready, the look then turns offline. The first such
// showing only sets FFlagFirstConnection; the next one, with the flag set, reports "Error" to the
// core. SetFirstConnection clears the flag, so the following showing is quiet again.
void TDEXMarketForm::FormShow() {
  SetStatusOnline();
  if (AppCore().IsDEXReady()) return;
  SetStatusOffline();
  if (FFlagFirstConnection) {
    AppCore().SetDEXReady("Error");
  } else {
    FFlagFirstConnection = true;
  }
}

void TDEXMarketForm::SetStatusOnline() {
  DEXConnectionStatusFrame->SetStatus(true);
  if (AppCore().IsDEXReady()) {
    AppCore().DEXRequestPairs();
  } else {
    AppCore().DEXConnect();
  }
}

void TDEXMarketForm::SetStatusOffline() { DEXConnectionStatusFrame->SetStatus(false); }

void TDEXMarketForm::SetPairs(const TDexPairs& pairs, const TDexCounters& counters) {
  FDexPairs = pairs;
  FDexCounters = counters;
  // FCounter is not changed by new data, so the chip chosen before is marked again among the new
  // ones.
  FillTokenSlider(FDexCounters);
  FilterPairs(SearchEdit->text());
}

// An empty symbol selects the star chip and with it the favourites.
void TDEXMarketForm::SetCounter(const std::string& symbol) {
  FCounter = symbol;
  SelectTokenItems(FCounter);
  FilterPairs(SearchEdit->text());
}

void TDEXMarketForm::SetFavoritePair(const TDexPair& pair) {
  FDexPair = pair;
  NavigationFooter->SetPair(pair);
}

void TDEXMarketForm::SetFirstConnection() { FFlagFirstConnection = false; }

void TDEXMarketForm::FilterPairs(const QString& text) {
  TDexPairs shown;
  // The market token has to match exactly, case included; only the search in the base symbol
  // ignores case.
  if (!FCounter.empty()) {
    for (const TDexPair& pair : FDexPairs)
      if (pair.SymbolCounter == FCounter && BaseStartsWith(pair.SymbolBase, text)) shown.push_back(pair);
  } else {
    // Blanks and quotes are part of the entries: the text is split at "/" only.
    const QStringList favourites =
        QString::fromStdString(AppCore().GetFavoriteDEXPairs()).split('/', Qt::KeepEmptyParts);
    for (const TDexPair& pair : FDexPairs) {
      // The key is built in the form of the favourite entries: base QVX and counter NUBX give
      // "QVX_NUBX". It has to equal a whole entry, with case ignored.
      const QString key = QString::fromStdString(pair.SymbolBase + "_" + pair.SymbolCounter);
      if (favourites.contains(key, Qt::CaseInsensitive) && BaseStartsWith(pair.SymbolBase, text))
        shown.push_back(pair);
    }
  }
  ShowPairRows(shown);
}

void TDEXMarketForm::ShowPairRows(const TDexPairs& pairs) {
  // Every row goes, also those of a change earlier in this turn of the loop,
  // which are not shown yet.
  for (int i = FRows->count() - 1; i >= 0; --i) {
    // The layout also holds the two state frames and the stretch; the cast gives null for those,
    // so they stay. Going from the end keeps the remaining indexes valid while rows are removed.
    if (auto* row = dynamic_cast<TDEXMarketItem*>(FRows->itemAt(i)->widget())) {
      FRows->removeWidget(row);
      row->hide();
      // The row is deleted only when control returns to the event loop, so one whose event is
      // still being handled survives until then. It remains a child of the content meanwhile,
      // which is why it is hidden first.
      row->deleteLater();
    }
  }
  TDexPairs sorted;
  // Pair and volume share PairVolumeDirection, while the change over 24 hours has its own. The
  // helpers get true for ascending, that is for direction 0.
  switch (SortKey) {
    case 0: sorted = TDexPairsHelper::SortByAmount(pairs, PairVolumeDirection == 0); break;
    case 2: sorted = TDexPairsHelper::SortByPercent(pairs, DayDirection == 0); break;
    default: sorted = TDexPairsHelper::SortByPair(pairs, PairVolumeDirection == 0); break;
  }
  // The cut follows the sorting and precedes the raising of the native coin's pairs, so the rows
  // shown are the first kMaxRows in sort order.
  if (sorted.size() > kMaxRows) sorted.resize(kMaxRows);
  QWidget* content = VertScrollBox->widget();
  // Painting is held back while the rows are put in, and has to be switched on again at the end or
  // the list would stay frozen.
  content->setUpdatesEnabled(false);
  // The native coin's pairs above all others, each part in sorted order.
  std::vector<TDEXMarketItem*> made;
  int native = 0;
  for (const TDexPair& pair : sorted) {
    auto* row = new TDEXMarketItem(content);
    row->setObjectName(QString("MarketFormItemFrame%1").arg(NameIndex++));
    row->setToolTip(QString::fromStdString(pair.SymbolBase + "/" + pair.SymbolCounter));
    row->SetPair(pair);
    // `made` mirrors the rows in the layout, so one position serves both. Sorted as A, QVX/1, B,
    // QVX/2, the rows go to positions 0, 0, 2 and 1, which gives QVX/1, QVX/2, A, B.
    const int position = pair.SymbolBase == kNativeCoin ? native++ : static_cast<int>(made.size());
    FRows->insertWidget(position, row);
    made.insert(made.begin() + position, row);
  }
  // Lines can be set only now, since a later insertion may change which row is last; the last one
  // has none.
  for (size_t i = 0; i < made.size(); ++i) made[i]->Line->setVisible(i + 1 < made.size());
  PairsLoading->hide();
  NoPairsState->setVisible(made.empty());
  content->setUpdatesEnabled(true);
}

// The star comes first, then the main token, then the others in the order received: X, NUBX, Y
// become star, NUBX, X, Y.
void TDEXMarketForm::FillTokenSlider(const TDexCounters& counters) {
  std::vector<TDEXTokenItem*> chips;
  for (const TDexCounter& counter : counters) {
    auto* chip = new TDEXTokenItem;
    chip->SetToken(counter.Symbol, counter.Symbol == FCounter);
    if (counter.Symbol == kMainCounter) {
      chips.insert(chips.begin(), chip);
    } else {
      chips.push_back(chip);
    }
  }
  auto* star = new TDEXTokenItem;
  star->SetToken("", FCounter.empty());
  chips.insert(chips.begin(), star);
  // The new chips have no parent yet, so Chips(), which reads the slider's children, returns only
  // the old ones here.
  for (TDEXTokenItem* old : Chips()) {
    old->hide();
    // Leaving the parent takes the old chip out of Chips() at once, although its deletion waits
    // for the event loop.
    old->setParent(nullptr);
    old->deleteLater();
  }
  for (TDEXTokenItem* chip : chips) {
    chip->setObjectName(QString("TokenSlide%1").arg(NameIndex++));
    chip->setParent(TokenSlider->Content);
    // Setting a parent hides a widget in Qt, so each chip has to be shown explicitly.
    chip->show();
  }
  TokenSlider->show();
  TokenSlider->DoRealign();
}

// The star is the chip with the empty token, so an empty symbol marks it. A symbol that no chip
// carries leaves all of them unmarked.
void TDEXMarketForm::SelectTokenItems(const std::string& symbol) {
  for (TDEXTokenItem* chip : Chips()) {
    const bool chosen = chip->GetToken() == symbol;
    if (chip->GetToken().empty()) {
      chip->SetToken("", chosen);
    } else {
      chip->SetLabelActive(chosen);
    }
  }
}

// Rows just inserted may still count as hidden and be missing here, so ShowPairRows goes through
// the layout itself when it clears the list.
std::vector<TDEXMarketItem*> TDEXMarketForm::Rows() const {
  std::vector<TDEXMarketItem*> rows;
  for (int i = 0; i < FRows->count(); ++i)
    if (auto* row = dynamic_cast<TDEXMarketItem*>(FRows->itemAt(i)->widget());
        row != nullptr && !row->isHidden())
      rows.push_back(row);
  return rows;
}

std::vector<TDEXTokenItem*> TDEXMarketForm::Chips() const {
  std::vector<TDEXTokenItem*> chips;
  for (QObject* child : TokenSlider->Content->children())
    if (auto* chip = dynamic_cast<TDEXTokenItem*>(child)) chips.push_back(chip);
  return chips;
}

void TDEXMarketForm::SelectSortHeader(QLabel* header) {
  for (QLabel* label :
       {SearchResultHeaderPairLabel, SearchResultHeaderVolumeLabel, SearchResultHeader24hLabel})
    SetLabelColor(label, label == header ? kAccent : kInactiveText);
}

// A header click changes the sort key and keeps the direction; the arrow buttons turn the
// direction and keep the key.
void TDEXMarketForm::SearchResultHeaderPairLabelClick() {
  SortKey = 1;
  SelectSortHeader(SearchResultHeaderPairLabel);
  FilterPairs(SearchEdit->text());
}

void TDEXMarketForm::SearchResultHeaderVolumeLabelClick() {
  SortKey = 0;
  SelectSortHeader(SearchResultHeaderVolumeLabel);
  FilterPairs(SearchEdit->text());
}

void TDEXMarketForm::SearchResultHeader24hLabelClick() {
  SortKey = 2;
  SelectSortHeader(SearchResultHeader24hLabel);
  FilterPairs(SearchEdit->text());
}

// While the list is sorted by the change over 24 hours, this turns the arrow but leaves the order
// of the rows as it is; the new direction counts once pair or volume is the key.
void TDEXMarketForm::PairVolumeSortButtonClick() {
  PairVolumeDirection = PairVolumeDirection == 1 ? 0 : 1;
  PairVolumeSortButtonLabel->setText(SortArrow(PairVolumeDirection));
  FilterPairs(SearchEdit->text());
}

void TDEXMarketForm::DaySortButtonClick() {
  DayDirection = DayDirection == 1 ? 0 : 1;
  DaySortButtonLabel->setText(SortArrow(DayDirection));
  FilterPairs(SearchEdit->text());
}

void TDEXMarketForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  GuardedCall([] { UI().CheckDEXClosing(); });
  TBaseForm::closeEvent(event);
}

void RegisterDEXMarketScreen() {
  RegisterScreen(TScreenSlot::DEXMarket, [] { return new TDEXMarketForm; });
}
