/*
 * Edits an order filter in place: ResetControls loads a filter and the pair list into the
 * controls, and the getters read the edited values back out. Reset and the period buttons work by
 * writing to the same controls, so the getters need no knowledge of how a value was set.
 * FlagEditChange tells a date set by a period button from a date changed by hand, which decides
 * whether a period stays highlighted. Confirm has only its look here; the drawer that owns the
 * frame gives it its action.
 */
#include "Frame.DEX.HistoryFilter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Frame.SheetHeader.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.Path.h"

namespace {

constexpr int kConfirmHeight = 48;
constexpr int kFieldHeight = 40;
constexpr int kOnwardSide = 14;

// Makes a label that lets the mouse through, so that a click on the text reaches the button around
// it.
QLabel* PassLabel(const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// A text button: its label inside a clickable place.
TClickRectangle* TextButton(QLabel* label, int sidePadding) {
  auto* button = new TClickRectangle;
  button->FillColor = 0;
  auto* inside = new QHBoxLayout(button);
  inside->setContentsMargins(sidePadding, 0, sidePadding, 0);
  inside->addWidget(label);
  return button;
}

TKitDate* DateEdit() {
  auto* edit = new TKitDate;
  edit->setFixedHeight(kFieldHeight);
  return edit;
}

// Drops the time of day: 14:30 on 5 March becomes 5 March.
QDate DateOf(TDateTime value) { return DEXDateTimeToQt(value).date(); }

// Gives the midnight that starts the day, so a time of day passed to ResetControls does not come
// back from FromDate or ToDate.
TDateTime DayOf(const QDate& date) { return DEXQtToDateTime(QDateTime(date, QTime(0, 0))); }

}  // namespace

THistoryFilterFrame::THistoryFilterFrame(QWidget* parent) : TBaseFrame(parent) {
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, ArgbColor(kWhite));
  setPalette(background);
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 10, 0, 20);
  rows->setSpacing(8);
  Header = new TSheetHeaderFrame(UIText(TUIText::Filter));
  rows->addWidget(Header);
  ResetLabel = PassLabel(UIText(TUIText::ButtonReset), kTypeSmall, kAccent);
  ResetRectangle = TextButton(ResetLabel, 4);
  ResetRectangle->OnClick = [this] { GuardedCall([this] { ResetRectangleClick(); }); };
  // Reset under the header, at its right: the header keeps its close column.
  auto* reset = new QHBoxLayout;
  reset->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  reset->addStretch();
  reset->addWidget(ResetRectangle);
  rows->addLayout(reset);

  auto* fields = new QVBoxLayout;
  fields->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  fields->setSpacing(8);
  rows->addLayout(fields);
  PairsLabel = MakeLabel(nullptr, UIText(TUIText::Pairs), kTypeSmall, kDexHeadline);
  fields->addWidget(PairsLabel);
  PairsComboBox = new TKitChoice;
  PairsComboBox->setFixedHeight(kFieldHeight);
  fields->addWidget(PairsComboBox);
  NameByLabel(PairsComboBox, PairsLabel);

  // Each caption opens a section: it stands clear of the controls above.
  DirectionLabel = MakeLabel(nullptr, UIText(TUIText::Direction), kTypeSmall, kDexHeadline);
  // The layout puts its own spacing of 8 between the two rows as well, so only the remainder is
  // added and the gap comes to kSpaceLarge.
  fields->addSpacing(kSpaceLarge - fields->spacing());
  fields->addWidget(DirectionLabel);
  auto* sides = new QHBoxLayout;
  sides->setSpacing(4);
  BuyCheckBox = new QCheckBox;
  SellCheckBox = new QCheckBox;
  for (QCheckBox* box : {BuyCheckBox, SellCheckBox}) ApplyAppStyle(box, "CheckBoxStyle");
  BuyLabel = PassLabel(UIText(TUIText::SideBuy), kTypeSmall, kDexHeadline);
  SellLabel = PassLabel(UIText(TUIText::SideSell), kTypeSmall, kDexHeadline);
  BuyLayout = TextButton(BuyLabel, 2);
  SellLayout = TextButton(SellLabel, 2);
  // The caption is a separate widget from its box, so a click on it has to toggle the box itself.
  BuyLayout->OnClick = [this] { BuyCheckBox->toggle(); };
  SellLayout->OnClick = [this] { SellCheckBox->toggle(); };
  sides->addWidget(BuyCheckBox);
  sides->addWidget(BuyLayout);
  sides->addSpacing(30);
  sides->addWidget(SellCheckBox);
  sides->addWidget(SellLayout);
  NameAfter(BuyCheckBox, BuyLabel);
  NameAfter(SellCheckBox, SellLabel);
  sides->addStretch();
  fields->addLayout(sides);

  DatesLabel = MakeLabel(nullptr, UIText(TUIText::Dates), kTypeSmall, kDexHeadline);
  fields->addSpacing(kSpaceLarge - fields->spacing());
  fields->addWidget(DatesLabel);
  auto* dates = new QHBoxLayout;
  dates->setSpacing(8);
  FromDateEdit = DateEdit();
  ToDateEdit = DateEdit();
  dates->addWidget(FromDateEdit, 1);
  // From the first date on to the second.
  auto* onward = new TPath;
  onward->Data = KitIcon("forward");
  onward->FillColor = kDexSecondary;
  onward->setFixedSize(kOnwardSide, kOnwardSide);
  onward->setAttribute(Qt::WA_TransparentForMouseEvents);
  dates->addWidget(onward);
  dates->addWidget(ToDateEdit, 1);
  fields->addLayout(dates);
  // Both edits share one handler, since a change to either end means the range may no longer be
  // the highlighted period.
  for (TKitDate* edit : {FromDateEdit, ToDateEdit}) edit->OnChange = [this] { DateEditChange(); };
  NameByLabel(FromDateEdit, DatesLabel);
  NameAfter(ToDateEdit, DatesLabel);

  auto* periods = new QHBoxLayout;
  periods->setSpacing(6);
  // The order must follow TPeriod: the loop below turns the index of a caption straight into the
  // period that its button applies.
  const std::array<QString, kPeriodCount> captions = {
      "1 " + UIText(TUIText::PeriodDay), "1 " + UIText(TUIText::PeriodWeek),
      "1 " + UIText(TUIText::PeriodMonth), "3 " + UIText(TUIText::PeriodMonths)};
  for (size_t p = 0; p < kPeriodCount; ++p) {
    PeriodLabels[p] = PassLabel(captions[p], kTypeSmall, kAccent);
    PeriodRectangles[p] = TextButton(PeriodLabels[p], 7);
    PeriodRectangles[p]->setFixedHeight(32);
    // A constant of this pass of the loop, captured by value, so each button keeps its own period
    // after the loop has ended.
    const auto period = static_cast<TPeriod>(p);
    PeriodRectangles[p]->OnClick = [this, period] {
      GuardedCall([this, period] { PeriodRectangleClick(period); });
    };
    periods->addWidget(PeriodRectangles[p]);
  }
  periods->addStretch();
  fields->addLayout(periods);
  fields->addStretch();

  ConfirmTextLabel = PassLabel(UIText(TUIText::ButtonConfirm), kTypeBody, kWhite);
  ConfirmTextLabel->setAlignment(Qt::AlignCenter);
  ConfirmRectangle = TextButton(ConfirmTextLabel, 0);
  ConfirmRectangle->FillColor = kAccent;
  ConfirmRectangle->XRadius = ConfirmRectangle->YRadius = kButtonRadius;
  ConfirmRectangle->setFixedHeight(kConfirmHeight);
  fields->addWidget(ConfirmRectangle);
  SetTextWeightMediumAll({ResetLabel, ConfirmTextLabel, DatesLabel, PairsLabel, DirectionLabel,
                          PeriodLabels[0], PeriodLabels[1], PeriodLabels[2], PeriodLabels[3], BuyLabel,
                          SellLabel});
}

