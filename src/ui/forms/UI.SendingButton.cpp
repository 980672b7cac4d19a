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

namespace {

// Which send a button is busy with: an end that is not the last send's is not
// the button's to show.
constexpr char kSendingTicket[] = "sendingTicket";

qulonglong NewTicket(TClickRectangle* button) {
  static qulonglong last = 0;
  button->setProperty(kSendingTicket, ++last);
  return last;
}

bool HoldsTicket(const TClickRectangle* button, qulonglong ticket) {
  return button != nullptr && button->property(kSendingTicket).toULongLong() == ticket;
}

// A refusal is the core's to show.
void ToastEnd(const std::string& refusal) {
  if (refusal.empty() && HasUI()) UI().ShowToastMessage(GetUIText(TUIText::RequestDone));
}

}  // namespace

QLabel* MakeSendingStatus() {
  auto* status = new TKitLabel;
  status->setWordWrap(true);
  status->setAlignment(Qt::AlignHCenter);
  SetWidgetFontSize(status, kTypeCaption);
  status->hide();
  return status;
}

void SendAnnounced(const std::function<void()>& send, std::function<void(const std::string& refusal)> ended) {
  AppCore().SendReported(send, [ended = std::move(ended)](const std::string& refusal) {
    ToastEnd(refusal);
    if (ended) ended(refusal);
  });
  UI().ShowToastMessage(GetUIText(TUIText::RequestSending));
}

void SendFromButton(TClickRectangle* button, QLabel* status, const std::function<void()>& send,
                    std::function<void(const std::string& refusal)> ended) {
  // Busy (or otherwise held back by its screen) it sends nothing; a row of
  // buttons the screen disables as one leaves each of them free to send.
  if (button->testAttribute(Qt::WA_ForceDisabled)) return;
  button->setEnabled(false);
  const qulonglong ticket = NewTicket(button);
  if (status == nullptr) {
    AppCore().SendReported(
        send, [button = QPointer(button), ticket, ended = std::move(ended)](const std::string& refusal) {
          ToastEnd(refusal);
          if (!HoldsTicket(button, ticket)) return;
          button->setEnabled(true);
          if (ended) ended(refusal);
        });
    UI().ShowToastMessage(GetUIText(TUIText::RequestSending));
    return;
  }
  SetLabelColor(status, kTextSecondary);
  ClearKitPiece(status);
  status->setText(UIText(TUIText::RequestSending));
  status->show();
  // The report may come after the screen is gone.
  AppCore().SendReported(send, [button = QPointer(button), status = QPointer(status), ticket,
                                ended = std::move(ended)](const std::string& refusal) {
    if (!HoldsTicket(button, ticket)) return;
    button->setEnabled(true);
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
    if (ended) ended(refusal);
  });
}

void ReleaseSending(TClickRectangle* button, QLabel* status) {
  NewTicket(button);
  button->setEnabled(true);
  if (status != nullptr) status->hide();
}
