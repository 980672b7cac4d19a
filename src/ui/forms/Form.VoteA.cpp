#include "Form.VoteA.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.Types.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

constexpr int kSpinnerSide = 28;

}  // namespace

TVoteAForm::TVoteAForm() {
  resize(kWidth, kHeight);
  QVBoxLayout* column = MakePageColumn(this);
  QVBoxLayout* rows = nullptr;
  TScrollBox* box = MakeVertScrollBox(rows, kScreenMargin, 40, kScreenMargin, kScreenMargin);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setSpacing(12);
  ControlledScrollBox = box;
  column->addWidget(box, 1);
  SetTextWeightMedium(AddWrappedLabel(rows, UIText(1128), kTypeDisplay, kHeadline));
  AddWrappedLabel(rows, UIText(1149), kTypeBody, kSecondary);

  auto* card = new TRectangle;
  card->FillColor = kWhite;
  card->XRadius = card->YRadius = kCardRadius;
  DataRectangle = card;
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  inside->setSpacing(10);
  auto* votes = new QHBoxLayout;
  votes->addWidget(MakeLabel(nullptr, UIText(1108), 18, kHeadline), 1);
  Label3 = MakeLabel(nullptr, "0", 18, kAccent);
  votes->addWidget(Label3);
  inside->addLayout(votes);
  SupportCheckBox = new QCheckBox(UIText(1150));
  OpposeCheckBox = new QCheckBox(UIText(1151));
  for (QCheckBox* side : {SupportCheckBox, OpposeCheckBox}) {
    side->setMinimumHeight(36);
    inside->addWidget(side);
  }
  // The boxes exclude each other; unchecking leaves both free.
  QObject::connect(SupportCheckBox, &QCheckBox::toggled, this, [this](bool on) {
    if (on) OpposeCheckBox->setChecked(false);
  });
  QObject::connect(OpposeCheckBox, &QCheckBox::toggled, this, [this](bool on) {
    if (on) SupportCheckBox->setChecked(false);
  });
  rows->addWidget(card);
  rows->addStretch();

  CreateAccRectangle = MakeTextButton(UIText(1109), kAccent, kWhite);
  // The spinner turns at the button's left, clear of its caption.
  Circle = new TArcFrame(CreateAccRectangle);
  Circle->CircleFillColor = 0;
  Circle->StrokeColor = kSpinnerTrack;
  Circle->setFixedSize(kSpinnerSide, kSpinnerSide);
  Circle->setAttribute(Qt::WA_TransparentForMouseEvents);
  Circle->move(12, 11);
  Circle->hide();
  CreateAccRectangle->OnClick = [this] { GuardedCall([this] { CreateAccRectangleClick(); }); };
  rows->addWidget(CreateAccRectangle);

  FPickerView = new TPickerViewFrame(this);
  FPickerView->hide();
  OnShow = [this] { ShowWait(false); };
  AppCore().UpdateWallets();
}

void TVoteAForm::SetNetwork(const std::string& networkName) {
  // Exactly "mainnet": any other spelling is another network.
  const bool main = networkName == "mainnet";
  FAccountSupport = main ? "5" : "135";
  FAccountOppose = main ? "6" : "136";
}

void TVoteAForm::SetWallet(const std::string& symbol, long double amount) {
  if (symbol != FVoteSymbol) return;
  Label3->setText(QString::fromStdString(AppCore().FormatAmount(symbol, amount, false)));
  if (FVoteAmount > 0 && amount == 0) {
    ShowWait(false);
    if (FCompletedFrame == nullptr) {
      FCompletedFrame = new TVoteCompletedFrame(FPickerView);
      FCompletedFrame->FOnButtonClick = [this] { FPickerView->Close(); };
    }
    FPickerView->ShowFrame(this, FCompletedFrame, true);
  }
  FVoteAmount = amount;
}

void TVoteAForm::ForgetVotes() {
  FVoteAmount = 0;
  Label3->setText("0");
}

void TVoteAForm::CreateAccRectangleClick() {
  const bool support = SupportCheckBox->isChecked();
  if (support == OpposeCheckBox->isChecked()) RaiseError("wrong vote");
  // The whole balance; a refusal by the core comes before the wait.
  AppCore().Transfer(FVoteSymbol, support ? FAccountSupport : FAccountOppose, FVoteAmount);
  ShowWait(true);
}

void TVoteAForm::ShowWait(bool on) {
  Circle->setVisible(on);
  Circle->SetSpinning(on);
  DataRectangle->setEnabled(!on);
  CreateAccRectangle->setAttribute(Qt::WA_TransparentForMouseEvents, on);
  ClearFormFocus(this);
}

void TVoteAForm::closeEvent(QCloseEvent* event) {
  FPickerView->Close();
  ShowWait(false);
  TBaseForm::closeEvent(event);
}

void RegisterVoteAScreen() {
  RegisterScreen(TScreenSlot::VoteA, [] { return new TVoteAForm; });
}
