#pragma once
// The question before pairs leave the exchange: "Remove" or "Back" over a
// translucent veil. Only "Remove" acts: once the overlay has faded out, one
// unlisting request per pair, in order, then the token list. "Back", a tap
// anywhere else and the hardware Back key dismiss it and send nothing.

#include "Frame.DEX.Overlay.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"

class TZConfirmRemoveFrame : public TDEXOverlayFrame {
 public:
  TZConfirmRemoveFrame();

  TImagePanel* Image1;
  QLabel* QuestionText;
  QLabel* CommentText;
  TClickRectangle* RemoveRectangle;
  QLabel* RemoveLabel;

  bool FlagConfirm = false;
  // Always empty: the token list opens without a pair afterwards.
  TDexPair FDexPair;
  TDexTokens FDexTokens;

  // Shows the question over `form` for `tokens`; nothing without a form.
  void StartConfirm(QWidget* form, const TDexTokens& tokens);
  void RemoveRectangleClick();

 protected:
  void ShowAnimationFinish() override;
};
