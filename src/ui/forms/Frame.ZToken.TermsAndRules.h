#pragma once
// The content of the terms drawer, in two steps. Step 1: the listing terms,
// three statements to accept (a fourth, the fee warning, is kept hidden and
// never required) and "Next step", which goes on only when the three are
// checked. Step 2: the price of the listing for every pair and Pay. The help
// button and the declaration's link open the DEX questions page of the site.

#include <QCheckBox>
#include <QLabel>
#include <functional>
#include <string>

#include "DEX.Client.Types.h"
#include "Frame.DrawerPanel.h"
#include "Frame.Text.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TZTermsAndRulesFrame : public TDrawerPanel {
 public:
  explicit TZTermsAndRulesFrame(QWidget* parent = nullptr);

  // The required statements were accepted with "Next step".
  bool FChecked = false;

  QWidget* StepOneLayout;
  TClickRectangle* HowButtonRectangle;
  QLabel* HowButtonLabel;
  QLabel* StepOneLeftLabel;
  QLabel* StepTwoRightLabel;
  QLabel* TermsOneStepLabel;
  QCheckBox* StepOneDeclareCheckBox;
  TTextFrame* TextFrame1;
  QWidget* StepOneAskLayout;
  QCheckBox* StepOneAskCheckBox;
  QLabel* StepOneAskLabel;
  QWidget* StepOneCheckThreeLayout;
  QCheckBox* StepOneCheckThreeCheckBox;
  QLabel* StepOneCheckThreeLabel;
  QWidget* StepOneCheckFourLayout;
  QCheckBox* StepOneCheckFourCheckBox;
  QLabel* StepOneCheckFourText;
  TClickRectangle* NextStepRectangle;
  QLabel* NextStepLabel;

  QWidget* StepTwoLayout;
  // The pinned bars of the two steps' actions.
  TRectangle* StepOneBar;
  TRectangle* StepTwoBar;
  TClickRectangle* CancelRectangle;
  QLabel* CancelLabel;
  QLabel* PaymentLabel;
  QWidget* StepTwoToDEXLayout;
  TImagePanel* StepTwoTokenImage;
  QLabel* ToPayLabel;
  QLabel* AmountLabel;
  QLabel* StepTwoMostBottomLabel;
  TClickRectangle* PayRectangle;
  QLabel* PayLabel;

  // Opens a web address in the system browser (OpenURL unless a test sets it).
  std::function<void(const std::string& url)> OnOpenURL;

  // Every box cleared, the hidden one too, and step 1 shown.
  void UnChecked();
  // The token's emblem in step 2.
  void SetIco(const std::string& symbol);
  // The amount to pay, ListingPrice x the pairs, with the currency, and the
  // note under it.
  void SetPayment(const TDexConfig& config, const TDexTokens& tokens);
  void NextStepRectangleClick();
  void HowButtonRectangleClick();
  // The address of the site's DEX questions page: the declaration's link.
  static std::string HelpAddress();
};
