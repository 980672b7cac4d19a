#pragma once
// The node statistics: the uptime, the network status and the current node
// status ("Master mode", online or offline). Back goes back.

#include <QLabel>
#include <string>

#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.Rectangle.h"
#include "UI.Screens.h"

class TNewNodeStatisticsForm : public TBaseForm, public INewNodeStatisticsForm {
 public:
  TNewNodeStatisticsForm();

  TNavigationTextBarFrame* NavigationBar;
  QLabel* lblNodeSettings;
  QLabel* UpTimeValueLabel;
  QLabel* Label2;
  QLabel* StatusModeLabel;
  TRectangle* Circle2;

  void SetUptime(const std::string& uptimeText, bool connected) override;
};

void RegisterNewNodeStatisticsScreen();
