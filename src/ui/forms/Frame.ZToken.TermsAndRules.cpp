#include "Frame.ZToken.TermsAndRules.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Lib.Folders.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitButton.h"
#include "UI.PinnedAction.h"
#include "UI.TextLinks.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kStepCircle = 24;
constexpr int kEmblemSide = 64;
// Figures without a token's own decimals show at most this many.
constexpr uint8_t kAmountDecimals = 10;

// The text table writes "&&" for one ampersand (a mnemonic escape).
QString PlainText(TUIText number) { return UIText(number).replace("&&", "&"); }

// The two-step indicator with step `current` (1 or 2) dark, the other grey.
void AddStepIndicator(QVBoxLayout* column, int current, QLabel*& left, QLabel*& right) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  for (int step = 1; step <= 2; ++step) {
    const uint32_t color = step == current ? kHeadline : kInactive;
    auto* circle = new TRectangle;
    circle->setFixedSize(kStepCircle, kStepCircle);
    circle->XRadius = circle->YRadius = kStepCircle / 2.0;
    circle->FillColor = color;
    auto* inside = new QHBoxLayout(circle);
    inside->setContentsMargins(0, 0, 0, 0);
    QLabel* number = MakeLabel(nullptr, QString::number(step), kTypeCaption, kWhite);
    number->setAlignment(Qt::AlignCenter);
    inside->addWidget(number);
    QLabel* caption =
        MakeLabel(nullptr, step == 1 ? PlainText(TUIText::TermsAndRulesTitle) : UIText(TUIText::Payment),
                  kTypeSmall, color);
    row->addWidget(circle);
    row->addWidget(caption);
    if (step == 1) row->addSpacing(12);
    (step == 1 ? left : right) = caption;
  }
  row->addStretch();
  column->addLayout(row);
}

// A statement: a check box beside its wrapped text, in a layout of its own.
QWidget* AddStatement(QVBoxLayout* column, QCheckBox*& box, QWidget* text) {
  auto* layout = new QWidget;
  auto* row = new QHBoxLayout(layout);
  row->setContentsMargins(0, 10, 0, 10);
  row->setSpacing(10);
  box = new QCheckBox;
  ApplyAppStyle(box, "CheckBoxStyle");
  row->addWidget(box, 0, Qt::AlignTop);
  row->addWidget(text, 1);
  column->addWidget(layout);
  NameAfter(box, text);
  return layout;
}

QLabel* StatementLabel(const QString& text) {
  QLabel* label = MakeLabel(nullptr, text, kTypeSmall, kHeadline);
  label->setWordWrap(true);
  return label;
}

QVBoxLayout* AddStepColumn(QVBoxLayout* rows, QWidget*& layout) {
  layout = new QWidget;
  auto* column = new QVBoxLayout(layout);
  column->setContentsMargins(0, 10, 0, 0);
  column->setSpacing(10);
  rows->addWidget(layout);
  return column;
}

}  // namespace

