/*
 * Shows how much of the staking token's balance is staked and lists the current stakes, one row
 * each. Amounts arrive through SetWallet and SetStakingBalance, the stakes through
 * DoUpdateStakings; both paths end in UpdateStatistics, which rewrites the labels and the progress
 * bar from the stored amounts and the number of rows. The rows sit in StakingList without a
 * layout, so ReLayout stacks them by hand and runs again while a removed row closes.
 */
#include "Form.StakingList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.MakeFigure.h"
#include "UI.PinnedAction.h"
#include "UI.SendingButton.h"
#include "UI.StakingScreens.h"

namespace {

constexpr int kProgressHeight = 6;

// Returns the value label and hands the caption back through `text`, because UpdateStatistics
// hides the two together. The caption takes the spare width, which pushes the value to the right
// edge.
QLabel* StatisticLine(QVBoxLayout* card, TUIText caption, QLabel*& text) {
  auto* line = new QHBoxLayout;
  text = MakeLabel(nullptr, QString::fromStdString(GetUIText(caption) + ":"), kTypeSmall, kSecondary);
  text->setWordWrap(true);
  QLabel* value = MakeLabel(nullptr, {}, kTypeSmall, kHeadline);
  value->setProperty("ztRole", "figure");
  line->addWidget(text, 1);
  line->addWidget(value);
  card->addLayout(line);
  return value;
}

// The card has no parent yet: the caller adds it to a layout, then fills it through `column`.
TRectangle* MakeCard(QVBoxLayout*& column) {
  auto* card = new TRectangle;
  card->FillColor = kLightPanel;
  card->XRadius = card->YRadius = 15;
  column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  return card;
}

}  // namespace

TStakingListForm::TStakingListForm() {
  FSymbol = AppCore().GetStakingSymbol();
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = new TStakingNavigationBarFrame;
  column->addWidget(NavigationBar);

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Vertical,
                                         {kScreenMargin, 0, kScreenMargin, kScreenMargin});
  rows->setSpacing(12);
  // The statistics card under the stakes is read whole or scrolled to,
  // never cut through by the pinned action.
  VertScrollBox->SetEndOnWholeRow(true);

  StakingLabel = MakeLabel(nullptr, UIText(TUIText::Staking), kTypeHeadline, kHeadline);
  rows->addWidget(StakingLabel);
  QVBoxLayout* balance = nullptr;
  rows->addWidget(MakeCard(balance));
  QVXLabel = MakeFigure(nullptr, {}, kTypeTitle, kHeadline);
  USDLabel = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  balance->addWidget(QVXLabel);
  balance->addWidget(USDLabel);
  ProgerssBarRectangle = new TRectangle;
  ProgerssBarRectangle->FillColor = kStroke;
  ProgerssBarRectangle->XRadius = ProgerssBarRectangle->YRadius = kProgressHeight / 2.0;
  ProgerssBarRectangle->setFixedHeight(kProgressHeight);
  // A plain child of the track, in no layout: its width is the staked share, set by
  // ProgerssBarRectangleResized whenever the amounts or the track's width change.
  ProgerssRectangle = new TRectangle(ProgerssBarRectangle);
  ProgerssRectangle->FillColor = kAccent;
  ProgerssRectangle->XRadius = ProgerssRectangle->YRadius = kProgressHeight / 2.0;
  ProgerssBarRectangle->installEventFilter(this);
  balance->addWidget(ProgerssBarRectangle);
  auto* progress = new QHBoxLayout;
  ProgressPercentLabel = MakeLabel(nullptr, {}, kTypeCaption, kAccent);
  // Two long amounts: a figure, which shrinks, then wraps whole, never elides.
  ProgressAmountLabel = MakeFigure(nullptr, {}, kTypeCaption, kSecondary);
  ProgressAmountLabel->setWordWrap(true);
  ProgressAmountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  progress->addWidget(ProgressPercentLabel);
  progress->addWidget(ProgressAmountLabel, 1);
  balance->addLayout(progress);

  // The stakes come before the statistics, so that the first of them is in
  // view as the screen opens.
  MyStakesLabel = MakeLabel(nullptr, UIText(TUIText::MyStakes), kTypeTitle, kHeadline);
  rows->addWidget(MyStakesLabel);
  MyStakesPanel = new TRectangle;
  MyStakesPanel->FillColor = kWhite;
  auto* panel = new QVBoxLayout(MyStakesPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  StakingList = new QWidget;
  StakingList->installEventFilter(this);
  panel->addWidget(StakingList);
  rows->addWidget(MyStakesPanel);
  StakesLoading = new TLoadingStateFrame;
  StakesLoading->setProperty("ztRole", "loading");
  rows->addWidget(StakesLoading);
  NoStakesFrame = new TEmptyStateFrame("clock", UIText(TUIText::NoStakesYet));
  NoStakesFrame->setProperty("ztRole", "emptyState");
  NoStakesFrame->hide();
  rows->addWidget(NoStakesFrame);

  QVBoxLayout* statistic = nullptr;
  rows->addWidget(MakeCard(statistic));
  TotalStatisticTextLabel = MakeLabel(nullptr, UIText(TUIText::TotalStatistics), kTypeBody, kHeadline);
  statistic->addWidget(TotalStatisticTextLabel);
  StakingCountLabel = StatisticLine(statistic, TUIText::StakingCount, StakingCountTextLabel);
  RoyaltyDateLabel = StatisticLine(statistic, TUIText::NextRoyaltyDate, RoyaltyDateTextLabel);
  LeftForRoyaltyLabel = StatisticLine(statistic, TUIText::LeftForRoyaltyIncome, LeftForRoyaltyTextLabel);
  rows->addStretch();

  AddNewRectangle = new TClickRectangle;
  AddNewLabel = SetUpTextButton(AddNewRectangle, UIText(TUIText::AddNewStake), kAccent, kWhite);
  AddNewRectangle->OnClick = [] { GuardedCall([] { UI().ShowStakingCreate(); }); };
  PinActions(column, AddNewRectangle);
  SetTextWeightMediumAll({StakingLabel, QVXLabel, TotalStatisticTextLabel, AddNewLabel, MyStakesLabel});

  NavigationFrame = new TNavigationFrame;
  NavigationFrame->setFixedHeight(TNavigationFrame::kHeight);
  column->addWidget(NavigationFrame);

  // Comes after the whole page is built, since it ends in UpdateStatistics, which writes to labels
  // of both cards. The balance feeds follow for the same reason.
  ReLayout();
  FollowStakingBalances(this, FBalances, FStakes);
}

