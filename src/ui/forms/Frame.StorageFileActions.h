#pragma once
// The upload menu of the storage explorer, shown in its slide-in panel: the
// title "Upload" with a back button, and the entries "Load photo" and "Load
// file". The host wires the three clicks.

#include <QLabel>

#include "Frame.DrawerPanel.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TStorageFileActionsFrame : public TDrawerPanel {
 public:
  static constexpr int kEntryHeight = 56;
  explicit TStorageFileActionsFrame(QWidget* parent = nullptr);

  TClosedBarFrame* ClosedBarFrame1;
  TClickRectangle* CopyAddressRectangle;
  QLabel* CopyAddressLabel;
  TClickRectangle* Rectangle1;
  QLabel* Label1;
  TRectangle* Line1;
  // The panel's own height: the bar and both entries.
  int MenuHeight() const;
};
