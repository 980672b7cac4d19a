#pragma once
// A new storage of the node: its name and its size in whole MiB, with the
// size's share of the free disk space drawn as an arc (red outside the sizes
// the core accepts; the core's check decides). Create asks the core and goes
// back; a refusal keeps the screen as it is.

#include <QLineEdit>

#include "Form.StorageSize.h"
#include "UI.Screens.h"

class TStorageCreateForm : public TStorageSizeForm, public IStorageCreateForm {
 public:
  TStorageCreateForm();

  QLabel* WeightOfNodeLabel;
  QLineEdit* Edit1;

  void FormShow();
  void Rectangle5Click() override;
};

void RegisterStorageCreateScreen();
