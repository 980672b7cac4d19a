#pragma once
// The overlay over the active DEX screen while the DEX client is not ready:
// the connection error, a spinning "Reconnection..." and "Go back". Ready
// fades it out and leaves the user on the screen; a dismissal by the user
// (a tap, Back, "Go back") fades it out and then leaves the DEX screens
// (IUI.Cancel). On a network without a DEX it says so, and nothing spins.

#include "Frame.Arc.h"
#include "Frame.DEX.Overlay.h"
#include "UI.Screens.h"

class TConnectionWaitingFrame : public TDEXOverlayFrame, public IConnectionWaitingFrame {
 public:
  TConnectionWaitingFrame();

  TRectangle* Rectangle3;
  QLabel* ConnectionErrorLabel;
  QLabel* ReconnectionLabel;
  TArcFrame* ArcFrame;

  // IConnectionWaitingFrame
  void ConnectWaiting(TForm* form) override;
  void NotConfigured(TForm* form) override;
  void Ready() override;
  void Hide() override;

 protected:
  void ShowAnimationFinish() override;

 private:
  void ShowState(bool configured);
  bool FNotReady = false;
  QWidget* FReconnection = nullptr;
};

void RegisterConnectionWaitingFrame();
