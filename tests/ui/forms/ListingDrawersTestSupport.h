#pragma once
// The bench of a token's listing drawers: the token screen as the form they
// open over, the core's balances set by the case, and the pages the payment
// leads to (the DEX alert, the result page) recorded.

#include "Frame.ZToken.CreatePairsBase.h"
#include "Frame.ZToken.TermsBase.h"
#include "TokenScreensTestSupport.h"
#include "UI.TokenScreens.h"

class TListingUICore : public TTokenUICore {
 public:
  void ShowDEXAlertMessage(const std::string& message) override {
    Calls.push_back("ShowDEXAlertMessage " + message);
  }
  void ShowZTokenCongratulations() override { Calls.push_back("ShowZTokenCongratulations"); }
};

class ListingDrawersTest : public TokenScreensTest {
 protected:
  std::unique_ptr<TWalletUICore> MakeUI() override { return std::make_unique<TListingUICore>(); }
  void SetUp() override {
    TokenScreensTest::SetUp();
    Form = ShowTokenView(MakeIco(7, "ABC"));
    ASSERT_NE(Form, nullptr);
    QCoreApplication::processEvents();
  }

  static TDexTokens Pairs(std::initializer_list<const char*> counters) {
    TDexTokens pairs;
    for (const char* counter : counters) pairs.push_back(MakeListing("ABC", counter, 0));
    return pairs;
  }
  static TDexConfig Terms(long double price) {
    TDexConfig config;
    config.ListingPrice = price;
    config.ListingCurrency = "NUBX";
    return config;
  }
  // The pairs drawer open over the form with `pairs`.
  void OpenPairs(const TDexTokens& pairs, const TDexConfig& config) {
    TZCreatePairsBaseFrame::Open(Drawer, Form, pairs, config);
    QCoreApplication::processEvents();
  }
  // Through the pairs drawer's Continue to the terms drawer.
  TZTermsBaseFrame* OpenTerms(const TDexTokens& pairs, const TDexConfig& config) {
    OpenPairs(pairs, config);
    ClickThroughWindow(Drawer->CreatePairs->ContinueRectangle);
    QCoreApplication::processEvents();
    return Drawer->FZTermsBaseFrame;
  }
  static void Tick(QCheckBox* box) { ClickThroughWindow(box, CheckBoxSquare(box)); }
  // The three required statements ticked and "Next step" pressed.
  static void AcceptTerms(TZTermsBaseFrame* terms) {
    TZTermsAndRulesFrame& content = *terms->TermsAndRules;
    for (QCheckBox* box :
         {content.StepOneDeclareCheckBox, content.StepOneAskCheckBox, content.StepOneCheckThreeCheckBox})
      Tick(box);
    ClickThroughWindow(content.NextStepRectangle);
  }
  // A tap on the dimmed form above the drawer.
  static void TapBeside(TBottomDrawer* drawer) {
    ClickThroughWindow(drawer, QPoint(drawer->width() / 2, 20));
  }

  TZTokenViewForm* Form = nullptr;
  TZCreatePairsBaseFrame* Drawer = nullptr;
};
