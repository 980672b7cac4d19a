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

constexpr int kPairsStatusDot = 10;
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
  resize(kWidth, kHeight);
  SetWindowColor(this, kWhite);
  QVBoxLayout* column = MakePageColumn(this);
  NavigationBar = AddTokenNavigationBar(column);
  NavigationBar->BackButton->OnClick = [this] {
    GuardedCall([this] {
      HideConfirm();
      NavigationBar->BackButtonClick();
    });
  };

  QVBoxLayout* rows = nullptr;
  VertScrollBox = MakeVertScrollBox(rows, kScreenMargin, 10, kScreenMargin, kScreenMargin);
  VertScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setSpacing(16);
  ControlledScrollBox = VertScrollBox;
  column->addWidget(VertScrollBox, 1);

  auto* title = new QHBoxLayout;
  AddLargeTokenTitle(title, TokenImage, TokenLabel, TokenNameLabel);
  rows->addLayout(title);

  StatusLayout = new QWidget;
  auto* status = new QHBoxLayout(StatusLayout);
  status->setContentsMargins(0, 0, 0, 0);
  TokenStatusCircle = new TRectangle;
  TokenStatusCircle->setFixedSize(kPairsStatusDot, kPairsStatusDot);
  TokenStatusCircle->XRadius = TokenStatusCircle->YRadius = kPairsStatusDot / 2.0;
  TokenStatusLabel = MakeLabel(nullptr, {}, 18, kHeadline);
  SetTextWeightMedium(TokenStatusLabel);
  status->addWidget(TokenStatusCircle);
  status->addWidget(TokenStatusLabel, 1);
  rows->addWidget(StatusLayout);

  PairsLayout = new QWidget;
  auto* pairs = new QVBoxLayout(PairsLayout);
  pairs->setContentsMargins(0, 0, 0, 0);
  pairs->setSpacing(0);
  PairsLayout->setFixedHeight(0);
  rows->addWidget(PairsLayout);

  EditPairsRectangle = new TClickRectangle;
  EditPairsLabel = SetUpTextButton(EditPairsRectangle, UIText(952), kAccentFaint, kAccent);
  ShowPressedText(EditPairsRectangle, EditPairsLabel);
  EditPairsRectangle->OnClick = [this] { GuardedCall([this] { UI().ShowZTokenTokens(FIco); }); };
  rows->addWidget(EditPairsRectangle);
  rows->addStretch();

  RemoveButton = new TClickRectangle;
  RemoveLabel = SetUpTextButton(RemoveButton, UIText(953), kClearWhite, kAccent);
  SetWidgetFontSize(RemoveLabel, 18);
  ShowPressedText(RemoveButton, RemoveLabel);
  RemoveButton->OnClick = [this] { GuardedCall([this] { RemoveClick(); }); };
  auto* bottom = new QVBoxLayout;
  bottom->setContentsMargins(kScreenMargin, 0, kScreenMargin, kScreenMargin);
  bottom->addWidget(RemoveButton);
  column->addLayout(bottom);

  ShowState(kNoState);
  OnShow = [this] { FormShow(); };
  OnKeyUp = [this](uint16_t& key) {
    if (IsTokenScreenMenuKey(this, key)) HideConfirm();
    TokenScreenKeyUp(this, key);
  };
}

TZEditTokensForm::~TZEditTokensForm() {
  // Shown, the overlay is one of the form's children and goes with them.
  if (FZConfirmRemoveFrame != nullptr && FZConfirmRemoveFrame->parentWidget() != this) delete FZConfirmRemoveFrame;
}

void TZEditTokensForm::SetPairs(const Queries::TIco& ico) {
  FIco = ico;
  ShowTokenTitle(ico.Symbol, ico.ShortName, TokenImage, TokenLabel, TokenNameLabel);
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
  if (event->key() != Qt::Key_Backspace || event->isAutoRepeat()) return TBaseForm::keyReleaseEvent(event);
  uint16_t key = kTokenBackspaceKey;
  GuardedCall([&] { OnKeyUp(key); });
}

void TZEditTokensForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  TBaseForm::closeEvent(event);
}

void RegisterZEditTokensScreen() {
  RegisterScreen(TScreenSlot::ZEditTokens, [] { return new TZEditTokensForm; });
}