// Loads `filter` into the controls and keeps it, because Reset later takes its pair from the copy.
// A filter pair that is empty or no longer in `pairs` selects no item in the loop at the end.
void THistoryFilterFrame::ResetControls(const TDexFilterOrder& filter, const TDexPairs& pairs) {
  FDexFilterOrder = filter;
  FromDateEdit->SetDate(DateOf(filter.FromDate));
  ToDateEdit->SetDate(DateOf(filter.ToDate));
  FDexPairs = pairs;
  UnmarkPeriods();
  BuyCheckBox->setChecked(filter.CheckBuy);
  SellCheckBox->setChecked(filter.CheckSell);
  PairsComboBox->clear();
  // This item goes in first and holds index 0, which Pair() reads as no particular pair; the
  // search for the filter's pair therefore starts at index 1.
  PairsComboBox->addItem(UIText(TUIText::AllPairs));
  for (const TDexPair& pair : pairs)
    PairsComboBox->addItem(QString::fromStdString(pair.SymbolBase + "/" + pair.SymbolCounter));
  // The last item of the filter's pair wins.
  for (int i = 1; i < PairsComboBox->count(); ++i)
    if (PairsComboBox->itemText(i).toStdString() == filter.Pair) PairsComboBox->setCurrentIndex(i);
}

