#include "Frame.NftSend.h"

#include <QHBoxLayout>
#include <QPointer>
#include <iterator>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.NftRows.h"
#include "UI.SendingButton.h"

namespace {

constexpr int kSendPictureSide = 160;
constexpr int kMaxReceiverLength = 64;

}  // namespace

TNftSendFrame::TNftSendFrame(QWidget* parent) : TNftPanelFrame(parent) {
  ClosedBar->ActionNameLabel->setText(UIText(TUIText::SendNFT));
  ClosedBar->BackButton->OnClick = [this] { ClosedBarBackButtonClick(); };
  auto* picture = MakeNftPicture(PreviewFrame, nullptr, kSendPictureSide);
  picture->setFixedWidth(kSendPictureSide);
  FRows->addWidget(picture, 0, Qt::AlignHCenter);
  NameLabel = MakeLabel(nullptr, {}, kTypeTitle, kHeadline);
  NameLabel->setWordWrap(true);
  NameLabel->setAlignment(Qt::AlignHCenter);
  SetTextWeightMedium(NameLabel);
  FRows->addWidget(NameLabel);
  AddressLabel = AddTextLabel(FRows, TUIText::AddressOrAccountID, kTypeSmall, kSecondary);
  AddressEdit = MakeNftRowEdit(UIText(TUIText::EnterWalletAddressOrAccountID), kMaxReceiverLength);
  FRows->addWidget(AddressEdit);
  SendButton = new TClickRectangle;
  SendLabel = SetUpTextButton(SendButton, UIText(TUIText::SendNFT), kAccent, kWhite);
  SendButton->OnClick = [this] { GuardedCall([this] { SendButtonClick(); }); };
  // The return key ends editing; sending stays the button's.
  QObject::connect(AddressEdit, &QLineEdit::returnPressed, this, [this] { ClearFormFocus(this); });
  FRows->addWidget(SendButton);
  DisclaimerLabel = AddTextLabel(FRows, TUIText::Important, kTypeBody, kHeadline);
  SetTextWeightMedium(DisclaimerLabel);
  constexpr TUIText kDisclaimers[] = {TUIText::SendNftOnlyToNubxAddress, TUIText::NFTTransferredInstantly,
                                      TUIText::SendNftWithoutFees};
  static_assert(std::size(kDisclaimers) == std::tuple_size_v<decltype(DisclaimerLabels)>);
  for (size_t i = 0; i < DisclaimerLabels.size(); ++i) {
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(MakeLabel(nullptr, QString::number(i + 1) + ".", kTypeFloor, kSecondary), 0,
                    Qt::AlignTop);
    DisclaimerLabels[i] = MakeLabel(nullptr, UIText(kDisclaimers[i]), kTypeFloor, kSecondary);
    DisclaimerLabels[i]->setWordWrap(true);
    line->addWidget(DisclaimerLabels[i], 1);
    FRows->addLayout(line);
  }
  EndRows();
}

void TNftSendFrame::SetNft(const TNftItem& nft) {
  FNft = nft;
  NameLabel->setText(QString::fromStdString(nft.Name));
  FSymbolName = NftSymbolName(nft.NftID);
  PreviewFrame->SetImageName(FSymbolName);
  PreviewFrame->SetFileName(nft.DataFileName);
}

void TNftSendFrame::UpdateSymbolImage(const std::string& name) {
  if (name == FSymbolName) PreviewFrame->Update();
}

void TNftSendFrame::SendButtonClick() {
  // A refusal raises here and the frame stays as it is.
  const TReceiver receiver = AppCore().FindReceiver(AddressEdit->text().trimmed().toStdString());
  Require(receiver.AccountID != 0, GetUIText(TUIText::UnknownReceiver));
  const std::string address =
      receiver.Address.empty() ? GetUIText(TUIText::AddressNotCreated) : receiver.Address;
  const std::string question =
      FormatUIText(TUIText::ConfirmNftSend, {FNft.Name, std::to_string(receiver.AccountID), address});
  // The item and the account the question names are the ones sent, whatever
  // the frame shows by the time it is answered; a frame gone by then sends nothing.
  UI().ShowMessageOKCancel(
      question,
      [frame = QPointer<TNftSendFrame>(this), itemID = FNft.ItemID, receiver](bool ok) {
        if (!ok || frame.isNull()) return;
        // The frame closes as the item goes: the toasts tell how it went.
        SendAnnounced([&] { AppCore().NftTransfer(itemID, std::to_string(receiver.AccountID)); });
        if (frame->FOnSendClick) frame->FOnSendClick();
      },
      false);
}

void TNftSendFrame::ClosedBarBackButtonClick() {
  if (FOnCloseClick) FOnCloseClick();
}
