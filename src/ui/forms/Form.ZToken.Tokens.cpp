#include "Form.ZToken.Tokens.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Frame.ZToken.CreatePairsBase.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.TokenScreens.h"

namespace {

// The listing states in which a pair cannot be chosen again: waiting, listed, closing.
bool InListing(int32_t status) { return status == 0 || status == 1 || status == 5; }

// Some symbol of `before` is in `after` no more (or the counts differ).
bool CountersChanged(const TDexCounters& before, const TDexCounters& after) {
  if (before.size() != after.size()) return true;
  return std::any_of(before.begin(), before.end(), [&](const TDexCounter& old) {
    return std::none_of(after.begin(), after.end(),
                        [&](const TDexCounter& now) { return now.Symbol == old.Symbol; });
  });
}

}  // namespace

TZTokensForm::TZTokensForm() {
  ContinueRectangle = new TClickRectangle;
  ContinueTextLabel = SetUpTextButton(ContinueRectangle, UIText(TUIText::ButtonContinue), kAccent, kWhite);
  ContinueRectangle->OnClick = [this] { GuardedCall([this] { ContinueRectangleClick(); }); };
  const TTokenPairPage page = MakeTokenPairPage(this, ContinueRectangle, [this] { CloseCreatePairs(); });
  NavigationBar = page.Bar;
  VertScrollBox = page.Scroll;
  TokenImage = page.Emblem;
  TokenLabel = page.Symbol;
  TokenNameLabel = page.Name;
  ActionBar = page.ActionBar;
  PairsLayout = MakePairCheckList();
  page.Rows->addWidget(PairsLayout);
  PairsLoading = new TLoadingStateFrame;
  PairsLoading->setProperty("ztRole", "loading");
  page.Rows->addWidget(PairsLoading);
  NoPairsFrame = new TEmptyStateFrame("dex", UIText(TUIText::DEXNoPairsForToken));
  NoPairsFrame->setProperty("ztRole", "emptyState");
  page.Rows->addWidget(NoPairsFrame);
  page.Rows->addStretch();
  ShowPairsState();

  OnShow = [] { CheckTokenScreenDEXStatus(); };
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
}

void TZTokensForm::SetIco(const Queries::TIco& ico) {
  FIco = ico;
  FlagIco = true;
  ShowTokenTitle(ico.Symbol, ico.ShortName, TokenImage, TokenLabel, TokenNameLabel);
  // Nothing of the token shown before may be chosen for this one.
  BuildPairCheckRows(PairsLayout, ico, {}, {});
  ShowPairsState();
  AppCore().DEXRequestPairs();
}

void TZTokensForm::ShowPairsState() {
  const bool none = Rows().empty();
  // Until the DEX answers for this token the pairs are being asked for; an
  // answer without pairs says so, and there is nothing to continue with.
  PairsLoading->setVisible(none && FlagIco);
  NoPairsFrame->setVisible(none && !FlagIco);
  ActionBar->setVisible(!none);
}

void TZTokensForm::SetCounters(const TDexCounters& counters, const TDexConfig& config) {
  FDexConfig = config;
  const bool changed = FlagIco || CountersChanged(FCounters, counters);
  FCounters = counters;
  if (changed && Application().ActiveForm() == this) AppCore().DEXViewListing();
}

void TZTokensForm::SetTokensStatus(const TDexTokens& tokens) {
  std::vector<std::string> counters;
  std::vector<QString> names;
  for (const TDexCounter& counter : FCounters) {
    counters.push_back(counter.Symbol);
    names.push_back(
        QString::fromStdString("ZMyPairCheckItemFrame" + counter.Symbol + std::to_string(FIco.ID)));
  }
  BuildPairCheckRows(PairsLayout, FIco, counters, names);
  FlagIco = false;
  for (TZMyPairCheckItemFrame* row : Rows())
    for (const TDexToken& entry : tokens)
      if (entry.Token == FIco.Symbol && entry.Counter == row->FCounter)
        row->SetIcoStatus(InListing(entry.Status), entry.Status);
  ShowPairsState();
}

void TZTokensForm::ContinueRectangleClick() {
  const TDexTokens chosen = CheckedPairs(PairsLayout);
  if (chosen.empty()) return;
  TZCreatePairsBaseFrame::Open(FZCreatePairsBaseFrame, this, chosen, FDexConfig);
}

void TZTokensForm::CloseCreatePairs() {
  if (FZCreatePairsBaseFrame != nullptr) FZCreatePairsBaseFrame->CloseFrame();
}

void TZTokensForm::keyReleaseEvent(QKeyEvent* event) {
  // Not through OnKeyUp: a drawer or overlay over the form hooks that, and
  // closing it hands OnKeyUp back while the hook would still be running.
  if (!TokenScreenBackspaceReleased(event, [this](uint16_t& key) { FormKeyUp(key); }))
    TBaseForm::keyReleaseEvent(event);
}

void TZTokensForm::FormKeyUp(uint16_t& key) {
  TokenScreenKeyUp(this, key, [this] { CloseCreatePairs(); });
}

void TZTokensForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  TBaseForm::closeEvent(event);
}

void RegisterZTokensScreen() {
  RegisterScreen(TScreenSlot::ZTokens, [] { return new TZTokensForm; });
}
