#pragma once
// One co-author of an NFT's royalty: an account address or ID and a royalty
// percent. The row validates nothing: the core refuses a wrong account or
// royalty. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "App.Intf.h"

#include "UI.NftRows.h"

class TNftCoautorFrame : public QWidget {
 public:
  static constexpr int kMaxAddressLength = 40;
  explicit TNftCoautorFrame(QWidget* parent = nullptr);

  QLabel* AddressLabel;
  QLineEdit* AddressEdit;
  QLabel* RoyaltyLabel;
  QLineEdit* RoyaltyEdit;
  QLabel* RoyaltyPercentLabel;
  QLabel* RoyaltyPromptLabel;
  TClickRectangle* ClearButton;
  std::function<void(TNftCoautorFrame*)> FOnRemoveClick;

  void ClearButtonClick();
  void Reset();
  // The address as typed; the royalty read with "," or "." as the decimal
  // separator, 0 when it is not a number.
  TCoautor GetCoautor() const;
  // Whether an address (other than blanks) was typed.
  bool IsExists() const;
};
