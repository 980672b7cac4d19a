#include "Frame.ZToken.CreatePairsBase.h"

#include "Frame.ZToken.TermsBase.h"
#include "UI.Application.h"

TZCreatePairsBaseFrame::TZCreatePairsBaseFrame(QWidget* parent) : TBottomDrawer(parent) {
  DrawerHeight = [](int formHeight) { return formHeight - kTopGap; };
  CreatePairs = new TCreatePairsFrame(MultiView1);
  CreatePairs->setObjectName("CreatePairs");
  CreatePairs->ContinueRectangle->OnClick = [this] {
    FlagContinue = true;
    Close();
  };
  const auto back = [this] {
    FlagContinue = false;
    Close();
  };
  CreatePairs->BackRectangle->OnClick = back;
  CreatePairs->ClosedBar->BackButton->OnClick = back;
  OnHidden = [this] { MultiView1Hidden(); };
}

void TZCreatePairsBaseFrame::SetMyPairs(const TDexTokens& tokens, const TDexConfig& config) {
  FDexTokens = tokens;
  FDexConfig = config;
  CreatePairs->SetMyPairs(FDexTokens, FDexConfig);
}

void TZCreatePairsBaseFrame::ShowCreatePairs(TForm* form) {
  Form = form;
  if (form == nullptr) return;
  FlagContinue = false;
  ShowOver(form);
}

void TZCreatePairsBaseFrame::CloseFrame() {
  if (FZTermsBaseFrame != nullptr) FZTermsBaseFrame->CloseFrame();
  FlagContinue = false;
  Close();
}

void TZCreatePairsBaseFrame::Open(TZCreatePairsBaseFrame*& drawer, TForm* form, const TDexTokens& pairs,
                                  const TDexConfig& config) {
  if (drawer == nullptr) drawer = new TZCreatePairsBaseFrame(form);
  drawer->SetMyPairs(pairs, config);
  drawer->ShowCreatePairs(form);
}

void TZCreatePairsBaseFrame::MultiView1Hidden() {
  // Whatever the drawer's closing brought up is where the terms go.
  TForm* target = Application().ActiveForm();
  if (!FlagContinue || target == nullptr) return;
  FlagContinue = false;
  if (FZTermsBaseFrame == nullptr) FZTermsBaseFrame = new TZTermsBaseFrame(target);
  FZTermsBaseFrame->ShowTermsAndRules(target, FDexConfig, FDexTokens);
}
