#include "Frame.ConfirmTransfer.h"

#include <QMouseEvent>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Helpers.h"

TConfirmTransferFrame::TConfirmTransferFrame(QWidget* owner) : TUpdateVersionFrame(owner) {
  ReturnBackLabel->setText(QString::fromStdString(GetUIText(TUIText::Back)));
  ConfirmLabel->setText(QString::fromStdString(GetUIText(TUIText::ButtonConfirm)));
  ConfirmRectangle->setFixedHeight(53);
  ReturnBackRectangle->OnClick = [this] { Hide(); };
  QuestionText->setWordWrap(true);
  // The screens' type draws an "x" between digits as a multiplication sign
  // (its contextual forms): the question shows the receiving address ("0x52…")
  // as its characters, unshaped.
  QFont font = QuestionText->font();
  font.setStyleStrategy(QFont::PreferNoShaping);
  QuestionText->setFont(font);
  QuestionText->setContentsMargins(15, 20, 15, 0);
  QuestionText->setMinimumHeight(123);
  Rectangle1->setFixedHeight(kPanelHeight);
  // Taps on the card stay there; those on the veil reach the frame.
  Rectangle1->setAttribute(Qt::WA_NoMousePropagation);
}

void TConfirmTransferFrame::StartConfirm(QWidget* form, const std::string& symbol, const std::string& address,
                                         long double amount) {
  if (form == nullptr) return;
  // The token formatter for every ticker: the core gives a ticker without a
  // platform token 10 decimals.
  // The whole address, so that the user can check where the money goes: a
  // zero-width space after each character lets it wrap anywhere.
  const QString breakable = BreakAnywhere(address);
  const std::string text =
      FormatUIText(TUIText::ConfirmTransferQuestion,
                   {AppCore().FormatAmount(symbol, amount, false), symbol, breakable.toStdString()});
  DoUpdate(form, QString::fromStdString(text));
}

void TConfirmTransferFrame::StartConfirm(QWidget* form, const std::string& symbol, const TReceiver& receiver,
                                         long double amount) {
  if (form == nullptr) return;
  const std::string address =
      receiver.Address.empty() ? GetUIText(TUIText::AddressNotCreated) : receiver.Address;
  const std::string text =
      FormatUIText(TUIText::ConfirmTransferToAccount,
                   {AppCore().FormatAmount(symbol, amount, false), symbol, std::to_string(receiver.AccountID),
                    BreakAnywhere(address).toStdString()});
  DoUpdate(form, QString::fromStdString(text));
}

void TConfirmTransferFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Hide();
}
