#include "Frame.ZToken.Message.h"

#include "UI.DesignTokens.h"
#include "UI.Form.h"
#include "UI.Helpers.h"

namespace {

constexpr int kZMessageImageSide = 60;

}  // namespace

TZMessageFrame::TZMessageFrame() : TDEXOverlayFrame(8) {
  Image1 = new TImagePanel(nullptr, "logo_token");
  Image1->setFixedSize(kZMessageImageSide, kZMessageImageSide);
  Content->addWidget(Image1, 0, Qt::AlignHCenter);
  MessageText = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  MessageText->setAlignment(Qt::AlignHCenter);
  MessageText->setWordWrap(true);
  Content->addWidget(MessageText);
}

void TZMessageFrame::StartMessage(TForm* form, const std::string& message) {
  if (form == nullptr) return;
  MessageText->setText(QString::fromStdString(message));
  ShowOver(form);
}

void RegisterZMessageFrame() {
  RegisterFrame(TFrameSlot::ZMessage, [] { return new TZMessageFrame; });
}
