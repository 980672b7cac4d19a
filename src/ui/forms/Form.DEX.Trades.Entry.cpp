// The order entry of the DEX trading screen: the three linked edits, the
// mode tabs, the step buttons, the percent bar, book taps and placing an
// order.

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "App.Intf.h"
#include "Form.DEX.Trades.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DEXNumberText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.KitMarkers.h"

namespace {

constexpr int kEntrySide = 10;
// The entry column's width before the first layout; FormResize then gives
// it the window's width less the book's.
constexpr int kEntryDesignWidth = 171;
constexpr int kEntryEditHeight = 36;
// The step buttons stand one over the other at the field's right end, so that
// the figure has the field's width less one button: a 14-digit price then
// stays in type no smaller than the floor at 346 px.
constexpr int kEntryStepSide = kEntryEditHeight / 2;
constexpr int kEntryStepInset = 4;
constexpr int kEntryChipInset = 1;
constexpr int kEntryFontSize = kTypeSmall;
// A figure shrinks this far before the field could cut it.
constexpr int kEntrySmallestFontSize = kTypeFloor;
// What a line edit keeps between its text and each of its sides.
constexpr int kEntryEditTextInset = 2;
constexpr int kEntryModeTabHeight = 32;
// What a mode's caption keeps clear of each rounded end of its tab: most of
// the corner's radius, so that it never seems to touch the tab's ends.
constexpr int kEntryModeCaptionInset = kButtonRadius - 1;
constexpr int kEntryActionHeight = 40;
constexpr int kEntrySegmentHeight = 4;
constexpr int kEntrySegmentGap = 5;
constexpr uint8_t kEntryFigureDecimals = 10;
// Steps below this are raised to it.
constexpr long double kEntrySmallestStep = 0.0001L;
// Two CR characters join the parts of a message.
constexpr const char* kEntryMessageBreak = "\r\r";

std::string EntryText(const QLineEdit* edit) { return edit->text().toStdString(); }
long double EntryNumber(const std::string& text) { return ParseFloatDef(text, 0); }
long double EntryNumber(const QLineEdit* edit) { return EntryNumber(EntryText(edit)); }
std::string EntryFigure(long double value) { return FormatAmount(value, kEntryFigureDecimals); }

void SetEntryText(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }

void SetEntryColor(QLineEdit* edit, uint32_t color) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, ArgbColor(color));
  edit->setPalette(palette);
  edit->update();
}

int EntrySeparators(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == ',' || c == '.';
  return count;
}

std::string EntryWithCommas(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// k = u, 2u, ...: the first k, among at most kMaxSearchSteps, at which
// `stop` holds; nothing when the bound is reached first.
std::optional<long double> EntryStepSearch(long double u, const std::function<bool(long double)>& stop) {
  for (int n = 1; n <= TDEXTradesForm::kMaxSearchSteps; ++n) {
    const long double k = u * n;
    if (stop(k)) return k;
  }
  return std::nullopt;
}

// Keeps the figure of an edit whole: its font shrinks from kEntryFontSize as
// far as the text (the prompt while it is empty) and the field's width need.
class TEntryFigureFit : public QObject {
 public:
  explicit TEntryFigureFit(QLineEdit* edit) : QObject(edit), FEdit(edit) {
    edit->installEventFilter(this);
    QObject::connect(edit, &QLineEdit::textChanged, this, [this] { Fit(); });
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Fit();
    return false;
  }
  void Fit() {
    const QMargins margins = FEdit->textMargins();
    // The cursor takes a pixel after the text.
    const int room =
        FEdit->contentsRect().width() - margins.left() - margins.right() - 2 * kEntryEditTextInset - 1;
    QFont font = FEdit->font();
    int size = kEntryFontSize;
    for (; size > kEntrySmallestFontSize; --size) {
      SetFontSize(font, size);
      const QString& shown = FEdit->text().isEmpty() ? FEdit->placeholderText() : FEdit->text();
      if (QFontMetrics(font).horizontalAdvance(shown) <= room) break;
    }
    SetFontSize(font, size);
    if (font != FEdit->font()) FEdit->setFont(font);
  }

 private:
  QLineEdit* FEdit;
};

QLineEdit* EntryEdit(int maxLength) {
  QLineEdit* edit = MakeDecimalEdit({}, kEntryFontSize);
  new TEntryFigureFit(edit);
  edit->setMaxLength(maxLength);
  edit->setFrame(false);
  edit->setAlignment(Qt::AlignCenter);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, ArgbColor(kClearWhite));
  edit->setPalette(palette);
  SetEntryColor(edit, kDexHeadline);
  return edit;
}

