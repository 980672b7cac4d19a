#include "Form.AccountAddress.h"

#include <QTest>

#include "Crypto.Address.h"
#include "Lib.UIText.h"
#include "SendingButtonTestSupport.h"
#include "ShellFormsTestSupport.h"

namespace {

TEST(MicBarHeights, EachBarTakesItsSampleFarthestFromSilence) {
  const struct {
    const char* Case;
    TBytes Data;
    int StripWidth;
    std::vector<double> Bars;
  } cases[] = {
      {"no data, no bars", {}, 40, {}},
      {"a strip narrower than a bar", {200}, 3, {}},
      {"silence", {128, 128, 128, 128}, 8, {0, 0}},
      {"below and above 128 count alike", {28, 128, 128, 228}, 8, {1, 1}},
      {"two samples a bar, the farther one", {120, 178, 128, 98}, 8, {0.5, 0.3}},
      {"more bars than samples repeat them", {178, 28}, 16, {0.5, 0.5, 1, 1}},
      {"the last part of a bar's width is left", {178}, 10, {0.5, 0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    EXPECT_EQ(MicBarHeights(c.Data, c.StripWidth, 4), c.Bars);
  }
}

// Records the toasts too.
class TAddressUICore : public TShellUICore {
 public:
  void ShowToastMessage(const std::string& text) override { Calls.push_back("ShowToastMessage " + text); }
};

class AccountAddressTest : public ShellFormsTest {
 protected:
  void SetUp() override {
    ShellFormsTest::SetUp();
    auto ui = std::make_unique<TAddressUICore>();
    SetUI(ui.get());
    UI = std::move(ui);
    Form = std::make_unique<TAccountAddressForm>();
    Form->SetAccountID(4711);
    Form->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    Form.reset();
    ShellFormsTest::TearDown();
  }
  std::unique_ptr<TAccountAddressForm> Form;
};

TEST_F(AccountAddressTest, EveryMoveOverTheAddressMakesANewOneOfTheAccount) {
  const QString first = QString::fromStdString(Form->FAddress);
  EXPECT_EQ(first.size(), 32);
  EXPECT_EQ(DecodeAccountAddress(first.toStdString()), 4711);
  EXPECT_EQ(Form->Label3->text(), "4711");
  QPoint point;
  ASSERT_NO_FATAL_FAILURE(PlaceInWindow(Form->lblAddress, QPoint(5, 5), point));
  QTest::mouseMove(Form->window()->windowHandle(), point);
  QCoreApplication::processEvents();
  const QString second = QString::fromStdString(Form->FAddress);
  EXPECT_NE(second, first);
  EXPECT_EQ(DecodeAccountAddress(second.toStdString()), 4711);
}

TEST_F(AccountAddressTest, CreateSendsTheAddressShownAndSkipGoesToTheMenu) {
  TakeCalls();
  const std::string shown = Form->FAddress;
  // Shown whole, with only a break opportunity added.
  EXPECT_EQ(Form->lblAddress->text().remove(QChar(0x200B)).toStdString(), shown);
  ClickThroughWindow(Form->Rectangle5);
  ClickThroughWindow(Form->rctnglBack1);
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"SetAccountAddress " + shown, "ShowMenu",
                                      "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending)}));
}

// The screen leaves for the menu as the address goes: toasts say that it
// went and when it is done.
TEST_F(AccountAddressTest, CreateSaysItWentAndWhenItIsDone) {
  ExpectAnnouncedUntilTheRequestEnds(
      *Core, UI->Calls, [this] { ClickThroughWindow(Form->Rectangle5); }, "SetAccountAddress");
}

// Before an account is set the card says no address was made, "Create" is
// disabled and a press of it sends nothing; the empty strip takes no room.
TEST_F(AccountAddressTest, WithoutAnAccountNoAddressIsShownOrSent) {
  TAccountAddressForm bare;
  bare.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(bare.lblAddress->text().toStdString(), GetUIText(TUIText::AddressNotCreated));
  EXPECT_FALSE(bare.Hint->isVisible());
  EXPECT_FALSE(bare.Layout1->isVisible());
  EXPECT_FALSE(bare.Rectangle5->isEnabled());
  TakeCalls();
  ClickThroughWindow(bare.Rectangle5);
  EXPECT_TRUE(TakeCalls().empty());
  // The account's address comes with the line saying how to make another.
  bare.SetAccountID(4711);
  EXPECT_EQ(DecodeAccountAddress(bare.FAddress), 4711);
  EXPECT_TRUE(bare.Hint->isVisible());
  EXPECT_TRUE(bare.Rectangle5->isEnabled());
}

TEST_F(AccountAddressTest, ABlockOfSamplesIsKeptForTheStrip) {
  EXPECT_FALSE(Form->Layout1->isVisible());
  Form->DoMicData({28, 228});
  EXPECT_TRUE(Form->Layout1->isVisible());
  EXPECT_TRUE(Form->FDataExists);
  EXPECT_EQ(Form->MicData, (TBytes{28, 228}));
  EXPECT_TRUE(Form->Rectangle1->isHidden());
  EXPECT_TRUE(Form->Label3->isHidden());
}

}  // namespace
