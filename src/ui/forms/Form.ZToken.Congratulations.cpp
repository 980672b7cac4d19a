#include "Form.ZToken.Congratulations.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kDEXImageSide = 120;

}  // namespace

TZCongratulationsForm::TZCongratulationsForm() {
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = AddTokenNavigationBar(column);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(kScreenMargin, 10, kScreenMargin, kScreenMargin);
  body->setSpacing(8);
  column->addLayout(body, 1);
  CongratulationsLabel = AddCentredText(body, UIText(TUIText::Congratulations), kTypeDisplay, kHeadline);
  AllPairsCreatedLabel = AddCentredText(body, UIText(TUIText::AllPairsCreated), kTypeBody, kSecondary);
  ExchangeNowLabel = AddCentredText(body, UIText(TUIText::TradeOnDEXNow), kTypeBody, kSecondary);
  body->addSpacing(12);
  DEXImage = new TImagePanel(nullptr, "logo_dex_new");
  DEXImage->setFixedSize(kDEXImageSide, kDEXImageSide);
  body->addWidget(DEXImage, 0, Qt::AlignHCenter);
  body->addStretch();
  ContinueRectangle = new TClickRectangle;
  ContinueTextLabel = SetUpTextButton(ContinueRectangle, UIText(TUIText::ButtonContinue), kAccent, kWhite);
  ContinueRectangle->OnClick = [this] { GuardedCall([this] { UI().ShowListICOSafe(FDexPair, true); }); };
  body->addWidget(ContinueRectangle);
  SetTextWeightMediumAll({ContinueTextLabel, CongratulationsLabel});
  OnShow = [] { CheckTokenScreenDEXStatus(); };
  OnKeyUp = [this](uint16_t& key) { TokenScreenKeyUp(this, key); };
}

void TZCongratulationsForm::SetFavoritePair(const TDexPair& pair) { FDexPair = pair; }

void TZCongratulationsForm::keyReleaseEvent(QKeyEvent* event) {
  if (!TokenScreenBackspaceReleased(event, [this](uint16_t& key) { TokenScreenKeyUp(this, key); }))
    TBaseForm::keyReleaseEvent(event);
}

void RegisterZCongratulationsScreen() {
  RegisterScreen(TScreenSlot::ZCongratulations, [] { return new TZCongratulationsForm; });
}
