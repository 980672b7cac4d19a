#include "Form.WalletsWidget.h"

#include "Form.WalletSettings.h"
#include "Lib.UIText.h"
#include "UI.Resources.h"
#include "WalletTestSupport.h"

namespace {

class TWidgetUICore : public TWalletUICore {
 public:
  void ShowWalletSettings() override { Calls.push_back("ShowWalletSettings"); }
  void ShowUnderConstruction() override { Calls.push_back("ShowUnderConstruction"); }
};

class WalletsWidgetTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    WalletScreensTest::SetUp();
    Widget = std::make_unique<TWidgetUICore>();
    SetUI(Widget.get());
    RegisterWalletsWidgetScreen();
    RegisterWalletSettingsScreen();
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Widget.reset();
    SetUI(UI.get());
    WalletScreensTest::TearDown();
  }
  TWalletsWidgetForm* Show() {
    Widget->TUICore::ShowWalletsWidget();
    return dynamic_cast<TWalletsWidgetForm*>(Widget->ScreenForm(TScreenSlot::WalletsWidget));
  }
  static std::vector<std::string> Tickers(const TWalletsWidgetForm* form) {
    std::vector<std::string> tickers;
    for (const TWalletWidgetFrame* row : form->Rows())
      tickers.push_back(row == form->WalletRect ? "Add" : row->FSymbol);
    return tickers;
  }
  std::unique_ptr<TWidgetUICore> Widget;
};

TEST_F(WalletsWidgetTest, EachTickerHasOneRowAndAddWalletStaysLast) {
  TWalletsWidgetForm* form = Show();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Tickers(form), std::vector<std::string>{"Add"});
  EXPECT_FALSE(form->Label9->isEnabled()) << "no wallet to change";
  const struct {
    const char* Ticker;
    std::vector<std::string> Rows;
  } balances[] = {
      {"QVX", {"QVX", "Add"}},
      {"JXT", {"QVX", "JXT", "Add"}},
      {"QVX", {"QVX", "JXT", "Add"}},
      {"NUBX", {"QVX", "JXT", "NUBX", "Add"}},
  };
  for (const auto& b : balances) {
    SCOPED_TRACE(b.Ticker);
    Widget->SetWalletBalance(b.Ticker, "address", "1", 1);
    EXPECT_EQ(Tickers(form), b.Rows);
  }
  EXPECT_TRUE(form->Label9->isEnabled());
  EXPECT_EQ(form->FWallets.size(), 3u);
  EXPECT_EQ(form->FWallets[0]->objectName(), "QVXWallet0");
  EXPECT_EQ(form->FWallets[0]->Label2->text(), "QVX");
  EXPECT_EQ(form->WalletRect->Label1->text().toStdString(), GetUIText(TUIText::AddWallet));
}

// The rows are the account's wallets as the account state holds them: a
// screen made later shows those already reported, and none outlives its session.
TEST_F(WalletsWidgetTest, TheRowsFollowTheAccountsWalletsAcrossSessions) {
  Widget->SetAccount("alice");
  Widget->SetWalletBalance("QVX", "address", "1", 1);
  TWalletsWidgetForm* form = Show();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Tickers(form), (std::vector<std::string>{"QVX", "Add"}));
  Widget->DoLogout();
  EXPECT_EQ(Tickers(form), std::vector<std::string>{"Add"});
  EXPECT_FALSE(form->Label9->isEnabled()) << "no wallet to change";
  Widget->SetAccount("bob");
  Widget->SetWalletBalance("JXT", "address", "1", 1);
  EXPECT_EQ(Show(), form);
  EXPECT_EQ(Tickers(form), (std::vector<std::string>{"JXT", "Add"}));
}

TEST_F(WalletsWidgetTest, AnImageMissingFallsBackToPRS) {
  QImage prs(4, 4, QImage::Format_ARGB32);
  prs.fill(Qt::red);
  auto object = std::make_unique<TImageObject>();
  object->StyleName = "PRS";
  object->MultiResBitmap.Add(1, prs);
  ResourcesForm->CacheResources.Add(std::move(object));
  EXPECT_EQ(TWalletsWidgetForm::GetImage("NO_SUCH_TICKER"), ResourcesForm->GetBitmap("PRS"));
  EXPECT_EQ(TWalletsWidgetForm::GetImage("QVX"), ResourcesForm->GetBitmap("QVX"));
  ResourcesForm->ClearCacheResources();
  EXPECT_EQ(TWalletsWidgetForm::GetImage("NO_SUCH_TICKER"), nullptr);
}