TZTermsAndRulesFrame::TZTermsAndRulesFrame(QWidget* parent)
    : TDrawerPanel(parent, kCornerTopLeft | kCornerTopRight) {
  OnOpenURL = [](const std::string& url) { OpenURL(url); };
  ClosedBar->ActionNameLabel->setText(UIText(TUIText::DetailsBeforeTrade));
  SetTextWeightMedium(ClosedBar->ActionNameLabel);

  QVBoxLayout* one = AddStepColumn(Rows, StepOneLayout);
  HowButtonRectangle = new TClickRectangle;
  HowButtonLabel =
      StyleTextButton(HowButtonRectangle, UIText(TUIText::HowToListToken), TButtonRole::Secondary);
  HowButtonRectangle->OnClick = [this] { HowButtonRectangleClick(); };
  one->addWidget(HowButtonRectangle);
  AddStepIndicator(one, 1, StepOneLeftLabel, StepTwoRightLabel);
  TermsOneStepLabel = MakeLabel(nullptr, PlainText(TUIText::TermsAndRulesTitle), kTypeTitle, kHeadline);
  SetTextWeightMedium(TermsOneStepLabel);
  one->addWidget(TermsOneStepLabel);
  TextFrame1 = new TTextFrame;
  TextFrame1->SetLinkText(UIText(TUIText::DeclareReadTermsLinked), kAccent);
  TextFrame1->FLinkProc = [this](const QString& link) { OnOpenURL(link.toStdString()); };
  AddStatement(one, StepOneDeclareCheckBox, TextFrame1);
  StepOneAskLabel = StatementLabel(UIText(TUIText::ListingReservesRight) + " " +
                                   UIText(TUIText::ListingRejectionAcknowledged));
  StepOneAskLayout = AddStatement(one, StepOneAskCheckBox, StepOneAskLabel);
  StepOneCheckThreeLabel = StatementLabel(UIText(TUIText::ListingInformationAccurate));
  StepOneCheckThreeLayout = AddStatement(one, StepOneCheckThreeCheckBox, StepOneCheckThreeLabel);
  StepOneCheckFourText =
      StatementLabel(UIText(TUIText::ListingsAlwaysFree) + " " + UIText(TUIText::ListingNoFeeOrTip) + " " +
                     UIText(TUIText::ListingNoSanctionedService));
  StepOneCheckFourLayout = AddStatement(one, StepOneCheckFourCheckBox, StepOneCheckFourText);
  StepOneCheckFourLayout->hide();
  NextStepRectangle = new TClickRectangle;
  NextStepLabel = SetUpTextButton(NextStepRectangle, UIText(TUIText::NextStep), kAccent, kWhite);
  NextStepRectangle->OnClick = [this] { NextStepRectangleClick(); };

  QVBoxLayout* two = AddStepColumn(Rows, StepTwoLayout);
  CancelRectangle = new TClickRectangle;
  CancelLabel = SetUpTextButton(CancelRectangle, UIText(TUIText::ButtonCancel), kAccentFaint, kAccent);
  QLabel* left = nullptr;
  QLabel* right = nullptr;
  AddStepIndicator(two, 2, left, right);
  PaymentLabel = MakeLabel(nullptr, UIText(TUIText::PaymentForListing), kTypeTitle, kHeadline);
  SetTextWeightMedium(PaymentLabel);
  two->addWidget(PaymentLabel);
  StepTwoToDEXLayout = new QWidget;
  auto* picture = new QHBoxLayout(StepTwoToDEXLayout);
  picture->setContentsMargins(0, 10, 0, 10);
  StepTwoTokenImage = new TImagePanel;
  StepTwoTokenImage->setFixedSize(kEmblemSide, kEmblemSide);
  picture->addWidget(StepTwoTokenImage, 0, Qt::AlignHCenter);
  two->addWidget(StepTwoToDEXLayout);
  ToPayLabel = AddCentredText(two, UIText(TUIText::ToPay), kTypeBody, kSecondary);
  // The sum to pay is shown whole: smaller, or wrapped between the number and
  // its ticker, never broken inside the number.
  AmountLabel = new TFigureLabel({}, kTypeHeadline, kTypeBody);
  AmountLabel->setAlignment(Qt::AlignCenter);
  SetLabelColor(AmountLabel, kHeadline);
  SetTextWeightMedium(AmountLabel);
  two->addWidget(AmountLabel);
  StepTwoMostBottomLabel = AddCentredText(two, {}, kTypeFloor, kSecondary);
  PayRectangle = new TClickRectangle;
  PayLabel = SetUpTextButton(PayRectangle, UIText(TUIText::Pay), kAccent, kWhite);
  StepTwoLayout->hide();
  Rows->addStretch();
  // Each step's action stays whole under the scrolling terms; the second
  // step's Cancel lies beside Pay, where a user looks for it.
  auto* sheet = static_cast<QBoxLayout*>(MainRectangle->layout());
  StepOneBar = PinActions(sheet, NextStepRectangle);
  StepTwoBar = PinActions(sheet, PayRectangle, CancelRectangle);
  StepTwoBar->hide();
}

void TZTermsAndRulesFrame::UnChecked() {
  for (QCheckBox* box :
       {StepOneDeclareCheckBox, StepOneAskCheckBox, StepOneCheckThreeCheckBox, StepOneCheckFourCheckBox})
    box->setChecked(false);
  FChecked = false;
  StepTwoLayout->hide();
  StepTwoBar->hide();
  StepOneLayout->show();
  StepOneBar->show();
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
}

void TZTermsAndRulesFrame::SetIco(const std::string& symbol) {
  StepTwoTokenImage->StyleLookup = TokenEmblemName(symbol);
  StepTwoTokenImage->update();
}

void TZTermsAndRulesFrame::SetPayment(const TDexConfig& config, const TDexTokens& tokens) {
  const long double amount = config.ListingPrice * static_cast<long double>(tokens.size());
  const std::string text = FormatAmount(amount, kAmountDecimals) + " " + config.ListingCurrency;
  AmountLabel->setText(QString::fromStdString(text));
  StepTwoMostBottomLabel->setText(
      QString::fromStdString(FormatUIText(TUIText::AmountDeductedFromWallet, {text})));
}

void TZTermsAndRulesFrame::NextStepRectangleClick() {
  FChecked = StepOneDeclareCheckBox->isChecked() && StepOneAskCheckBox->isChecked() &&
             StepOneCheckThreeCheckBox->isChecked();
  if (!FChecked) return;
  StepOneLayout->hide();
  StepOneBar->hide();
  StepTwoLayout->show();
  StepTwoBar->show();
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
}

void TZTermsAndRulesFrame::HowButtonRectangleClick() { OnOpenURL(HelpAddress()); }

std::string TZTermsAndRulesFrame::HelpAddress() {
  QString shown;
  const TLinks links = ParseLinks(UIText(TUIText::DeclareReadTermsLinked), shown);
  return links.empty() ? GetSiteAddress() : links.front().Link.toStdString();
}