TClickRectangle* EntryStepButton(const char* icon) {
  return MakeIconButton(icon, kDexSecondary, kEntryStepSide, kEntryStepInset);
}

// An edit on a light chip, with optional step buttons, + over -, at its right end.
QWidget* EntryEditChip(QLineEdit* edit, TClickRectangle* dec, TClickRectangle* inc) {
  auto* chip = new TRectangle;
  chip->FillColor = kLightChip;
  chip->XRadius = chip->YRadius = kButtonRadius;
  chip->setFixedHeight(kEntryEditHeight);
  auto* row = new QHBoxLayout(chip);
  row->setContentsMargins(kEntryChipInset, 0, kEntryChipInset, 0);
  row->setSpacing(0);
  row->addWidget(edit, 1);
  if (dec != nullptr && inc != nullptr) {
    auto* steps = new QVBoxLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    steps->addWidget(inc);
    steps->addWidget(dec);
    row->addLayout(steps);
  }
  return chip;
}

// A mode tab: its coloured and grey looks under its caption.
TClickRectangle* EntryModeTab(TRectangle*& coloured, uint32_t colour, TRectangle*& grey, QLabel*& label) {
  auto* tab = new TClickRectangle;
  tab->FillColor = 0;
  tab->setFixedHeight(kEntryModeTabHeight);
  auto* cell = new QGridLayout(tab);
  cell->setContentsMargins(0, 0, 0, 0);
  for (TRectangle** look : {&coloured, &grey}) {
    *look = new TRectangle;
    (*look)->XRadius = (*look)->YRadius = kButtonRadius;
    (*look)->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->addWidget(*look, 0, 0);
  }
  coloured->FillColor = colour;
  grey->FillColor = kLightChip;
  label = MakeLabel(nullptr, {}, kTypeSmall, kDexSecondary);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  cell->addWidget(label, 0, 0);
  return tab;
}

TClickRectangle* EntryActionButton(uint32_t fill, QLabel*& label) {
  auto* button = new TClickRectangle;
  button->FillColor = fill;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(kEntryActionHeight);
  auto* inside = new QVBoxLayout(button);
  inside->setContentsMargins(6, 0, 6, 0);
  label = MakeLabel(nullptr, {}, kTypeBody, kWhite);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(label);
  inside->addWidget(label);
  return button;
}

}  // namespace

void TDEXTradesForm::SetEntryPrompt(QLineEdit* edit, const QString& prompt) {
  SetPrompt(edit, prompt);
  for (QObject* child : edit->children())
    if (auto* fit = dynamic_cast<TEntryFigureFit*>(child)) fit->Fit();
}

void TDEXTradesForm::FitModeCaptions(int tabWidth) {
  const int room = tabWidth - 2 * kEntryModeCaptionInset;
  const auto fits = [room](const QLabel* label, int size) {
    QFont font = label->font();
    SetFontSize(font, size);
    return QFontMetrics(font).horizontalAdvance(label->text()) <= room;
  };
  // Both captions in one size, stepping down rather than touching the ends.
  int size = kEntryFontSize;
  while (size > kTypeFloor && !(fits(BuyUpLabel, size) && fits(SellUpLabel, size))) --size;
  for (QLabel* label : {BuyUpLabel, SellUpLabel}) SetWidgetFontSize(label, size);
}

