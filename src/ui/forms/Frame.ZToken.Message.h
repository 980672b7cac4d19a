#pragma once
// The message overlay of the token screens: a picture, one message and
// "Back" over a translucent veil; it closes on a tap anywhere, on its button
// or on the hardware Back key. Made once and reused for every message.

#include "Frame.DEX.Overlay.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"

class TZMessageFrame : public TMessageOverlayFrame, public IZMessageFrame {
 public:
  TZMessageFrame();

  // The overlay's Picture under this frame's own name.
  TImagePanel* Image1;

  // IZMessageFrame: nothing happens without a form.
  void StartMessage(TForm* form, const std::string& message) override { ShowMessage(form, message); }
};

void RegisterZMessageFrame();
