#include "Frame.DEX.AlertMessage.h"

#include "UI.DesignTokens.h"
#include "UI.Form.h"
#include "UI.Helpers.h"

namespace {

constexpr int kAlertImageSide = 60;

}  // namespace

TAlertMessageFrame::TAlertMessageFrame() : TDEXOverlayFrame(8) {
  DexImage = new TImagePanel(nullptr, "logo_dex");
  DexImage->setFixedSize(kAlertImageSide, kAlertImageSide);
  Content->addWidget(DexImage, 0, Qt::AlignHCenter);
  MessageText = MakeLabel(nullptr, {}, kTypeButton, kDexHeadline);
  MessageText->setAlignment(Qt::AlignHCenter);
  MessageText->setWordWrap(true);
  Content->addWidget(MessageText);
}

void TAlertMessageFrame::StartMessage(TForm* form, const std::string& message) {
  if (form == nullptr) return;
  MessageText->setText(QString::fromStdString(message));
  ShowOver(form);
}

void RegisterAlertMessageFrame() {
  RegisterFrame(TFrameSlot::AlertMessage, [] { return new TAlertMessageFrame; });
}
