#pragma once
// The message overlay of the DEX and token screens: the DEX picture, one
// message and "Back"; a new message while it shows replaces the text.

#include "Frame.DEX.Overlay.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"

class TAlertMessageFrame : public TMessageOverlayFrame, public IAlertMessageFrame {
 public:
  TAlertMessageFrame();

  // The overlay's Picture under this frame's own name.
  TImagePanel* DexImage;

  // IAlertMessageFrame
  void StartMessage(TForm* form, const std::string& message) override { ShowMessage(form, message); }
};

void RegisterAlertMessageFrame();
