#include "Form.ZToken.EditTokens.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int32_t kPairListedState = 1;

// The token's entries, in the order received.
TDexTokens EntriesOf(const TDexTokens& tokens, const std::string& symbol) {
  TDexTokens entries;
  std::copy_if(tokens.begin(), tokens.end(), std::back_inserter(entries),
               [&](const TDexToken& entry) { return entry.Token == symbol; });
  return entries;
}

bool SameEntries(const TDexTokens& a, const TDexTokens& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TDexToken& x, const TDexToken& y) {
    return x.Token == y.Token && x.Counter == y.Counter && x.Status == y.Status;
  });
}

}  // namespace

TZEditTokensForm::TZEditTokensForm() {
  RemoveButton = new TClickRectangle;
  RemoveLabel = SetUpTextButton(RemoveButton, UIText(TUIText::RemoveFromTrade), kClearWhite, kAccent);
  SetWidgetFontSize(RemoveLabel, kTypeButton);
  ShowPressedText(RemoveButton, RemoveLabel);
  RemoveButton->OnClick = [this] { GuardedCall([this] { RemoveClick(); }); };
  const TTokenPairPage page = MakeTokenPairPage(this, RemoveButton, [this] { HideConfirm(); });
  NavigationBar = page.Bar;
  VertScrollBox = page.Scroll;
  TokenImage = page.Emblem;
  TokenLabel = page.Symbol;
  TokenNameLabel = page.Name;
  QVBoxLayout* rows = page.Rows;

  StatusLayout = new QWidget;
  StatusLayout->setLayout(MakeListingStateRow(TokenStatusCircle, TokenStatusLabel));
  rows->addWidget(StatusLayout);

  PairsLayout = MakePairCheckList();
  rows->addWidget(PairsLayout);

  EditPairsRectangle = new TClickRectangle;
  EditPairsLabel = SetUpTextButton(EditPairsRectangle, UIText(TUIText::EditPairs), kAccentFaint, kAccent);
  ShowPressedText(EditPairsRectangle, EditPairsLabel);
  EditPairsRectangle->OnClick = [this] { GuardedCall([this] { UI().ShowZTokenTokens(FIco); }); };
  rows->addWidget(EditPairsRectangle);
  rows->addStretch();

  ShowState(kNoState);
  // Until a token is handed over there are no pairs to edit or remove.
  TokenLabel->setText(kNoValue);
  for (TClickRectangle* action : {EditPairsRectangle, RemoveButton}) action->setEnabled(false);
  OnShow = [this] { FormShow(); };
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
}

TZEditTokensForm::~TZEditTokensForm() {
  // Shown, the overlay is one of the form's children and goes with them.
  if (FZConfirmRemoveFrame != nullptr && FZConfirmRemoveFrame->parentWidget() != this)
    delete FZConfirmRemoveFrame;
}

void TZEditTokensForm::SetPairs(const Queries::TIco& ico) {
  FIco = ico;
  ShowTokenTitle(ico.Symbol, ico.ShortName, TokenImage, TokenLabel, TokenNameLabel);
  for (TClickRectangle* action : {EditPairsRectangle, RemoveButton}) action->setEnabled(!ico.Symbol.empty());
  // Nothing of the token shown before may be removed for this one.
  ShowState(kNoState);
  RebuildRows({});
  if (Application().ActiveForm() == this) AppCore().DEXViewListing();
}

void TZEditTokensForm::SetTokensStatus(const TDexTokens& tokens) {
  if (FIco.Symbol.empty()) return;
  const TDexTokens entries = EntriesOf(tokens, FIco.Symbol);
  ShowState(OverallListingState(entries, FIco.Symbol));
  // The same answer keeps the rows and their checks; any change rebuilds them.
  if (!entries.empty() && SameEntries(entries, FDexTokens)) return;
  RebuildRows(entries);
}

void TZEditTokensForm::RebuildRows(const TDexTokens& entries) {
  FDexTokens = entries;
  std::vector<std::string> counters;
  std::vector<QString> names;
  for (const TDexToken& entry : entries) {
    if (entry.Status != kPairListedState) continue;
    counters.push_back(entry.Counter);
    names.push_back(QString("CheckPairItemFrame%1").arg(NameIndex++));
  }
  BuildPairCheckRows(PairsLayout, FIco, counters, names);
}

void TZEditTokensForm::ShowState(int32_t status) {
  FStatus = status;
  const bool known = status != kNoState;
  StatusLayout->setVisible(known);
  if (known) ShowOverallListingState(status, TokenStatusLabel, TokenStatusCircle);
}

void TZEditTokensForm::PairsStatus() {
  if (Application().ActiveForm() == this) AppCore().DEXViewListing();
}

void TZEditTokensForm::RemoveClick() {
  const TDexTokens chosen = CheckedPairs(PairsLayout);
  if (chosen.empty()) return;
  if (FZConfirmRemoveFrame == nullptr) FZConfirmRemoveFrame = new TZConfirmRemoveFrame;
  FZConfirmRemoveFrame->StartConfirm(this, chosen);
}

void TZEditTokensForm::HideConfirm() {
  if (FZConfirmRemoveFrame != nullptr) FZConfirmRemoveFrame->Hide();
}

void TZEditTokensForm::FormShow() {
  FStatus = kNoState;
  for (TZMyPairCheckItemFrame* row : Rows()) row->SetChecked(false);
  CheckTokenScreenDEXStatus();
}

void TZEditTokensForm::keyReleaseEvent(QKeyEvent* event) {
  // Not through OnKeyUp: a drawer or overlay over the form hooks that, and
  // closing it hands OnKeyUp back while the hook would still be running.
  if (!TokenScreenBackspaceReleased(event, [this](uint16_t& key) { FormKeyUp(key); }))
    TBaseForm::keyReleaseEvent(event);
}

void TZEditTokensForm::FormKeyUp(uint16_t& key) {
  TokenScreenKeyUp(this, key, [this] { HideConfirm(); });
}

void TZEditTokensForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  TBaseForm::closeEvent(event);
}

void RegisterZEditTokensScreen() {
  RegisterScreen(TScreenSlot::ZEditTokens, [] { return new TZEditTokensForm; });
}
