#pragma once
// One transaction picked from a last-transactions list: direction, amount,
// date, the other party's address and the hash (each copied by a tap), and
// the button that opens the transaction in its chain's block explorer. Made
// once; every pick overwrites every field.

#include <QLabel>
#include <functional>
#include <string>

#include "Frame.NavigationTextBar.h"
#include "Frame.UpdateVersion.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.Path.h"
#include "UI.Screens.h"

class TTransactionForm : public TBaseForm, public ITransactionForm {
 public:
  TTransactionForm();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* TransactionLabel;
  QWidget* EnrolledLayout;
  TImagePanel* glyph2;  // the direction picture
  QLabel* lblAmount;
  QLabel* lblEnrolled;
  QLabel* lblConvert;  // stays hidden
  QWidget* DateTimeLayout;
  QLabel* DateTimeLabel;
  QLabel* DateTimeValueLabel;
  QWidget* SenderAddressLayout;
  QLabel* SenderAddressLabel;
  QLabel* SenderAddressValueText;
  TClickRectangle* CopySenderAddressLayout;
  QWidget* TransactionHashLayout;
  QLabel* TransactionHashLabel;
  QLabel* TransactionHashValueText;
  TClickRectangle* CopyTransactionHashLayout;
  QWidget* ConfirmationsLayout;  // stays hidden
  TClickRectangle* OpenExplorerRectangle;
  QLabel* OpenExplorerText;
  TPath* Path3;
  // The ticker of the transaction shown.
  std::string FToken;
  // Hands the explorer's address to the browser; tests record it instead.
  std::function<void(const std::string& url)> OnOpenURL;

  // ITransactionForm: `kind` "Out" for a sent one; an empty `address` hides
  // the address block; the explorer button is off when the chain has no
  // explorer address.
  void setInfoTransactions(const std::string& kind, const std::string& token, const std::string& amount,
                           const std::string& date, const std::string& address,
                           const std::string& hash) override;

  void OpenExplorerRectangleClick();
  void CopySenderAddressLayoutClick();
  void CopyTransactionHashLayoutClick();
};

void RegisterTransactionScreen();