void TDEXTradesForm::BuildEntry(QHBoxLayout* columns) {
  LeftTradingLayout = new QWidget;
  LeftTradingLayout->setFixedWidth(kEntryDesignWidth);
  auto* column = new QVBoxLayout(LeftTradingLayout);
  column->setContentsMargins(kEntrySide, 0, kEntrySide, 0);
  column->setSpacing(6);

  auto* tabs = new QHBoxLayout;
  tabs->setSpacing(0);
  BuyUpLayout = EntryModeTab(BuyUpRectangleBlue, kDexBuy, BuyUpRectangleGray, BuyUpLabel);
  SellUpLayout = EntryModeTab(SellUpRectangleRed, kDexSell, SellUpRectangleGray, SellUpLabel);
  BuyUpLabel->setText(UIText(TUIText::SideBuy));
  SellUpLabel->setText(UIText(TUIText::SideSell));
  BuyUpLayout->OnClick = [this] { GuardedCall([this] { BuyUpLabelClick(); }); };
  SellUpLayout->OnClick = [this] { GuardedCall([this] { SellUpLabelClick(); }); };
  tabs->addWidget(BuyUpLayout);
  tabs->addWidget(SellUpLayout);
  column->addLayout(tabs);

  const auto caption = [column](QLabel*& label) {
    label = MakeLabel(nullptr, {}, kTypeFloor, kDexSecondary);
    column->addWidget(label);
  };
  caption(PriceLabel);
  PriceEdit = EntryEdit(kPriceMaxLength);
  PriceEditDecButton = EntryStepButton("minus");
  PriceEditIncButton = EntryStepButton("plus");
  column->addWidget(EntryEditChip(PriceEdit, PriceEditDecButton, PriceEditIncButton));
  caption(AmountLabel);
  AmountEdit = EntryEdit(kPriceMaxLength);
  AmountEditDecButton = EntryStepButton("minus");
  AmountEditIncButton = EntryStepButton("plus");
  column->addWidget(EntryEditChip(AmountEdit, AmountEditDecButton, AmountEditIncButton));
  for (QLineEdit* edit : {PriceEdit, AmountEdit})
    QObject::connect(edit, &QLineEdit::textChanged, this,
                     [this, edit] { GuardedCall([&] { PriceEditChange(edit); }); });
  PriceEditDecButton->OnClick = [this] { GuardedCall([this] { PriceEditDecButtonClick(); }); };
  PriceEditIncButton->OnClick = [this] { GuardedCall([this] { PriceEditIncButtonClick(); }); };
  AmountEditDecButton->OnClick = [this] { GuardedCall([this] { AmountEditDecButtonClick(); }); };
  AmountEditIncButton->OnClick = [this] { GuardedCall([this] { AmountEditIncButtonClick(); }); };

  ProgressLayout = new QWidget;
  auto* bar = new QVBoxLayout(ProgressLayout);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(2);
  auto* segments = new QHBoxLayout;
  segments->setSpacing(kEntrySegmentGap);
  auto* percents = new QHBoxLayout;
  percents->setSpacing(0);
  for (int i = 0; i < 4; ++i) {
    auto* segment = new TClickRectangle;
    segment->FillColor = kLightChip;
    segment->XRadius = segment->YRadius = kEntrySegmentHeight / 2.0;
    segment->setFixedHeight(kEntrySegmentHeight);
    auto* percent = new TClickRectangle;
    percent->FillColor = 0;
    auto* inside = new QVBoxLayout(percent);
    inside->setContentsMargins(0, 0, 0, 0);
    QLabel* label = MakeLabel(nullptr, QString::number((i + 1) * 25) + "%", kTypeFloor, kDexSecondary);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(label);
    // The bar's segment does what its share under it does.
    segment->setAccessibleName(label->text());
    segment->OnClick =
        percent->OnClick = [this, i] { GuardedCall([this, i] { ProgressRectangleClick(i + 1); }); };
    ProgressRectangles[static_cast<size_t>(i)] = segment;
    PercentsRectangles[static_cast<size_t>(i)] = percent;
    segments->addWidget(segment, 1);
    percents->addWidget(percent, 1);
  }
  bar->addLayout(segments);
  bar->addLayout(percents);
  column->addWidget(ProgressLayout);

  caption(TotalLabel);
  TotalEdit = EntryEdit(kTotalMaxLength);
  column->addWidget(EntryEditChip(TotalEdit, nullptr, nullptr));
  QObject::connect(TotalEdit, &QLineEdit::textChanged, this,
                   [this] { GuardedCall([this] { TotalEditChange(); }); });

  AvailableLabel = MakeLabel(nullptr, UIText(TUIText::Balance) + ":", kTypeFloor, kDexSecondary);
  AvailableAmountLabel = MakeLabel(nullptr, {}, kTypeCaption, kDexHeadline);
  ComissionLabel = MakeLabel(nullptr, UIText(TUIText::Fee) + ":", kTypeFloor, kDexSecondary);
  ComissionAmountLabel = MakeLabel(nullptr, {}, kTypeCaption, kDexHeadline);
  ComissionTotalLabel = MakeLabel(nullptr, {}, kTypeCaption, kDexHeadline);
  // The fee and what the order moves are read with its button: the pinned
  // bar holds them (BuildActionBar).
  for (QLabel* label : {AvailableLabel, AvailableAmountLabel}) column->addWidget(label);

  column->addStretch();
  columns->addWidget(LeftTradingLayout);
}

