#include "Form.NewNodeStatistics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Form.NewNode.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"

namespace {

constexpr int kDotSide = 10;

// A white card with a hair-line border, its content laid out in `inside`.
TRectangle* StatisticsCard(QBoxLayout* rows, QBoxLayout*& inside) {
  auto* border = new TRectangle;
  border->FillColor = kStroke;
  border->XRadius = border->YRadius = kButtonRadius;
  auto* frame = new QVBoxLayout(border);
  frame->setContentsMargins(1, 1, 1, 1);
  auto* card = new TRectangle;
  card->FillColor = kWhite;
  card->XRadius = card->YRadius = kButtonRadius - 1;
  frame->addWidget(card);
  inside = new QVBoxLayout(card);
  inside->setContentsMargins(16, 14, 16, 14);
  inside->setSpacing(4);
  rows->addWidget(border);
  return card;
}

}  // namespace

TNewNodeStatisticsForm::TNewNodeStatisticsForm() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = AddCaptionBar(column, {});
  QVBoxLayout* rows = nullptr;
  AddControlledScrollBox(this, column, rows, TPageScroll::Vertical,
                         {kScreenMargin, 0, kScreenMargin, kScreenMargin});
  rows->setSpacing(10);

  lblNodeSettings = AddWrappedLabel(rows, UIText(TUIText::NodeStatistics), kTypeHeadline, kHeadline);
  SetTextWeightMedium(lblNodeSettings);
  QBoxLayout* inside = nullptr;
  StatisticsCard(rows, inside);
  AddWrappedLabel(inside, UIText(TUIText::LastConnection), kTypeSmall, kSecondary);
  UpTimeValueLabel = AddWrappedLabel(inside, NodeUptimeText({}, false), kTypeButton, kHeadline);
  StatisticsCard(rows, inside);
  AddWrappedLabel(inside, UIText(TUIText::NetworkStatus), kTypeSmall, kSecondary);
  Label2 = AddWrappedLabel(inside, UIText(TUIText::StatusConnected), kTypeButton, kAccent);
  AddWrappedLabel(rows, UIText(TUIText::CurrentNodeStatus), kTypeButton, kHeadline);
  StatisticsCard(rows, inside);
  AddWrappedLabel(inside, UIText(TUIText::MasterMode), kTypeButton, kHeadline);
  auto* state = new QHBoxLayout;
  Circle2 = new TRectangle;
  Circle2->FillColor = kAccent;
  Circle2->XRadius = Circle2->YRadius = kDotSide / 2.0;
  Circle2->setFixedSize(kDotSide, kDotSide);
  state->addWidget(Circle2);
  StatusModeLabel = MakeLabel(nullptr, UIText(TUIText::StatusConnected), kTypeBody, kAccent);
  state->addWidget(StatusModeLabel, 1);
  inside->addLayout(state);
  rows->addStretch();
}

void TNewNodeStatisticsForm::SetUptime(const std::string& uptimeText, bool connected) {
  UpTimeValueLabel->setText(NodeUptimeText(uptimeText, connected));
  const uint32_t color = connected ? kAccent : kOffline;
  for (QLabel* label : {Label2, StatusModeLabel}) {
    label->setText(UIText(connected ? TUIText::StatusOnline : TUIText::StatusOffline));
    SetLabelColor(label, color);
  }
}

void RegisterNewNodeStatisticsScreen() {
  RegisterScreen(TScreenSlot::NewNodeStatistics, [] { return new TNewNodeStatisticsForm; });
}
