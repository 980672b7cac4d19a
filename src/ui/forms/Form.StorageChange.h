#pragma once
// A new size for the node's storage in whole MiB: the current limit and the
// used space, and the size's share of what the disk can hold (the free space
// plus the storage's own size) as an arc, red outside the sizes the core
// accepts. The field is filled from the storage only while it is empty.
// Change limit asks the core and goes back; a refusal keeps the screen.

#include "Form.StorageSize.h"
#include "UI.Screens.h"

class TStorageChangeForm : public TStorageSizeForm, public IStorageChangeForm {
 public:
  TStorageChangeForm();

  QLabel* Label3;
  QLabel* Label4;

  int64_t FreeDiskSpace() const { return TotalKb; }

  // IStorageChangeForm
  void SetStorageScope(const Queries::TStorage& storage) override;

  void Rectangle5Click() override;
};

void RegisterStorageChangeScreen();