void TDEXTradesForm::BuildActionBar() {
  // Pinned under the scrolling entry, book and lists, above the tab bar: the
  // order is placed from wherever the screen was scrolled to. Its figures
  // and button keep the sides of the entry and the book above them.
  ActionBar = new TRectangle;
  ActionBar->FillColor = kSurface;
  MarkKitPiece(ActionBar, TKitPiece::ActionBar);
  auto* rows = new QVBoxLayout(ActionBar);
  rows->setContentsMargins(kEntrySide, kSpaceSmall, kEntrySide, kSpaceSmall);
  rows->setSpacing(kSpaceTight);
  // The fee, then the total paid (buying) or received (selling), each after
  // its caption.
  auto* figures = new QGridLayout;
  figures->setHorizontalSpacing(kSpaceTight);
  figures->setVerticalSpacing(0);
  figures->addWidget(ComissionLabel, 0, 0);
  figures->addWidget(ComissionAmountLabel, 0, 1);
  figures->addWidget(MakeLabel(nullptr, UIText(TUIText::Total) + ":", kTypeFloor, kDexSecondary), 1, 0);
  figures->addWidget(ComissionTotalLabel, 1, 1);
  figures->setColumnStretch(1, 1);
  rows->addLayout(figures);
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  BuyRectangle = EntryActionButton(kDexBuy, BuyLabel);
  SellRectangle = EntryActionButton(kDexSell, SellLabel);
  BuyRectangle->OnClick = SellRectangle->OnClick = [this] { GuardedCall([this] { BuyRectangleClick(); }); };
  for (TClickRectangle* button : {BuyRectangle, SellRectangle}) {
    MarkKitPiece(button, TKitPiece::PrimaryAction);
    row->addWidget(button, 1);
  }
  Column->addWidget(ActionBar);
}

void TDEXTradesForm::ShowModeLooks(bool buy) {
  BuyUpLabelTag = buy ? 1 : 0;
  SetLabelColor(BuyUpLabel, buy ? kWhite : kDexSecondary);
  SetLabelColor(SellUpLabel, buy ? kDexSecondary : kWhite);
  BuyUpRectangleBlue->setVisible(buy);
  BuyUpRectangleGray->setVisible(!buy);
  SellUpRectangleRed->setVisible(!buy);
  SellUpRectangleGray->setVisible(buy);
  BuyRectangle->setVisible(buy);
  SellRectangle->setVisible(!buy);
}

// Terms of the entry.

std::string TDEXTradesForm::TotalOfTexts() const {
  return MultiplyTexts(EntryText(PriceEdit), EntryText(AmountEdit), FDexPairConfig.MinCounter);
}
bool TDEXTradesForm::PriceFits(const std::string& text) const {
  return CheckPrecision(text, FDexPairConfig.MinCounter);
}
bool TDEXTradesForm::AmountFits(const std::string& text) const {
  return CheckPrecision(text, FDexPairConfig.MinBase);
}
long double TDEXTradesForm::BuyLimit() const { return (1 - FDexPairConfig.FeeBuy) * FDexAmount; }
long double TDEXTradesForm::PriceStep() const {
  return std::max(FDexPairConfig.MinCounter, kEntrySmallestStep);
}
long double TDEXTradesForm::AmountStep() const {
  return std::max(FDexPairConfig.MinBase, kEntrySmallestStep);
}
long double TDEXTradesForm::Fee() const { return BuyMode() ? FDexPairConfig.FeeBuy : FDexPairConfig.FeeSell; }

void TDEXTradesForm::SetFlags(bool open) { FlagEditChanges = FlagTotalEditChanges = open; }

void TDEXTradesForm::MarkRed(std::initializer_list<QLineEdit*> edits) {
  for (QLineEdit* edit : edits) SetEntryColor(edit, kDexSell);
}

void TDEXTradesForm::SetProgress(int segments) {
  for (int i = 0; i < 4; ++i) {
    TClickRectangle* segment = ProgressRectangles[static_cast<size_t>(i)];
    segment->FillColor = i < segments ? kAccent : kLightChip;
    segment->update();
  }
  for (QLineEdit* edit : {PriceEdit, AmountEdit, TotalEdit}) SetEntryColor(edit, kDexHeadline);
}

void TDEXTradesForm::ClearOrderInput() {
  TotalEdit->clear();
  PriceEdit->clear();
  AmountEdit->clear();
  FPriceEditText.clear();
  FAmountEditText.clear();
  FTotalEditText.clear();
  ShowEmptyCommission();
}

void TDEXTradesForm::ShowTotalAndCommission() {
  SetEntryText(TotalEdit, TotalOfTexts());
  ShowCommission();
}

// Modes.

void TDEXTradesForm::BuyUpLabelClick() {
  ShowModeLooks(true);
  SetProgress(0);
  SetFlags(false);
  if (EntryNumber(TotalEdit) > BuyLimit()) ClearOrderInput();
  if (!PriceEdit->text().isEmpty() && !AmountEdit->text().isEmpty()) {
    SetEntryText(TotalEdit, TotalOfTexts());
    SetCommission(true, FDexPairConfig.FeeBuy);
  } else {
    TotalEdit->clear();
    ShowEmptyCommission();
  }
  SetFlags(true);
  UpdateAvailable();
}

