#pragma once
// Tells that new copies of a collection were made, showing the last of them.
// Its host closes it on Continue and on the bar's back button. Main thread
// only.

#include <QLabel>

#include "Frame.NftItemBar.h"
#include "UI.NftDetail.h"

class TNftCreateItemCongratulationFrame : public TNftPanelFrame {
 public:
  explicit TNftCreateItemCongratulationFrame(QWidget* parent = nullptr);

  TNftPreviewFrame* PreviewFrame;
  TNftItemBarFrame* BarFrame;
  QLabel* CongratulationsLabel;
  QLabel* CreatedLabel;
  TClickRectangle* ContinueButton;
  QLabel* ContinueLabel;

  std::string FSymbolName;

  // Shows each item in turn, so that the last one stays; with none only the
  // picture is drawn again.
  void SetNfts(const TNftItems& items);
  void UpdateSymbolImage(const std::string& name);
};
