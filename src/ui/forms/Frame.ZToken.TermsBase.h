#pragma once
// The second drawer of a token's listing, as high as the form it is shown
// over less 89: the terms to accept, then the price and Pay. Pay (only once
// the terms were accepted) closes it and pays: when the account's available
// amount of the listing currency covers price x pairs, one listing request
// per pair in order, the first refusal stopping the rest and raising to the
// user, and the result page once all were sent; else "Insufficient funds"
// and nothing sent. One payment per opening. Cancel, the close button, a tap
// beside it and the hardware Back key close it and pay nothing.

#include <QPointer>

#include "DEX.Client.Types.h"
#include "Frame.ZToken.TermsAndRules.h"
#include "UI.BottomDrawer.h"

class TZTermsBaseFrame : public TBottomDrawer {
 public:
  static constexpr int kTopGap = 89;
  explicit TZTermsBaseFrame(QWidget* parent = nullptr);

  TZTermsAndRulesFrame* TermsAndRules;
  QPointer<TForm> Form;
  // The drawer closes because Pay was pressed after the terms were accepted.
  bool FCase = false;
  TDexConfig FDexConfig;
  TDexTokens FDexTokens;

  // Opens the drawer over `form` on the terms with no box checked; nothing
  // for nullptr.
  void ShowTermsAndRules(TForm* form, const TDexConfig& config, const TDexTokens& tokens);
  // Closes the drawer, paying nothing.
  void CloseFrame();

 private:
  void MultiView1Hidden();
  void Pay();
  // Pay has acted since the drawer was opened.
  bool FPaid = false;
};