// Index 0 or a negative index gives an empty string. Otherwise the result is the item's text, base
// and counter symbol joined by a slash, which is the same form that ResetControls compares with
// the filter's pair, so a result can be loaded again.
std::string THistoryFilterFrame::Pair() const {
  return PairsComboBox->currentIndex() <= 0 ? std::string() : PairsComboBox->currentText().toStdString();
}

TDateTime THistoryFilterFrame::FromDate() const { return DayOf(FromDateEdit->Date()); }

TDateTime THistoryFilterFrame::ToDate() const { return DayOf(ToDateEdit->Date()); }

// Builds a fresh filter and loads it through ResetControls, which also stores it. The pair is
// carried over from the stored filter, not from the combo box, so a pair picked since then is
// dropped, and a second Reset still finds the same pair.
void THistoryFilterFrame::ResetRectangleClick() {
  TDexFilterOrder reset;
  reset.Pair = FDexFilterOrder.Pair;
  reset.FromDate = reset.ToDate = DEXNow();
  reset.CheckBuy = reset.CheckSell = true;
  // The list is passed as a copy because ResetControls takes it by reference and assigns to
  // FDexPairs before it loops over it; the copy keeps source and target apart.
  ResetControls(reset, TDexPairs(FDexPairs));
}

// Sets the range to end today and start one period earlier. The flag is down while the dates are
// written, so a change reported by the edits does not remove the highlight just set; it must be up
// again at the end, or later edits by hand would leave the period marked.
void THistoryFilterFrame::PeriodRectangleClick(TPeriod period) {
  UnmarkPeriods();
  SetLabelColor(PeriodLabels[period], kDexHeadline);
  FlagEditChange = false;
  const QDate today = QDate::currentDate();
  ToDateEdit->SetDate(today);
  switch (period) {
    case kOneDay: FromDateEdit->SetDate(today.addDays(-1)); break;
    case kOneWeek: FromDateEdit->SetDate(today.addDays(-7)); break;
    // Calendar months, not 30 days: 15 May goes back to 15 April. Where the earlier month is too
    // short Qt takes its last day, so 31 March goes back to 28 or 29 February.
    case kOneMonth: FromDateEdit->SetDate(today.addMonths(-1)); break;
    default: FromDateEdit->SetDate(today.addMonths(-3)); break;
  }
  FlagEditChange = true;
}

void THistoryFilterFrame::DateEditChange() {
  if (FlagEditChange) UnmarkPeriods();
}

void THistoryFilterFrame::UnmarkPeriods() {
  // A period not chosen is an action, in the colour of Reset; the chosen one
  // reads as the dates' text.
  for (QLabel* label : PeriodLabels) SetLabelColor(label, kAccent);
}
