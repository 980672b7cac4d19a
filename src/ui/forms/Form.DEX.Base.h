#pragma once
// What the DEX screens share: a white window of the default size with the
// DEX top bar, the connection line under it and the tab bar at the bottom;
// the top bar's close button leaves the DEX screens and disconnects.

#include <QLabel>
#include <QVBoxLayout>

#include "Frame.DEX.ConnectionStatus.h"
#include "Frame.DEX.NavigationBar.h"
#include "Frame.DEX.NavigationFooter.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"

// A tab or switch of the DEX screens: `label` centred in a clickable place
// `height` high and 2 x `sideMargin` wider than the label.
TClickRectangle* DEXTabButton(QLabel* label, int sideMargin, int height);

class TDEXBaseForm : public TBaseForm {
 public:
  TDEXBaseForm();

  TDEXNavigationBarFrame* DEXNavigationBarFrame;
  TDEXConnectionStatusFrame* DEXConnectionStatusFrame;
  TNavigationFooterFrame* NavigationFooter = nullptr;

  // The bar's own close (back to the point saved before the DEX screens),
  // then IUI.SetFirstConnection and IAppCore.DEXDisconnect.
  void DEXNavigationBarFrameToolButton2Click();

 protected:
  // The column under the connection line; the screen adds its content, then
  // the footer.
  QVBoxLayout* Column;
  // The tab bar at the bottom with `activeTab` marked (-1: none).
  void AddNavigationFooter(int activeTab);
  // The look of a shown screen: online (SetStatusOnline) and true when the
  // DEX client is ready; otherwise offline, and the core is told ("Error"),
  // which raises the connection-waiting overlay.
  bool ShowDEXReadiness();
  // The screen's own online and offline looks (those of IScreenDEXStatus).
  virtual void SetStatusOnline() = 0;
  virtual void SetStatusOffline() = 0;
};
