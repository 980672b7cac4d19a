/*
 * Drives the screen that creates a contract of any kind the way a user does, by clicks and key
 * presses, and checks both sides of it. What the screen asks of the core is read back as
 * AddContractOwner entries, and what it asks of the shell is read from UI->Calls. The fixture
 * registers the screen before a test opens it through Show. Each test then works on the one form
 * Show returned, so text typed for one table row is still there when the next begins.
 */
#include "Form.ContractAnyCreate.h"

#include "FeatureScreensTestSupport.h"
#include "SendingButtonTestSupport.h"
#include "UI.Helpers.h"

namespace {

class ContractAnyCreateTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterContractAnyCreateScreen();
  }
  TContractAnyCreateForm* Show() {
    // The qualified name calls the TUICore version itself, past any override, so opening the
    // screen leaves no entry in UI->Calls and the tests can compare that list exactly.
    UI->TUICore::ShowAddAnyContract();
    return Shown<TContractAnyCreateForm>(TScreenSlot::ContractAnyCreate);
  }
  // Clears the field first because one form serves a whole table of cases. An empty text sends no
  // keys and so leaves the field empty.
  static void Type(QLineEdit* edit, const QString& text) {
    ClickThroughWindow(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
  }
};

TEST_F(ContractAnyCreateTest, TheScreenOpensOnTheTestMarketsDefaultsOffTheNavigationStack) {
  TContractAnyCreateForm* form = Show();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TForm::Tag, -1);
  EXPECT_EQ(form->ShortNameEdit->text(), "system://marketplace/test-market");
  EXPECT_EQ(form->NameEdit->text(), "Zentalor NFT");
  EXPECT_TRUE(form->Edit1->text().isEmpty());
  EXPECT_EQ(form->EnterLabel->text(), UIText(TUIText::ButtonCreate));
  EXPECT_EQ(form->Label1->text(), UIText(TUIText::OwnerAccount));
  ClickThroughWindow(form->UpperLayout->ActionButton);
  ClickThroughWindow(form->UpperLayout->BackButton);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowUnderConstruction", "Backward"}));
}

// The owner is read as a whole number before anything goes to the core; the
// core's refusals come back as messages, and the screen keeps its input.
TEST_F(ContractAnyCreateTest, CreateSendsTheOwnerNameAndURIOrShowsWhyNot) {
  // An empty Sent means the text was refused before the core was called. Twenty nines exceed the
  // range of a 64-bit integer and fail just as "x" does, while -7 is a whole number and goes
  // through, so the sign is not checked here.
  const struct {
    const char* Owner;
    const char* Refusal;  // of the core, or nullptr
    std::vector<std::string> Sent;
    std::vector<std::string> Messages;
  } cases[] = {
      {"x", nullptr, {}, {"'x' is not a valid integer value"}},
      {"", nullptr, {}, {"'' is not a valid integer value"}},
      {"99999999999999999999", nullptr, {}, {"'99999999999999999999' is not a valid integer value"}},
      {"1", nullptr, {"AddContractOwner 1 Zentalor NFT system://marketplace/test-market "}, {}},
      {"-7", nullptr, {"AddContractOwner -7 Zentalor NFT system://marketplace/test-market "}, {}},
      {"2",
       "duplicate contract \"system://marketplace/test-market\"",
       {"AddContractOwner 2 Zentalor NFT system://marketplace/test-market "},
       {"duplicate contract \"system://marketplace/test-market\""}},
  };
  TContractAnyCreateForm* form = Show();
  ASSERT_NE(form, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Owner);
    Feature->Journal.clear();
    // A refusal set for one case would otherwise still be raised in the next.
    Feature->RaiseOn.clear();
    if (c.Refusal != nullptr) {
      // The lambda keeps its own copy, since this string is gone by the time the click below
      // raises it.
      const std::string refusal = c.Refusal;
      Feature->RaiseOn["AddContractOwner"] = [refusal] { throw std::runtime_error(refusal); };
    }
    Type(form->Edit1, c.Owner);
    // Has to exist before the click, as it collects what the click throws.
    TCaughtExceptions caught;
    ClickThroughWindow(form->EnterRectangle);
    EXPECT_EQ(CoreCalls("AddContractOwner"), c.Sent);
    EXPECT_EQ(caught.Messages(), c.Messages);
    EXPECT_EQ(form->Edit1->text(), c.Owner);
    EXPECT_TRUE(UI->Calls.empty()) << "the screen stays";
    Feature->EndReports();
  }
}

TEST_F(ContractAnyCreateTest, CreateIsBusyUntilTheRegistrationEndsAndThenSaysHowItEnded) {
  TContractAnyCreateForm* form = Show();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->EnterStatus->isVisible()) << "nothing sent yet";
  Type(form->Edit1, "2");
  // The click is handed over as a function so that the helper can look at the button and the
  // status both before and after the request.
  ExpectBusyUntilTheRequestEnds(
      *Feature, [form] { ClickThroughWindow(form->EnterRectangle); }, form->EnterRectangle, form->EnterStatus,
      "AddContractOwner");
}

}  // namespace
