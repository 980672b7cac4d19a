#pragma once
// Sends one owned NFT item to another account, typed as an account ID or an
// address. An NFT sent to a wrong account is lost, so the receiver is looked
// up first and the question names the NFT, the account and its whole
// address; an unknown receiver is refused before it. Only an accepted
// transfer reports FOnSendClick; a refusal leaves the frame with its text.
// The typed receiver stays when the frame is opened for another item. Main
// thread only.

#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>

#include "UI.NftDetail.h"

class TNftSendFrame : public TNftPanelFrame {
 public:
  explicit TNftSendFrame(QWidget* parent = nullptr);

  TNftPreviewFrame* PreviewFrame;
  QLabel* NameLabel;
  QLabel* AddressLabel;
  QLineEdit* AddressEdit;
  TClickRectangle* SendButton;
  QLabel* SendLabel;
  QLabel* DisclaimerLabel;
  // The three numbered notes.
  std::array<QLabel*, 3> DisclaimerLabels{};

  TNftItem FNft;
  std::string FSymbolName;
  std::function<void()> FOnCloseClick;
  std::function<void()> FOnSendClick;

  void SetNft(const TNftItem& nft);
  void UpdateSymbolImage(const std::string& name);
  void SendButtonClick();
  void ClosedBarBackButtonClick();
};
