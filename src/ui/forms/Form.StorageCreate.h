#pragma once
// A new storage of the node: its name and its size in whole MiB, with the
// size's share of the free disk space drawn as an arc (red outside the sizes
// the core accepts; the core's check decides). Create asks the core and goes
// back; a refusal keeps the screen as it is.

#include <QLabel>
#include <QLineEdit>

#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.StorageSize.h"

class TStorageCreateForm : public TBaseForm, public IStorageCreateForm {
 public:
  TStorageCreateForm();

  QLabel* lblSettings;
  QLabel* WeightOfNodeLabel;
  QLineEdit* Edit1;
  QLabel* Label1;
  TStorageSizeRow* SizeRow;
  QLineEdit* Edit3;
  TArcFrame* Circle;
  QLabel* HowMuchIsFreeLabel;
  TClickRectangle* Rectangle5;
  QLabel* Label2;
  TClickRectangle* rctnglBack1;
  QLabel* lblReturn;

  int64_t UseKb() const { return SizeRow->UseKb; }
  int64_t TotalKb = 0;

  void FormShow();
  void Rectangle5Click();
  void rctnglBack1Click();
};

// The caption of the size field: "Storage size (Mb)".
QString StorageSizeCaption();

void RegisterStorageCreateScreen();
