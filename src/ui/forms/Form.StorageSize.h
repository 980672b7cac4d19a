#pragma once
// What the create and change screens share: the title, the fields a screen
// adds under it, the size row with its caption, and the blue action button
// over Cancel, which goes back. The size is recomputed against the total the
// screen sets on every edit of the field.

#include <QLabel>
#include <QVBoxLayout>

#include "Lib.UIText.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.StorageSize.h"

class TStorageSizeForm : public TBaseForm {
 public:
  QLabel* lblSettings;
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
  // The size's total: the free disk space, or what the disk can hold.
  int64_t TotalKb = 0;

  // The action button's click: the request, then back.
  virtual void Rectangle5Click() = 0;
  void rctnglBack1Click();

 protected:
  // `titleText` over the fields, `buttonText` on the action button.
  TStorageSizeForm(TUIText titleText, TUIText buttonText);
  // Where a screen adds its fields, under the title.
  QVBoxLayout* Fields;
};
