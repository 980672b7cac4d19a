#include "Frame.ZToken.TermsBase.h"

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.Intf.h"
#include "UI.SendingButton.h"

TZTermsBaseFrame::TZTermsBaseFrame(QWidget* parent) : TBottomDrawer(parent) {
  DrawerHeight = [](int formHeight) { return formHeight - kTopGap; };
  TermsAndRules = new TZTermsAndRulesFrame(MultiView1);
  TermsAndRules->setObjectName("TermsAndRules");
  const auto cancel = [this] { CloseFrame(); };
  TermsAndRules->ClosedBar->BackButton->OnClick = cancel;
  TermsAndRules->CancelRectangle->OnClick = cancel;
  // A refused listing goes to the core's handler here, not up through the tap's event.
  TermsAndRules->PayRectangle->OnClick = [this] {
    GuardedCall([this] {
      if (!TermsAndRules->FChecked) return;
      FCase = true;
      Close();
    });
  };
  OnHidden = [this] { MultiView1Hidden(); };
}

void TZTermsBaseFrame::ShowTermsAndRules(TForm* form, const TDexConfig& config, const TDexTokens& tokens) {
  Form = form;
  if (form == nullptr) return;
  FDexConfig = config;
  FDexTokens = tokens;
  FCase = false;
  FPaid = false;
  TermsAndRules->UnChecked();
  TermsAndRules->SetIco(tokens.empty() ? std::string() : tokens.front().Token);
  TermsAndRules->SetPayment(FDexConfig, FDexTokens);
  ShowOver(form);
}

void TZTermsBaseFrame::CloseFrame() {
  FCase = false;
  Close();
}

void TZTermsBaseFrame::MultiView1Hidden() {
  if (!FCase || FPaid) return;
  FCase = false;
  FPaid = true;
  Pay();
}

void TZTermsBaseFrame::Pay() {
  const long double price = FDexConfig.ListingPrice * static_cast<long double>(FDexTokens.size());
  // Locked funds cannot pay: only what is available counts.
  if (AppCore().GetBalance(FDexConfig.ListingCurrency, true) < price) {
    UI().ShowDEXAlertMessage(GetUIText(TUIText::InsufficientFunds));
    return;
  }
  // A refusal raises out of here to the user and leaves the later pairs unsent.
  SendAnnounced([this] {
    for (const TDexToken& pair : FDexTokens)
      AppCore().DEXAddListing(pair.Token, pair.Counter, FDexConfig, {});
  });
  UI().ShowZTokenCongratulations();
}
