#pragma once
// The node screen: the power button in its rings switches the node's
// networking on and off; the uptime, the online state, the white or gray
// role, the explorer link, the settings rows, the clock in the title bar
// (drawn again at every full minute) and the bottom bar with Settings marked.
// The rings turn to the state last reported in 0.5 s; a state reported while
// they turn is shown once they have finished.

#include <QLabel>
#include <functional>
#include <string>

#include "Frame.Navigation.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.NodeRings.h"
#include "Lib.Timer.h"
#include "Lib.Types.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.ValueAnimation.h"

class TNewNodeForm : public TBaseForm, public INewNodeForm {
 public:
  static constexpr double kRingsDuration = 0.5;
  TNewNodeForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  TNodeRingsFrame* Rings;
  TClickRectangle* PowerLayout;
  QLabel* NodeNameLabel;
  QLabel* UpTimeLabel;
  QLabel* UpTimeValueLabel;
  QLabel* NodeStatusLabel;
  QLabel* ValueOfPointsText;
  QLabel* TransactionsCountValueText;
  QLabel* NodeStatusStatusText;
  TClickRectangle* OpenExplorerRectangle;
  QLabel* OpenExplorerText;
  TClickRectangle* NodeStatsRectangle;
  TClickRectangle* ExportPrKeyRectangle;
  TClickRectangle* UpdateNodeRectangle;
  TNavigationFrame* NavigationFrame;
  TTimer DateTimeTimer;
  TValueAnimation ShowThisClr;
  // The local time the clock shows; a test sets its own.
  std::function<TDateTime()> Now;
  // Opens the explorer's address in the browser.
  std::function<void(const std::string& url)> OnOpenURL;

  bool Connected() const { return FConnected; }

  // INewNodeForm. The network changes only whether the explorer row works.
  void SetNetwork(const std::string& networkName) override;
  void SetUptime(const std::string& uptimeText, bool connected) override;
  void SetBindAddress(const std::string& localIP, const std::string& externalIP) override;

  void PowerLayoutClick();
  void DateTimeTimerTimer();

 private:
  void DoAnimateConnected(bool on);
  void ShowThisClrProcess();
  void ShowThisClrFinish();

  bool FConnected = false;
  bool FAnimatedConnected = false;
  bool FStartAnimatedConnected = false;
};

// What the node screens show as the uptime: `uptimeText` while the node
// runs, otherwise (and before the first report) the text NoInfo ("No info").
QString NodeUptimeText(const std::string& uptimeText, bool connected);

void RegisterNewNodeScreen();
