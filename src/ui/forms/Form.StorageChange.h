#pragma once
// A new size for the node's storage in whole MiB: the current limit and the
// used space, and the size's share of what the disk can hold (the free space
// plus the storage's own size) as an arc, red outside the sizes the core
// accepts. The field is filled from the storage only while it is empty.
// Change limit asks the core and goes back; a refusal keeps the screen.

#include <QLabel>

#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.StorageSize.h"

class TStorageChangeForm : public TBaseForm, public IStorageChangeForm {
 public:
  TStorageChangeForm();

  QLabel* lblSettings;
  QLabel* Label3;
  QLabel* Label4;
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
  int64_t FreeDiskSpace = 0;

  // IStorageChangeForm
  void SetStorageScope(const Queries::TStorage& storage) override;

  void Rectangle5Click();
  void rctnglBack1Click();
};

void RegisterStorageChangeScreen();
