/*
 * Shows an existing NFT and asks for the number of copies and their values to forge. SetNft must
 * fill the frame first, because CreateButtonClick sends the ID kept in FNft. The count passes
 * through ParseCopiesCount before the request goes to the core, and FOnCreateItem runs last, once
 * the sending call has returned.
 */
#include "Frame.NftCreateItem.h"

#include <charconv>

#include "App.Intf.h"
#include "Lib.Exceptions.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.NftRows.h"
#include "UI.SendingButton.h"

namespace {

constexpr int kCopiesPictureSide = 200;
// Twenty digits hold every 64-bit count.
constexpr int kMaxCountLength = 20;

}  // namespace

// Trims blanks at both ends, then demands that the whole rest be one number: " 12 " gives 12,
// while "1 2" fails because parsing stops at the inner blank. Empty or blank text, zero and a
// number past 64 bits are refused too; twenty nines fit the edit but overflow.
uint64_t ParseCopiesCount(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  uint64_t count = 0;
  bool valid = first != std::string::npos;
  if (valid) {
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // Digits only: no sign, no blanks inside.
    const auto [stop, error] = std::from_chars(begin, end, count);
    valid = *begin != '-' && *begin != '+' && error == std::errc() && stop == end;
  }
  Require(valid && count >= 1, "invalid amount");
  return count;
}

TNftCreateItemFrame::TNftCreateItemFrame(QWidget* parent) : TNftPanelFrame(parent) {
  BarFrame = new TNftItemBarFrame;
  auto* picture = MakeNftPicture(PreviewFrame, BarFrame, kCopiesPictureSide);
  FRows->addWidget(picture);
  NameLabel = MakeLabel(nullptr, {}, kTypeHeadline, kHeadline);
  NameLabel->setWordWrap(true);
  SetTextWeightMedium(NameLabel);
  FRows->addWidget(NameLabel);
  DescriptionLabel = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  DescriptionLabel->setWordWrap(true);
  FRows->addWidget(DescriptionLabel);
  ValuesList = new TNftValuesFrame;
  FRows->addWidget(ValuesList);
  SupplyLabel = AddTextLabel(FRows, TUIText::NumberOfCopies, kTypeSmall, kSecondary);
  SupplyEdit = MakeNftRowEdit(UIText(TUIText::EnterNumberOfCopies), kMaxCountLength);
  SetWidgetFontSize(SupplyEdit, kTypeBody);
  SupplyEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  FRows->addWidget(SupplyEdit);
  CreateButton = new TClickRectangle;
  CreateLabel = SetUpTextButton(CreateButton, UIText(TUIText::CreateCopy), kAccent, kWhite);
  // The guard is here because a refused count or request raises out of CreateButtonClick.
  CreateButton->OnClick = [this] { GuardedCall([this] { CreateButtonClick(); }); };
  FRows->addWidget(CreateButton);
  CancelButton = new TClickRectangle;
  CancelLabel = SetUpTextButton(CancelButton, UIText(TUIText::ButtonCancel), kAccentPale, kAccent);
  FRows->addWidget(CancelButton);
  EndRows();
}

// Fills the frame anew for each NFT, resetting the count to 1.
void TNftCreateItemFrame::SetNft(const TNftCreated& nft) {
  FNft = nft;
  FSymbolName = NftSymbolName(nft.NftID);
  // A single NFT has no copies to count, so its badge is hidden: a supply of 1 hides it, 2 shows
  // it.
  BarFrame->CopiesRectangle->setVisible(nft.TotalSupply > 1);
  BarFrame->CopiesLabel->setText(
      QString::fromStdString(NftCopiesText(TUIText::Copies, nft.CurrentNumber, nft.TotalSupply)));
  NameLabel->setText(QString::fromStdString(nft.Name));
  DescriptionLabel->setText(QString::fromStdString(nft.Description));
  DescriptionLabel->setVisible(!nft.Description.empty());
  // The number the next copy gets.
  ClosedBar->ActionNameLabel->setText(
      QString::fromStdString(GetUIText(TUIText::CreateCopy) + " #" + std::to_string(nft.CurrentNumber + 1)));
  CreateLabel->setText(UIText(TUIText::CreateCopy));
  CreateButton->setEnabled(nft.CanCreateItem);
  // Both the image name and the file name are set before Update, so that the preview does not
  // refresh with the previous NFT's source.
  PreviewFrame->SetImageName(FSymbolName);
  PreviewFrame->SetFileName(nft.DataFileName);
  PreviewFrame->Update();
  // A JSON object or names separated by commas: the list reads either.
  ValuesList->SetKeys(nft.PairsKeys);
  SupplyEdit->setText("1");
  // The texts and the description's visibility have changed the content's height, so the layout is
  // redone last.
  RealignControl(VertScrollBox->widget());
}

// Pictures arriving under another name are ignored; the name is compared with the one SetNft
// derived from the NFT's ID.
void TNftCreateItemFrame::UpdateSymbolImage(const std::string& name) {
  if (name == FSymbolName) PreviewFrame->Update();
}

void TNftCreateItemFrame::CreateButtonClick() {
  // Parsed before anything is sent, so a bad count leaves the request unmade and the frame open.
  const uint64_t count = ParseCopiesCount(SupplyEdit->text().toStdString());
  // A refusal raises here and the frame stays as it is; else it closes as the
  // request goes, and the toasts tell how it went.
  SendAnnounced([&] { AppCore().NftForgeItem(FNft.NftID, count, ValuesList->GetValues()); });
  if (FOnCreateItem) FOnCreateItem();
}
