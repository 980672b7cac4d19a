#pragma once
// The parts of the settings pages whose functions are not available yet (the
// node mode, the last activity, the dApps): the back link at the top left, the
// page title and rows with a caption and a switch. Main thread only.

#include <QBoxLayout>
#include <QLabel>

#include "Frame.ShapeSwitch.h"
#include "UI.KitButton.h"
#include "UI.Path.h"

// The back link ("Back" with its arrow) in a bar added to `column`; the
// bar's right side is `right` (nullptr: none).
struct TSettingsBackLink {
  TClickRectangle* Link;
  TPath* Arrow;
  QLabel* Label;
};
TSettingsBackLink AddSettingsBackLink(QVBoxLayout* column, QWidget* right = nullptr);
// The page title, added to `column`.
QLabel* AddSettingsTitle(QVBoxLayout* column, const QString& title);
// A white row of `rows` with `icon` (nullptr: none), the caption and a switch
// in the position `on`; returns the switch and, in `row`, the row.
TShapeSwitchFrame* AddSwitchRow(QBoxLayout* rows, const QString& caption, bool on, QWidget* icon = nullptr,
                                QWidget** row = nullptr);
