#pragma once
// The receipt of one payment request: what it is for and from whom, the
// amount, its state (paid or declined with the date of the change, or the
// error in red) and, while it can be paid, Pay and Refuse. A tap on either
// disables both until the core marks the request waiting (then until its
// update) or the wait ends (the question cancelled or an error); the line
// under them tells how the answer's request ended.

#include <QLabel>
#include <cstdint>

#include "Frame.NavigationTextBar.h"
#include "Frame.UpdateVersion.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"

class TLoadingStateFrame;

class TFormPaymentPaid : public TBaseForm, public IFormPaymentPaid {
 public:
  static constexpr uint32_t kStatusColor = kAccent;
  static constexpr uint32_t kErrorColor = kError;
  TFormPaymentPaid();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* lblPaymentPaid;
  QLabel* Label1;
  QWidget* lytForPay;
  TImagePanel* ContractImage;
  QLabel* lblForPay;
  QLabel* lblTitleDeFi;
  QLabel* lblPrice;
  QWidget* lytSmartContractID;
  QLabel* lblAmount;
  QLabel* lblAmountValue;
  TClickRectangle* rctnglBackGotToExplorer;
  // Shown until a request is set.
  TLoadingStateFrame* Loading;
  QWidget* PayRectangleLayout;
  QLabel* lblStatus;
  QLabel* Label2;
  QWidget* Layout1;
  TClickRectangle* rctnglBackPay;
  QLabel* txtPay;
  TClickRectangle* Rectangle1;
  QLabel* Text1;
  // How the last answer sent went.
  QLabel* AnswerStatus;

  // IFormPaymentPaid
  void setInfo(const TPayment& payment) override;
  void ShowPaymentWait() override;
  int64_t PaymentID() const override { return FPaymentID; }
  // IScreenWait: the end of a wait (false) gives the buttons back unless the
  // request waits.
  void ShowWait(bool wait) override;

 private:
  void Answer(TClickRectangle* button, TPaymentStatus status);
  // The request's parts, or the loading state in their place.
  void ShowRequest(bool shown);

  // 64 bits, as the requests' IDs are.
  int64_t FPaymentID = 0;
  // The request shown waits for its answer to be executed.
  bool FWaiting = false;
  // Pay or Refuse was tapped and the core has not answered yet.
  bool FAnswering = false;
};

void RegisterPaymentPaidScreen();