// Balances of other tokens are ignored. FAmount is the whole balance, the staked part included, so
// it serves as the divisor of the share.
void TStakingListForm::SetWallet(const std::string& symbol, long double amount) {
  if (symbol != FSymbol) return;
  FAmount = amount;
  UpdateStatistics();
}

void TStakingListForm::SetStakingBalance(const std::string& symbol, long double amount) {
  if (symbol != FSymbol) return;
  FStakingAmount = amount;
  UpdateStatistics();
}

// Qt lists children in the order they were added, so the rows come back in the order
// DoUpdateStakings made them, unless one is raised or lowered.
std::vector<TStakingItemFrame*> TStakingListForm::Rows() const {
  std::vector<TStakingItemFrame*> rows;
  for (QObject* child : StakingList->children())
    if (auto* row = dynamic_cast<TStakingItemFrame*>(child)) rows.push_back(row);
  return rows;
}

void TStakingListForm::DoUpdateStakings(const TStakings& stakings) {
  // Set even for an empty list: from here on an empty page means "no stakes" rather than "still
  // loading".
  FStakesKnown = true;
  for (TStakingItemFrame* row : Rows()) {
    row->hide();
    // Detaching takes the old row out of Rows() at once, while deleteLater frees it only when
    // control is back in the event loop. Without this the ReLayout below would still stack and
    // count the old rows.
    row->setParent(nullptr);
    row->deleteLater();
  }
  for (const TStaking& staking : stakings) {
    if (staking.Unstaked) continue;
    auto* row = new TStakingItemFrame(StakingList);
    row->setObjectName(QString("StakingFrame%1").arg(staking.ID));
    row->SetStaking(staking, stakings.size());
    row->OnRemoveAction = [this](TStakingItemFrame* r) { RemoveAction(r); };
    // A closing row changes its height, so the rows under it have to be moved up on the way and
    // once more at the end.
    row->OnHideProcess = [this](TStakingItemFrame*) { ReLayout(); };
    row->OnHideFinish = [this](TStakingItemFrame*) { ReLayout(); };
    // Qt keeps a child hidden when it is added to a parent already on screen, until it is shown
    // explicitly.
    row->show();
  }
  ReLayout();
}

