#include "Form.NewMerchant.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Frame.ActionBar.h"
#include "Lib.Format.h"
#include "Lib.FormatString.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

constexpr long double kMaxAmount = 1000;
// The numbers of the card fields' prompts: the card number, its month and
// year, and the code on its back.
constexpr TUIText kCardFields[] = {TUIText::CardNumber, TUIText::CardExpiryMmYy, TUIText::CardCvc};

QLabel* Caption(QBoxLayout* rows, const QString& text) {
  QLabel* label = MakeLabel(nullptr, text, kTypeBody, kSecondary);
  rows->addWidget(label);
  return label;
}

TKitChoice* CoinBox(QBoxLayout* rows, int selected) {
  auto* box = new TKitChoice;
  for (const char* coin : TNewMerchantForm::kCoins) box->addItem(coin);
  box->setCurrentIndex(selected);
  box->setFixedHeight(40);
  rows->addWidget(box);
  return box;
}

}  // namespace

TNewMerchantForm::TNewMerchantForm() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = new TNavigationTextBarFrame;
  NavigationBar->setFixedHeight(TNavigationTextBarFrame::kHeight);
  NavigationBar->ActionButton->hide();
  // The title takes the bar's middle, where the logo would be.
  NavigationBar->LogoPanel->hide();
  NavigationBar->Caption->setText(UIText(TUIText::Merchant));
  NavigationBar->Caption->setVisible(true);
  column->addWidget(NavigationBar);
  QVBoxLayout* rows = nullptr;
  AddControlledScrollBox(this, column, rows, TPageScroll::Vertical,
                         {kScreenMargin, 0, kScreenMargin, kScreenMargin});
  rows->setSpacing(8);

  QLabel* selling = Caption(rows, UIText(TUIText::Selling));
  SellingBox = CoinBox(rows, 4);
  NameByLabel(SellingBox, selling);
  QLabel* payment = Caption(rows, UIText(TUIText::PaymentBy));
  PaymentBox = CoinBox(rows, 0);
  NameByLabel(PaymentBox, payment);
  Caption(rows, UIText(TUIText::CurrencyRates));
  // The rates are the lines of one table, close together: the pairs in one
  // column, their rates in the next.
  auto* rates = new QGridLayout;
  rates->setContentsMargins(0, 0, 0, 0);
  rates->setVerticalSpacing(2);
  rates->setHorizontalSpacing(kSpaceMedium);
  for (int i = 1; i < static_cast<int>(std::size(kCoins)); ++i) {
    QLabel* pair = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
    QLabel* rate = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
    rate->setWordWrap(true);
    rates->addWidget(pair, i - 1, 0);
    rates->addWidget(rate, i - 1, 1);
    PairLabels.push_back(pair);
    RateLabels.push_back(rate);
  }
  rates->setColumnStretch(1, 1);
  rows->addLayout(rates);
  QLabel* amount = Caption(rows, UIText(TUIText::Amount) + ":");
  AmountEdit = new QLineEdit;
  amount->setBuddy(AmountEdit);
  AmountEdit->setFixedHeight(40);
  AmountEdit->setMaxLength(20);
  ApplyAppStyle(AmountEdit, "UEditStyle");
  rows->addWidget(AmountEdit);
  PriceLabel = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  PriceLabel->setWordWrap(true);
  // Shown with a price only: empty, it would leave a gap in the rows.
  PriceLabel->hide();
  rows->addWidget(PriceLabel);
  // The card number on its own line, its date and code side by side.
  QHBoxLayout* pair = nullptr;
  for (const TUIText field : kCardFields) {
    auto* rectangle = new TClickRectangle;
    rectangle->FillColor = kWhite;
    rectangle->StrokeColor = kStroke;
    rectangle->XRadius = rectangle->YRadius = kButtonRadius;
    rectangle->setFixedHeight(40);
    auto* inside = new QVBoxLayout(rectangle);
    inside->setContentsMargins(12, 0, 12, 0);
    QLabel* prompt = MakeLabel(nullptr, UIText(field), kTypeBody, kInactive);
    prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(prompt);
    rectangle->OnClick = [] { UI().ShowUnderConstruction(); };
    if (field == TUIText::CardNumber) {
      rows->addWidget(rectangle);
    } else {
      if (pair == nullptr) rows->addLayout(pair = new QHBoxLayout);
      pair->addWidget(rectangle, 1);
    }
    CardFields.push_back(rectangle);
  }
  rows->addStretch();
  // Pinned under the scrolling rows: the pay button is always in view.
  ConfirmButton = AddActionBar(column, UIText(TUIText::ButtonConfirm))->Primary;
  ConfirmButton->OnClick = [] { UI().ShowUnderConstruction(); };

  for (TKitChoice* coins : {SellingBox, PaymentBox}) {
    coins->OnChange = [this] {
      UpdateRates();
      UpdatePrice();
    };
  }
  QObject::connect(AmountEdit, &QLineEdit::textChanged, this, [this] { UpdatePrice(); });
  UpdateRates();
}

void TNewMerchantForm::UpdateRates() {
  const std::string sold = SellingBox->currentText().toStdString();
  size_t line = 0;
  for (const char* coin : kCoins) {
    if (sold == coin || line >= RateLabels.size()) continue;
    const long double rate = AppCore().GetRate(sold, coin);
    PairLabels[line]->setText(QString::fromStdString(sold + "/" + coin));
    RateLabels[line++]->setText(
        QString::fromStdString(rate > 0 ? FloatToStrGeneral(rate) : GetUIText(TUIText::NoRate)));
  }
}

void TNewMerchantForm::UpdatePrice() {
  const std::string text = AmountEdit->text().toStdString();
  PriceLabel->setVisible(!text.empty());
  if (text.empty()) return PriceLabel->clear();
  const long double amount = ParseFloatDef(text, -1);
  if (!(amount > 0 && amount < kMaxAmount)) return PriceLabel->setText(kWrongAmount);
  const std::string payment = PaymentBox->currentText().toStdString();
  const long double rate = AppCore().GetRate(SellingBox->currentText().toStdString(), payment);
  PriceLabel->setText(QString::fromStdString(rate > 0 ? FloatToStrGeneral(amount * rate) + " " + payment
                                                      : GetUIText(TUIText::NoRate)));
}

void RegisterNewMerchantScreen() {
  RegisterScreen(TScreenSlot::NewMerchant, [] { return new TNewMerchantForm; });
}