void TDEXTradesForm::SellUpLabelClick() {
  ShowModeLooks(false);
  SetProgress(0);
  SetFlags(false);
  if (EntryNumber(AmountEdit) > FDEXBaseAmount) ClearOrderInput();
  if (!PriceEdit->text().isEmpty() && !AmountEdit->text().isEmpty()) {
    SetEntryText(TotalEdit, TotalOfTexts());
    SetCommission(false, FDexPairConfig.FeeSell);
  } else {
    TotalEdit->clear();
    ShowEmptyCommission();
  }
  SetFlags(true);
  UpdateAvailable();
}

// Typing.

void TDEXTradesForm::PriceEditChange(QLineEdit* sender) {
  if (!FlagEditChanges) return;
  SetFlags(false);
  SetProgress(0);
  [&] {
    if (EntrySeparators(EntryText(PriceEdit)) > 1) SetEntryText(PriceEdit, FPriceEditText);
    if (EntrySeparators(EntryText(AmountEdit)) > 1) SetEntryText(AmountEdit, FAmountEditText);
    if (sender == PriceEdit) {
      if (!PriceFits(EntryText(PriceEdit))) {
        SetEntryText(PriceEdit, FPriceEditText);
        MarkRed({PriceEdit});
        return;
      }
      if (!PriceFits(TotalOfTexts())) {
        SetEntryText(PriceEdit, FPriceEditText);
        MarkRed({PriceEdit, TotalEdit});
        return;
      }
    } else {
      if (!AmountFits(EntryText(AmountEdit)) || (!BuyMode() && EntryNumber(AmountEdit) > FDEXBaseAmount)) {
        SetEntryText(AmountEdit, FAmountEditText);
        MarkRed({AmountEdit});
        return;
      }
      if (!PriceFits(TotalOfTexts())) {
        SetEntryText(AmountEdit, FAmountEditText);
        MarkRed({AmountEdit, TotalEdit});
        return;
      }
    }
    const std::string total = TotalOfTexts();
    if (total.size() > kTotalMaxCharacters || (BuyMode() && EntryNumber(total) > BuyLimit())) {
      SetEntryText(PriceEdit, FPriceEditText);
      SetEntryText(AmountEdit, FAmountEditText);
      SetEntryText(TotalEdit, FTotalEditText);
      MarkRed({sender, TotalEdit});
    } else {
      FPriceEditText = EntryText(PriceEdit);
      FAmountEditText = EntryText(AmountEdit);
      SetEntryText(TotalEdit, total);
      ShowCommission();
      FTotalEditText = EntryText(TotalEdit);
    }
    if (PriceEdit->text().isEmpty() || AmountEdit->text().isEmpty()) {
      TotalEdit->clear();
      ShowEmptyCommission();
    }
  }();
  SetFlags(true);
}

void TDEXTradesForm::TotalEditChange() {
  if (!FlagTotalEditChanges) return;
  SetFlags(false);
  SetProgress(0);
  [&] {
    const long double price = EntryNumber(PriceEdit);
    if (price == 0) {
      SetEntryText(TotalEdit, FTotalEditText);
      return;
    }
    if (EntrySeparators(EntryText(TotalEdit)) > 1) SetEntryText(TotalEdit, FTotalEditText);
    if (EntryText(TotalEdit) == FTotalEditText) return;
    const long double total =
        EntryNumber(FitToPrecision(EntryText(TotalEdit), true, FDexPairConfig.MinCounter));
    SetEntryText(AmountEdit, FitToPrecision(EntryFigure(total / price), false, FDexPairConfig.MinBase));
    const bool amountFits = AmountFits(EntryText(AmountEdit));
    const bool totalFits = PriceFits(EntryText(TotalEdit));
    if (!amountFits || !totalFits || (BuyMode() && EntryNumber(TotalEdit) > BuyLimit()) ||
        (!BuyMode() && EntryNumber(AmountEdit) > FDEXBaseAmount)) {
      if (!(amountFits && totalFits)) MarkRed({PriceEdit, AmountEdit});
      SetEntryText(AmountEdit, FAmountEditText);
      SetEntryText(TotalEdit, FTotalEditText);
      if (!BuyMode()) MarkRed({AmountEdit});
      MarkRed({TotalEdit});
      return;
    }
    // Accepted all the same: red says that the total is not price x amount.
    if (EntryWithCommas(TotalOfTexts()) != EntryWithCommas(EntryText(TotalEdit)))
      MarkRed({AmountEdit, TotalEdit});
    FPriceEditText = EntryText(PriceEdit);
    FAmountEditText = EntryText(AmountEdit);
    FTotalEditText = EntryText(TotalEdit);
    ShowCommission();
  }();
  SetFlags(true);
}

