#include "Form.ZToken.Tokens.h"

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

// The listing states in which a pair cannot be chosen again: waiting, listed, closing.
bool InListing(int32_t status) { return status == 0 || status == 1 || status == 5; }

// Some symbol of `before` is in `after` no more (or the counts differ).
bool CountersChanged(const TDexCounters& before, const TDexCounters& after) {
  if (before.size() != after.size()) return true;
  return std::any_of(before.begin(), before.end(), [&](const TDexCounter& old) {
    return std::none_of(after.begin(), after.end(), [&](const TDexCounter& now) { return now.Symbol == old.Symbol; });
  });
}

}  // namespace

TZTokensForm::TZTokensForm() {
  resize(kWidth, kHeight);
  SetWindowColor(this, kWhite);
  QVBoxLayout* column = MakePageColumn(this);
  NavigationBar = AddTokenNavigationBar(column);
  NavigationBar->BackButton->OnClick = [this] {
    GuardedCall([this] {
      CloseCreatePairs();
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

  PairsLayout = new QWidget;
  auto* pairs = new QVBoxLayout(PairsLayout);
  pairs->setContentsMargins(0, 0, 0, 0);
  pairs->setSpacing(0);
  PairsLayout->setFixedHeight(0);
  rows->addWidget(PairsLayout);
  rows->addStretch();

  auto* bottom = new QVBoxLayout;
  bottom->setContentsMargins(kScreenMargin, 0, kScreenMargin, kScreenMargin);
  ContinueRectangle = new TClickRectangle;
  ContinueTextLabel = SetUpTextButton(ContinueRectangle, UIText(225), kAccent, kWhite);
  ContinueRectangle->OnClick = [this] { GuardedCall([this] { ContinueRectangleClick(); }); };
  bottom->addWidget(ContinueRectangle);
  column->addLayout(bottom);

  OnShow = [] { CheckTokenScreenDEXStatus(); };
  OnKeyUp = [this](uint16_t& key) {
    if (IsTokenScreenMenuKey(this, key)) CloseCreatePairs();
    TokenScreenKeyUp(this, key);
  };
}

void TZTokensForm::SetIco(const Queries::TIco& ico) {
  FIco = ico;
  FlagIco = true;
  ShowTokenTitle(ico.Symbol, ico.ShortName, TokenImage, TokenLabel, TokenNameLabel);
  // Nothing of the token shown before may be chosen for this one.
  BuildPairCheckRows(PairsLayout, ico, {}, {});
  AppCore().DEXRequestPairs();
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
    names.push_back(QString::fromStdString("ZMyPairCheckItemFrame" + counter.Symbol + std::to_string(FIco.ID)));
  }
  BuildPairCheckRows(PairsLayout, FIco, counters, names);
  FlagIco = false;
  for (TZMyPairCheckItemFrame* row : Rows())
    for (const TDexToken& entry : tokens)
      if (entry.Token == FIco.Symbol && entry.Counter == row->FCounter) row->SetIcoStatus(InListing(entry.Status));
}

void TZTokensForm::ContinueRectangleClick() {
  const TDexTokens chosen = CheckedPairs(PairsLayout);
  if (chosen.empty()) return;
}

void TZTokensForm::CloseCreatePairs() {}

void TZTokensForm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Backspace || event->isAutoRepeat()) return TBaseForm::keyReleaseEvent(event);
  uint16_t key = kTokenBackspaceKey;
  GuardedCall([&] { OnKeyUp(key); });
}

void TZTokensForm::closeEvent(QCloseEvent* event) {
  ClearFormFocus(this);
  TBaseForm::closeEvent(event);
}

void RegisterZTokensScreen() {
  RegisterScreen(TScreenSlot::ZTokens, [] { return new TZTokensForm; });
}
