#include "Form.NewNode.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"
#include "UI.PlatformServices.h"

namespace {

// Small enough that the figures of the white card show above the tab bar.
constexpr int kRingsSide = 170;
constexpr int kPowerSide = 78;
constexpr int kNodeRowHeight = 52;
constexpr int kMsPerMinute = 60'000;

// A figure of the white card: its caption on the left, its value on the right.
QLabel* FigureRow(QBoxLayout* rows, TUIText textNumber, const QString& value) {
  auto* line = new QHBoxLayout;
  QLabel* caption = MakeLabel(nullptr, UIText(textNumber), kTypeSmall, kSecondary);
  caption->setWordWrap(true);
  line->addWidget(caption, 1);
  QLabel* figure = MakeLabel(nullptr, value, kTypeSmall, kHeadline);
  figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(figure);
  rows->addLayout(line);
  return figure;
}

// A settings row: its caption and an arrow; the row takes the tap.
TClickRectangle* NodeRow(QBoxLayout* rows, const QString& caption, uint32_t color, QLabel** text = nullptr) {
  auto* row = new TClickRectangle;
  row->FillColor = kWhite;
  row->StrokeColor = kStroke;
  row->XRadius = row->YRadius = kButtonRadius;
  row->setMinimumHeight(kNodeRowHeight);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(16, 4, 12, 4);
  QLabel* label = MakeLabel(nullptr, caption, kTypeBody, color);
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(label, 1);
  auto* arrow = new TPath;
  arrow->Data = KitIcon("forward");
  arrow->SetFillColor(color);
  arrow->setFixedSize(18, 18);
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(arrow);
  rows->addWidget(row);
  if (text != nullptr) *text = label;
  return row;
}

}  // namespace

TNewNodeForm::TNewNodeForm() {
  Now = DEXNow;
  OnOpenURL = [](const std::string& url) { OpenURL(url); };
  setAutoFillBackground(true);
  QVBoxLayout* column = MakeFormPage(this, kHeadline);
  NavigationBar = AddMenuBar(column, {});
  SetLabelColor(NavigationBar->Caption, kWhite);
  SetLabelColor(NavigationBar->BackButton->Text, kWhite);

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Clear, {0, 10, 0, 0});
  rows->setSpacing(6);

  Rings = new TNodeRingsFrame;
  Rings->setFixedSize(kRingsSide, kRingsSide);
  auto* centre = new QGridLayout(Rings);
  centre->setContentsMargins(0, 0, 0, 0);
  PowerLayout = new TClickRectangle;
  PowerLayout->FillColor = 0;
  PowerLayout->XRadius = PowerLayout->YRadius = kPowerSide / 2.0;
  PowerLayout->setFixedSize(kPowerSide, kPowerSide);
  PowerLayout->setAccessibleName(UIText(TUIText::NodeConnectSwitch));
  PowerLayout->OnClick = [this] { GuardedCall([this] { PowerLayoutClick(); }); };
  centre->addWidget(PowerLayout, 0, 0, Qt::AlignCenter);
  rows->addWidget(Rings, 0, Qt::AlignHCenter);

  auto* head = new QVBoxLayout;
  head->setContentsMargins(kScreenMargin, 0, kScreenMargin, kSpaceSmall);
  head->setSpacing(4);
  NodeNameLabel = AddWrappedLabel(head, UIText(TUIText::MyNode), kTypeHeadline, kWhite);
  UpTimeLabel = AddWrappedLabel(head, UIText(TUIText::LastConnection), kTypeSmall, kInactive);
  UpTimeValueLabel = AddWrappedLabel(head, NodeUptimeText({}, false), kTypeBody, kWhite);
  NodeStatusLabel = AddWrappedLabel(head, UIText(TUIText::StatusOffline), kTypeBody, kStroke);
  for (QLabel* label : {NodeNameLabel, UpTimeLabel, UpTimeValueLabel, NodeStatusLabel})
    label->setAlignment(Qt::AlignHCenter);
  rows->addLayout(head);

  auto* card = new TRectangle;
  card->FillColor = kWhite;
  card->XRadius = card->YRadius = kCardRadius;
  card->Corners = kCornerTopLeft | kCornerTopRight;
  auto* inside = new QVBoxLayout(card);
  // Room enough that the explorer's row shows whole above the tab bar.
  inside->setContentsMargins(kScreenMargin, kSpaceLarge, kScreenMargin, kScreenMargin);
  inside->setSpacing(10);
  ValueOfPointsText = FigureRow(inside, TUIText::NodeWeightInNetwork, UIText(TUIText::NoInfo));
  TransactionsCountValueText = FigureRow(inside, TUIText::TransactionCount, UIText(TUIText::NoInfo));
  NodeStatusStatusText = FigureRow(inside, TUIText::NodeStatus, {});
  OpenExplorerRectangle = NodeRow(inside, UIText(TUIText::GoToExplorer), kAccent, &OpenExplorerText);
  OpenExplorerRectangle->OnClick = [this] {
    GuardedCall([this] {
      const std::string url = AppCore().GetExplorerURL("");
      if (IsWebLink(url) && OnOpenURL) OnOpenURL(url);
    });
  };
  QLabel* settings = AddWrappedLabel(inside, UIText(TUIText::NodeSettings), kTypeTitle, kHeadline);
  SetTextWeightMedium(settings);
  NodeStatsRectangle = NodeRow(inside, UIText(TUIText::NodeStatistics), kHeadline);
  NodeStatsRectangle->OnClick = [] { UI().ShowNodeStatistics(); };
  ExportPrKeyRectangle = NodeRow(inside, UIText(TUIText::ButtonExport), kHeadline);
  ExportPrKeyRectangle->OnClick = [] { UI().ShowExportPrivateKey(); };
  UpdateNodeRectangle = NodeRow(inside, UIText(TUIText::UpdateNode), kHeadline);
  UpdateNodeRectangle->OnClick = [] { UI().ShowUpdate(); };
  inside->addStretch();
  // The card runs to the bottom, so that pulling the content shows white below it.
  rows->addWidget(card, 1);

  NavigationFrame = new TNavigationFrame;
  NavigationFrame->setFixedHeight(TNavigationFrame::kHeight);
  NavigationFrame->SetActiveTab(4);
  column->addWidget(NavigationFrame);

  ShowThisClr.Duration = kRingsDuration;
  ShowThisClr.Getter = [this] { return Rings->ColorsOpacity; };
  ShowThisClr.Setter = [this](double value) { Rings->ColorsOpacity = value; };
  ShowThisClr.OnProcess = [this] { ShowThisClrProcess(); };
  ShowThisClr.OnFinish = [this] { ShowThisClrFinish(); };
  SetBindAddress({}, {});
  ShowThisClrProcess();
  DateTimeTimer.OnTimer = [this] { DateTimeTimerTimer(); };
  DateTimeTimerTimer();
  DateTimeTimer.SetEnabled(true);
}