// Step buttons: the nearest value, one step at a time, whose total fits
// the price precision.

void TDEXTradesForm::PriceEditDecButtonClick() {
  SetProgress(0);
  const long double p = EntryNumber(PriceEdit);
  const long double minimum = FDexPairConfig.MinCounter;
  const std::string amount = FitToPrecision(EntryText(AmountEdit), true, FDexPairConfig.MinBase);
  std::string candidate;
  const std::optional<long double> k = EntryStepSearch(PriceStep(), [&](long double k) {
    if (p - k < minimum) return true;
    candidate = FitToPrecision(EntryFigure(p - k), true, k);
    return PriceFits(MultiplyTexts(candidate, amount, minimum));
  });
  if (!k || p - *k < minimum) return;
  SetFlags(false);
  SetEntryText(PriceEdit, candidate);
  ShowTotalAndCommission();
  SetFlags(true);
}

void TDEXTradesForm::PriceEditIncButtonClick() {
  SetProgress(0);
  const long double p = EntryNumber(PriceEdit);
  const long double a = EntryNumber(AmountEdit);
  const std::string amount = FitToPrecision(EntryText(AmountEdit), true, FDexPairConfig.MinBase);
  const auto over = [&](long double k) { return BuyMode() && (p + k) * a > BuyLimit(); };
  std::string candidate;
  const std::optional<long double> k = EntryStepSearch(PriceStep(), [&](long double k) {
    if (over(k)) return true;
    candidate = FitToPrecision(EntryFigure(p + k), true, k);
    return PriceFits(MultiplyTexts(candidate, amount, FDexPairConfig.MinCounter));
  });
  if (!k || over(*k)) return;
  SetFlags(false);
  SetEntryText(PriceEdit, candidate);
  ShowTotalAndCommission();
  SetFlags(true);
}

void TDEXTradesForm::AmountEditDecButtonClick() {
  SetProgress(0);
  const long double a = EntryNumber(AmountEdit);
  const long double minimum = FDexPairConfig.MinBase;
  const std::string price = FitToPrecision(EntryText(PriceEdit), true, FDexPairConfig.MinCounter);
  std::string candidate;
  const std::optional<long double> k = EntryStepSearch(AmountStep(), [&](long double k) {
    if (a - k < minimum) return true;
    candidate = FitToPrecision(EntryFigure(a - k), true, k);
    return PriceFits(MultiplyTexts(price, candidate, FDexPairConfig.MinCounter));
  });
  if (!k || a - *k < minimum) return;
  SetFlags(false);
  SetEntryText(AmountEdit, candidate);
  ShowTotalAndCommission();
  SetFlags(true);
}

void TDEXTradesForm::AmountEditIncButtonClick() {
  SetProgress(0);
  const long double p = EntryNumber(PriceEdit);
  const long double a = EntryNumber(AmountEdit);
  const std::string price = FitToPrecision(EntryText(PriceEdit), true, FDexPairConfig.MinCounter);
  const auto affordable = [&](long double k) {
    return BuyMode() ? (a + k) * p <= BuyLimit() : a + k <= FDEXBaseAmount;
  };
  std::string candidate;
  const std::optional<long double> k = EntryStepSearch(AmountStep(), [&](long double k) {
    if (!affordable(k)) return true;
    candidate = FitToPrecision(EntryFigure(a + k), true, k);
    return PriceFits(MultiplyTexts(price, candidate, FDexPairConfig.MinCounter));
  });
  if (!k || !affordable(*k)) return;
  SetFlags(false);
  SetEntryText(AmountEdit,
               BuyMode() ? candidate : FitToPrecision(EntryFigure(a + *k), true, FDexPairConfig.MinBase));
  ShowTotalAndCommission();
  SetFlags(true);
}

// The percent bar.

void TDEXTradesForm::ProgressRectangleClick(int part) {
  SetFlags(false);
  const long double fraction = part / 4.0L;
  SetAmountByPart(BuyMode() ? BuyLimit() * fraction : FDEXBaseAmount * fraction);
  SetProgress(EntryNumber(PriceEdit) > 0 ? part : 0);
  SetFlags(true);
}

