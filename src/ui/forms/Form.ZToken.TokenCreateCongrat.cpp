#include "Form.ZToken.TokenCreateCongrat.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kCongratImageSide = 120;
constexpr int kCongratIconSide = 24;

}  // namespace

TZTokensTokenCreateCongratForm::TZTokensTokenCreateCongratForm() {
  resize(kWidth, kHeight);
  SetWindowColor(this, kWhite);
  QVBoxLayout* column = MakePageColumn(this);
  NavigationBar = AddTokenNavigationBar(column);
  NavigationBar->BackButton->hide();

  auto* body = new QVBoxLayout;
  body->setContentsMargins(kScreenMargin, 10, kScreenMargin, kScreenMargin);
  body->setSpacing(8);
  column->addLayout(body, 1);
  CongratulationsLabel = AddCentredText(body, UIText(434), 32, kHeadline);
  CreatedLabel = AddCentredText(body, UIText(1067), 16, kSecondary);
  body->addSpacing(12);
  TokenImage = new TImagePanel;
  TokenImage->setFixedSize(kCongratImageSide, kCongratImageSide);
  body->addWidget(TokenImage, 0, Qt::AlignHCenter);
  SymbolLabel = AddCentredText(body, {}, 28, kHeadline);
  auto* nameRow = new QHBoxLayout;
  nameRow->addStretch();
  TokenIconImage = new TImagePanel;
  TokenIconImage->setFixedSize(kCongratIconSide, kCongratIconSide);
  nameRow->addWidget(TokenIconImage);
  TokenNameLabel = MakeLabel(nullptr, {}, 16, kSecondary);
  nameRow->addWidget(TokenNameLabel);
  nameRow->addStretch();
  body->addLayout(nameRow);
  body->addSpacing(12);
  TotalSupplyLabel = AddCentredText(body, UIText(1031), 14, kSecondary);
  EmissionLabel = AddCentredText(body, {}, 18, kHeadline);
  body->addStretch();
  ContinueRectangle = new TClickRectangle;
  ContinueLabel = SetUpTextButton(ContinueRectangle, UIText(225), kAccent, kWhite);
  ContinueRectangle->OnClick = [this] { GuardedCall([this] { ContinueRectangleClick(); }); };
  body->addWidget(ContinueRectangle);
  SetTextWeightMediumAll({ContinueLabel, CongratulationsLabel, CreatedLabel, SymbolLabel, EmissionLabel});
  OnShow = [this] { ClearFormFocus(this); };
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
}

void TZTokensTokenCreateCongratForm::SetICO(const Queries::TIco& ico) {
  FIco = ico;
  AppCore().LoadSymbolImage(ico.Symbol, ico.ImageID);
  SymbolLabel->setText(QString::fromStdString(ico.Symbol));
  TokenNameLabel->setText(QString::fromStdString(ico.ShortName));
  EmissionLabel->setText(QString::fromStdString(FormatAmount(ico.TotalSupply, 10) + " " + ico.Symbol));
}

void TZTokensTokenCreateCongratForm::UpdateSymbolImage(const std::string& symbol) {
  if (symbol != FIco.Symbol) return;
  for (TImagePanel* image : {TokenImage, TokenIconImage}) {
    image->StyleLookup = TokenEmblemName(symbol);
    image->update();
  }
}

void TZTokensTokenCreateCongratForm::ContinueRectangleClick() { UI().ShowListICOSafe(TDexPair{}, false); }

void TZTokensTokenCreateCongratForm::FormKeyUp(uint16_t& key) {
  if (key != kTokenBackspaceKey && key != kHardwareBackKey) return;
  key = 0;
  ContinueRectangleClick();
}

void TZTokensTokenCreateCongratForm::keyReleaseEvent(QKeyEvent* event) {
  if (!TokenScreenBackspaceReleased(event, [this](uint16_t& key) { FormKeyUp(key); }))
    TBaseForm::keyReleaseEvent(event);
}

void RegisterZTokensTokenCreateCongratScreen() {
  RegisterScreen(TScreenSlot::ZTokensTokenCreateCongrat, [] { return new TZTokensTokenCreateCongratForm; });
}
