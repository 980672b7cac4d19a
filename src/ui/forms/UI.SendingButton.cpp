#include "UI.SendingButton.h"

#include <QPointer>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.KitMarkers.h"

QLabel* MakeSendingStatus() {
  auto* status = new TKitLabel;
  status->setWordWrap(true);
  status->setAlignment(Qt::AlignHCenter);
  SetWidgetFontSize(status, kTypeCaption);
  status->hide();
  return status;
}

void SendAnnounced(const std::function<void()>& send) {
  AppCore().SendReported(send, [](const std::string& refusal) {
    if (refusal.empty() && HasUI()) UI().ShowToastMessage(GetUIText(TUIText::RequestDone));
  });
  UI().ShowToastMessage(GetUIText(TUIText::RequestSending));
}

void SendFromButton(TClickRectangle* button, QLabel* status, const std::function<void()>& send,
                    std::function<void(const std::string& refusal)> ended) {
  // Busy (or otherwise held back by its screen) it sends nothing; a row of
  // buttons the screen disables as one leaves each of them free to send.
  if (button->testAttribute(Qt::WA_ForceDisabled)) return;
  button->setEnabled(false);
  SetLabelColor(status, kTextSecondary);
  ClearKitPiece(status);
  status->setText(UIText(TUIText::RequestSending));
  status->show();
  // The report may come after the screen is gone.
  AppCore().SendReported(send, [button = QPointer(button), status = QPointer(status),
                                ended = std::move(ended)](const std::string& refusal) {
    if (button) button->setEnabled(true);
    if (status) {
      SetLabelColor(status, refusal.empty() ? kTextSecondary : kDanger);
      status->setText(refusal.empty() ? UIText(TUIText::RequestDone) : QString::fromStdString(refusal));
      // A refusal is the system's own message, in the language it was written in.
      if (refusal.empty()) {
        ClearKitPiece(status);
      } else {
        MarkKitPiece(status, TKitPiece::Data);
      }
    }
    if (button && ended) ended(refusal);
  });
}