void TDEXTradesForm::SetAmountByPart(long double value) {
  const long double minCounter = FDexPairConfig.MinCounter;
  if (EntryNumber(PriceEdit) > 0) {
    if (!PriceFits(EntryText(PriceEdit)))
      SetEntryText(PriceEdit, FitToPrecision(EntryText(PriceEdit), true, minCounter));
  } else if (FDexCandleUpdate.Ratio != 0) {
    SetEntryText(PriceEdit, FitToPrecision(EntryFigure(FDexCandleUpdate.Ratio), true, minCounter));
  } else if (FDexPair.Ratio > 0) {
    SetEntryText(PriceEdit, FitToPrecision(EntryFigure(FDexPair.Ratio), true, minCounter));
  } else {
    return;
  }
  // A last price below the precision leaves no price to divide by.
  const long double price = EntryNumber(PriceEdit);
  if (price <= 0) return;
  SetEntryText(AmountEdit,
               FitToPrecision(EntryFigure(BuyMode() ? value / price : value), false, FDexPairConfig.MinBase));
  ShowTotalAndCommission();
  // Cut, never brought up, so that the amount stays within the limit.
  while (!PriceFits(EntryText(TotalEdit)) && EntrySeparators(EntryText(AmountEdit)) > 0) {
    std::string amount = EntryText(AmountEdit);
    amount.pop_back();
    SetEntryText(AmountEdit, amount);
    SetEntryText(TotalEdit, TotalOfTexts());
  }
  ShowCommission();
  const std::string amount = EntryText(AmountEdit);
  const size_t separator = amount.find(',') != std::string::npos ? amount.find(',') : amount.find('.');
  if (amount.size() >= 2 && separator == amount.size() - 1)
    SetEntryText(AmountEdit, amount.substr(0, separator));
  FPriceEditText = EntryText(PriceEdit);
  FAmountEditText = EntryText(AmountEdit);
  FTotalEditText = EntryText(TotalEdit);
}

// Taps on the book.

void TDEXTradesForm::SetOrder(const TDexPair& pair, const TDexLineBook& line) {
  SetProgress(0);
  SetFlags(false);
  if (pair.SymbolBase == FDexPair.SymbolBase && pair.SymbolCounter == FDexPair.SymbolCounter) {
    ClearOrderInput();
    const long double minCounter = FDexPairConfig.MinCounter;
    const long double minBase = FDexPairConfig.MinBase;
    SetEntryText(PriceEdit, FitToPrecision(EntryFigure(line.Price), true, minCounter));
    const bool affordable =
        BuyMode() ? line.Amount * line.Price <= BuyLimit() : line.Amount <= FDEXBaseAmount;
    if (affordable) {
      SetEntryText(AmountEdit, FitToPrecision(EntryFigure(line.Amount), true, minBase));
      const long double u = AmountStep();
      const std::string price = EntryText(PriceEdit);
      if (PriceFits(MultiplyTexts(price, FitToPrecision(EntryFigure(line.Amount), true, u), minCounter))) {
        ShowTotalAndCommission();
      } else {
        std::string candidate;
        const std::optional<long double> k = EntryStepSearch(u, [&](long double k) {
          if (line.Amount - k < minBase) return true;
          candidate = FitToPrecision(EntryFigure(line.Amount - k), true, k);
          return PriceFits(MultiplyTexts(price, candidate, minCounter));
        });
        if (k && line.Amount - *k >= minBase) {
          SetEntryText(AmountEdit, candidate);
          ShowTotalAndCommission();
        } else {
          AmountEdit->clear();
        }
      }
    }
  }
  SetFlags(true);
}

void TDEXTradesForm::SetOrderPrice(long double price) {
  SetProgress(0);
  FlagEditChanges = true;
  FlagTotalEditChanges = false;
  const bool allowed =
      BuyMode() ? EntryNumber(AmountEdit) * price <= BuyLimit() : EntryNumber(AmountEdit) <= FDEXBaseAmount;
  if (!allowed) ClearOrderInput();
  // The price gate is open: the price's change handler recomputes the total.
  SetEntryText(PriceEdit, FitToPrecision(EntryFigure(price), true, FDexPairConfig.MinCounter));
  SetFlags(true);
}

// Placing an order.

void TDEXTradesForm::UpdateOrderButtons() {
  const bool open = FOrderRequest.Free() && PairConfigured();
  BuyRectangle->setEnabled(open);
  SellRectangle->setEnabled(open);
}

void TDEXTradesForm::DropOrderCount() {
  FOrderRequest.DropCount();
  UpdateOrderButtons();
}