void TNewNodeForm::SetNetwork(const std::string&) {
  // A network without an explorer has nothing to open.
  OpenExplorerRectangle->setEnabled(IsWebLink(AppCore().GetExplorerURL("")));
}

void TNewNodeForm::SetUptime(const std::string& uptimeText, bool connected) {
  FConnected = connected;
  if (connected != FAnimatedConnected) DoAnimateConnected(connected);
  UpTimeValueLabel->setText(NodeUptimeText(uptimeText, connected));
  NodeStatusLabel->setText(UIText(connected ? TUIText::StatusOnline : TUIText::StatusOffline));
  SetLabelColor(NodeStatusLabel, connected ? kNodeOnline : kStroke);
}

void TNewNodeForm::SetBindAddress(const std::string& localIP, const std::string& externalIP) {
  // White: reachable at the address it is bound to.
  NodeStatusStatusText->setText(
      UIText(!localIP.empty() && localIP == externalIP ? TUIText::ColorWhite : TUIText::ColorGray));
}

void TNewNodeForm::PowerLayoutClick() {
  // FConnected changes only when the core reports the new state.
  DoAnimateConnected(!FConnected);
  AppCore().DoSetConnected(!FConnected);
}

void TNewNodeForm::DateTimeTimerTimer() {
  const TDateTime now = Now();
  NavigationBar->Caption->setText(QString::fromStdString(FormatDayMonthTime(now)));
  NavigationBar->Caption->setVisible(true);
  const double dayPart = now - std::floor(now);
  const auto second = static_cast<uint32_t>(std::llround(dayPart * 86'400'000) / 1000 % 60);
  // The next tick falls on the next full minute.
  DateTimeTimer.SetInterval(kMsPerMinute - second * 1000);
}

void TNewNodeForm::DoAnimateConnected(bool on) {
  FAnimatedConnected = on;
  if (ShowThisClr.Running()) return;
  FStartAnimatedConnected = on;
  ShowThisClr.Inverse = !on;
  ShowThisClr.Start();
}

void TNewNodeForm::ShowThisClrProcess() {
  const double c = Rings->ColorsOpacity;
  Rings->GreyOpacity = 1 - c;
  Rings->ColorPathOpacity = c;
  Rings->BlackWhitePathOpacity = 1 - Rings->ColorPathOpacity;
  Rings->ColorsAngle = Rings->ColorPathOpacity * 360;
  Rings->GreyAngle = 360 - Rings->ColorsAngle;
  Rings->update();
}

void TNewNodeForm::ShowThisClrFinish() {
  if (FStartAnimatedConnected != FAnimatedConnected) DoAnimateConnected(FAnimatedConnected);
}

QString NodeUptimeText(const std::string& uptimeText, bool connected) {
  if (!connected || uptimeText.empty()) return UIText(TUIText::NoInfo);
  return QString::fromStdString(uptimeText);
}

void RegisterNewNodeScreen() {
  RegisterScreen(TScreenSlot::NewNode, [] { return new TNewNodeForm; });
}
