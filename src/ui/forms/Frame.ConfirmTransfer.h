#pragma once
// The question before a transfer is sent, over the whole wallet screen: the
// coin's emblem, "Please confirm your transfer of …", "Confirm" and "Back".
// It is the update notice's overlay (veil, card, emblem, text, two buttons,
// the fade and the Back key) with the transfer's texts. It sends nothing:
// the host sets the confirm button's handler once and enables the button
// before every showing. Back, the hardware back key and a tap on the veil
// close it; it then leaves the form and the host keeps it for the next send.

#include <string>

#include "Frame.UpdateVersion.h"

struct TReceiver;

class TConfirmTransferFrame : public TUpdateVersionFrame {
 public:
  static constexpr int kPanelHeight = 397;
  // `owner` keeps the frame between showings (the host form).
  explicit TConfirmTransferFrame(QWidget* owner);

  TClickRectangle*& ConfirmRectangle = UpdateButtonRectangle;
  QLabel*& ConfirmLabel = UpdateButtonTextLabel;
  TClickRectangle*& ReturnBackRectangle = BackRectangle;
  QLabel*& ReturnBackLabel = BackLabel;
  TImagePanel*& EmblemImage = LogoPanel;
  QLabel*& QuestionText = MessageText;

  // Asks to confirm sending `amount` of `symbol` to `address` (as typed) on
  // top of `form`; nothing for nullptr.
  void StartConfirm(QWidget* form, const std::string& symbol, const std::string& address, long double amount);
  // The same for an account of the chain, named by its number and its whole
  // address.
  void StartConfirm(QWidget* form, const std::string& symbol, const TReceiver& receiver, long double amount);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