void TStakingListForm::RemoveAction(TStakingItemFrame* row) {
  // A row already closing has sent its request; a second press must not unstake the same stake
  // again.
  if (row->Disposing()) return;
  SendAnnounced([row] { AppCore().UnstakeToken(row->StakeID); });
  row->StartDispose();
}

void TStakingListForm::ReLayout() {
  const std::vector<TStakingItemFrame*> rows = Rows();
  int y = 0;
  for (TStakingItemFrame* row : rows) {
    row->setGeometry(0, y, StakingList->width(), row->height());
    // Tests the position, not the index: when the first row has shrunk to height 0, the next one
    // also starts at 0 and takes over the rounded top.
    row->SetCorners(y == 0 ? kCornerTopLeft | kCornerTopRight : 0);
    y += row->height();
  }
  if (!rows.empty()) {
    TStakingItemFrame* last = rows.back();
    // The total equals the last row's height only when nothing above it takes room. Two rows of 70
    // give 140, so the last is rounded at the bottom; one row of 70 gives 70 and is rounded all
    // round.
    last->SetCorners(y == last->height() ? kAllCorners : kCornerBottomLeft | kCornerBottomRight);
  }
  MyStakesPanel->setVisible(y > 0);
  StakesLoading->setVisible(!FStakesKnown);
  NoStakesFrame->setVisible(FStakesKnown && y == 0);
  StakingList->setFixedHeight(y);
  UpdateStatistics();
}

void TStakingListForm::UpdateStatistics() {
  const size_t count = Rows().size();
  StakingCountLabel->setText(QString::number(count));
  // Royalties come only to stakes: without one there is no date to wait for.
  for (QLabel* label : {RoyaltyDateTextLabel, RoyaltyDateLabel, LeftForRoyaltyTextLabel, LeftForRoyaltyLabel})
    label->setVisible(count > 0);
  ProgressAmountLabel->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FStakingAmount, false) +
                                                      " / " +
                                                      AppCore().FormatAmount(FSymbol, FAmount, true)));
  // For example, 25 staked of 200 gives 12.5. A zero balance gives 0 instead of a division by
  // zero.
  const long double share = FAmount > 0 ? FStakingAmount / FAmount * 100 : 0;
  ProgressPercentLabel->setText(
      QString::fromStdString(FormatFixed(share, 2, 2, LocaleDecimalSeparator()) + "%"));
  // Read once, so that the date and the day count agree: with 5 days left on 10 March the date
  // shown is 15 March.
  const QDate today = Today();
  FProfitLeftDays = RoyaltyDaysLeft(today);
  RoyaltyDateLabel->setText(QString::fromStdString(
      DEXShortDate(DEXQtToDateTime(QDateTime(today.addDays(FProfitLeftDays), QTime::currentTime())))));
  LeftForRoyaltyLabel->setText(QString::fromStdString(FormatDaysCount(FProfitLeftDays)));
  QVXLabel->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FAmount, true)));
  USDLabel->setText(USDValueText(FSymbol, FAmount));
  ProgerssBarRectangleResized();
}

// The share is held between 0 and 1 because the two amounts arrive in separate calls, and the
// staked one may for a moment exceed the balance. With 50 of 200 on a track 240 wide, 60 pixels
// are filled.
void TStakingListForm::ProgerssBarRectangleResized() {
  const int track = ProgerssBarRectangle->width();
  const int filled =
      FAmount > 0 ? static_cast<int>(std::clamp<long double>(FStakingAmount / FAmount, 0, 1) * track) : 0;
  ProgerssRectangle->setGeometry(0, 0, filled, ProgerssBarRectangle->height());
}

bool TStakingListForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == ProgerssBarRectangle) ProgerssBarRectangleResized();
    if (watched == StakingList) {
      // Only the width follows the list. Heights and positions belong to ReLayout, whose own
      // setFixedHeight also raises this event, so calling it from here would feed back into
      // itself.
      for (TStakingItemFrame* row : Rows()) row->resize(StakingList->width(), row->height());
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void RegisterStakingListScreen() {
  RegisterScreen(TScreenSlot::StakingList, [] { return new TStakingListForm; });
}
