#pragma once
// The message overlay of the token screens: a picture, one message and
// "Back" over a translucent veil; it closes on a tap anywhere, on its button
// or on the hardware Back key. Made once and reused for every message.

#include "Frame.DEX.Overlay.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"

class TZMessageFrame : public TDEXOverlayFrame, public IZMessageFrame {
 public:
  TZMessageFrame();

  TImagePanel* Image1;
  QLabel* MessageText;

  // IZMessageFrame: nothing happens without a form.
  void StartMessage(TForm* form, const std::string& message) override;
};

void RegisterZMessageFrame();