void TDEXTradesForm::BuyRectangleClick() {
  if (!FOrderRequest.Free() || !PairConfigured()) return;
  const bool buy = BuyMode();
  const long double minCounter = FDexPairConfig.MinCounter;
  const long double minBase = FDexPairConfig.MinBase;
  const std::string counter = FDexPair.SymbolCounter;
  const std::string base = FDexPair.SymbolBase;
  const auto alert = [](const std::string& message) { UI().ShowDEXAlertMessage(message); };
  const auto withLimit = [](TUIText head, TUIText text, long double value, const std::string& symbol) {
    return GetUIText(head) + kEntryMessageBreak + FormatUIText(text, {EntryFigure(value)}) + " " + symbol;
  };
  const long double total = EntryNumber(TotalEdit);
  const long double amount = EntryNumber(AmountEdit);
  if (total == 0) return;
  if (buy ? EntryNumber(TotalOfTexts()) > BuyLimit() : amount > FDEXBaseAmount)
    return alert(GetUIText(TUIText::InsufficientFunds));
  if (EntryWithCommas(TotalOfTexts()) != EntryWithCommas(EntryText(TotalEdit)))
    return alert(GetUIText(TUIText::OrderTotalAmountIncorrect));
  if (!AppCore().IsDEXReady()) return;
  if (!FFlagFindPair) return alert(GetUIText(TUIText::PairDelisted));
  ClearFormFocus(this);
  FNewOrder = TDexOrder{};
  FNewOrder.Price = EntryNumber(PriceEdit);
  FNewOrder.Amount = amount;
  FNewOrder.Pair = PairText();
  FNewOrder.Side = buy;
  if (FNewOrder.Price == 0) return PriceEdit->setFocus();
  if (amount == 0) return AmountEdit->setFocus();
  if (FNewOrder.Price < minCounter)
    return alert(withLimit(TUIText::OrderPriceIsIncorrect, TUIText::OrderPriceMinimum, minCounter, counter));
  if (amount < minBase)
    return alert(withLimit(TUIText::OrderAmountIsIncorrect, TUIText::OrderAmountMinimum, minBase, base));
  if (buy ? total > BuyLimit() : amount > FDEXBaseAmount) return alert(GetUIText(TUIText::InsufficientFunds));
  if (total < FDexPairConfig.MinOrder)
    return alert(withLimit(TUIText::OrderTotalAmountIncorrect, TUIText::OrderTotalAmountMinimum,
                           FDexPairConfig.MinOrder, counter));
  if (!PriceFits(EntryText(PriceEdit)))
    return alert(withLimit(TUIText::OrderPriceIsIncorrect, TUIText::PrecisionLimit, minCounter, counter));
  if (!AmountFits(EntryText(AmountEdit)))
    return alert(withLimit(TUIText::OrderAmountIsIncorrect, TUIText::PrecisionLimit, minBase, base));
  if (!PriceFits(EntryText(TotalEdit)))
    return alert(withLimit(TUIText::OrderTotalAmountIncorrect, TUIText::PrecisionLimit, minCounter, counter));
  // From here the order and its payment are fixed: what the entry shows
  // next is for the order after it.
  if (!FOrderRequest.Begin(FNewOrder, FDexPairConfig)) return;
  UpdateOrderButtons();
  try {
    AppCore().DEXRequestCountActiveOrders();
  } catch (...) {
    DropOrderCount();
    throw;
  }
}

void TDEXTradesForm::SetCountActiveOrders(int32_t count) {
  // Only the order a count was asked for is confirmed, and only once: a late
  // or second answer finds none.
  const std::optional<TDEXOrderToConfirm> order = FOrderRequest.Answered();
  if (!order) return;
  if (Application().ActiveForm() != this || count >= FConfig.MaxOrders) {
    FOrderRequest.Closed();
    UpdateOrderButtons();
    if (Application().ActiveForm() != this) return;
    UI().ShowDEXAlertMessage(GetUIText(TUIText::TooManyOrders) + kEntryMessageBreak +
                             FormatUIText(TUIText::ActiveOrdersLimit, {std::to_string(FConfig.MaxOrders)}));
    return;
  }
  if (FConfirmOrderBaseFrame == nullptr) {
    FConfirmOrderBaseFrame = new TConfirmOrderBaseFrame(this);
    FConfirmOrderBaseFrame->OnHidden = [this] {
      FOrderRequest.Closed();
      UpdateOrderButtons();
    };
  }
  FConfirmOrderBaseFrame->ConfirmOrder(this, order->Order, order->Payment);
}

void TDEXTradesForm::NewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) {
  // A refused order (the DEX not connected, the payment failed) keeps the
  // entry, so that the user can try again.
  try {
    AppCore().DEXPlaceOrder(order, symbol, amount);
  } catch (const std::exception& refusal) {
    UI().ShowDEXAlertMessage(refusal.what());
    return;
  }
  ClearOrderInput();
  SetProgress(0);
  AddNewOrderRow(order);
}
