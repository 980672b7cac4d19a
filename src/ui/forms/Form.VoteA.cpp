#include "Form.VoteA.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.FormatString.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.PinnedAction.h"
#include "UI.SendingButton.h"
#include "UI.VoteReceivers.h"

namespace {

constexpr int kSpinnerSide = 28;

}  // namespace

TVoteAForm::TVoteAForm() {
  QVBoxLayout* column = MakeFormPage(this);
  QVBoxLayout* rows = nullptr;
  // The pinned vote button keeps its own margin above it.
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Vertical,
                                         {kScreenMargin, kScreenMargin, kScreenMargin, 0});
  rows->setSpacing(12);
  SetTextWeightMedium(AddWrappedLabel(rows, UIText(TUIText::Voting), kTypeDisplay, kHeadline));
  AddWrappedLabel(rows, UIText(TUIText::TakePartInVoting), kTypeBody, kSecondary);

  // What is put to the vote, and how a vote counts.
  auto* proposal = new TRectangle;
  proposal->FillColor = kWhite;
  proposal->XRadius = proposal->YRadius = kCardRadius;
  auto* about = new QVBoxLayout(proposal);
  about->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  about->setSpacing(kSpaceSmall);
  SetTextWeightMedium(AddWrappedLabel(about, UIText(TUIText::Proposal), kTypeButton, kHeadline));
  ProposalLabel = AddWrappedLabel(
      about, QString::fromStdString(FormatUIText(TUIText::SupportOrOpposeProposal, {FVoteSymbol})),
      kTypeSmall, kSecondaryDark);
  rows->addWidget(proposal);

  auto* card = new TRectangle;
  card->FillColor = kWhite;
  card->XRadius = card->YRadius = kCardRadius;
  DataRectangle = card;
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  inside->setSpacing(10);
  auto* votes = new QHBoxLayout;
  votes->addWidget(MakeLabel(nullptr, UIText(TUIText::YourVotes), kTypeButton, kHeadline), 1);
  Label3 = MakeLabel(nullptr, "0", kTypeButton, kAccent);
  votes->addWidget(Label3);
  inside->addLayout(votes);
  // One choice of two sides: a tap picks its side, and the other lets go.
  auto* sides = new QHBoxLayout;
  sides->setSpacing(kSpaceSmall);
  SupportButton = new TClickRectangle;
  OpposeButton = new TClickRectangle;
  SupportLabel = StyleTextButton(SupportButton, UIText(TUIText::VoteSupport), TButtonRole::Secondary);
  OpposeLabel = StyleTextButton(OpposeButton, UIText(TUIText::VoteOppose), TButtonRole::Secondary);
  SupportButton->OnClick = [this] { ChooseSide(TVoteSide::Support); };
  OpposeButton->OnClick = [this] { ChooseSide(TVoteSide::Oppose); };
  sides->addWidget(SupportButton, 1);
  sides->addWidget(OpposeButton, 1);
  inside->addLayout(sides);
  ReceiverLabel = AddWrappedLabel(inside, UIText(TUIText::ChooseSide), kTypeSmall, kSecondary);
  rows->addWidget(card);
  rows->addStretch();

  CreateAccRectangle = MakeTextButton(UIText(TUIText::Vote), kAccent, kWhite);
  // The spinner turns at the button's left, clear of its caption.
  Circle = new TArcFrame(CreateAccRectangle);
  Circle->CircleFillColor = 0;
  Circle->StrokeColor = kSpinnerTrack;
  Circle->setFixedSize(kSpinnerSide, kSpinnerSide);
  Circle->setAttribute(Qt::WA_TransparentForMouseEvents);
  Circle->move(12, 11);
  Circle->hide();
  CreateAccRectangle->OnClick = [this] { GuardedCall([this] { CreateAccRectangleClick(); }); };
  // Pinned under the rows with the line that tells how the vote ended: both
  // stay in view however long the texts above them run.
  VoteStatus = MakeSendingStatus();
  PinActions(column, CreateAccRectangle, nullptr, true)->layout()->addWidget(VoteStatus);

  FPickerView = new TPickerViewFrame(this);
  FPickerView->hide();
  OnShow = [this] { ShowWait(false); };
  FBalances = AccountState().FollowBalances([this](const std::string& symbol, const TWalletBalance& balance) {
    SetWallet(symbol, balance.Amount);
  });
  AppCore().UpdateWallets();
}

void TVoteAForm::SetNetwork(const std::string& networkName) {
  const TVoteReceivers receivers = VoteReceivers(networkName);
  FAccountSupport = receivers.Support;
  FAccountOppose = receivers.Oppose;
  ShowReceiver();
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
  ShowReceiver();
}

void TVoteAForm::ForgetVotes() {
  FVoteAmount = 0;
  // How an earlier vote ended is not this opening's (or account's); one still
  // out goes on saying so.
  if (CreateAccRectangle->isEnabled()) VoteStatus->hide();
  Label3->setText("0");
  ChooseSide(TVoteSide::None);
}

void TVoteAForm::ChooseSide(TVoteSide side) {
  FSide = side;
  RestyleTextButton(SupportButton, SupportLabel,
                    side == TVoteSide::Support ? TButtonRole::Primary : TButtonRole::Secondary);
  RestyleTextButton(OpposeButton, OpposeLabel,
                    side == TVoteSide::Oppose ? TButtonRole::Primary : TButtonRole::Secondary);
  ShowReceiver();
}

void TVoteAForm::ShowReceiver() {
  if (FSide == TVoteSide::None) return ReceiverLabel->setText(UIText(TUIText::ChooseSide));
  // The whole balance moves: the screen says how much and to whom before Vote.
  const std::string& receiver = FSide == TVoteSide::Support ? FAccountSupport : FAccountOppose;
  ReceiverLabel->setText(QString::fromStdString(FormatUIText(
      TUIText::AllVotesGoToAccount, {AppCore().FormatAmount(FVoteSymbol, FVoteAmount, true), receiver})));
}

void TVoteAForm::CreateAccRectangleClick() {
  if (FSide == TVoteSide::None) RaiseError("wrong vote");
  const std::string receiver = FSide == TVoteSide::Support ? FAccountSupport : FAccountOppose;
  // The whole balance; a refusal by the core comes before the wait, and one
  // by the network ends it: the balance will not fall to 0.
  SendFromButton(
      CreateAccRectangle, VoteStatus,
      [this, receiver] {
        AppCore().Transfer(FVoteSymbol, receiver, FVoteAmount);
        ShowWait(true);
      },
      [this](const std::string& refusal) {
        if (!refusal.empty()) ShowWait(false);
      });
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