// Each of the platform's own tokens shows its card in its row.
TEST_F(WalletsWidgetTest, EachOfThePlatformsTokensShowsItsCard) {
  TWalletsWidgetForm* form = Show();
  ASSERT_NE(form, nullptr);
  for (const char* ticker : {"QVX", "JXT", "NUBX"}) {
    Widget->SetWalletBalance(ticker, "address", "1", 1);
    const TWalletWidgetFrame* row = form->FWallets.back();
    ASSERT_EQ(row->FSymbol, ticker);
    EXPECT_FALSE(row->Image3->pixmap().isNull()) << ticker;
    EXPECT_NE(ResourcesForm->GetStyleResource(ticker), nullptr) << ticker << " has a card of its own";
  }
}

// The "Add wallet" row has no ticker under its title: the title stands on
// the row's middle, level with the arrow, beside a sign in the emblem's place
// (a plus where the resources have no picture for it).
TEST_F(WalletsWidgetTest, TheAddWalletRowCentresItsTitleBesideItsSign) {
  TWalletsWidgetForm* form = Show();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  form->show();
  QCoreApplication::processEvents();
  TWalletWidgetFrame* row = form->WalletRect;
  ASSERT_TRUE(row->isVisible());
  EXPECT_TRUE(row->Label2->isHidden());
  EXPECT_NEAR(row->Label1->geometry().center().y(), row->Image1->geometry().center().y(), 1);
  const QImage sign = row->grab(row->Image3->geometry()).toImage();
  bool drawn = false;
  for (int y = 0; y < sign.height() && !drawn; ++y)
    for (int x = 0; x < sign.width() && !drawn; ++x) drawn = sign.pixel(x, y) != sign.pixel(0, 0);
  EXPECT_TRUE(drawn);
}

// Back while editing leaves the edit mode on the screen; a row then opens
// the settings again, and Back goes back.
TEST_F(WalletsWidgetTest, BackInEditModeEndsItAndStays) {
  TWalletsWidgetForm* form = Show();
  Widget->SetWalletBalance("QVX", "address", "1", 1);
  TWalletWidgetFrame* row = form->FWallets[0];
  ClickThroughWindow(form->Label9);
  Advance(1);
  EXPECT_TRUE(form->FEditMode);
  EXPECT_EQ(form->Label5->palette().color(QPalette::WindowText), ArgbColor(TWalletsWidgetForm::kEditColor));
  EXPECT_FALSE(form->WalletRect->isVisible());
  EXPECT_EQ(row->LeftWidth(), TWalletWidgetFrame::kLeftWidth);
  ClickThroughWindow(row->Rectangle1);
  EXPECT_TRUE(Widget->Calls.empty()) << "a row tap in edit mode does nothing";

  ClickThroughWindow(form->Rectangle8);
  Advance(1);
  EXPECT_FALSE(form->FEditMode);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(Widget->Calls.empty());
  EXPECT_EQ(form->Label5->palette().color(QPalette::WindowText), ArgbColor(TWalletsWidgetForm::kNormalColor));
  EXPECT_TRUE(form->WalletRect->isVisible());
  EXPECT_EQ(row->LeftWidth(), 0);
  ClickThroughWindow(row->Rectangle1);
  ClickThroughWindow(form->Rectangle8);
  EXPECT_EQ(Widget->Calls, (std::vector<std::string>{"ShowWalletSettings", "Backward"}));
}

TEST_F(WalletsWidgetTest, EverySettingSaysItIsNotAvailableYet) {
  Widget->TUICore::ShowWalletSettings();
  auto* form = dynamic_cast<TWalletSettingsForm*>(Widget->ScreenForm(TScreenSlot::WalletSettings));
  ASSERT_NE(form, nullptr);
  std::vector<std::string> expected;
  for (TClickRectangle* control : form->Controls()) {
    ClickThroughWindow(control);
    expected.push_back("ShowUnderConstruction");
  }
  EXPECT_EQ(Widget->Calls, expected);
  ClickThroughWindow(form->Rectangle8);
  EXPECT_EQ(Widget->Calls.back(), "Backward");
}

}  // namespace
