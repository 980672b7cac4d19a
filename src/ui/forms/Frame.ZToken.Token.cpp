#include "Frame.ZToken.Token.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kTokenRowIDWidth = 40;
constexpr int kTokenRowEmblem = 36;
constexpr int kStatusDot = 8;

}  // namespace

TNewTokenFrame::TNewTokenFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  IDLabel = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  IDLabel->setFixedWidth(kTokenRowIDWidth);
  row->addWidget(IDLabel);
  AddTokenTitle(row, kTokenRowEmblem, TokenImage, TokenSymbolLabel, TokenNameLabel);

  TokenStatusLayout = new QWidget;
  auto* status = new QHBoxLayout(TokenStatusLayout);
  status->setContentsMargins(0, 0, 0, 0);
  status->setSpacing(6);
  TokenStatusCircle = new TRectangle;
  TokenStatusCircle->setFixedSize(kStatusDot, kStatusDot);
  TokenStatusCircle->XRadius = TokenStatusCircle->YRadius = kStatusDot / 2.0;
  TokenStatusLabel = MakeLabel(nullptr, {}, kTypeSmall, kAccent);
  status->addWidget(TokenStatusCircle);
  status->addWidget(TokenStatusLabel);
  row->addWidget(TokenStatusLayout);

  MoreLayout = new QWidget;
  auto* more = new QHBoxLayout(MoreLayout);
  more->setContentsMargins(0, 0, 0, 0);
  MoreRectangle = new TClickRectangle;
  MoreText = SetUpTextButton(MoreRectangle, UIText(TUIText::More), kLightButton, kAccent);
  MoreRectangle->setFixedSize(MoreText->sizeHint().width() + 24, 32);
  MoreRectangle->OnClick = [this] { GuardedCall([this] { MoreRectangleClick(); }); };
  more->addWidget(MoreRectangle);
  row->addWidget(MoreLayout);

  Line = new TRectangle(this);
  Line->FillColor = kStroke;
  Line->hide();
  SetIcoStatus(-1);
}

void TNewTokenFrame::SetIco(const Queries::TIco& ico) {
  FIco = ico;
  ShowTokenTitle(ico.Symbol, ico.ShortName, TokenImage, TokenSymbolLabel, TokenNameLabel);
  IDLabel->setText(QString::number(ico.ID));
}

void TNewTokenFrame::SetIcoStatus(int32_t status) {
  FStatus = status;
  TokenStatusLabel->setText(ListingStateText(status));
  SetLabelColor(TokenStatusLabel, ListingStateColor(status));
  TokenStatusCircle->FillColor = ListingStateColor(status);
  TokenStatusCircle->update();
}

void TNewTokenFrame::resizeEvent(QResizeEvent*) { Line->setGeometry(0, height() - 1, width(), 1); }

void TNewTokenFrame::MoreRectangleClick() { UI().ShowZTokenTokenView(FIco); }
